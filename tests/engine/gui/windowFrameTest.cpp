#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/window.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const int width = 320;
const int height = 240;
const std::array<int, 3> BACKGROUND = {20, 40, 60};

TEST(windowFrame, aWindowDrawsItsFrameCaptionBarAndClientAreaAndMinimisedOnlyItsBar)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    window* w = frame.gui().addWindow("WIN");
    ASSERT_NE(w, nullptr);
    w->setPosition(40, 30);
    w->setSize(240, 160);
    w->setCaption(std::wstring(L"Settings"), true);
    w->setDesktopColorNormal(CORE::color(200, 180, 40, 255));
    frame.drawFrames();
    roveze_test::readBackGL& gl = frame.gl;
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("windowNormal", width, height, gl.pixels);

    EXPECT_EQ(w->getCaptionBar()->getCaption(), L"Settings");
    picturebox* client = w->getClientArea();
    const MATH::point3<float> at = client->getAbsolutePos();
    const int cx = int(at.x + client->getWidth() / 2), cy = int(at.y + client->getHeight() / 2);
    const std::array<int, 3> inside = gl.at(cx, cy);
    EXPECT_NE(inside, BACKGROUND) << "the client area";
    EXPECT_GT(inside[0], inside[2]) << "tinted by its colour";
    button* bar = w->getCaptionBar();
    const int bx = int(bar->getAbsolutePos().x) + 4, by = int(bar->getAbsolutePos().y + bar->getHeight() / 2);
    EXPECT_NE(gl.at(bx, by), BACKGROUND) << "the caption bar";
    // The left border piece stands 12 pixels out of the window.
    EXPECT_NE(gl.at(40 - 8, 30 + 80), BACKGROUND) << "the left border";
    EXPECT_EQ(gl.at(10, 120), BACKGROUND);
    EXPECT_EQ(gl.at(300, 10), BACKGROUND);

    w->setWindowShowMode(SYSTEM::WINDOW_SHOW_MINIMIZED);
    w->getDesktopLevel0()->visible.setValue(false);
    frame.drawFrames();
    roveze_test::writePngArtefact("windowMinimized", width, height, gl.pixels);
    EXPECT_EQ(gl.at(cx, 60), BACKGROUND) << "below the bar nothing is left";
    EXPECT_NE(gl.at(bx, by), BACKGROUND) << "the caption bar keeps its place";
}

} // namespace
