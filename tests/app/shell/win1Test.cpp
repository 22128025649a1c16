// The main window as the start routine constructs it, before it is opened.
#include "app/shell/win1.h"

#include <gtest/gtest.h>

#include <string>

TEST(win1, theStartArgumentLosesEveryDoubleQuote)
{
    struct argumentCase
    {
        const char* given;
        const char* stored;
    };
    const argumentCase cases[] = {
        {"\"/home/dr smith/cases/case one.ortho\"", "/home/dr smith/cases/case one.ortho"},
        {"\"\"\"\"", ""},
        {"/home/drsmith/case.ortho", "/home/drsmith/case.ortho"},
        {"", ""},
    };
    for (const argumentCase& c : cases)
    {
        SCOPED_TRACE(c.given);
        win1 window(c.given, false);
        EXPECT_EQ(window.startArgument, c.stored);
        EXPECT_FALSE(window.titleFromCaption);
        EXPECT_EQ(window.readyStep, nullptr);
        EXPECT_TRUE(window.childWindows.empty());
        EXPECT_FALSE(window.integration.isActive(nullptr));
        EXPECT_EQ(window.communication.getApplication(), nullptr);
    }
    win1 titled("", true);
    EXPECT_TRUE(titled.titleFromCaption);
}
