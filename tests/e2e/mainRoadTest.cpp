// The real program on a fresh machine, worked as a person works it (tests/support/programDriver.h): its first
// start makes the data folder, the patient database and the settings files and shows the main window in the
// language of its table; a second start finds them; then a case goes along the main road. A step that cannot
// be done fails with its name and the screenshot of where it stopped; each step keeps a screenshot.
#include "tests/e2e/mainRoadSteps.h"

using roveze_test::programDriver;
using roveze_test::road::caseRoad;

TEST(mainRoad, aFreshMachineTakesACaseAlongTheMainRoad)
{
    // No file chooser is installed: a recording zenity answers the exports' questions.
    roveze_test::fakeTools desktop({"zenity"});
    programDriver d;
    caseRoad road{d, "mainRoad", {}, &desktop, {}, false};
    ASSERT_NO_FATAL_FAILURE(road.firstStart());
    ASSERT_NO_FATAL_FAILURE(road.secondStart());
    ASSERT_NO_FATAL_FAILURE(road.database());
    ASSERT_NO_FATAL_FAILURE(road.loadModels());
    ASSERT_NO_FATAL_FAILURE(road.localOrigin());
    ASSERT_NO_FATAL_FAILURE(road.cutToReopen());
}
