#include "platform/fileDialog.h"

#include "tests/support/environmentSetting.h"
#include "tests/support/fakeTools.h"

#include <gtest/gtest.h>

using namespace RIR::PLATFORM;

namespace
{

const std::vector<fileFilter> snapshotFilters{{"PNG (*.png)", "png"}, {"BMP (*.bmp)", "bmp"}};

TEST(saveFileDialog, asksTheChooserWithEveryFilterInBothCases)
{
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", "/tmp/shots/front.png\n", 0);
    std::string path = "untouched";
    EXPECT_EQ(saveFileDialog("Save Snapshot", "snapshot", snapshotFilters, "png", path), FILE_DIALOG_CHOSEN);
    EXPECT_EQ(path, "/tmp/shots/front.png");
    EXPECT_EQ(tools.arguments("zenity"), "--file-selection\n--save\n--confirm-overwrite\n--title=Save Snapshot\n"
                                         "--filename=snapshot\n--file-filter=PNG (*.png) | *.png *.PNG\n"
                                         "--file-filter=BMP (*.bmp) | *.bmp *.BMP\n");
}

TEST(saveFileDialog, defaultExtensionOnlyForANameWithout)
{
    struct row
    {
        const char* chosen;
        const char* path;
    };
    const row rows[] = {{"/tmp/a/snap\n", "/tmp/a/snap.png"},
                        {"/tmp/a.b/snap\n", "/tmp/a.b/snap.png"},
                        {"/tmp/a/snap.jpg\n", "/tmp/a/snap.jpg"},
                        {"/tmp/a/.hidden\n", "/tmp/a/.hidden.png"}};
    roveze_test::fakeTools tools({"zenity"});
    for (const row& r : rows)
    {
        tools.answer("zenity", r.chosen, 0);
        std::string path;
        EXPECT_EQ(saveFileDialog("T", "s", snapshotFilters, "png", path), FILE_DIALOG_CHOSEN) << r.chosen;
        EXPECT_EQ(path, r.path);
    }
}

TEST(saveFileDialog, cancelledOrMissingChooserLeavesThePath)
{
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", "", 1);
    std::string path = "untouched";
    EXPECT_EQ(saveFileDialog("T", "s", snapshotFilters, "png", path), FILE_DIALOG_CANCELLED);
    EXPECT_EQ(path, "untouched");

    roveze_test::tempFolder empty;
    roveze_test::environmentSetting noPrograms("PATH", empty.path().c_str());
    EXPECT_EQ(saveFileDialog("T", "s", snapshotFilters, "png", path), FILE_DIALOG_UNAVAILABLE);
    EXPECT_EQ(path, "untouched");
}

TEST(openFileDialog, answersOnlyAnExistingFile)
{
    roveze_test::tempFolder folder;
    roveze_test::writeBytes(folder.file("scan.stl"), "solid");
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", folder.file("scan.stl") + "\n", 0);
    std::string path = "untouched";
    EXPECT_EQ(openFileDialog("Open", "*.stl", {{"*.stl", "stl"}}, path), FILE_DIALOG_CHOSEN);
    EXPECT_EQ(path, folder.file("scan.stl"));
    EXPECT_EQ(tools.arguments("zenity"), "--file-selection\n--title=Open\n--filename=*.stl\n"
                                         "--file-filter=*.stl | *.stl *.STL\n");
    for (const std::string& chosen : {folder.file("missing.stl"), folder.path()})
    {
        tools.answer("zenity", chosen + "\n", 0);
        path = "untouched";
        EXPECT_EQ(openFileDialog("Open", "*.stl", {{"*.stl", "stl"}}, path), FILE_DIALOG_CANCELLED) << chosen;
        EXPECT_EQ(path, "untouched");
    }
    tools.answer("zenity", "", 1);
    EXPECT_EQ(openFileDialog("Open", "*.stl", {}, path), FILE_DIALOG_CANCELLED);
    EXPECT_EQ(path, "untouched");
}

} // namespace
