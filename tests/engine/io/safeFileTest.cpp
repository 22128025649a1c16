#include "engine/io/safeFile.h"

#include "tests/engine/io/fileSizeLimit.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using RIR::IO::safeFileWriter;
using RIR::IO::saveFileSafely;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace
{

size_t entriesIn(const std::string& folder)
{
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

TEST(safeFile, createsTheFileAndLeavesNothingElse)
{
    tempFolder dir;
    ASSERT_TRUE(saveFileSafely(dir.file("a.bin"), "abc", 3));
    EXPECT_EQ(readBytes(dir.file("a.bin")), "abc");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
    ASSERT_TRUE(saveFileSafely(dir.file("empty.bin"), nullptr, 0));
    EXPECT_TRUE(fs::exists(dir.file("empty.bin")));
    EXPECT_EQ(fs::file_size(dir.file("empty.bin")), 0u);
}

TEST(safeFile, replacesKeepingThePermissionBits)
{
    tempFolder dir;
    const std::string path = dir.file("model.stl");
    ASSERT_TRUE(writeBytes(path, "old content"));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(saveFileSafely(path, "new", 3));
    EXPECT_EQ(readBytes(path), "new");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(safeFile, writesThroughSymbolicLinksAndKeepsThem)
{
    tempFolder dir;
    fs::create_directory(dir.file("real"));
    ASSERT_TRUE(writeBytes(dir.file("real/target.em2"), "old"));
    fs::create_symlink("real/target.em2", dir.file("link.em2"));
    fs::create_symlink("link.em2", dir.file("link2.em2"));
    ASSERT_TRUE(saveFileSafely(dir.file("link2.em2"), "new", 3));
    EXPECT_TRUE(fs::is_symlink(dir.file("link.em2")));
    EXPECT_TRUE(fs::is_symlink(dir.file("link2.em2")));
    EXPECT_EQ(readBytes(dir.file("real/target.em2")), "new");
    // A link that points nowhere yet gets its target created.
    fs::create_symlink("real/fresh.em2", dir.file("dangling.em2"));
    ASSERT_TRUE(saveFileSafely(dir.file("dangling.em2"), "x", 1));
    EXPECT_EQ(readBytes(dir.file("real/fresh.em2")), "x");
    EXPECT_EQ(entriesIn(dir.file("real")), 2u);
}

TEST(safeFile, backslashesSeparateFolders)
{
    tempFolder dir;
    fs::create_directory(dir.file("sub"));
    ASSERT_TRUE(saveFileSafely(dir.path() + "\\sub\\f.txt", "z", 1));
    EXPECT_EQ(readBytes(dir.file("sub/f.txt")), "z");
}

TEST(safeFile, aMissingFolderFails)
{
    tempFolder dir;
    EXPECT_FALSE(saveFileSafely(dir.file("none/a.bin"), "abc", 3));
    EXPECT_FALSE(saveFileSafely("", "abc", 3));
}

TEST(safeFile, aFullDiskKeepsTheOldFile)
{
    tempFolder dir;
    const std::string path = dir.file("model.em2");
    ASSERT_TRUE(writeBytes(path, "the user's model"));
    const std::string big(200000, 'x');
    {
        roveze_test::fileSizeLimit full(4096);
        EXPECT_FALSE(saveFileSafely(path, big.data(), big.size()));
    }
    EXPECT_EQ(readBytes(path), "the user's model");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(safeFile, aWriterLeftWithoutCommitChangesNothing)
{
    tempFolder dir;
    const std::string path = dir.file("keep.txt");
    ASSERT_TRUE(writeBytes(path, "keep"));
    {
        safeFileWriter out;
        ASSERT_TRUE(out.open(path));
        EXPECT_TRUE(out.write("partial", 7));
        EXPECT_EQ(entriesIn(dir.path()), 2u);
    }
    EXPECT_EQ(readBytes(path), "keep");
    EXPECT_EQ(entriesIn(dir.path()), 1u);

    safeFileWriter abandoned;
    ASSERT_TRUE(abandoned.open(path));
    abandoned.abandon();
    EXPECT_FALSE(abandoned.commit());
    EXPECT_EQ(readBytes(path), "keep");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(safeFile, aFolderInTheWayFailsTheCommit)
{
    tempFolder dir;
    fs::create_directory(dir.file("taken"));
    fs::create_directory(dir.file("taken/inside"));
    safeFileWriter out;
    ASSERT_TRUE(out.open(dir.file("taken")));
    EXPECT_TRUE(out.write("x", 1));
    EXPECT_FALSE(out.commit());
    EXPECT_TRUE(fs::is_directory(dir.file("taken")));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// The test programs start as the program does: past the file-size limit a write fails instead of
// ending the process (nothing here ignores the signal itself).
TEST(safeFile, aFileSizeLimitFailsTheSaveInsteadOfEndingTheProcess)
{
    tempFolder dir;
    const std::string path = dir.file("model.em2");
    ASSERT_TRUE(writeBytes(path, "the user's model"));
    const std::string big(200000, 'x');
    EXPECT_EXIT(
        {
            rlimit limited{};
            getrlimit(RLIMIT_FSIZE, &limited);
            limited.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &limited);
            const bool saved = saveFileSafely(path, big.data(), big.size());
            std::_Exit(!saved && readBytes(path) == "the user's model" && entriesIn(dir.path()) == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
