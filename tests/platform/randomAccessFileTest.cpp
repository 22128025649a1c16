#include "platform/randomAccessFile.h"
#include "platform/fileSystem.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using RIR::PLATFORM::isRegularFile;
using RIR::PLATFORM::randomAccessFile;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

TEST(randomAccessFile, writesAtOffsetsReplacingAnyFileAndReadsTheRangesBack)
{
    tempFolder folder;
    const std::string path = folder.file("data.bin");
    ASSERT_TRUE(writeBytes(path, "an older and longer content"));
    {
        randomAccessFile out;
        ASSERT_TRUE(out.createReplacing(path));
        EXPECT_FALSE(out.createReplacing(path)); // already open
        EXPECT_TRUE(out.writeAt(4, "efgh", 4));
        EXPECT_TRUE(out.writeAt(0, "abcd", 4));
        EXPECT_EQ(out.size(), 8u);
        // The old file stays until the new one is complete.
        EXPECT_EQ(readBytes(path), "an older and longer content");
        EXPECT_TRUE(out.commitReplacement());
        EXPECT_FALSE(out.commitReplacement()); // closed
    }
    EXPECT_EQ(readBytes(path), "abcdefgh");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()),
              1);

    randomAccessFile in;
    ASSERT_TRUE(in.openForReading(path));
    EXPECT_EQ(in.size(), 8u);
    char part[4] = {};
    EXPECT_TRUE(in.readAt(3, part, 4));
    EXPECT_EQ(std::string(part, 4), "defg");
    EXPECT_FALSE(in.readAt(6, part, 4)); // past the end
    EXPECT_FALSE(in.writeAt(0, "x", 1)); // opened for reading only
}

TEST(randomAccessFile, aReplacementLeftWithoutCommitKeepsTheOldFile)
{
    tempFolder folder;
    const std::string path = folder.file("movie.avi");
    ASSERT_TRUE(writeBytes(path, "the user's recording"));
    {
        randomAccessFile out;
        ASSERT_TRUE(out.createReplacing(path));
        EXPECT_TRUE(out.writeAt(0, "half a new one", 14));
    }
    EXPECT_EQ(readBytes(path), "the user's recording");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()),
              1);
}

TEST(randomAccessFile, refusesFoldersAndMissingFiles)
{
    tempFolder folder;
    randomAccessFile dir;
    EXPECT_FALSE(dir.openForReading(folder.path()));
    randomAccessFile missing;
    EXPECT_FALSE(missing.openForReading(folder.file("none")));
    EXPECT_FALSE(missing.commitReplacement());

    std::FILE* f = std::fopen(folder.path().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(isRegularFile(f));
    std::fclose(f);
    ASSERT_TRUE(writeBytes(folder.file("a"), "a"));
    f = std::fopen(folder.file("a").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(isRegularFile(f));
    std::fclose(f);
    EXPECT_FALSE(isRegularFile(nullptr));
}
