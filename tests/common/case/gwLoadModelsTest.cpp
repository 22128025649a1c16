#include "common/case/gwLoadModels.h"

#include "tests/common/case/caseFixtures.h"

#include "engine/gui/button.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/treeview.h"
#include "platform/messageBox.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/panelHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using RIR::GUI::item;
using RIR::MESH::EDITING::editMeshNode;
namespace fs = std::filesystem;

namespace
{


class recordingStates : public roveze_test::panelStates
{
public:
    void changeTo(unsigned long state, void*) override { changes.push_back(state); }
    std::vector<unsigned long> changes;
};

// The main program's use: its texts, a chosen file per Open click, and the imports recorded.
class testWindow : public gwLoadModels
{
public:
    testWindow(RIR::SYSTEM::winBase* parent, int options) : gwLoadModels(parent, options, 4)
    {
        messageNothingLoaded = L"M1";
        messageSlot0Required = L"M2";
        messageSlots01Required = L"M3";
        messageSameFile = L"M4";
        toolTipOpen = L"Open";
        toolTipRemove = L"Remove";
        slotTitles = {L"Upper", L"Lower", L"Lower"};
        captionNext = L"Next";
        captionCancel = L"Cancel";
        captionPrev = L"Back";
    }
    std::string chosen;
    // Hands the slots to the case instead of recording them.
    bool toCase = false;
    std::vector<std::array<std::vector<std::string>, SLOTS>> fileImports;
    std::vector<std::array<editMeshNode*, SLOTS>> meshImports;
    std::vector<unsigned long> importStates;

    // Without a case there is nothing to import into.
    bool importFiles0() { return gwLoadModels::importFiles({}, 4); }

protected:
    bool chooseFile(std::string& path) override
    {
        if (chosen.empty())
            return false;
        path = chosen;
        return true;
    }
    bool importFiles(const std::array<std::vector<std::string>, SLOTS>& files, unsigned long state) override
    {
        if (toCase)
            return gwLoadModels::importFiles(files, state);
        fileImports.push_back(files);
        importStates.push_back(state);
        return true;
    }
    bool importMeshes(const std::array<editMeshNode*, SLOTS>& meshes, unsigned long state) override
    {
        if (toCase)
            return gwLoadModels::importMeshes(meshes, state);
        meshImports.push_back(meshes);
        importStates.push_back(state);
        return true;
    }
};

struct windowFixture
{
    explicit windowFixture(int options)
    {
        app.stateManager = &states;
        editMeshNode source;
        roveze_test::box(source, 0);
        fs::create_directories(folder.file("data"));
        source.writeStlToFile(folder.file("a.stl"), true, nullptr);
        source.writeStlToFile(folder.file("b.stl"), true, nullptr);
        source.writePlyToFile(folder.file("data/up.ply"), false, true, nullptr);
        roveze_test::writeBytes(folder.file("data/data.xml"),
                                R"(<root><GROUP Caption="Scan"><ARC Caption="Upper arch" FileName="up.ply"/>
                                   <ARC Caption="Lower arch" FileName="low.ply" CrownSet="1"/></GROUP></root>)");
        app.settingsObject.setZelvarFolderData(folder.file("data"));
        window = new testWindow(&host.harness.win, options);
        window->appInterface = &app;
        window->setRect2D(0, 0, 800, 600);
        added = host.gui().addWidget("gwLoadModels", window) == window;
        states.currentState.setValue(gwLoadModels::LOAD_MODELS_STATE);
    }
    RIR::GUI::button* button(const std::string& id) { return host.gui().getButton(id); }
    // A click handed straight to the button's handlers (what an enabled button does with a click).
    void click(const std::string& id)
    {
        RIR::GUI::button* b = button(id);
        RIR::SYSTEM::INPUT::inputEvent e(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, b, nullptr);
        b->invokeDelegate(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, &e);
    }
    void openInto(unsigned slot, const std::string& name)
    {
        window->chosen = folder.file(name);
        click("gLMOpen" + std::to_string(slot));
    }
    std::vector<std::string> messages()
    {
        std::vector<std::string> texts;
        for (const RIR::PLATFORM::messageBoxRecord& r : RIR::PLATFORM::takeRecordedMessageBoxes())
            texts.push_back(r.text);
        return texts;
    }

    roveze_test::environmentSetting quiet{"ROVEZE_NONINTERACTIVE", "1"};
    roveze_test::tempFolder folder;
    recordingStates states;
    roveze_test::panelHost host{800, 600};
    roveze_test::panelApplication& app = host.app;
    testWindow* window = nullptr;
    bool added = false;
};

std::string caption(const RIR::GUI::widget* w)
{
    const std::wstring& c = w->getCaption();
    return std::string(c.begin(), c.end());
}

} // namespace

TEST(gwLoadModels, buildsTheSlotsWithTheirTreesAndTexts)
{
    for (int options : {0, 4})
    {
        windowFixture f(options);
        ASSERT_TRUE(f.added) << options;
        const bool three = options == 4;
        EXPECT_EQ(f.window->getPreview(2)->visible.cV(), three);
        EXPECT_EQ(f.host.gui().getPanel("gLMPanel2")->visible.cV(), three);
        EXPECT_EQ(f.button("gLMNext")->getIcon(), "RES_OK");
        EXPECT_EQ(f.button("gLMCancel")->getIcon(), "RES_DEL");
        EXPECT_EQ(caption(f.button("gLMNext")), "Next");
        EXPECT_EQ(caption(f.button("gLMPrev")), "Back");
        EXPECT_EQ(f.host.gui().getPanel("gLMPanelNext")->getHeight(), 48.0f);
        for (unsigned k = 0; k < gwLoadModels::SLOTS; ++k)
        {
            const std::string n = std::to_string(k);
            EXPECT_EQ(f.button("gLMOpen" + n)->getToolTip(), L"Open");
            EXPECT_EQ(f.button("gLMClear" + n)->getToolTip(), L"Remove");
            EXPECT_EQ(f.button("gLMClear" + n)->getIcon(), "RES_DEL");
            EXPECT_EQ(caption(f.button("gLMOpen" + n)), "");
            EXPECT_EQ(f.window->getPreview(k)->getTitle()->getCaption(), f.window->slotTitles[k]);
            lmTree& tree = f.window->getTree(k);
            ASSERT_TRUE(tree.rootItem);
            EXPECT_EQ(tree.rootItem->getCaption(), L"Zelvar Data Scan");
            EXPECT_EQ(tree.rootItem->getItemIcon(), "RES_TREE_ROOT");
            EXPECT_TRUE(tree.rootItem->isTreeOpen());
            ASSERT_EQ(tree.rootItem->getItemCount(), 1u);
            EXPECT_EQ(tree.rootItem->getChildItemAtIndex(0)->getItemCount(), 2u);
            EXPECT_EQ(tree.preview, f.window->getPreview(k));
        }
        // The middle preview of three takes what the outer two leave.
        RIR::GUI::panel* form = f.host.gui().getPanel("gLMPanelForm");
        RIR::GUI::panel* previews = f.host.gui().getPanel("gLMPanelPreview");
        const float inner = 800.0f - form->getMargin().x - form->getMargin().y - previews->getMargin().x -
                            previews->getMargin().y;
        const unsigned columns = three ? 3 : 2;
        auto widths = [&] {
            float sum = (columns - 1) * 5.0f;
            for (unsigned k = 0; k < columns; ++k)
                sum += f.window->getPreview(k)->getWidth();
            return sum;
        };
        EXPECT_FLOAT_EQ(widths(), inner) << options;
        // A resized window lays its columns out again.
        f.window->setSize(1000, 700);
        EXPECT_FLOAT_EQ(widths(), inner + 200.0f) << options;
        f.window->hideZelvarData();
        for (unsigned k = 0; k < gwLoadModels::SLOTS; ++k)
            EXPECT_FALSE(f.window->getTree(k).treeView->visible.cV()) << k;
    }
}

TEST(gwLoadModels, visibleOnlyInItsStateAndDisabledWhileBusy)
{
    windowFixture f(10);
    ASSERT_TRUE(f.added);
    EXPECT_TRUE(f.window->RIR::GUI::window::visible.cV());
    f.states.currentState.setValue(gwLoadModels::DATABASE_STATE);
    EXPECT_FALSE(f.window->RIR::GUI::window::visible.cV());
    f.states.currentState.setValue(gwLoadModels::LOAD_MODELS_STATE);
    EXPECT_TRUE(f.window->RIR::GUI::window::visible.cV());

    f.openInto(0, "a.stl");
    f.openInto(1, "b.stl");
    f.states.busy.setValue(true);
    for (const char* id : {"gLMNext", "gLMCancel", "gLMPrev", "gLMOpen0", "gLMClear2"})
        EXPECT_FALSE(f.button(id)->enabled.cV()) << id;
    EXPECT_FALSE(f.window->getTree(1).treeView->enabled.cV());
    // A click through the window's input goes nowhere while busy.
    f.host.send(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, f.button("gLMNext"));
    EXPECT_TRUE(f.window->fileImports.empty());
    f.states.busy.setValue(false);
    EXPECT_TRUE(f.button("gLMNext")->enabled.cV());
    f.host.send(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, f.button("gLMNext"));
    EXPECT_EQ(f.window->fileImports.size(), 1u);
}

TEST(gwLoadModels, nextChecksTheSlotsBeforeImporting)
{
    struct row
    {
        const char* what;
        int options;
        std::vector<std::pair<unsigned, const char*>> opened;
        const char* message; // null: an import
        const char* form;    // "files" or "meshes"
    };
    const row rows[] = {
        {"nothing", 0, {}, "M1", nullptr},
        {"slot 2 alone counts as nothing", 4, {{2, "a.stl"}}, "M1", nullptr},
        {"upper only, options 10", 10, {{0, "a.stl"}}, "M3", nullptr},
        {"the same file twice", 10, {{0, "a.stl"}, {1, "a.stl"}}, "M4", nullptr},
        {"slot 0 required", 1, {{1, "a.stl"}}, "M2", nullptr},
        {"slots 1 and 2 share a file", 4, {{0, "b.stl"}, {1, "a.stl"}, {2, "a.stl"}}, "M4", nullptr},
        {"an unreadable file lists none", 10, {{0, "missing.stl"}, {1, "b.stl"}}, "M3", nullptr},
        {"both arches", 10, {{0, "a.stl"}, {1, "b.stl"}}, nullptr, "files"},
        {"slot 1 only, no options", 0, {{1, "b.stl"}}, nullptr, "meshes"},
    };
    for (const row& r : rows)
    {
        windowFixture f(r.options);
        ASSERT_TRUE(f.added) << r.what;
        for (const auto& o : r.opened)
            f.openInto(o.first, o.second);
        f.messages();
        f.click("gLMNext");
        const std::vector<std::string> shown = f.messages();
        if (r.message)
        {
            EXPECT_EQ(shown, std::vector<std::string>{r.message}) << r.what;
            EXPECT_TRUE(f.window->importStates.empty()) << r.what;
            continue;
        }
        EXPECT_TRUE(shown.empty()) << r.what;
        EXPECT_EQ(f.window->importStates, std::vector<unsigned long>{4}) << r.what;
        if (std::string(r.form) == "files")
        {
            ASSERT_EQ(f.window->fileImports.size(), 1u) << r.what;
            const auto& files = f.window->fileImports[0];
            EXPECT_EQ(files[0], std::vector<std::string>{f.folder.file("a.stl")});
            EXPECT_EQ(files[1], std::vector<std::string>{f.folder.file("b.stl")});
            EXPECT_TRUE(files[2].empty());
        }
        else
        {
            ASSERT_EQ(f.window->meshImports.size(), 1u) << r.what;
            const auto& meshes = f.window->meshImports[0];
            EXPECT_EQ(meshes[0], nullptr);
            EXPECT_EQ(meshes[1], f.window->getPreview(1)->getModel(0));
            ASSERT_NE(meshes[1], nullptr);
            EXPECT_EQ(meshes[1]->fn(), 12u);
            EXPECT_EQ(meshes[2], nullptr);
        }
    }
}

TEST(gwLoadModels, aDelegateTakesOverNextWithoutFiles)
{
    windowFixture f(0);
    ASSERT_TRUE(f.added);
    struct listener
    {
        int calls = 0;
        void onNext() { ++calls; }
    } seen;
    f.window->nextDelegate = RIR::SYSTEM::makeSharedDelegate<&listener::onNext>(&seen);
    f.openInto(1, "b.stl");
    f.click("gLMNext");
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(f.window->importStates.empty());
}

TEST(gwLoadModels, removeEmptiesOneSlotAndTheTreeLoadsItsObject)
{
    windowFixture f(0);
    ASSERT_TRUE(f.added);
    f.openInto(0, "a.stl");
    f.openInto(1, "b.stl");
    f.click("gLMClear1");
    EXPECT_TRUE(f.window->getPreview(1)->getVModelsFilename().empty());
    EXPECT_EQ(f.window->getPreview(1)->getModel(0), nullptr);
    EXPECT_EQ(f.window->getPreview(0)->getVModelsFilename(), std::vector<std::string>{f.folder.file("a.stl")});

    // Selecting a scanned object loads its files into that slot's preview as PLY.
    lmTree& tree = f.window->getTree(1);
    item* upper = tree.rootItem->getChildItemAtIndex(0)->getChildItemAtIndex(0);
    ASSERT_EQ(upper->getCaption(), L"Upper arch");
    tree.treeView->setItemSelect(upper);
    const std::string path = f.folder.file("data") + "//up.ply";
    EXPECT_EQ(f.window->getPreview(1)->getVModelsFilename(), std::vector<std::string>{path});
    ASSERT_NE(f.window->getPreview(1)->getModel(0), nullptr);
    EXPECT_EQ(f.window->getPreview(1)->getModel(0)->fn(), 12u);

    f.window->onNew();
    for (unsigned k = 0; k < gwLoadModels::SLOTS; ++k)
        EXPECT_TRUE(f.window->getPreview(k)->getVModelsFilename().empty()) << k;
}

TEST(gwLoadModels, prevAndCancelLeaveOnlyFromTheirState)
{
    windowFixture f(10);
    ASSERT_TRUE(f.added);
    f.click("gLMPrev");
    f.click("gLMCancel");
    EXPECT_EQ(f.states.changes, (std::vector<unsigned long>{1097, 1000}));
    f.states.changes.clear();
    f.states.currentState.setValue(1000ul);
    f.openInto(0, "a.stl");
    f.openInto(1, "b.stl");
    f.click("gLMPrev");
    f.click("gLMCancel");
    f.click("gLMNext");
    EXPECT_TRUE(f.states.changes.empty());
    EXPECT_TRUE(f.window->importStates.empty());
    EXPECT_TRUE(f.messages().empty());
}

// Next hands both forms to the case, whose import runs in the background and moves to the next state.
TEST(gwLoadModels, nextStartsTheCasesImport)
{
    for (bool fromFiles : {true, false})
    {
        windowFixture f(fromFiles ? 10 : 0);
        ASSERT_TRUE(f.added);
        case_test::testCase sheet;
        sheet.setApplication(&f.app);
        sheet.addModelSet();
        f.window->toCase = true;
        EXPECT_FALSE(f.window->importFiles0());
        f.window->sheet = &sheet;
        // Scans large enough to survive the clean-up.
        case_test::editMeshNode scan;
        case_test::torus(scan, 30, 20, 0.0f);
        ASSERT_TRUE(scan.writeStlToFile(f.folder.file("t.stl"), true, nullptr));
        ASSERT_TRUE(scan.writeStlToFile(f.folder.file("t2.stl"), true, nullptr));
        f.openInto(fromFiles ? 0 : 1, "t.stl");
        if (fromFiles)
            f.openInto(1, "t2.stl");
        f.click("gLMNext");
        sheet.waitForImport();
        EXPECT_FALSE(f.states.busy.cV()) << fromFiles;
        EXPECT_EQ(f.states.changes, std::vector<unsigned long>{4}) << fromFiles;
        EXPECT_EQ(sheet.getOriginalModelSet()->getMesh(fromFiles ? 0 : 1, false)->fn(), 1200u) << fromFiles;
        EXPECT_EQ(sheet.getOriginalModelSet()->getMesh(fromFiles ? 1 : 0, false)->fn(), fromFiles ? 1200u : 0u);
    }
}
