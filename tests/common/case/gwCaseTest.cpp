#include "tests/common/case/databaseWindowFixture.h"

#include "engine/gui/label.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "common/wizard/gwPreview.h"
#include "platform/fileSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

using roveze_test::databaseWindow;
using namespace RIR::PLATFORM;

namespace
{

// A case folder under the cases root with a case file "<number> <layout> a.ply b.ply" and the two models.
void makeCase(databaseWindow& f, const std::string& folder, int number, int layout = 0)
{
    createFolder(f.sheets.root());
    createFolder(f.sheets.root() + folder);
    roveze_test::writeBytes(f.sheets.root() + folder + "/case.xml",
                            std::to_string(number) + " " + std::to_string(layout) + " a.ply b.ply\n");
    roveze_test::writeBytes(f.sheets.root() + folder + "/a.ply", "ply\n");
    roveze_test::writeBytes(f.sheets.root() + folder + "/b.ply", "ply\n");
}

std::vector<std::wstring> captions(RIR::GUI::item* group)
{
    std::vector<std::wstring> out;
    for (unsigned i = 0; i < group->getItemCount(); ++i)
        out.push_back(group->getChildItemAtIndex(i)->getCaption().substr(0, 7));
    return out;
}

// A surgery, a doctor and patient P-001 chosen in the window, in open mode.
void openModeWithPatient(databaseWindow& f)
{
    f.insert('S', L"S-001");
    f.insert('D', L"D-001");
    f.insert('P', L"P-001");
    f.db().connectDoctor(L"S-001", L"D-001");
    f.db().connectPatient(L"D-001", L"P-001");
    f.window->setDbGuiMode(gwDB::DB_GUI_MODE_OPEN);
}

std::size_t faces(gwPreview* preview)
{
    const RIR::MESH::EDITING::editMeshNode* mesh = preview->getModel(0);
    return mesh ? mesh->fn() : 0;
}

struct rowCounter
{
    void row() { ++rows; }
    int rows = 0;
};

} // namespace

TEST(gwCase, groupsTheCasesOfThePatientAndOfNoPatientAndSortsThemBothWays)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    openModeWithPatient(f);
    makeCase(f, "C-2", 2);
    makeCase(f, "C-1", 1);
    makeCase(f, "C-3", 3);
    f.db().addCase(0, L"C-2/case.xml", L"P-001");
    f.db().addCase(0, L"C-1/case.xml", L"P-001");
    f.db().addCase(0, L"C-3/case.xml", L"");
    f.db().addCase(0, L"C-9/case.xml", L"");
    f.enter();
    gwCase& cases = *f.window->caseList;
    EXPECT_TRUE(cases.toolbox->visible.cV()) << "open mode shows the case list";
    EXPECT_EQ(cases.patientGroup->getCaption(), L"T203 P-001");
    EXPECT_EQ(captions(cases.patientGroup), (std::vector<std::wstring>{L"C-00001", L"C-00002"}));
    EXPECT_EQ(captions(cases.unknownGroup), (std::vector<std::wstring>{L"C-00000", L"C-00003"}));
    RIR::GUI::item* missing = cases.unknownGroup->getChildItemAtIndex(0);
    EXPECT_EQ(missing->getCaption(), L"C-00000 - (file no found)");
    EXPECT_EQ(missing->getTextColorNormal(), RIR::CORE::color(255, 0, 0, 255));
    EXPECT_EQ(cases.patientGroup->getChildItemAtIndex(0)->getCaption().find(L"C-00001 - "), 0u);
    EXPECT_EQ(cases.cache.size(), 4u);

    cases.onSortDescending(nullptr);
    EXPECT_EQ(captions(cases.patientGroup), (std::vector<std::wstring>{L"C-00002", L"C-00001"}));
    EXPECT_EQ(captions(cases.unknownGroup), (std::vector<std::wstring>{L"C-00003", L"C-00000"}));
    cases.onSortAscending(nullptr);
    EXPECT_EQ(captions(cases.patientGroup), (std::vector<std::wstring>{L"C-00001", L"C-00002"}));

    // One item per case, made once: listing again shows the same items.
    RIR::GUI::item* first = cases.patientGroup->getChildItemAtIndex(0);
    f.enter();
    EXPECT_EQ(cases.patientGroup->getChildItemAtIndex(0), first);
    EXPECT_EQ(cases.cache.size(), 4u);

    // A selected group clears the selection: Next has no case.
    cases.tree->setItemSelect(cases.patientGroup);
    EXPECT_EQ(cases.getCaseFilename(), "");
}

TEST(gwCase, droppingACaseOnTheOtherGroupConnectsOrDisconnectsIt)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    openModeWithPatient(f);
    makeCase(f, "C-1", 1);
    f.db().addCase(0, L"C-1/case.xml", L"");
    f.enter();
    gwCase& cases = *f.window->caseList;
    ASSERT_EQ(cases.unknownGroup->getItemCount(), 1u);
    RIR::GUI::item* item = cases.unknownGroup->getChildItemAtIndex(0);
    cases.dropOn(item, cases.unknownGroup);
    EXPECT_EQ(cases.unknownGroup->getItemCount(), 1u) << "its own group: nothing";
    cases.dropOn(item, cases.patientGroup);
    EXPECT_EQ(cases.patientGroup->getItemCount(), 1u);
    EXPECT_EQ(cases.unknownGroup->getItemCount(), 0u);
    EXPECT_EQ(cases.patientGroup->getChildItemAtIndex(0), item) << "the same item moves";
    EXPECT_EQ(cases.cache.count(L"P-001C-1/case.xml"), 1u);
    EXPECT_EQ(cases.cache.count(L"C-1/case.xml"), 0u);
    cases.dropOn(item, cases.unknownGroup);
    EXPECT_EQ(cases.unknownGroup->getItemCount(), 1u);
    EXPECT_EQ(cases.cache.count(L"C-1/case.xml"), 1u);
}

// Preview i shows model list i of the selected case; a group, a cleared list or a case without its
// file leave both empty.
TEST(gwCase, selectingACaseFillsBothPreviews)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    openModeWithPatient(f);
    makeCase(f, "C-1", 1);
    roveze_test::writeBoxModels(f.sheets.root() + "C-1");
    f.db().addCase(0, L"C-1/case.xml", L"P-001");
    f.db().addCase(0, L"C-9/case.xml", L"");
    f.enter();
    gwCase& cases = *f.window->caseList;
    ASSERT_NE(cases.previews[0], nullptr);
    ASSERT_NE(cases.previews[1], nullptr);
    EXPECT_EQ(cases.previews[0]->getId(), "gwCasePreviewModel0");
    EXPECT_EQ(cases.previews[1]->getId(), "gwCasePreviewModel1");
    EXPECT_EQ(cases.previews[0]->getHeight(), 256.0f);
    const auto empty = [&] {
        for (gwPreview* p : cases.previews)
            if (!p->getVModelsFilename().empty() || faces(p) != 0)
                return false;
        return true;
    };
    EXPECT_TRUE(empty());

    RIR::GUI::item* real = cases.patientGroup->getChildItemAtIndex(0);
    RIR::GUI::item* missing = cases.unknownGroup->getChildItemAtIndex(0);
    const auto select = [&](RIR::GUI::item* item) {
        cases.tree->setItemSelect(item);
        RIR::SYSTEM::INPUT::inputEvent e(RIR::SYSTEM::INPUT::EVENT_ITEM_SELECT, item, nullptr);
        item->invokeDelegate(RIR::SYSTEM::INPUT::EVENT_ITEM_SELECT, &e);
    };
    select(real);
    EXPECT_EQ(cases.previews[0]->getVModelsFilename(),
              std::vector<std::string>{f.sheets.root() + "C-1/a.ply"});
    EXPECT_EQ(cases.previews[1]->getVModelsFilename(),
              std::vector<std::string>{f.sheets.root() + "C-1/b.ply"});
    EXPECT_EQ(faces(cases.previews[0]), 12u);
    EXPECT_EQ(faces(cases.previews[1]), 24u);

    select(missing);
    EXPECT_TRUE(empty()) << "a case without its file shows nothing";
    select(real);
    select(cases.patientGroup);
    EXPECT_TRUE(empty()) << "a group shows nothing";
    select(real);
    cases.clear();
    EXPECT_TRUE(empty());
    select(real);
    RIR::PLATFORM::deleteFile(f.sheets.root() + "C-1/a.ply");
    select(real);
    EXPECT_EQ(faces(cases.previews[0]), 0u) << "a missing model file loads nothing";
    EXPECT_EQ(faces(cases.previews[1]), 24u);
}

TEST(gwCase, nextInOpenModeHandsTheSelectedCaseToTheCaseObject)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    openModeWithPatient(f);
    makeCase(f, "C-1", 1);
    f.db().addCase(0, L"C-1/case.xml", L"P-001");
    f.enter();
    gwCase& cases = *f.window->caseList;
    cases.tree->setItemSelect(cases.patientGroup->getChildItemAtIndex(0));
    ASSERT_TRUE(cases.isCaseWithPatient());
    f.sheets.accept = false;
    f.click(&gwDB::onNext);
    std::vector<messageBoxRecord> shown = f.boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "T205");
    EXPECT_TRUE(f.app.states.changes.empty());
    EXPECT_EQ(cases.getCaseFilename(), "C-1/case.xml") << "the list is kept";
    f.sheets.accept = true;
    f.click(&gwDB::onNext);
    ASSERT_EQ(f.sheets.openFiles.size(), 2u);
    EXPECT_EQ(f.sheets.openFiles[1], "C-1/case.xml");
    EXPECT_EQ(f.sheets.openSheets[1][6], L"P-001");
    EXPECT_EQ(f.app.states.changes, (std::vector<unsigned long>{0}));
}

TEST(gwCase, theTrashNameCarriesTheTimeInHexadecimal)
{
    localTime t;
    t.day = 17;
    t.hour = 14;
    t.minute = 5;
    t.second = 9;
    t.millisecond = 123;
    EXPECT_EQ(gwCase::trashSuffix(t), "_trash_11e597b");
}

// Only a stored path naming a file in a real, direct child folder of the cases root loses its folder;
// every entry leaves the database.
TEST(gwCase, deleteRemovesOnlyTheFolderOfARealCase)
{
    for (bool rootIsProgramFolder : {false, true})
    {
        databaseWindow f;
        ASSERT_TRUE(f.added);
        const std::string base = f.data.path();
        if (rootIsProgramFolder)
            f.app.settings->setOrthoFolderData("program");
        makeCase(f, "C-00001", 1);
        makeCase(f, "C-00002", 2);
        makeCase(f, "C-00003", 3);
        createFolder(base + "/victim");
        roveze_test::writeBytes(base + "/victim/case.xml", "9 0 a.ply b.ply\n");
        createFolder(base + "/outside");
        roveze_test::writeBytes(base + "/outside/case.xml", "8 0 a.ply b.ply\n");
        ASSERT_EQ(symlink((base + "/outside").c_str(), (f.sheets.root() + "C-link").c_str()), 0);
        const std::wstring stored[] = {L"C-00001//info.xml", L"..//victim//case.xml",
                                       std::wstring(base.begin(), base.end()) + L"/victim/case.xml",
                                       L"C-link/case.xml", L"C-00002/case.xml"};
        for (const std::wstring& path : stored)
            f.db().addCase(0, path, L"");
        gwCase& cases = *f.window->caseList;
        cases.updateCases(L"");
        ASSERT_EQ(cases.unknownGroup->getItemCount(), 5u);
        for (const std::wstring& path : stored)
        {
            RIR::GUI::item* chosen = nullptr;
            for (unsigned i = 0; i < cases.unknownGroup->getItemCount(); ++i)
                if (cases.unknownGroup->getChildItemAtIndex(i)->getUserString() == path)
                    chosen = cases.unknownGroup->getChildItemAtIndex(i);
            ASSERT_NE(chosen, nullptr);
            cases.tree->setItemSelect(chosen);
            queueMessageBoxAnswers({IDYES});
            cases.onDelete(nullptr);
        }
        rowCounter left;
        f.db().listCases(0, RIR::SYSTEM::makeSharedDelegate<&rowCounter::row>(&left));
        EXPECT_EQ(left.rows, 0) << "every entry leaves the database";
        EXPECT_TRUE(isFolder(f.sheets.root() + "C-00001")) << rootIsProgramFolder;
        EXPECT_TRUE(pathExists(f.sheets.root() + "C-00001/case.xml"));
        EXPECT_FALSE(pathExists(f.sheets.root() + "C-00002")) << "the real case's folder goes";
        EXPECT_TRUE(isFolder(f.sheets.root() + "C-00003"));
        EXPECT_TRUE(pathExists(base + "/victim/case.xml"));
        EXPECT_TRUE(pathExists(base + "/outside/case.xml")) << "a linked folder is not followed";
        EXPECT_TRUE(isFolder(f.sheets.root()));
        std::vector<folderEntry> entries;
        listFolder(f.sheets.root(), entries);
        for (const folderEntry& e : entries)
            EXPECT_EQ(e.name.find("_trash_"), std::string::npos) << e.name;
    }
}

TEST(gwCase, aCaseObjectWithoutApplicationReadsNoCaseFile)
{
    databaseWindow f;
    ASSERT_TRUE(f.added);
    openModeWithPatient(f);
    makeCase(f, "C-1", 1);
    // Stored as its absolute path: a root made of separators alone would reach it.
    const std::string file = f.sheets.root() + "C-1/case.xml";
    f.db().addCase(0, std::wstring(file.begin(), file.end()), L"P-001");
    f.sheets.setApplication(nullptr);
    f.enter();
    gwCase& cases = *f.window->caseList;
    ASSERT_EQ(cases.patientGroup->getItemCount(), 1u);
    EXPECT_EQ(cases.patientGroup->getChildItemAtIndex(0)->getCaption(), L"C-00000 - (file no found)");
}
