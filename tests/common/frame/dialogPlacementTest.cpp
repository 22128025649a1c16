#include "common/frame/dialogPlacement.h"

#include <gtest/gtest.h>

namespace
{

struct placementCase
{
    const char* name;
    float x, y, width, height;
    int dialogWidth, dialogHeight, screenWidth, screenHeight;
    int left, top;
};

// The settings dialog is 670 x 400, the about box 570 x 308.
const placementCase placementCases[] = {
    {"settings centred", 100, 50, 1200, 800, 670, 400, 1920, 1080, 365, 250},
    {"about centred", 100, 50, 1200, 800, 570, 308, 1920, 1080, 415, 296},
    {"settings at the right edge", 1700, 0, 400, 300, 670, 400, 1920, 1080, 1250, 0},
    {"about at the right edge", 1700, 0, 400, 300, 570, 308, 1920, 1080, 1350, 0},
    {"about at the bottom edge", 0, 900, 600, 400, 570, 308, 1920, 1080, 15, 772},
    {"left of the screen", -500, -300, 200, 100, 570, 308, 1920, 1080, 0, 0},
    {"fractional centre truncated", 300.9f, 0, 1.0f, 400, 570, 308, 1920, 1080, 16, 46},
    {"settings on a smaller screen", 0, 0, 640, 360, 670, 400, 640, 360, -30, -40},
    {"about on a smaller screen", 0, 0, 500, 300, 570, 308, 500, 300, -70, -8},
};

class dialogPlacementTest : public ::testing::TestWithParam<placementCase>
{
};

TEST_P(dialogPlacementTest, centresOverTheWindowAndStaysOnTheScreen)
{
    const placementCase& c = GetParam();
    const dialogOrigin o =
        centreDialogOver(c.x, c.y, c.width, c.height, c.dialogWidth, c.dialogHeight, c.screenWidth, c.screenHeight);
    EXPECT_EQ(o.left, c.left) << c.name;
    EXPECT_EQ(o.top, c.top) << c.name;
}

INSTANTIATE_TEST_SUITE_P(cases, dialogPlacementTest, ::testing::ValuesIn(placementCases));

} // namespace
