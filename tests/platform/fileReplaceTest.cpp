#include "platform/fileReplace.h"
#include "platform/fileSystem.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace RIR::PLATFORM;

namespace
{

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<folderEntry> entries;
    listFolder(folder, entries);
    std::vector<std::string> names;
    for (const folderEntry& e : entries)
        if (e.name != "." && e.name != "..")
            names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Files a (old or new) and b (new, or its name taken by a folder) replaced as one: either both hold their
// new content, or both are as they were, and nothing is left beside them.
TEST(fileSetReplacement, everyTargetIsReplacedOrNone)
{
    const struct
    {
        bool aExisted, bIsFolder;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.aExisted ? "old a" : "no a") + (c.bIsFolder ? ", b a folder" : ", new b"));
        roveze_test::tempFolder root;
        const std::string a = root.file("a"), b = root.file("b");
        if (c.aExisted)
        {
            ASSERT_TRUE(roveze_test::writeBytes(a, "old a"));
            ASSERT_EQ(::chmod(a.c_str(), 0640), 0);
        }
        if (c.bIsFolder)
        {
            ASSERT_EQ(createFolder(b), createResult::created);
        }
        std::vector<std::string> before = namesIn(root.path());
        {
            fileSetReplacement files;
            const std::string ta = files.add(a), tb = files.add(b);
            ASSERT_FALSE(ta.empty());
            ASSERT_FALSE(tb.empty());
            ASSERT_TRUE(roveze_test::writeBytes(ta, "new a"));
            ASSERT_TRUE(roveze_test::writeBytes(tb, "new b"));
            EXPECT_EQ(files.commit(), !c.bIsFolder);
            EXPECT_EQ(files.failedTarget(), c.bIsFolder ? b : std::string());
        }
        if (c.bIsFolder)
        {
            EXPECT_EQ(namesIn(root.path()), before);
            EXPECT_EQ(pathExists(a), c.aExisted);
            if (c.aExisted)
            {
                EXPECT_EQ(roveze_test::readBytes(a), "old a");
            }
            EXPECT_TRUE(isFolder(b));
        }
        else
        {
            EXPECT_EQ(namesIn(root.path()), (std::vector<std::string>{"a", "b"}));
            EXPECT_EQ(roveze_test::readBytes(a), "new a");
            EXPECT_EQ(roveze_test::readBytes(b), "new b");
        }
        struct stat st;
        if (c.aExisted && ::stat(a.c_str(), &st) == 0)
        {
            EXPECT_EQ(st.st_mode & 07777, 0640u) << "the old file's permission bits";
        }
    }
}

TEST(fileSetReplacement, throughASymbolicLinkTheFileItNamesIsReplaced)
{
    roveze_test::tempFolder root;
    ASSERT_TRUE(roveze_test::writeBytes(root.file("real"), "old"));
    ASSERT_EQ(::symlink(root.file("real").c_str(), root.file("link").c_str()), 0);
    fileSetReplacement files;
    const std::string temporary = files.add(root.file("link"));
    ASSERT_TRUE(roveze_test::writeBytes(temporary, "new"));
    ASSERT_TRUE(files.commit());
    EXPECT_TRUE(isSymbolicLink(root.file("link")));
    EXPECT_EQ(roveze_test::readBytes(root.file("real")), "new");
    EXPECT_EQ(namesIn(root.path()), (std::vector<std::string>{"link", "real"}));
}

TEST(fileSetReplacement, withoutCommitNoTargetIsTouchedAndNothingIsLeft)
{
    roveze_test::tempFolder root;
    ASSERT_TRUE(roveze_test::writeBytes(root.file("a"), "old"));
    {
        fileSetReplacement files;
        ASSERT_TRUE(roveze_test::writeBytes(files.add(root.file("a")), "new"));
        EXPECT_TRUE(files.add(root.file("none/b")).empty()) << "no folder to hold it";
    }
    EXPECT_EQ(roveze_test::readBytes(root.file("a")), "old");
    EXPECT_EQ(namesIn(root.path()), std::vector<std::string>{"a"});
}
