// The real program ends when its person clicks Exit and answers Yes to the close question, with the code
// of a normal end.
#include "tests/support/programDriver.h"

#include <gtest/gtest.h>

#include <string>

using roveze_test::programDriver;
using roveze_test::shownWidget;

TEST(programEnd, exitAnsweredYesEndsTheProgramWithTheCodeOfANormalEnd)
{
    programDriver d;
    std::string why;
    shownWidget w;
    ASSERT_TRUE(d.start(why, "Yes")) << why;
    ASSERT_TRUE(d.awaitNamed("gExit", w)) << "no main window";
    d.screenshot("programEnd_beforeExit");
    ASSERT_TRUE(d.click("gExit", why)) << why;
    int exitCode = -1;
    ASSERT_TRUE(d.awaitEnd(exitCode)) << "the program did not end";
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(d.log().find("Do you want to leave this tool?"), std::string::npos) << "no close question";
}
