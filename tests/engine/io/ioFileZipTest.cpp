#include "engine/io/ioFile.h"
#include "engine/system/callBack.h"
#include "platform/resources.h"
#include "platform/sdlWindow.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using RIR::IO::ioFile;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace fs = std::filesystem;

namespace
{

int run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// Reads an entry into content; false when it fails.
bool readEntry(const std::string& archive, const std::string& name, std::string& content)
{
    void* data = nullptr;
    unsigned long size = 0;
    if (!ioFile::readFromZipFile(archive, name, data, size))
        return false;
    content.assign(static_cast<const char*>(data), size);
    std::free(data);
    return true;
}

// An archive made by the zip tool: "Docs/Read Me.txt", an empty file, a folder entry
// and one stored entry, with the content of each file.
class zipToolArchive : public testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(src.file("Docs"));
        fs::create_directories(src.file("folder"));
        ASSERT_TRUE(writeBytes(src.file("Docs/Read Me.txt"), readMe));
        ASSERT_TRUE(writeBytes(src.file("empty.bin"), ""));
        ASSERT_TRUE(writeBytes(src.file("stored.txt"), stored));
        archive = out.file("tool.zip");
        ASSERT_EQ(run("cd " + src.path() + " && zip -q -r " + archive + " Docs empty.bin folder"), 0);
        ASSERT_EQ(run("cd " + src.path() + " && zip -q -0 " + archive + " stored.txt"), 0);
    }

    tempFolder src, out;
    std::string archive;
    const std::string readMe = std::string(5000, 'r') + "end";
    const std::string stored = "stored entry content";
};

std::string bytesOf(const std::string& path)
{
    return readBytes(path);
}

void putLe32(std::string& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Offsets of the single entry's local header and central header in a one-entry archive.
void headerOffsets(const std::string& zip, size_t& local, size_t& central)
{
    local = zip.find(std::string("PK\x03\x04", 4));
    central = zip.find(std::string("PK\x01\x02", 4));
}

} // namespace

TEST_F(zipToolArchive, entriesReadBackIgnoringLetterCase)
{
    std::string content;
    for (const char* name : {"Docs/Read Me.txt", "docs/read me.TXT", "DOCS/READ ME.TXT"})
    {
        ASSERT_TRUE(readEntry(archive, name, content)) << name;
        EXPECT_EQ(content, readMe);
    }
    ASSERT_TRUE(readEntry(archive, "stored.txt", content));
    EXPECT_EQ(content, stored);
    EXPECT_FALSE(readEntry(archive, "Docs\\Read Me.txt", content));
    EXPECT_FALSE(readEntry(archive, "Read Me.txt", content));
}

TEST_F(zipToolArchive, emptyEntriesCountAsMissing)
{
    std::string content;
    EXPECT_FALSE(readEntry(archive, "empty.bin", content));
    EXPECT_FALSE(readEntry(archive, "folder/", content));

    struct Case
    {
        std::vector<std::string> names;
        bool found;
    } cases[] = {
        {{}, true},
        {{"stored.txt"}, true},
        {{"STORED.TXT", "docs/read me.txt"}, true},
        {{"stored.txt", "empty.bin"}, false},
        {{"folder/"}, false},
        {{"missing"}, false},
        {{std::string(300, 'a')}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ioFile::findFromZipFile(archive, c.names), c.found) << testing::PrintToString(c.names);
    EXPECT_FALSE(ioFile::findFromZipFile(out.file("none.zip"), {}));
}

TEST_F(zipToolArchive, failedReadLeavesOutputsAlone)
{
    void* data = &archive;
    unsigned long size = 3;
    EXPECT_FALSE(ioFile::readFromZipFile(archive, "missing", data, size));
    EXPECT_FALSE(ioFile::readFromZipFile(out.file("none.zip"), "stored.txt", data, size));
    EXPECT_FALSE(ioFile::readFromZipFile(src.file("stored.txt"), "stored.txt", data, size));
    EXPECT_EQ(data, &archive);
    EXPECT_EQ(size, 3u);
}

TEST_F(zipToolArchive, archiveInMemoryReadsLikeTheFile)
{
    const std::string bytes = bytesOf(archive);
    void* data = nullptr;
    unsigned long size = 0;
    ASSERT_TRUE(ioFile::readFromMemoryZipFile(bytes.data(), bytes.size(), "docs/READ ME.txt", data, size));
    EXPECT_EQ(std::string(static_cast<char*>(data), size), readMe);
    std::free(data);
    EXPECT_FALSE(ioFile::readFromMemoryZipFile(bytes.data(), bytes.size(), "empty.bin", data, size));
    EXPECT_FALSE(ioFile::readFromMemoryZipFile(bytes.data(), 100, "stored.txt", data, size));
    EXPECT_FALSE(ioFile::readFromMemoryZipFile(nullptr, 0, "stored.txt", data, size));
}

TEST(zipResource, packInTheExecutableReads)
{
    RIR::PLATFORM::HINSTANCE module = RIR::PLATFORM::getModuleHandle();
    RIR::PLATFORM::HRSRC resource = RIR::PLATFORM::findResource(module, "PACK.ZIP", "zip");
    ASSERT_NE(resource, nullptr);
    void* pack = nullptr;
    unsigned long packSize = 0;
    ASSERT_TRUE(ioFile::readFromResource(resource, module, pack, packSize));
    void* data = nullptr;
    unsigned long size = 0;
    ASSERT_TRUE(ioFile::readFromMemoryZipFile(pack, packSize, "Img/Dot.txt", data, size));
    EXPECT_EQ(std::string(static_cast<char*>(data), size), "pixels");
    std::free(data);
}

TEST(zipDamage, damagedEntriesFail)
{
    tempFolder dir;
    const std::string content = "0123456789abcdefghij";
    ASSERT_TRUE(writeBytes(dir.file("e.txt"), content));
    ASSERT_EQ(run("cd " + dir.path() + " && zip -q -0 good.zip e.txt"), 0);
    const std::string good = bytesOf(dir.file("good.zip"));
    size_t local = 0, central = 0;
    headerOffsets(good, local, central);
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    {
        std::string b = good; // the checksum byte flipped in both headers
        b[local + 14] ^= 0x01;
        b[central + 16] ^= 0x01;
        cases.push_back({"checksum", b});
    }
    {
        std::string b = good; // one content byte flipped
        const size_t data = local + 30 + (uint8_t(b[local + 26]) | uint8_t(b[local + 27]) << 8) +
                            (uint8_t(b[local + 28]) | uint8_t(b[local + 29]) << 8);
        ASSERT_EQ(b.substr(data, content.size()), content);
        b[data + 3] ^= 0x20;
        cases.push_back({"content", b});
    }
    {
        std::string b = good; // a size larger than the packed bytes can give
        putLe32(b, local + 22, 0x7FFFFFF0u);
        putLe32(b, central + 24, 0x7FFFFFF0u);
        cases.push_back({"size", b});
    }
    {
        std::string b = good; // packed and unpacked sizes beyond the whole archive
        for (size_t at : {local + 18, local + 22})
            putLe32(b, at, 0x40000000u);
        for (size_t at : {central + 20, central + 24})
            putLe32(b, at, 0x40000000u);
        cases.push_back({"packed size", b});
    }
    for (const Case& c : cases)
    {
        ASSERT_TRUE(writeBytes(dir.file("bad.zip"), c.bytes));
        void* data = &dir;
        unsigned long size = 11;
        EXPECT_FALSE(ioFile::readFromZipFile(dir.file("bad.zip"), "e.txt", data, size)) << c.what;
        EXPECT_FALSE(ioFile::readFromMemoryZipFile(c.bytes.data(), c.bytes.size(), "e.txt", data, size))
            << c.what;
        EXPECT_EQ(data, &dir) << c.what;
        EXPECT_EQ(size, 11u) << c.what;
    }
    std::string check;
    EXPECT_TRUE(readEntry(dir.file("good.zip"), "e.txt", check));
    EXPECT_EQ(check, content);
}

TEST(zipDamage, highlyCompressedRealDataIsNotRefused)
{
    tempFolder dir;
    const std::string zeros(8 << 20, '\0');
    ASSERT_TRUE(writeBytes(dir.file("zeros.bin"), zeros));
    ASSERT_EQ(run("cd " + dir.path() + " && zip -q -9 z.zip zeros.bin"), 0);
    std::string content;
    ASSERT_TRUE(readEntry(dir.file("z.zip"), "zeros.bin", content));
    EXPECT_EQ(content, zeros);
}

TEST(zipWrite, archivesPassTheUnzipTool)
{
    tempFolder dir;
    ASSERT_TRUE(writeBytes(dir.file("a.txt"), "alpha"));
    ASSERT_TRUE(writeBytes(dir.file("b.bin"), std::string(100000, 'b')));
    const std::string archive = dir.file("ours.zip");
    ASSERT_TRUE(ioFile::writeToZipFile(archive, {"a.txt", "sub\\deeper\\b.bin"},
                                       {dir.file("a.txt"), dir.path() + "\\b.bin"}, nullptr));
    EXPECT_EQ(run("unzip -tq " + archive), 0);
    EXPECT_EQ(run("unzip -l " + archive + " | grep -q ' sub/deeper/b.bin$'"), 0);

    std::string content;
    ASSERT_TRUE(readEntry(archive, "SUB/DEEPER/B.BIN", content));
    EXPECT_EQ(content, std::string(100000, 'b'));
    EXPECT_FALSE(readEntry(archive, "sub\\deeper\\b.bin", content));

    // The unzip tool extracts the same bytes.
    ASSERT_EQ(run("cd " + dir.path() + " && mkdir x && cd x && unzip -q " + archive), 0);
    EXPECT_EQ(readBytes(dir.file("x/a.txt")), "alpha");
    EXPECT_EQ(readBytes(dir.file("x/sub/deeper/b.bin")), std::string(100000, 'b'));
}

TEST(zipWrite, failuresAreReported)
{
    tempFolder dir;
    ASSERT_TRUE(writeBytes(dir.file("a.txt"), "alpha"));
    const std::string archive = dir.file("out.zip");

    EXPECT_FALSE(ioFile::writeToZipFile(archive, {"a", "b"}, {dir.file("a.txt")}, nullptr));
    EXPECT_FALSE(fs::exists(archive));

    EXPECT_FALSE(ioFile::writeToZipFile(archive, {"a", "b"}, {dir.file("a.txt"), dir.file("none")}, nullptr));
    EXPECT_FALSE(ioFile::writeToZipFile(archive, {std::string(520, 'n')}, {dir.file("a.txt")}, nullptr));
    EXPECT_TRUE(ioFile::writeToZipFile(archive, {std::string(519, 'n')}, {dir.file("a.txt")}, nullptr));
    EXPECT_FALSE(ioFile::writeToZipFile(dir.file("no/folder/out.zip"), {"a"}, {dir.file("a.txt")}, nullptr));
    EXPECT_FALSE(ioFile::writeToZipFile("/dev/full", {"a"}, {dir.file("a.txt")}, nullptr));
}

TEST(zipWrite, aFailedWriteKeepsTheOldArchive)
{
    tempFolder sources, target;
    ASSERT_TRUE(writeBytes(sources.file("a.txt"), "alpha"));
    const std::string archive = target.file("case.zip");
    const struct
    {
        const char* what;
        std::vector<std::string> names, files;
    } cases[] = {
        {"a member that cannot be read", {"a", "b"}, {sources.file("a.txt"), sources.file("none")}},
        {"a first member that cannot be read", {"a"}, {sources.file("none")}},
        {"a name too long", {"a", std::string(520, 'n')}, {sources.file("a.txt"), sources.file("a.txt")}},
        {"a name that is not UTF-8", {"a", "caf\xe9"}, {sources.file("a.txt"), sources.file("a.txt")}},
    };
    for (unsigned threads : {1u, 4u})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(threads) + " threads");
            ASSERT_TRUE(writeBytes(archive, "the user's archive"));
            EXPECT_FALSE(ioFile::writeToZipFile(archive, c.names, c.files, nullptr, threads));
            EXPECT_EQ(readBytes(archive), "the user's archive");
            EXPECT_EQ(std::distance(fs::directory_iterator(target.path()), fs::directory_iterator()), 1);
        }
}

TEST(zipWrite, namesAreStoredAsUtf8)
{
    tempFolder dir;
    ASSERT_TRUE(writeBytes(dir.file("a.txt"), "alpha"));
    const std::string archive = dir.file("names.zip");
    const std::string accented = "\xc3\x86r\xc3\xb8/\xc5\x81ukasz O'Brien.txt";
    ASSERT_TRUE(ioFile::writeToZipFile(archive, {"plain.txt", accented}, {dir.file("a.txt"), dir.file("a.txt")},
                                       nullptr));
    // General purpose bit 11 in every local header (flags at 6) and central header (flags at 8).
    const std::string bytes = readBytes(archive);
    const struct
    {
        std::string signature;
        size_t flagsAt;
    } headers[] = {{"PK\x03\x04", 6}, {"PK\x01\x02", 8}};
    for (const auto& h : headers)
    {
        int found = 0;
        for (size_t at = bytes.find(h.signature); at != std::string::npos; at = bytes.find(h.signature, at + 4))
        {
            ++found;
            ASSERT_LT(at + h.flagsAt + 1, bytes.size());
            EXPECT_TRUE(static_cast<unsigned char>(bytes[at + h.flagsAt + 1]) & 0x08) << at;
        }
        EXPECT_EQ(found, 2);
    }
    std::string content;
    EXPECT_TRUE(readEntry(archive, accented, content));
    EXPECT_EQ(content, "alpha");
    EXPECT_EQ(run("unzip -tq " + archive), 0);
}

TEST(zipWrite, emptyListsMakeAnEmptyArchive)
{
    tempFolder dir;
    const std::string archive = dir.file("empty.zip");
    ASSERT_TRUE(ioFile::writeToZipFile(archive, {}, {}, nullptr));
    // Nothing but the end record with no entries.
    EXPECT_EQ(readBytes(archive), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

namespace
{

// Every progress value a writer reports.
struct progressLog
{
    RIR::SYSTEM::callBack progress;
    std::vector<float> values;
    progressLog() { progress.changeDelegate = RIR::SYSTEM::makeSharedDelegate<&progressLog::changed>(this); }
    void changed() { values.push_back(progress.value.cV()); }
};

} // namespace

TEST(zipWrite, progressRunsFromOneToOneHundred)
{
    tempFolder dir;
    ASSERT_TRUE(writeBytes(dir.file("a.txt"), "alpha"));
    for (unsigned threads : {1u, 4u})
    {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        progressLog written;
        ASSERT_TRUE(ioFile::writeToZipFile(dir.file("two.zip"), {"a", "b"},
                                           {dir.file("a.txt"), dir.file("a.txt")}, &written.progress,
                                           threads));
        EXPECT_EQ(written.values, (std::vector<float>{1.0f, 49.5f, 99.0f, 100.0f}));

        progressLog failed;
        EXPECT_FALSE(ioFile::writeToZipFile(dir.file("bad.zip"), {"a", "b"},
                                            {dir.file("a.txt"), dir.file("none")}, &failed.progress,
                                            threads));
        EXPECT_EQ(failed.values, (std::vector<float>{1.0f, 49.5f, 99.0f, 100.0f}));
    }
}

// Deflated on several threads, an archive has the bytes of the one deflated entry after entry: an empty
// file, short ones, text, ones of many pieces that pack well and ones that do not, names with backslashes
// and UTF-8.
TEST(zipWrite, severalThreadsWriteTheSameBytes)
{
    tempFolder dir;
    std::string noise(300000, '\0');
    std::uint32_t state = 12345;
    for (char& c : noise)
    {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    std::string text;
    for (int line = 0; text.size() < 700000; ++line)
        text += "facet normal " + std::to_string(line % 977) + " 0 1\n  outer loop\n";
    const std::vector<std::string> contents = {"",          "alpha", noise, text, std::string(200000, 'b'),
                                               noise + text};
    std::vector<std::string> names, files;
    for (std::size_t i = 0; i < contents.size(); ++i)
    {
        files.push_back(dir.file("f" + std::to_string(i)));
        ASSERT_TRUE(writeBytes(files.back(), contents[i]));
        names.push_back(i % 2 ? "sub\\M\xc3\xbcller " + std::to_string(i) : "entry " + std::to_string(i));
    }
    ASSERT_TRUE(ioFile::writeToZipFile(dir.file("one.zip"), names, files, nullptr, 1));
    const std::string one = readBytes(dir.file("one.zip"));
    for (unsigned threads : {2u, 4u, 16u})
    {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const std::string archive = dir.file("several" + std::to_string(threads) + ".zip");
        ASSERT_TRUE(ioFile::writeToZipFile(archive, names, files, nullptr, threads));
        EXPECT_TRUE(readBytes(archive) == one) << "the archives differ";
        EXPECT_EQ(run("unzip -tq '" + archive + "'"), 0);
    }
    std::string content;
    ASSERT_TRUE(readEntry(dir.file("one.zip"), "sub/M\xc3\xbcller 5", content));
    EXPECT_TRUE(content == contents[5]);
}

TEST(zipExport, writesEveryEntryIntoTheFolder)
{
    tempFolder dir, target;
    ASSERT_TRUE(writeBytes(dir.file("a.txt"), "alpha"));
    ASSERT_TRUE(writeBytes(dir.file("b.txt"), "beta"));
    const std::string archive = dir.file("case.zip");
    ASSERT_TRUE(ioFile::writeToZipFile(archive, {"a.txt", "models\\b.txt"},
                                       {dir.file("a.txt"), dir.file("b.txt")}, nullptr));

    // The sub-folder does not exist yet: the export stops there.
    std::vector<std::string> names;
    EXPECT_FALSE(ioFile::exportAllFromZipFile(archive, target.path(), names));
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "models/b.txt"}));
    EXPECT_EQ(readBytes(target.file("a.txt")), "alpha");

    fs::create_directory(target.file("models"));
    names = {"A.TXT"};
    ASSERT_TRUE(ioFile::exportAllFromZipFile(archive, target.path() + "\\", names));
    EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "a.txt", "models/b.txt"}));
    EXPECT_EQ(readBytes(target.file("models/b.txt")), "beta");
    EXPECT_EQ(readBytes(target.file("A.TXT")), "alpha");

    names = {"missing"};
    EXPECT_FALSE(ioFile::exportAllFromZipFile(archive, target.path(), names));
    names.clear();
    EXPECT_FALSE(ioFile::exportAllFromZipFile(dir.file("none.zip"), target.path(), names));
}

TEST(zipExport, aRefusedNameWritesNothingAndIsNotListed)
{
    tempFolder dir, root;
    ASSERT_TRUE(writeBytes(dir.file("x"), "payload"));
    const std::string archive = dir.file("evil.zip");
    ASSERT_TRUE(ioFile::writeToZipFile(archive, {"good.txt", "../victim"}, {dir.file("x"), dir.file("x")}, nullptr));
    const std::string target = root.file("target");
    fs::create_directory(target);
    ASSERT_TRUE(writeBytes(root.file("victim"), "the user's file"));
    // A caller that removes the listed files after a failed export must find none outside the folder.
    for (const std::vector<std::string>& given : {std::vector<std::string>{}, std::vector<std::string>{"good.txt"}})
    {
        std::vector<std::string> names = given;
        EXPECT_FALSE(ioFile::exportAllFromZipFile(archive, target, names));
        EXPECT_EQ(names, given);
        EXPECT_TRUE(fs::is_empty(target));
        EXPECT_EQ(readBytes(root.file("victim")), "the user's file");
    }
}

TEST(zipExport, namesThatLeaveTheFolderAreRefused)
{
    tempFolder dir, root;
    ASSERT_TRUE(writeBytes(dir.file("x"), "payload"));
    const std::string target = root.file("target");
    const std::string outside = root.file("outside");
    fs::create_directory(target);
    fs::create_directory(outside);
    fs::create_directory(target + "/sub");
    fs::create_directory_symlink(outside, target + "/linkdir");
    ASSERT_TRUE(writeBytes(outside + "/victim", "original"));
    fs::create_symlink(outside + "/victim", target + "/linkfile");
    fs::create_symlink(outside + "/dangling", target + "/dangling");
    fs::create_symlink(target + "/sub", target + "/innerlink");

    struct Case
    {
        std::string name;
        bool exported;
    } cases[] = {
        {"../escape", false}, {"sub/../../escape", false}, {"sub\\..\\..\\escape", false},
        {"..", false},        {outside + "/abs", false},   {"\\abs", false},
        {"C:escape", false},  {"c:/escape", false},        {"linkdir/escape", false},
        {"linkfile", false},  {"dangling", false},         {"innerlink/inside", true},
        {"sub/..file", true}, {"sub/inside", true},
    };
    for (const Case& c : cases)
    {
        const std::string archive = dir.file("evil.zip");
        ASSERT_TRUE(ioFile::writeToZipFile(archive, {c.name}, {dir.file("x")}, nullptr)) << c.name;
        std::vector<std::string> names;
        EXPECT_EQ(ioFile::exportAllFromZipFile(archive, target, names), c.exported) << c.name;
    }
    EXPECT_EQ(readBytes(outside + "/victim"), "original");
    EXPECT_FALSE(fs::exists(root.file("escape")));
    EXPECT_FALSE(fs::exists(outside + "/escape"));
    EXPECT_FALSE(fs::exists(outside + "/dangling"));
    EXPECT_FALSE(fs::exists(outside + "/abs"));
    EXPECT_EQ(readBytes(target + "/sub/inside"), "payload");
    EXPECT_EQ(readBytes(target + "/sub/..file"), "payload");
}
