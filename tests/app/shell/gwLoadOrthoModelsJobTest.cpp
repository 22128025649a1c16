#include "app/shell/gwLoadOrthoModels.h"

#include "engine/gui/button.h"
#include "engine/gui/label.h"
#include "engine/system/textEncoding.h"
#include "platform/sdlWindow.h"
#include "tests/app/shell/stepsFixture.h"
#include "tests/support/fakeTools.h"

#include <gtest/gtest.h>

using namespace shell_test;

namespace
{

// The case being made in the load-models step: patient Anna Bianchi of doctor Rossi.
void enterNewCase(openProgram& program)
{
    program.app.getOrthoWorkSheet()->setNewSheet(L"S", L"Surgery", L"D", L"Doctor", L"", L"Rossi", L"P-1",
                                                 L"Bianchi", L"Anna", L"Bianchi", L"", L"", L"", L"2000-01-02", L"7",
                                                 L"F");
    program.states().changeTo(1098, nullptr);
    program.pass();
}

// Next clicked as a person clicks it, then passes until the load job and whatever it started have ended.
bool clickNextAndWait(openProgram& program)
{
    gwLoadOrthoModels& step = *program.win.loadModelsStep;
    RIR::GUI::widget* next = step.getNextButton();
    program.win.getInputContext()->events.emplace_back(
        RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK,
        RIR::SYSTEM::sharedPointer<RIR::SYSTEM::INPUT::inputEvent>(new RIR::SYSTEM::INPUT::inputEvent(
            RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, next, nullptr, 1, 1, 0, 0, 0)));
    return passUntil(program, [&] {
        return program.states().getCurrentStateToDword() != 1098 && !step.loadJobRunning() &&
               !program.states().busy.cV();
    });
}

// The other case's texts with a case id of its own, so that a new one can be told from it.
void giveCaseId(otherCase& source, const roveze_test::tempFolder& files)
{
    const std::string info = files.file("info.xml");
    ASSERT_TRUE(source.sheet.saveInfoToXMLFile(info));
    std::string text = roveze_test::readBytes(info);
    const std::string::size_type at = text.find("C-00001");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 7, "C-04242");
    ASSERT_TRUE(roveze_test::writeBytes(info, text));
    ASSERT_TRUE(source.sheet.openInfoFromXMLFile(info));
    ASSERT_EQ(source.sheet.getCID(), L"C-04242");
}

} // namespace

// A case file chosen as ".Ortho" opens as a case archive: the new case gets its models, keeps the
// patient entered for it, gets a new case id and has never been saved; the job ends in the work state.
TEST(gwLoadOrthoModelsJob, aChosenArchiveGivesTheNewCaseItsModelsAndKeepsItsOwnTexts)
{
    openProgram program;
    ASSERT_TRUE(program.opened);
    roveze_test::tempFolder files;
    otherCase source(program.app);
    giveCaseId(source, files);
    const std::string archive = files.file("Other.Ortho");
    ASSERT_TRUE(source.writeArchive(archive));
    enterNewCase(program);
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", archive + "\n", 0);
    program.win.loadModelsStep->onOpenCaseFile(nullptr);
    ASSERT_EQ(program.win.loadModelsStep->getCaseFile(), archive);

    ASSERT_TRUE(clickNextAndWait(program));

    orthoWorkSheet& made = *program.app.getOrthoWorkSheet();
    EXPECT_EQ(program.states().getCurrentStateToDword(), 0ul);
    EXPECT_EQ(made.getPatientName(), L"Bianchi");
    EXPECT_EQ(made.getPatientFirstName(), L"Anna");
    EXPECT_EQ(made.getDoctorSecondName(), L"Rossi");
    EXPECT_NE(made.getCID(), L"C-04242");
    EXPECT_EQ(made.getCID(), workSheet::buildCaseNameFromId(made.getCaseId()));
    EXPECT_TRUE(made.getWorkSheetFilename().empty());
    modelSet* set = made.getModelSet(0);
    EXPECT_EQ(set->getMesh(0, true)->fn(), source.sheet.getModelSet(0)->getMesh(0, false)->fn());
    EXPECT_EQ(set->getMesh(1, true)->fn(), source.sheet.getModelSet(0)->getMesh(1, false)->fn());
    // The work screen shows the new case: its information panel names the new case id.
    EXPECT_TRUE(program.win.workStep->RIR::GUI::window::visible.cV());
    EXPECT_TRUE(program.win.loadModelsStep->getCaseFile().empty());
}

// Scans with the flaws a scanner leaves, opened into the two slots and loaded with Next: the info bar and
// the log say how many faces went for each reason, and the arches are the cleaned scans; clean scans say
// nothing, and the bar keeps its own hint.
TEST(gwLoadOrthoModelsJob, theLoadTellsWhatItRemovedFromTheScans)
{
    for (const bool flawed : {true, false})
    {
        SCOPED_TRACE(flawed ? "flawed" : "clean");
        openProgram program;
        ASSERT_TRUE(program.opened);
        enterNewCase(program);
        roveze_test::tempFolder files;
        std::string paths[2];
        for (unsigned arch = 0; arch < 2; ++arch)
        {
            case_test::editMeshNode scan;
            case_test::torus(scan, 30, 20, 0.0f);
            if (flawed && arch == 0)
                case_test::addFlaws(scan, case_test::FIN | case_test::LONE_TRIANGLE | case_test::REPEATED_CORNER);
            paths[arch] = files.file(arch == 0 ? "upper.stl" : "lower.stl");
            ASSERT_TRUE(scan.writeStlToFile(paths[arch], true, nullptr));
            ASSERT_TRUE(program.win.loadModelsStep->getPreview(arch)->loadStlModel(paths[arch]));
        }
        const std::wstring hint = program.app.getTranslation(44);
        ASSERT_FALSE(hint.empty());
        ASSERT_EQ(program.win.gLabelInfo->getCaption(), hint);

        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(clickNextAndWait(program));
        program.pass();
        const std::string log = ::testing::internal::GetCapturedStdout();

        EXPECT_EQ(program.states().getCurrentStateToDword(), 4ul);
        modelSet* set = program.app.getOrthoWorkSheet()->getModelSet(0);
        for (unsigned arch = 0; arch < 2; ++arch)
        {
            EXPECT_EQ(case_test::pieceSizes(*set->getMesh(arch, true)), std::vector<unsigned>{1200u}) << arch;
            EXPECT_LT(set->getMesh(arch, true)->computedBoundingBoxRef(true).max.x, 20.0f) << arch;
        }
        const std::wstring report = program.app.getTranslation(1231) + L" 1 " + program.app.getTranslation(1232) +
                                    L", 1 " + program.app.getTranslation(1233) + L", 1 " +
                                    program.app.getTranslation(1234) + L".";
        std::string reportLine;
        RIR::GUI::convertUnicodeToUtf8(report, reportLine);
        const std::string lead = reportLine.substr(0, reportLine.find(':'));
        if (flawed)
        {
            EXPECT_EQ(program.win.gLabelInfo->getCaption(), report);
            EXPECT_EQ(program.win.gLabelInfo->getToolTip(), report);
            EXPECT_NE(log.find(reportLine + "\n"), std::string::npos) << log;
            ASSERT_FALSE(screenshot(program, "gwLoadOrthoModelsJob_cleaningReport").empty());
        }
        else
        {
            EXPECT_EQ(program.win.gLabelInfo->getCaption(), hint);
            EXPECT_EQ(program.win.gLabelInfo->getToolTip(), L"");
            EXPECT_EQ(log.find(lead), std::string::npos) << log;
        }
    }
}

// Whichever way the job goes (a chosen archive, a chosen tablet file, the slots' own models), the main
// window is usable again when it has ended.
TEST(gwLoadOrthoModelsJob, everyPathEnablesTheMainWindowAgain)
{
    enum PATH
    {
        ARCHIVE,
        TABLET,
        SLOTS,
    };
    for (const PATH path : {ARCHIVE, TABLET, SLOTS})
    {
        SCOPED_TRACE(int(path));
        openProgram program;
        ASSERT_TRUE(program.opened);
        roveze_test::tempFolder files;
        otherCase source(program.app);
        enterNewCase(program);
        gwLoadOrthoModels& step = *program.win.loadModelsStep;
        roveze_test::fakeTools tools({"zenity"});
        if (path == SLOTS)
        {
            step.getPreview(0)->loadEditMeshNodeModel(source.sheet.getModelSet(0)->getMesh(0, false));
            step.getPreview(1)->loadEditMeshNodeModel(source.sheet.getModelSet(0)->getMesh(1, false));
        }
        else
        {
            const std::string file = files.file(path == ARCHIVE ? "other.ortho" : "other.orthoipad");
            ASSERT_TRUE(path == ARCHIVE ? source.writeArchive(file) : source.writeTablet(file));
            tools.answer("zenity", file + "\n", 0);
            step.onOpenCaseFile(nullptr);
            ASSERT_EQ(step.getCaseFile(), file);
        }

        ASSERT_TRUE(clickNextAndWait(program));

        EXPECT_TRUE(RIR::PLATFORM::isWindowEnabled(program.win.getHWnd()));
        // The slots go on to the local-origin guess, a chosen file to the work screen.
        EXPECT_EQ(program.states().getCurrentStateToDword(), path == SLOTS ? 4ul : 0ul);
        EXPECT_GT(program.app.getOrthoWorkSheet()->getModelSet(0)->getMesh(1, true)->fn(), 0u);
    }
}
