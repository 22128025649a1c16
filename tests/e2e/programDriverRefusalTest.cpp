// The driver's waits end at once when the real program refuses: the update check of the File menu (no update
// server is configured) and the Help entry (no help file is installed) each answer with a notice, and the
// wait that meets it fails with the program's message, while questions, accepted notices and the notices a
// wait looks for go by.
#include "tests/support/programDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

using roveze_test::drawnView;
using roveze_test::programDriver;
using roveze_test::shownWidget;

namespace
{

const std::string UPDATE_FAILED = "[Roveze] The update server could not be reached.";
const std::string NO_HELP = "[Roveze] The help file could not be found.";
// Beyond the test's own time limit: only a refusal can end these waits while the test runs.
const std::chrono::seconds ENDLESS(3600);

bool checkUpdate(programDriver& d, std::string& why)
{
    return d.click("gItemFile", why) && d.click("gItemCheckUpdate", why);
}

bool openHelp(programDriver& d, std::string& why)
{
    return d.click("gItemHelpMenu", why) && d.click("gItemHelp", why);
}

} // namespace

TEST(programDriverRefusal, eachWaitEndsAtTheProgramsRefusalWithItsMessage)
{
    programDriver d;
    std::string why;
    shownWidget w;
    ASSERT_TRUE(d.start(why, "Yes")) << why;
    ASSERT_TRUE(d.awaitNamed("gItemFile", w)) << "no main window";
    EXPECT_TRUE(d.refusal().empty());
    struct waitCase
    {
        const char* name;
        std::function<bool()> wait;
    };
    drawnView view;
    const waitCase waits[] = {
        {"await",
         [&] { return d.await([](const shownWidget& s) { return s.name == "noSuchWidget"; }, w, ENDLESS); }},
        {"awaitGone", [&] { return d.awaitGone("gItemFile", ENDLESS); }},
        {"awaitView", [&] { return d.awaitView("noSuchView", view, ENDLESS); }},
        {"awaitLogged", [&] { return d.awaitLogged("never written", 0, ENDLESS); }},
    };
    for (const waitCase& c : waits)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(checkUpdate(d, why)) << why;
        EXPECT_FALSE(c.wait());
        EXPECT_EQ(d.refusal(), UPDATE_FAILED);
        ASSERT_TRUE(d.running());
    }
    // A click waits for its widget: the refusal ends that wait too, and says so.
    ASSERT_TRUE(openHelp(d, why)) << why;
    EXPECT_FALSE(d.click("noSuchWidget", why));
    EXPECT_EQ(why, "the program refused: " + NO_HELP);
    EXPECT_EQ(d.refusal(), NO_HELP);
    d.screenshot("programDriverRefusal_refused");
}

TEST(programDriverRefusal, questionsAcceptedNoticesAndAwaitedNoticesGoBy)
{
    programDriver d;
    std::string why;
    shownWidget w;
    ASSERT_TRUE(d.start(why)) << why;
    ASSERT_TRUE(d.awaitNamed("gItemFile", w)) << "no main window";

    // The close question answered No, then the update check's notice accepted as ordinary news: the wait
    // after them meets the help's notice only.
    d.acceptNotices({"could not be reached"});
    ASSERT_TRUE(d.answer("No"));
    ASSERT_TRUE(d.click("gExit", why)) << why;
    ASSERT_TRUE(checkUpdate(d, why)) << why;
    ASSERT_TRUE(openHelp(d, why)) << why;
    EXPECT_FALSE(d.awaitGone("gItemFile", ENDLESS));
    EXPECT_EQ(d.refusal(), NO_HELP);
    const std::vector<roveze_test::programMessage> boxes = d.messages();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(boxes[0].asks());
    EXPECT_EQ(boxes[1].line(), UPDATE_FAILED);
    EXPECT_FALSE(boxes[1].asks());
    EXPECT_EQ(boxes[2].line(), NO_HELP);

    // The notice a wait looks for is what it waits for; the waits after it end as they would.
    d.acceptNotices({});
    const std::size_t before = d.log().size();
    ASSERT_TRUE(openHelp(d, why)) << why;
    EXPECT_TRUE(d.awaitLogged(NO_HELP, before, ENDLESS));
    ASSERT_TRUE(d.awaitFrames());
    EXPECT_TRUE(d.awaitNamed("gItemFile", w));

    // Exit answered Yes ends the program as ever.
    ASSERT_TRUE(d.answer("Yes"));
    ASSERT_TRUE(d.click("gExit", why)) << why;
    int exitCode = -1;
    ASSERT_TRUE(d.awaitEnd(exitCode)) << "the program did not end";
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(d.refusal(), NO_HELP) << "no other refusal came";
}
