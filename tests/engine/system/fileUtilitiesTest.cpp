#include "engine/system/fileUtilities.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <thread>

using namespace RIR::SYSTEM;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace
{

std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<std::string> found(const std::string& folder, const std::string& filter)
{
    std::vector<std::string> names;
    findAllFilterFile(folder, filter, names);
    return sorted(names);
}

// Whether text has the shape of pattern, in which '9' stands for any decimal digit.
bool hasShape(const std::string& text, const std::string& pattern)
{
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == '9' ? !digit : text[i] != pattern[i])
            return false;
    }
    return true;
}

// prefix, one or more upper-case hexadecimal digits, suffix.
bool isHexBetween(const std::string& text, const std::string& prefix, const std::string& suffix)
{
    if (text.size() <= prefix.size() + suffix.size() || text.compare(0, prefix.size(), prefix) != 0 ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::string middle = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    return middle.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

} // namespace

TEST(fileUtilities, existenceOfFilesAndFolders)
{
    tempFolder t;
    ASSERT_TRUE(writeBytes(t.file("a.txt"), "x"));
    std::string folder = t.path(), file = t.file("a.txt"), missing = t.file("missing");
    std::string backslashed = t.path() + "\\a.txt";
    EXPECT_TRUE(fileExists(file));
    EXPECT_TRUE(fileExists(folder));
    EXPECT_TRUE(fileExists(backslashed));
    EXPECT_FALSE(fileExists(missing));
    EXPECT_FALSE(fileExists(""));
    EXPECT_TRUE(folderExists(folder));
    EXPECT_TRUE(folderExists(file)); // true for files too
    EXPECT_FALSE(folderExists(missing));
}

TEST(fileUtilities, findsWithWildcardsWithoutRegardToCase)
{
    tempFolder t;
    for (const char* name : {"a.XML", "b.xml", "c.txt", "README", "\xc3\xa4.stl", "x.xml.bak"})
        ASSERT_TRUE(writeBytes(t.file(name), "x"));
    ASSERT_EQ(mkdir(t.file("sub.xml").c_str(), 0700), 0);
    const std::string folder = t.path() + "/";
    struct row
    {
        const char* filter;
        std::vector<std::string> names;
    };
    const row rows[] = {
        {"*.xml", {"a.XML", "b.xml", "sub.xml"}},
        {"*.XmL", {"a.XML", "b.xml", "sub.xml"}},
        {"?.txt", {"c.txt"}},
        {"?.STL", {"\xc3\xa4.stl"}}, // one character, two bytes
        {"*.", {".", "..", "README"}},
        {"readme", {"README"}},
        {"*.*", {".", "..", "README", "a.XML", "b.xml", "c.txt", "sub.xml", "x.xml.bak", "\xc3\xa4.stl"}},
        {"*.zip", {}},
    };
    for (const row& r : rows)
        EXPECT_EQ(found(folder, r.filter), sorted(r.names)) << r.filter;
    EXPECT_EQ(found(t.path() + "\\", "b.*"), std::vector<std::string>{"b.xml"});

    std::vector<std::string> kept{"kept"};
    findAllFilterFile(folder, "*.zip", kept);
    findAllFilterFile(t.file("missing") + "/", "*", kept);
    EXPECT_EQ(kept, std::vector<std::string>{"kept"});
}

TEST(fileUtilities, removesMatchingFilesButNoFolders)
{
    tempFolder t;
    for (const char* name : {"tlm_1.stl", "TLM_2.STL", "model.stl", "trash1"})
        ASSERT_TRUE(writeBytes(t.file(name), "x"));
    ASSERT_EQ(mkdir(t.file("tlm_folder.stl").c_str(), 0700), 0);
    removeAllFilterFile(t.path() + "/", "tlm_*.stl");
    EXPECT_EQ(found(t.path() + "/", "*"), sorted({".", "..", "model.stl", "tlm_folder.stl", "trash1"}));
    removeAllFilterFile(t.path() + "/", "trash*");
    EXPECT_FALSE(fileExists(t.file("trash1")));
}

TEST(fileUtilities, removeFolderDeletesTheTreeButNeverFollowsLinks)
{
    tempFolder t;
    std::string outside = t.file("outside");
    ASSERT_EQ(mkdir(outside.c_str(), 0700), 0);
    ASSERT_TRUE(writeBytes(outside + "/keep.txt", "keep"));
    std::string tree = t.file("tree");
    ASSERT_EQ(mkdir(tree.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((tree + "/a").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((tree + "/a/b").c_str(), 0700), 0);
    ASSERT_TRUE(writeBytes(tree + "/a/b/deep.txt", "x"));
    ASSERT_TRUE(writeBytes(tree + "/top.txt", "x"));
    ASSERT_EQ(symlink(outside.c_str(), (tree + "/a/linkToFolder").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/keep.txt").c_str(), (tree + "/linkToFile").c_str()), 0);

    removeFolder(tree.c_str());
    EXPECT_FALSE(fileExists(tree));
    EXPECT_EQ(readBytes(outside + "/keep.txt"), "keep");

    // A link given as the folder is not followed either.
    std::string link = t.file("link");
    ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
    removeFolder(link.c_str());
    EXPECT_EQ(readBytes(outside + "/keep.txt"), "keep");
    removeFolder(nullptr);
    removeFolder(t.file("missing").c_str());
}

TEST(fileUtilities, creationDateInLocalTime)
{
    tempFolder t;
    std::time_t before = std::time(nullptr);
    ASSERT_TRUE(writeBytes(t.file("made.txt"), "x"));
    std::string date;
    getFileCreationDate(t.file("made.txt"), date);
    ASSERT_TRUE(hasShape(date, "99/99/9999 99:99")) << date;
    std::tm parts = {};
    parts.tm_mday = std::stoi(date.substr(0, 2));
    parts.tm_mon = std::stoi(date.substr(3, 2)) - 1;
    parts.tm_year = std::stoi(date.substr(6, 4)) - 1900;
    parts.tm_hour = std::stoi(date.substr(11, 2));
    parts.tm_min = std::stoi(date.substr(14, 2));
    parts.tm_isdst = -1;
    std::time_t made = std::mktime(&parts);
    EXPECT_LE(made, std::time(nullptr));
    EXPECT_GE(made, before - 60);

    date = "old";
    getFileCreationDate(t.file("missing"), date);
    EXPECT_TRUE(date.empty());
}

TEST(fileUtilities, uniqueNameCandidates)
{
    uniqueNameTime at; // day 5, 10:26:43.512
    at.day = 5;
    at.hour = 10;
    at.minute = 26;
    at.second = 43;
    at.millisecond = 512;
    struct row
    {
        int attempt;
        bool shortForm;
        bool upperCase;
        const char* name;
    };
    const row rows[] = {
        {0, true, false, "snap2b"},          {1, true, false, "snap200"},
        {2, true, false, "snap2b200"},       {3, true, false, "snap1a2b200"},
        {4, true, false, "snapa1a2b200"},    {5, true, false, "snap5a1a2b200"},
        {6, true, false, "snap5a1a2b2006"},  {26, true, false, "snap5a1a2b2001a"},
        {0, false, false, "snap5a1a2b200"},  {1, false, false, "snap5a1a2b2001"},
        {5, false, false, "snap5a1a2b2005"}, {0, true, true, "SNAP2B"},
        {3, false, true, "SNAP5A1A2B2003"},
    };
    for (const row& r : rows)
        EXPECT_EQ(uniqueNameCandidate("snap", at, r.attempt, r.shortForm, r.upperCase), r.name) << r.attempt;
}

TEST(fileUtilities, uniqueNamesAreFreeAndReservedExclusively)
{
    tempFolder t;
    std::string folder = t.path() + "/";
    std::string name;
    getUniqueFilename(name, folder, "snap", ".png", true, false, false);
    EXPECT_EQ(name.compare(0, folder.size() + 4, folder + "snap"), 0) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".png");
    EXPECT_FALSE(fileExists(name));

    getUniqueFilename(name, folder, "snap", ".PNG", true, true, true);
    EXPECT_TRUE(isHexBetween(name.substr(folder.size()), "SNAP", ".PNG")) << name;
    EXPECT_TRUE(fileExists(name));

    std::string child;
    getUniqueFoldername(child, folder, "case", false, false, true);
    struct stat st;
    ASSERT_EQ(stat(child.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // Many takers at once never get the same name, and no reserved file is ever truncated.
    const int takers = 8, each = 25;
    std::vector<std::string> names(takers * each);
    std::vector<std::thread> threads;
    for (int k = 0; k < takers; ++k)
        threads.emplace_back(
            [&, k]
            {
                for (int i = 0; i < each; ++i)
                {
                    std::string& mine = names[k * each + i];
                    getUniqueFilename(mine, folder, "same", ".tmp", true, false, true);
                    writeBytes(mine, mine);
                }
            });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const std::string& n : names)
        EXPECT_EQ(readBytes(n), n);

    std::vector<std::string> folders(takers * 4);
    threads.clear();
    for (int k = 0; k < takers; ++k)
        threads.emplace_back(
            [&, k]
            {
                for (int i = 0; i < 4; ++i)
                    getUniqueFoldername(folders[k * 4 + i], folder, "dir", true, false, true);
            });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()).size(), folders.size());
}
