#include "app/shell/commandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(commandLine, splitsIntoWordsByTheFourRules)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", {}},
        {" \t\r\n ", {}},
        {"VARNOLIX 1234 \"Doe Smith\" Jane 19750321 u.stl l.stl",
         {"VARNOLIX", "1234", "Doe Smith", "Jane", "19750321", "u.stl", "l.stl"}},
        {"a\"b c\"d", {"ab cd"}},
        {"x \"\" y", {"x", "", "y"}},
        {"\"\"", {""}},
        {"\"\"z", {"z"}},
        {"one\ttwo\rthree\nfour\r\nfive", {"one", "two", "three", "four", "five"}},
        {"\"tab\tand\nline\"", {"tab\tand\nline"}},
        {"C:\\path\\ \\\"q\\\"", {"C:\\path\\", "\\q\\"}},
        {"  lead  trail  ", {"lead", "trail"}},
        {"open \"quote runs on", {"open", "quote runs on"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitCommandLine(c.text), c.words);

        unsigned count = 99;
        char** argv = commandLineToArgv(c.text, count);
        ASSERT_NE(argv, nullptr);
        ASSERT_EQ(count, c.words.size());
        for (unsigned k = 0; k < count; ++k)
            EXPECT_EQ(std::string(argv[k]), c.words[k]);
        EXPECT_EQ(argv[count], nullptr);
        std::free(argv);
    }
}

TEST(commandLine, aNullTextHasNoWords)
{
    EXPECT_TRUE(splitCommandLine(nullptr).empty());
    unsigned count = 5;
    char** argv = commandLineToArgv(nullptr, count);
    ASSERT_NE(argv, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(argv[0], nullptr);
    std::free(argv);
}

TEST(commandLine, theStartArgumentIsTheFirstWordUnlessAPracticeSystemCalls)
{
    struct Case
    {
        std::vector<std::string> words;
        bool practiceSystem;
        std::string argument;
    };
    const Case cases[] = {
        {{}, false, ""},
        {{"/home/dr smith/case one.ortho"}, false, "/home/dr smith/case one.ortho"},
        {{"a.ortho", "b.ortho"}, false, "a.ortho"},
        {{"VARNOLIX", "1234", "Doe", "Jane", "19750321", "u.stl", "l.stl"}, true, ""},
        {{"varnoliX"}, true, ""},
        {{"VARNOLIXX"}, false, "VARNOLIXX"},
        {{"VARNOLI"}, false, "VARNOLI"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.words.empty() ? std::string("(none)") : c.words[0]);
        EXPECT_EQ(isPracticeSystemCall(c.words), c.practiceSystem);
        EXPECT_EQ(startArgumentOf(c.words), c.argument);
    }
}
