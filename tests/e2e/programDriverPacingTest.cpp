// How long the driver holds a press back for the double click: SDL joins a press within its time and radius
// of the one before into that one's run, and the program takes every second press of a run as a double
// click, so only a press after a single one, near it and within the time, waits.
#include "tests/support/programDriver.h"

#include <gtest/gtest.h>

#include <chrono>

using roveze_test::programDriver;

TEST(programDriverPacing, aPressWaitsOutTheDoubleClickTimeOnlyNearASinglePressBeforeIt)
{
    using std::chrono::milliseconds;
    const int radius = programDriver::DOUBLE_CLICK_RADIUS;
    const milliseconds time = programDriver::DOUBLE_CLICK_TIME;
    const struct
    {
        const char* what;
        bool oddRun;
        int fromLeft, fromTop;
        milliseconds since, wait;
    } cases[] = {
        {"on a single press, at once", true, 0, 0, milliseconds(0), time},
        {"on a single press, later", true, 0, 0, milliseconds(200), time - milliseconds(200)},
        {"at the edge of the radius", true, radius, -radius, milliseconds(100), time - milliseconds(100)},
        {"beyond the radius across", true, radius + 1, 0, milliseconds(0), milliseconds(0)},
        {"beyond the radius down", true, 0, -radius - 1, milliseconds(0), milliseconds(0)},
        {"after the time", true, 0, 0, time, milliseconds(0)},
        {"on a double click", false, 0, 0, milliseconds(0), milliseconds(0)},
        {"near a double click, later", false, 5, 5, milliseconds(300), milliseconds(0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programDriver::doubleClickWait(c.oddRun, c.fromLeft, c.fromTop, c.since), c.wait) << c.what;
}
