// The set-up project file: its suggested name, a round trip that writes the same document again, hand-
// written and hostile variants read with the defaults or refused, and the step's open and save as the
// person meets them (questions, dialogs, messages).
#include "app/setup/setupProjectFile.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "tests/app/setup/setupFixtures.h"
#include "tests/common/tools/toolHost.h"
#include "tests/support/fakeTools.h"
#include "tests/support/languageTables.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace RIR;
namespace PROJECT = SETUP_PROJECT;

namespace
{

// Two arches: the upper with two layers (a moved tooth, a non-Latin caption), the lower with one.
void fillSetups(PROJECT::workingSetups& setups)
{
    setups[0].layers.emplace_back();
    setups[0].layers.back().caption = L"Étape 1";
    setups[0].layers.back().toothManipulatorState[2] = setup_test::moved(0.5f);
    setups[0].layers.emplace_back();
    setups[0].layers.back().caption = L"Шаг 2";
    setups[0].layers.back().toothManipulatorState[2] = setup_test::moved(1.25f);
    setups[0].toothMaxMovement[3].setValue(2.5f);
    setups[1].layers.emplace_back();
    setups[1].layers.back().caption = L"L1";
    setups[1].layers.back().toothManipulatorState[0] = setup_test::moved(-0.75f);
}

std::string canonical(const std::string& path)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("xmllint --c14n '" + path + "'").c_str(), "r"), pclose);
    if (!pipe)
        return out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, n);
    return out;
}

std::string utf8(const std::wstring& text)
{
    std::string out;
    GUI::convertUnicodeToUtf8(text, out);
    return out;
}

std::string projectWith(const std::string& body)
{
    return "<?xml version=\"1.0\" ?><VIRTUAL_SETUP_PROJECT SID=\"s\" DID=\"d\" PID=\"p\" CID=\"c\">" + body +
           "</VIRTUAL_SETUP_PROJECT>";
}

} // namespace

TEST(setupProjectFile, theSuggestedNameIsThePatientsNames)
{
    struct row
    {
        const wchar_t* first;
        const wchar_t* second;
        const char* name;
    };
    const row rows[] = {{L"X", L"Y", "X Y.vsProj"}, {L"", L"", " .vsProj"}, {L"Zoë", L"Łukasz", "Zoë Łukasz.vsProj"}};
    for (const row& r : rows)
    {
        orthoWorkSheet sheet;
        sheet.setPatientFirstName(r.first);
        sheet.setPatientSecondName(r.second);
        EXPECT_EQ(PROJECT::suggestedName(&sheet), r.name);
    }
}

TEST(setupProjectFile, saveOpenAndSaveAgainWriteTheSameDocument)
{
    roveze_test::tempFolder folder;
    orthoWorkSheet sheet;
    sheet.setPID(L"P-7");
    PROJECT::workingSetups saved;
    fillSetups(saved);
    const std::string first = folder.file("first.vsProj"), second = folder.file("second.vsProj");
    ASSERT_TRUE(PROJECT::writeToFile(first, &sheet, saved));
    PROJECT::workingSetups opened;
    ASSERT_TRUE(PROJECT::readFromFile(first, opened));
    ASSERT_EQ(opened[0].layers.size(), 2u);
    EXPECT_EQ(opened[0].layers.back().caption, L"Шаг 2");
    EXPECT_EQ(opened[1].layers.size(), 1u);
    ASSERT_TRUE(PROJECT::writeToFile(second, &sheet, opened));
    const std::string a = canonical(first), b = canonical(second);
    ASSERT_FALSE(a.empty()) << "xmllint reads the file";
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("PID=\"P-7\""), std::string::npos);
}

TEST(setupProjectFile, variantsReadWithTheirDefaultsOrAreRefused)
{
    PROJECT::workingSetups reference;
    fillSetups(reference);
    const std::string upper = PROJECT::write(nullptr, reference);
    const std::size_t from = upper.find("<UPPER>"), to = upper.find("</UPPER>") + 8;
    ASSERT_NE(from, std::string::npos);
    const std::string upperElement = upper.substr(from, to - from);
    std::string twentyLimits = "<UPPER><VirtualSetup><ToothMaxMovement>";
    for (int i = 0; i < 20; ++i)
        twentyLimits += "<MaxMovement value=\"" + std::to_string(i) + "\"/>";
    twentyLimits += "</ToothMaxMovement></VirtualSetup></UPPER>";
    struct row
    {
        const char* name;
        std::string text;
        bool read;
        std::size_t upperLayers;
        std::size_t lowerLayers;
    };
    const row rows[] = {
        {"lower before upper", projectWith("<LOWER/>" + upperElement), true, 2, 0},
        {"a lower without a set-up", projectWith(upperElement + "<LOWER/>"), true, 2, 0},
        {"twenty limits", projectWith(twentyLimits + "<LOWER/>"), true, 0, 0},
        {"wrong types", projectWith("<UPPER><VirtualSetup><ToothMaxMovement><MaxMovement value=\"many\"/>"
                                    "</ToothMaxMovement><LayerDescriptor Caption=\"7\"><Junk/></LayerDescriptor></VirtualSetup></UPPER><LOWER/>"),
         true, 1, 0},
        {"no root", "<?xml version=\"1.0\" ?><OTHER><UPPER/><LOWER/></OTHER>", false, 9, 9},
        {"no upper", projectWith("<LOWER/>"), false, 9, 9},
        {"not a document", "<VIRTUAL_SETUP_PROJECT><UPPER>", false, 9, 9},
        {"empty", "", false, 9, 9},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        PROJECT::workingSetups setups;
        for (virtualSetupDescriptor& s : setups)
            s.layers.resize(9);
        EXPECT_EQ(PROJECT::read(r.text, setups), r.read);
        EXPECT_EQ(setups[0].layers.size(), r.upperLayers);
        EXPECT_EQ(setups[1].layers.size(), r.lowerLayers);
    }
}

namespace
{

using teethHost = roveze_test::toolHost<gwWizardContainerTeethPosition>;

// A case whose case id the test gives.
struct idCase : orthoWorkSheet
{
    void setCaseIdText(const std::wstring& text) { cid = text; }
};

struct projectCommands : ::testing::Test
{
    projectCommands()
    {
        c = t.container;
        t.host.app.openCase = &sheet;
        sheet.setPatientFirstName(L"X");
        sheet.setPatientSecondName(L"Y");
        t.enter(gwWizardContainerTeethPosition::TOOL_STATE);
        PLATFORM::takeRecordedMessageBoxes();
    }
    // The dialog answers the path (an empty answer and code 1: cancelled).
    void choose(const std::string& path) { tools.answer("zenity", path.empty() ? "" : path + "\n", path.empty() ? 1 : 0); }
    std::string lastBox()
    {
        const std::vector<PLATFORM::messageBoxRecord> boxes = PLATFORM::takeRecordedMessageBoxes();
        return boxes.empty() ? std::string() : boxes.back().text;
    }
    std::string text(unsigned id)
    {
        std::string out;
        GUI::convertUnicodeToUtf8(t.host.app.getTranslation(id), out);
        return out;
    }

    idCase sheet;
    teethHost t{static_cast<CAM::trackballNode*>(nullptr)};
    gwWizardContainerTeethPosition* c = nullptr;
    roveze_test::fakeTools tools{{"zenity"}};
    roveze_test::tempFolder folder;
};

} // namespace

TEST_F(projectCommands, saveWritesTheWorkingSetUpsOrTellsWhyNot)
{
    ASSERT_NE(c, nullptr);
    fillSetups(c->workingSetups);
    const std::string path = folder.file("case.vsProj");
    choose(path);
    c->saveProject(nullptr);
    EXPECT_EQ(lastBox(), text(1300));
    EXPECT_NE(tools.arguments("zenity").find("X Y.vsProj"), std::string::npos) << "the patient's names are offered";
    PROJECT::workingSetups back;
    ASSERT_TRUE(PROJECT::readFromFile(path, back));
    EXPECT_EQ(back[0].layers.size(), 2u);

    // A folder standing where the file should go: nothing is written and the person is told.
    const std::string blocked = folder.file("blocked.vsProj");
    ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
    choose(blocked);
    c->saveProject(nullptr);
    const std::vector<PLATFORM::messageBoxRecord> boxes = PLATFORM::takeRecordedMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, text(59));
    EXPECT_NE(boxes.back().type & PLATFORM::MB_ICONERROR, 0u);

    // A repeated layer is refused before any dialog.
    std::list<vsLayerDescriptor>& lower = c->workingSetups[1].layers;
    const auto states = lower.back().toothManipulatorState;
    lower.emplace_back();
    lower.back().toothManipulatorState = states;
    choose(folder.file("never.vsProj"));
    c->saveProject(nullptr);
    EXPECT_NE(lastBox().find(text(476)), std::string::npos) << "the check tells why";
    EXPECT_TRUE(roveze_test::readBytes(folder.file("never.vsProj")).empty());
}

TEST_F(projectCommands, openAsksReadsAndRebuildsFromTheFile)
{
    ASSERT_NE(c, nullptr);
    PROJECT::workingSetups onDisk;
    fillSetups(onDisk);
    const std::string path = folder.file("this case.vsProj");
    ASSERT_TRUE(PROJECT::writeToFile(path, &sheet, onDisk));
    const std::string notAProject = folder.file("settings.vsProj");
    ASSERT_TRUE(roveze_test::writeBytes(notAProject, "<?xml version=\"1.0\" ?><SETTINGS/>"));
    c->workingSetups[1].layers.resize(3);

    struct row
    {
        const char* name;
        int answer;
        std::string chosen;
        std::size_t upperLayers;
        std::size_t lowerLayers;
        std::int32_t source;
        int box; // the text told, 0 for none
    };
    const row rows[] = {
        {"No", PLATFORM::IDNO, path, 0, 3, gwWizardContainerTeethPosition::SOURCE_CASE, 0},
        {"Yes, then cancelled", PLATFORM::IDYES, "", 0, 3, gwWizardContainerTeethPosition::SOURCE_CASE, 0},
        {"not a project", PLATFORM::IDYES, notAProject, 0, 0, gwWizardContainerTeethPosition::SOURCE_CASE, 1301},
        {"a project of this case", PLATFORM::IDYES, path, 2, 1, gwWizardContainerTeethPosition::SOURCE_PROJECT, 0},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        PLATFORM::queueMessageBoxAnswers({r.answer});
        choose(r.chosen);
        c->openProject(nullptr);
        c->waitForWorker();
        PLATFORM::clearMessageBoxAnswers();
        const std::vector<PLATFORM::messageBoxRecord> boxes = PLATFORM::takeRecordedMessageBoxes();
        ASSERT_FALSE(boxes.empty()) << "the question";
        EXPECT_EQ(boxes.size(), r.box ? 2u : 1u);
        EXPECT_TRUE(!r.box || boxes.back().text == text(unsigned(r.box)));
        EXPECT_EQ(c->workingSetups[0].layers.size(), r.upperLayers);
        EXPECT_EQ(c->workingSetups[1].layers.size(), r.lowerLayers);
        EXPECT_EQ(c->setupSource, r.source);
    }
    EXPECT_FALSE(t.states.busy.cV()) << "the tree worker ended";
}

// A project names the case it was saved for: one of another case (another case id, or the same case id
// of another patient) is refused with a message naming both cases, and the wizard stays as it was. The
// same case reached through another doctor, or opened without its patient chosen (no patient id), is
// this case; a project whose root names no ids opens.
TEST_F(projectCommands, aProjectOfAnotherCaseIsRefusedNamingBothAndChangesNothing)
{
    ASSERT_NE(c, nullptr);
    sheet.setSID(L"S-1");
    sheet.setDID(L"D-1");
    sheet.setPID(L"P-1");
    sheet.setCaseIdText(L"C-00002");
    PROJECT::workingSetups onDisk;
    onDisk[0].layers.resize(4);
    struct row
    {
        const char* name;
        const wchar_t* pid;
        const wchar_t* cid;
        const wchar_t* did;
        const wchar_t* openPid; // the open case's
        bool refused;
    };
    const row rows[] = {
        {"another case of the patient", L"P-1", L"C-00001", L"D-1", L"P-1", true},
        {"the case id of another patient", L"P-9", L"C-00002", L"D-1", L"P-1", true},
        {"this case", L"P-1", L"C-00002", L"D-1", L"P-1", false},
        {"this case reached through another doctor", L"P-1", L"C-00002", L"D-7", L"P-1", false},
        {"this case opened without its patient", L"P-1", L"C-00002", L"D-1", L"", false},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        c->onNew();
        c->setupSource = gwWizardContainerTeethPosition::SOURCE_CASE;
        fillSetups(c->workingSetups);
        sheet.setPID(r.openPid);
        idCase saved;
        saved.setSID(L"S-1");
        saved.setDID(r.did);
        saved.setPID(r.pid);
        saved.setCaseIdText(r.cid);
        const std::string path = folder.file("project.vsProj");
        ASSERT_TRUE(PROJECT::writeToFile(path, &saved, onDisk));
        PLATFORM::takeRecordedMessageBoxes();
        PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
        choose(path);
        c->openProject(nullptr);
        c->waitForWorker();
        PLATFORM::clearMessageBoxAnswers();
        const std::vector<PLATFORM::messageBoxRecord> boxes = PLATFORM::takeRecordedMessageBoxes();
        if (!r.refused)
        {
            EXPECT_EQ(boxes.size(), 1u) << "the question alone";
            EXPECT_EQ(c->workingSetups[0].layers.size(), 4u);
            EXPECT_EQ(c->setupSource, gwWizardContainerTeethPosition::SOURCE_PROJECT);
            continue;
        }
        ASSERT_EQ(boxes.size(), 2u);
        const std::string& told = boxes.back().text;
        EXPECT_EQ(told.rfind(text(1256), 0), 0u) << told;
        EXPECT_NE(told.find(text(1257) + ": " + utf8(r.cid) + " (" + text(201) + " " + utf8(r.pid) + ", " + text(200) +
                            " D-1, " + text(199) + " S-1)"),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find(text(1258) + ": C-00002 (" + text(201) + " P-1, " + text(200) + " D-1, " + text(199) +
                            " S-1)"),
                  std::string::npos)
            << told;
        ASSERT_EQ(c->workingSetups[0].layers.size(), 2u) << "the wizard was not started over";
        EXPECT_EQ(c->workingSetups[0].layers.back().caption, L"Шаг 2");
        EXPECT_EQ(c->workingSetups[1].layers.size(), 1u);
        EXPECT_EQ(c->setupSource, gwWizardContainerTeethPosition::SOURCE_CASE);
    }

    // A root without ids names no case.
    c->onNew();
    const std::string unnamed = folder.file("unnamed.vsProj");
    ASSERT_TRUE(roveze_test::writeBytes(unnamed, "<?xml version=\"1.0\" ?><VIRTUAL_SETUP_PROJECT><UPPER/><LOWER/>"
                                                 "</VIRTUAL_SETUP_PROJECT>"));
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    choose(unnamed);
    c->openProject(nullptr);
    c->waitForWorker();
    PLATFORM::clearMessageBoxAnswers();
    EXPECT_EQ(PLATFORM::takeRecordedMessageBoxes().size(), 1u) << "the question alone";
    EXPECT_EQ(c->setupSource, gwWizardContainerTeethPosition::SOURCE_PROJECT);
    EXPECT_FALSE(t.states.busy.cV()) << "the tree worker ended";
    roveze_test::expectTextsInEveryLanguageTable({1256, 1257, 1258});
}

TEST_F(projectCommands, withoutAFileChooserThePersonIsTold)
{
    ASSERT_NE(c, nullptr);
    roveze_test::fakeTools none{{}};
    setenv("PATH", "/nonexistent", 1);
    fillSetups(c->workingSetups);
    c->saveProject(nullptr);
    EXPECT_EQ(lastBox(), text(1205));
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    c->openProject(nullptr);
    EXPECT_EQ(lastBox(), text(1205));
    EXPECT_EQ(c->workingSetups[0].layers.size(), 2u) << "nothing was started over";
}
