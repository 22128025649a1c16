#include "engine/io/ioFile.h"
#include "engine/io/ioMesh.h"
#include "platform/resources.h"
#include "platform/sdlWindow.h"
#include "tests/engine/io/fileSizeLimit.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <string>

using RIR::IO::ioFile;
using RIR::IO::ioMesh;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace
{

std::string blockText(void* data, unsigned long size)
{
    return std::string(static_cast<const char*>(data), size);
}

} // namespace

TEST(ioFileFiles, readsWholeFilesInBothModes)
{
    tempFolder dir;
    struct Case
    {
        std::string content;
        bool binary;
        std::string expected; // the block, as long as the file
    } cases[] = {
        {"", true, ""},
        {"", false, ""},
        {std::string("a\0b\r\nc", 6), true, std::string("a\0b\r\nc", 6)},
        {"one\r\ntwo\r\n", false, std::string("one\ntwo\n\0\0", 10)},
        {"cr\ronly\n", false, "cr\ronly\n"},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(writeBytes(dir.file("f"), c.content));
        void* data = nullptr;
        unsigned long size = 99;
        ASSERT_TRUE(ioFile::readFromFile(dir.file("f"), data, size, c.binary));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(blockText(data, size), c.expected);
        std::free(data);
    }
}

TEST(ioFileFiles, missingFileOrFolderLeavesOutputsAlone)
{
    tempFolder dir;
    for (const std::string& path : {dir.file("none"), dir.path()})
    {
        void* data = &dir;
        unsigned long size = 7;
        EXPECT_FALSE(ioFile::readFromFile(path, data, size, true)) << path;
        EXPECT_EQ(data, &dir);
        EXPECT_EQ(size, 7u);
    }
}

TEST(ioFileFiles, backslashPathsAreAccepted)
{
    tempFolder dir;
    ASSERT_TRUE(ioFile::writeToFile(dir.path() + "\\text.txt", std::string("hello\n")));
    EXPECT_EQ(readBytes(dir.file("text.txt")), "hello\n");
}

TEST(ioFileFiles, writesBlocksAndTexts)
{
    tempFolder dir;
    const std::string bytes("x\0y", 3);
    const void* data = bytes.data();
    EXPECT_TRUE(ioFile::writeToFile(dir.file("b"), data, 3));
    EXPECT_EQ(readBytes(dir.file("b")), bytes);
    // Replacing a longer file truncates it.
    EXPECT_TRUE(ioFile::writeToFile(dir.file("b"), data, 1));
    EXPECT_EQ(readBytes(dir.file("b")), "x");

    const void* none = nullptr;
    EXPECT_FALSE(ioFile::writeToFile(dir.file("c"), none, 3));
    EXPECT_FALSE(ioFile::writeToFile(dir.file("c"), data, 0));
    EXPECT_FALSE(ioFile::writeToFile("", data, 3));
    EXPECT_FALSE(ioFile::writeToFile(dir.file("no/such/folder"), data, 3));

    EXPECT_TRUE(ioFile::writeToFile(dir.file("t"), std::string("line\n")));
    EXPECT_EQ(readBytes(dir.file("t")), "line\n");
    EXPECT_TRUE(ioFile::writeToFile(dir.file("empty"), std::string()));
    EXPECT_EQ(readBytes(dir.file("empty")), "");
    EXPECT_FALSE(ioFile::writeToFile(dir.file("no/such/folder"), std::string("x")));
}

TEST(ioFileFiles, fullDeviceIsAFailure)
{
    const void* data = "x";
    EXPECT_FALSE(ioFile::writeToFile("/dev/full", data, 1));
    EXPECT_FALSE(ioFile::writeToFile("/dev/full", std::string("text")));
    // Written in place: the device node is never replaced by a file.
    struct stat info;
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST(ioFileResources, readsTheExecutablesOwnResource)
{
    RIR::PLATFORM::HINSTANCE module = RIR::PLATFORM::getModuleHandle();
    RIR::PLATFORM::HRSRC resource = RIR::PLATFORM::findResource(module, "SAMPLE.zui", "zui");
    ASSERT_NE(resource, nullptr);
    void* data = nullptr;
    unsigned long size = 0;
    ASSERT_TRUE(ioFile::readFromResource(resource, module, data, size));
    EXPECT_EQ(blockText(data, size), "<?xml version=\"1.0\" ?>\n<RIR_GUI_PROJECT />\n");

    void* untouched = &size;
    unsigned long kept = 5;
    EXPECT_FALSE(ioFile::readFromResource(nullptr, module, untouched, kept));
    EXPECT_EQ(untouched, &size);
    EXPECT_EQ(kept, 5u);
}

TEST(ioMesh, onlyChecksThatTheSourceCanBeRead)
{
    tempFolder dir;
    ASSERT_TRUE(writeBytes(dir.file("m"), "mesh"));
    ASSERT_TRUE(writeBytes(dir.file("empty"), ""));
    EXPECT_TRUE(ioMesh::loadRIRMeshFromFile(dir.file("m"), nullptr));
    EXPECT_FALSE(ioMesh::loadRIRMeshFromFile(dir.file("empty"), nullptr));
    EXPECT_FALSE(ioMesh::loadRIRMeshFromFile(dir.file("none"), nullptr));

    void* data = &dir;
    void* null = nullptr;
    EXPECT_TRUE(ioMesh::loadRIRMeshFromMemory(data, 4, nullptr));
    EXPECT_FALSE(ioMesh::loadRIRMeshFromMemory(data, 0, nullptr));
    EXPECT_FALSE(ioMesh::loadRIRMeshFromMemory(null, 4, nullptr));

    const std::string pack = std::string(ROVEZE_TEST_DATA) + "/embedded/zip/pack.zip";
    EXPECT_TRUE(ioMesh::loadRIRMeshFromZipFile(pack, "res.zrc", nullptr));
    EXPECT_FALSE(ioMesh::loadRIRMeshFromZipFile(pack, "img/", nullptr));
    EXPECT_FALSE(ioMesh::loadRIRMeshFromZipFile(pack, "none", nullptr));
}

TEST(ioFileFiles, aFailedWriteKeepsTheOldFile)
{
    tempFolder dir;
    const std::string path = dir.file("notes.txt");
    const std::string big(200000, 'x');
    ASSERT_TRUE(writeBytes(path, "the user's notes"));
    {
        roveze_test::fileSizeLimit full(4096);
        EXPECT_FALSE(ioFile::writeToFile(path, big.data(), static_cast<unsigned long>(big.size())));
        EXPECT_FALSE(ioFile::writeToFile(path, big));
    }
    EXPECT_EQ(readBytes(path), "the user's notes");
}
