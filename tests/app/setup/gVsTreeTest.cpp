#include "app/setup/gVsTree.h"

#include "engine/gui/item.h"
#include "tests/app/setup/stageExportFixture.h"
#include "tests/support/fakeTools.h"
#include "tests/support/panelHost.h"

#include <gtest/gtest.h>

namespace
{

using namespace setup_test;

// Each button writes its own tree's models, numbered from 1 under the arch's text, and lists the files
// it wrote: a model without vertices has no file and no line, a file that cannot be written (a folder
// stands at its place) is named in a box of its own (1259, error icon). A cancel writes and shows
// nothing. Either way the progress ends at 100.
TEST(gVsTree, eachButtonWritesItsTreesModels)
{
    struct row
    {
        const char* what;
        int button;
        bool cancel;
        const char* blocked; // a folder at this file's place; null for none
        std::vector<std::string> files; // written and listed
    };
    const row rows[] = {
        {"upper", gVsTree::EXPORT_UPPER, false, nullptr, {"Upper_1.stl", "Upper_3.stl"}},
        {"lower", gVsTree::EXPORT_LOWER, false, nullptr, {"Lower_1.stl"}},
        {"a folder at the third upper file", gVsTree::EXPORT_UPPER, false, "Upper_3.stl", {"Upper_1.stl"}},
        {"cancelled", gVsTree::EXPORT_UPPER, true, nullptr, {}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        stageCase k;
        std::unique_ptr<editMeshNode> a = cubeNode(), b(new editMeshNode), c = cubeNode();
        gVsTree tree(&k.app);
        tree.models[0] = {a.get(), b.get(), c.get()};
        tree.models[1] = {c.get()};
        if (r.blocked)
        {
            ASSERT_TRUE(fs::create_directories(k.out + "/" + r.blocked + "/inside"));
        }
        roveze_test::fakeTools tools({"zenity"});
        tools.answer("zenity", k.out + "\n", r.cancel ? 1 : 0);
        tree.exportModelsStl(r.button);

        const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = k.boxes();
        EXPECT_EQ(k.progress(), 100.0f);
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(k.out))
            if (entry.is_regular_file())
                files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, r.files);
        if (r.cancel)
        {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), r.blocked ? 2u : 1u);
        std::string listed = "Written:";
        for (std::size_t i = 0; i < r.files.size(); ++i)
            listed += (i > 0 ? "\n" : "") + k.out + "/" + r.files[i];
        EXPECT_EQ(boxes[0].text, listed);
        EXPECT_EQ(readStl(k.out + "/" + r.files[0]).facets, 12u);
        if (r.blocked)
        {
            EXPECT_EQ(boxes[1].text, k.text(1259) + "\n" + k.out + "/" + r.blocked);
            EXPECT_EQ(boxes[1].type, unsigned(RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONERROR));
        }
    }
}

// An export button runs its tree's export on the tree's own thread; clearing the tree waits for it.
TEST(gVsTreeExport, theButtonRunsTheExportOnItsThread)
{
    stageCase k;
    roveze_test::panelHost host;
    std::unique_ptr<editMeshNode> cube = cubeNode();
    gVsTree tree;
    ASSERT_TRUE(tree.init(&host.gui(), &k.app));
    tree.models[1] = {cube.get()};
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", k.out + "\n", 0);

    host.send(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, tree.exportItems[1]);
    EXPECT_NE(tree.exportThread, nullptr);
    tree.clear();

    EXPECT_EQ(tree.exportThread, nullptr);
    EXPECT_EQ(readStl(k.out + "/Lower_1.stl").facets, 12u);
    const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = k.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Written:" + k.out + "/Lower_1.stl");
}

} // namespace

#include "platform/sdlWindow.h"
#include "tests/common/tools/toolFrame.h"
#include "tests/support/tempFolder.h"

#include <cstdlib>
#include <sys/stat.h>

namespace
{

// A folder chooser that answers folder once the file go exists.
struct heldChooser
{
    heldChooser(const std::string& folder) : go(bin.file("go")), oldPath(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        roveze_test::writeBytes(bin.file("zenity"), "#!/bin/sh\nwhile [ ! -f '" + go + "' ]; do sleep 0.01; done\n"
                                                     "echo '" + folder + "'\n");
        chmod(bin.file("zenity").c_str(), 0700);
        setenv("PATH", (bin.path() + ":/usr/bin:/bin").c_str(), 1);
    }
    ~heldChooser() { setenv("PATH", oldPath.c_str(), 1); }
    void answer() { roveze_test::writeBytes(go, "1"); }
    roveze_test::tempFolder bin;
    std::string go;
    std::string oldPath;
};

} // namespace

// While a tree's export runs on its thread the main window takes no input; it does again at its end.
TEST(gVsTreeExport, theMainWindowTakesNoInputWhileTheExportRuns)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::toolFrame f;
    ASSERT_TRUE(f.opened);
    roveze_test::tempFolder out;
    std::unique_ptr<editMeshNode> cube = cubeNode();
    gVsTree tree;
    ASSERT_TRUE(tree.init(static_cast<RIR::GUI::guiController*>(f.main.getGuiController()), &f.app));
    tree.models[1] = {cube.get()};
    heldChooser chooser(out.path());
    ASSERT_TRUE(f.main.isInputEnabled());
    RIR::SYSTEM::INPUT::inputEvent click(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, tree.exportItems[1], nullptr, 1, 1,
                                         0, 0, 0);
    tree.exportItems[1]->invokeDelegate(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, &click);
    ASSERT_NE(tree.exportThread, nullptr);
    EXPECT_FALSE(f.main.isInputEnabled()) << "the export is asking for its folder";
    chooser.answer();
    tree.clear();
    EXPECT_TRUE(f.main.isInputEnabled());
    EXPECT_EQ(readStl(out.path() + "/Lower_1.stl").facets, 12u);
}
