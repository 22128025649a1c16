#include "platform/processes.h"
#include "platform/fileSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

using namespace RIR::PLATFORM;

TEST(processes, commandLinesSplitLikeTheirOrigin)
{
    struct row
    {
        const char* line;
        std::vector<std::string> words;
    };
    const row rows[] = {
        {"a b", {"a", "b"}},
        {"  a\t b  ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\\b", {"a\\\\b"}},
        {"C:\\x\\y.exe /f", {"C:\\x\\y.exe", "/f"}},
        {"a \"\" b", {"a", "", "b"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"x;rm -rf *", {"x;rm", "-rf", "*"}},
        {"", {}},
        {"   ", {}},
    };
    for (const row& r : rows)
        EXPECT_EQ(splitCommandLine(r.line), r.words) << r.line;
}

TEST(processes, wildcardsFoldAsciiCase)
{
    struct row
    {
        const char* pattern;
        const char* name;
        bool match;
    };
    const row rows[] = {
        {"*.stl", "Scan.STL", true},
        {"*.stl", "scan.stl.bak", false},
        {"s?an.*", "SCAN.x", true},
        {"*", ".", true},
        {"*.*", "README", true},
        {"*.", "README", true},
        {"*.", "a.txt", false},
        {"a.*", "a", true},
        {"*a*b*", "xxaybz", true},
        {"*a*b", "xxaybz", false},
        {"?.x", "\xc3\xa4.x", true},
        {"??.x", "\xc3\xa4.x", false},
        {"\xc3\x84", "\xc3\xa4", false}, // only ASCII letters fold
        {"", "", true},
        {"", "a", false},
    };
    for (const row& r : rows)
        EXPECT_EQ(wildcardMatch(r.pattern, r.name), r.match) << r.pattern << " ~ " << r.name;
}

TEST(processes, waitsWithATimeOutAndReapsWhatItReleases)
{
    int id = 0, code = -2;
    ASSERT_TRUE(startProcess("sleep", {"sleep", "30"}, "", id));
    EXPECT_FALSE(waitProcess(id, 10, code));
    ASSERT_EQ(endProcess(id), endResult::ended);
    EXPECT_TRUE(waitProcess(id, 0xFFFFFFFFu, code));
    EXPECT_EQ(code, -1); // ended by a signal

    ASSERT_TRUE(startProcess("/bin/sh", {"sh", "-c", "exit 7"}, "", id));
    EXPECT_TRUE(waitProcess(id, 0xFFFFFFFFu, code));
    EXPECT_EQ(code, 7);

    EXPECT_FALSE(startProcess("/no/such/program", {}, "", id));
    EXPECT_FALSE(startProcess("true", {}, "/no/such/folder", id));
    EXPECT_FALSE(startProcess("", {}, "", id));
}

TEST(processes, captureCollectsStandardOutput)
{
    std::string out;
    int code = -1;
    ASSERT_TRUE(runAndCapture("/bin/echo", {"echo", "a b", "c"}, out, code));
    EXPECT_EQ(out, "a b c\n");
    EXPECT_EQ(code, 0);
    std::string path;
    EXPECT_TRUE(findProgram("sh", path));
    EXPECT_EQ(path.front(), '/');
    EXPECT_FALSE(findProgram("no-such-program-anywhere", path));
}

TEST(processes, listHoldsThisProcessAndRefusesOthersUsers)
{
    std::vector<processEntry> all;
    ASSERT_TRUE(listProcesses(all));
    std::string self = executablePath();
    self = self.substr(self.rfind('/') + 1);
    bool foundSelf = false;
    for (size_t i = 0; i < all.size(); ++i)
    {
        if (i > 0)
        {
            EXPECT_LT(all[i - 1].id, all[i].id);
        }
        if (all[i].id == getpid())
        {
            foundSelf = true;
            EXPECT_EQ(all[i].name, self);
            EXPECT_EQ(all[i].uid, effectiveUserId());
        }
    }
    EXPECT_TRUE(foundSelf);
    EXPECT_EQ(endProcess(0), endResult::failed);
    EXPECT_EQ(endProcess(999999999), endResult::failed);
}
