#include "engine/system/processUtilities.h"
#include "tests/support/fakeTools.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

using namespace RIR::SYSTEM;
using roveze_test::fakeTools;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

extern char** environ;

namespace
{

// A copy of sleep under a name of its own, started directly.
int startSleeper(const std::string& path)
{
    std::ifstream in("/bin/sleep", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    writeBytes(path, bytes.str());
    chmod(path.c_str(), 0700);
    char arg0[] = "sleeper", arg1[] = "60";
    char* argv[] = {arg0, arg1, nullptr};
    pid_t pid = -1;
    return posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

bool endedBySignal(int pid)
{
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFSIGNALED(status);
}

} // namespace

TEST(processUtilities, executeRunsWithoutAShellInTheWorkingFolder)
{
    tempFolder t;
    // The words arrive as they are: nothing is interpreted by a shell.
    ASSERT_TRUE(executeProcess("/bin/sh",
                               "sh -c \"printf '%s|' \\\"$0\\\" \\\"$1\\\" > out\" \"a b\" \"c;d\"", t.path(),
                               0xFFFFFFFFul));
    EXPECT_EQ(readBytes(t.file("out")), "a b|c;d|");
    ASSERT_TRUE(executeProcess("", "touch made", t.path(), 0xFFFFFFFFul));
    EXPECT_EQ(readBytes(t.file("made")), "");
    struct stat st;
    EXPECT_EQ(stat(t.file("made").c_str(), &st), 0);

    EXPECT_FALSE(executeProcess("/no/such/program", "x", "", 0));
    EXPECT_FALSE(executeProcess("", "", "", 0));
    EXPECT_FALSE(executeProcess("/bin/true", "true", t.file("missing"), 0));
}

TEST(processUtilities, executeAnswersWhetherItStartedNotWhetherItEnded)
{
    tempFolder t;
    // The child waits for a gate file that exists only after executeProcess returned.
    std::string gate = t.file("gate");
    ASSERT_TRUE(executeProcess("/bin/sh", "sh -c \"while [ ! -f gate ]; do sleep 0.01; done; touch done\"",
                               t.path(), 20));
    EXPECT_NE(access(t.file("done").c_str(), F_OK), 0);
    ASSERT_TRUE(writeBytes(gate, ""));
    for (int i = 0; i < 6000 && access(t.file("done").c_str(), F_OK) != 0; ++i)
        usleep(10000);
    EXPECT_EQ(access(t.file("done").c_str(), F_OK), 0);
}

TEST(processUtilities, killEndsOnlyTheFirstMatchingProcess)
{
    EXPECT_EQ(killProc32ByName(""), 632);
    EXPECT_EQ(killProc32ByName(std::string(261, 'x')), 632);
    EXPECT_EQ(killProc32ByName("no-such-process-" + std::to_string(getpid())), 603);

    tempFolder t;
    std::string name = "rovezeSleeper" + std::to_string(getpid());
    int first = startSleeper(t.file(name));
    int second = startSleeper(t.file(name + "b"));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(killProc32ByName(name), 0); // names compare without regard to case
    EXPECT_TRUE(endedBySignal(first));
    EXPECT_EQ(killProc32ByName(name + "B.exe"), 0);
    EXPECT_TRUE(endedBySignal(second));
    EXPECT_EQ(killProc32ByName(name), 603);
}

TEST(processUtilities, processListHoldsOurOwnName)
{
    char self[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
    std::string name = std::strrchr(self, '/') + 1;
    std::vector<std::string> names{"kept"};
    ASSERT_TRUE(findProcessList(names));
    EXPECT_EQ(names.front(), "kept");
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
}

TEST(processUtilities, mailGoesToTheMailProgramWordForWord)
{
    tempFolder t;
    fakeTools tools({"xdg-email"});
    std::string subject = "Case \"7\"; rm -rf $HOME", text = "--help me\nsecond line";
    EXPECT_TRUE(sendMail(t.file("snap.png"), "snap.png", subject, text, "doc@example.org", "Doctor"));
    EXPECT_EQ(tools.arguments("xdg-email"), "--utf8\n--subject\n" + subject + "\n--body\n" + text +
                                                "\n--attach\n" + t.file("snap.png") + "\ndoc@example.org\n");
    EXPECT_TRUE(sendMail(t.file("snap.png"), "snap.png", "s", "t", "", ""));
    EXPECT_EQ(tools.arguments("xdg-email"),
              "--utf8\n--subject\ns\n--body\nt\n--attach\n" + t.file("snap.png") + "\n");

    EXPECT_FALSE(sendMail("a", "a", "s", "t", "--version", "x")); // not an address
    tools.answer("xdg-email", "", 4);
    EXPECT_FALSE(sendMail("a", "a", "s", "t", "x@example.org", "x"));
}

TEST(processUtilities, withoutTheDesktopsProgramsEverythingFails)
{
    tempFolder empty;
    const char* path = std::getenv("PATH");
    std::string old = path ? path : "";
    setenv("PATH", empty.path().c_str(), 1);
    char buffer[260] = "unchanged";
    std::wstring wide = L"unchanged";
    EXPECT_FALSE(sendMail("a", "a", "s", "t", "x@example.org", "x"));
    EXPECT_FALSE(printOut(nullptr, "/etc/hostname"));
    EXPECT_FALSE(browseFolders(nullptr, buffer, "Choose"));
    EXPECT_FALSE(browseFoldersW(nullptr, wide, L"Choose"));
    setenv("PATH", old.c_str(), 1);
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_EQ(wide, L"unchanged");
}

TEST(processUtilities, printingHandsTheDocumentToTheSpooler)
{
    fakeTools tools({"lp"});
    EXPECT_TRUE(printOut(nullptr, "-report.pdf"));
    EXPECT_EQ(tools.arguments("lp"), "--\n-report.pdf\n");
    EXPECT_FALSE(printOut(nullptr, ""));
    tools.answer("lp", "", 1);
    EXPECT_FALSE(printOut(nullptr, "report.pdf"));
}

TEST(processUtilities, aChosenFolderFitsTheBufferOrNothingChanges)
{
    tempFolder t;
    fakeTools tools({"zenity"});
    char buffer[260] = "unchanged";

    tools.answer("zenity", t.path() + "\n", 0);
    ASSERT_TRUE(browseFolders(nullptr, buffer, "Pick a folder"));
    EXPECT_EQ(std::string(buffer), t.path());
    EXPECT_EQ(tools.arguments("zenity"), "--file-selection\n--directory\n--title=Pick a folder\n");

    std::string deep = t.path();
    while (deep.size() < 270)
    {
        deep += "/" + std::string(40, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    }
    std::strcpy(buffer, "unchanged");
    tools.answer("zenity", deep + "\n", 0);
    EXPECT_FALSE(browseFolders(nullptr, buffer, "Pick"));
    EXPECT_STREQ(buffer, "unchanged");
    std::wstring wide;
    ASSERT_TRUE(browseFoldersW(nullptr, wide, L"Pick"));
    EXPECT_EQ(wide.size(), deep.size()); // no limit for the wide form

    std::string accented = t.file("Mod\xc3\xa8le");
    ASSERT_EQ(mkdir(accented.c_str(), 0700), 0);
    tools.answer("zenity", accented + "\n", 0);
    ASSERT_TRUE(browseFoldersW(nullptr, wide, L"Pick"));
    EXPECT_EQ(wide.substr(wide.size() - 6), L"Mod\u00e8le");

    tools.answer("zenity", t.path() + "\n", 1); // cancelled
    EXPECT_FALSE(browseFolders(nullptr, buffer, "Pick"));
    writeBytes(t.file("file.txt"), "x");
    tools.answer("zenity", t.file("file.txt") + "\n", 0); // not a folder
    EXPECT_FALSE(browseFolders(nullptr, buffer, "Pick"));
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_FALSE(browseFolders(nullptr, nullptr, "Pick"));
}

TEST(processUtilities, userAndProcessorDescriptions)
{
    EXPECT_EQ(isUserAdmin(), geteuid() == 0);
    unsigned long mhz = 77;
    std::string vendor = "v", name = "n", identifier = "i";
    ASSERT_TRUE(getProcessorInfoFromRegistry(mhz, vendor, name, identifier));
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string all((std::istreambuf_iterator<char>(cpuinfo)), std::istreambuf_iterator<char>());
    if (all.find("vendor_id") != std::string::npos)
    {
        EXPECT_NE(all.find(vendor), std::string::npos);
        EXPECT_NE(all.find(name), std::string::npos);
        EXPECT_NE(identifier.find(" Family "), std::string::npos);
        EXPECT_GT(mhz, 0ul);
    }
}
