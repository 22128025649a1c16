#include "platform/fileSystem.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace RIR::PLATFORM;

TEST(fileSystem, renameEntryMovesAFolderButNeverOntoAnExistingName)
{
    roveze_test::tempFolder root;
    ASSERT_EQ(createFolder(root.file("a")), createResult::created);
    ASSERT_TRUE(roveze_test::writeBytes(root.file("a/x.txt"), "x"));
    ASSERT_EQ(createFolder(root.file("taken")), createResult::created);
    EXPECT_FALSE(renameEntry(root.file("a"), root.file("taken")));
    EXPECT_TRUE(isFolder(root.file("a")));
    EXPECT_FALSE(renameEntry(root.file("missing"), root.file("b")));
    EXPECT_TRUE(renameEntry(root.file("a"), root.file("b")));
    EXPECT_EQ(roveze_test::readBytes(root.file("b/x.txt")), "x");
    EXPECT_FALSE(pathExists(root.file("a")));
}

TEST(fileSystem, isSymbolicLinkSeesTheLinkNotItsTarget)
{
    roveze_test::tempFolder root;
    ASSERT_EQ(createFolder(root.file("real")), createResult::created);
    ASSERT_EQ(symlink(root.file("real").c_str(), root.file("link").c_str()), 0);
    EXPECT_TRUE(isSymbolicLink(root.file("link")));
    EXPECT_FALSE(isSymbolicLink(root.file("real")));
    EXPECT_FALSE(isSymbolicLink(root.file("none")));
    EXPECT_FALSE(isSymbolicLink(""));
}
