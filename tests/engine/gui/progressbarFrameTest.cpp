#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"
#include "engine/gui/progressbar.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const int width = 240;
const int height = 60;
const std::array<int, 3> BACKGROUND = {90, 110, 130};

std::string text(const std::array<int, 3>& c)
{
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

} // namespace

// A real window: a progress bar at 25 % shows its frame's cell, the bar's cell over the left quarter of
// the inside, and the caption over the middle.
TEST(progressbarFrame, theBarCoversItsShareOfTheInsideUnderTheCaption)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    roveze_test::readBackGL& gl = frame.gl;
    ASSERT_TRUE(frame.ready());
    progressbar* p = frame.gui().addProgressbar("PROGRESS");
    ASSERT_NE(p, nullptr);
    // Taller than the default 24: the window's font is higher than a 18-pixel inside.
    p->setRect2D(20, 15, 200, 30);
    p->setSuffixCaption("%");
    p->value = 25.0f;
    p->setBarColor(CORE::color(40, 200, 60, 255));
    frame.drawFrames();
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("progressbarFrame", width, height, gl.pixels);
    EXPECT_EQ(gl.at(5, 5), BACKGROUND);
    EXPECT_EQ(p->getCaption(), L"25%");

    panel& bar = *p->getBarPanel();
    EXPECT_NEAR(bar.getWidth(), 194.0f / 4, 1e-3);
    const int barRight = int(bar.getAbsolutePos().x + bar.getWidth());
    // Inside the bar (left of the caption): the bar's cell over the frame's.
    for (int x : {26, 40, barRight - 6})
    {
        const std::array<int, 3> under = frame.skinned(*p, x, 30, BACKGROUND);
        const std::array<int, 3> want = frame.skinned(bar, x, 30, under), got = gl.at(x, 30);
        EXPECT_TRUE(roveze_test::near(got, want, 4)) << x << ": " << text(got) << " want " << text(want);
    }
    // Right of the bar, away from the caption: the frame alone.
    for (int x : {barRight + 4, 180, 210})
    {
        const std::array<int, 3> want = frame.skinned(*p, x, 30, BACKGROUND), got = gl.at(x, 30);
        EXPECT_TRUE(roveze_test::near(got, want, 4)) << x << ": " << text(got) << " want " << text(want);
    }
    // The caption's glyphs around the middle differ from the frame under them.
    EXPECT_GT(frame.glyphPixels(*p, 100, 19, 140, 41, BACKGROUND), 10) << "the caption's glyphs";
}
