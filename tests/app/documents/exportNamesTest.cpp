#include "app/documents/exportNames.h"

#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

using roveze_test::tempFolder;

namespace
{

std::set<std::string> entriesOf(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace

// Typed and case texts become one file name inside the chosen folder, or none at all.
TEST(exportNames, everyNameStaysInsideTheFolder)
{
    struct Case
    {
        std::wstring name;
        bool accepted;
        std::string file;
    };
    const Case cases[] = {
        {L"../x", true, ".._x"},
        {L"a/b", true, "a_b"},
        {L"a\\b", true, "a_b"},
        // Its low byte is '/': only as UTF-8 does it stay one character of the name.
        {L"Pa\u012Fl", true, "Pa\xC4\xAFl"},
        {std::wstring(L"a\0b", 3), true, "a_b"},
        {L"..", false, ""},
        {L".", false, ""},
        {L"", false, ""},
    };
    for (const Case& c : cases)
    {
        tempFolder root;
        const std::string folder = root.file("chosen");
        std::filesystem::create_directory(folder);
        std::string path = "untouched";
        const bool accepted = EXPORTS::filePath(folder, c.name, path);
        EXPECT_EQ(accepted, c.accepted) << c.file;
        if (!accepted)
        {
            EXPECT_EQ(path, "untouched");
            continue;
        }
        EXPECT_EQ(path, folder + "/" + c.file);
        ASSERT_TRUE(roveze_test::writeBytes(path, "x"));
        EXPECT_EQ(entriesOf(folder), std::set<std::string>{c.file});
        EXPECT_EQ(entriesOf(root.path()), std::set<std::string>{"chosen"});
    }
}

// A folder that is a link elsewhere does not confine a name.
TEST(exportNames, aLinkedNameIsRefused)
{
    tempFolder root;
    std::filesystem::create_directory(root.file("chosen"));
    std::filesystem::create_directory(root.file("elsewhere"));
    std::filesystem::create_directory_symlink(root.file("elsewhere"), root.file("chosen") + "/out");
    std::string path = "untouched";
    EXPECT_FALSE(EXPORTS::filePath(root.file("chosen"), L"out", path));
    EXPECT_EQ(path, "untouched");
}
