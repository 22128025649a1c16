#include "engine/gui/button.h"
#include "engine/gui/fullscreentitlebar.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/system/inputContext.h"
#include "engine/system/updateContext.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/guiHarness.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

struct barFixture
{
    roveze_test::guiHarness h{800, 600};
    fullscreentitlebar& bar() { return *h.gui().getFullScreenTitleBar(); }
    void send(EVENT_TYPE type, widget* target)
    {
        h.win.getInputContext()->events.emplace_back(
            type, SYSTEM::sharedPointer<inputEvent>(new inputEvent(type, target, nullptr, 1, 1, 0, 0, 0)));
    }
    // One GUI update after an update of ms milliseconds.
    void update(unsigned int ms)
    {
        h.win.getUpdateContext()->updateElapsedTime.setValue(ms);
        h.gui().update();
    }
};

TEST(fullscreentitlebar, theControllerMakesItHiddenOnTopWithItsParts)
{
    barFixture f;
    fullscreentitlebar* bar = f.h.gui().getFullScreenTitleBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(f.h.gui().getWidget("GUICONTROLLER_WIDGET_FULLSCREENTITLEBAR"), bar);
    EXPECT_EQ(bar->getClass(), WC_WIDGET);
    EXPECT_TRUE(bar->isTopMost());
    EXPECT_EQ(bar->getParent(), &f.h.desktop());
    EXPECT_FALSE(bar->visible.cV());
    EXPECT_TRUE(bar->isSlidingOut());
    for (const char* suffix : {"_BAR", "_BCLOSE_COMPONENT", "_BMIN_COMPONENT", "_BMAX_COMPONENT", "_CAPTION_COMPONENT",
                               "_PIN_COMPONENT"})
    {
        widget* part = f.h.gui().getWidget(std::string("GUICONTROLLER_WIDGET_FULLSCREENTITLEBAR") + suffix);
        ASSERT_NE(part, nullptr) << suffix;
        EXPECT_TRUE(part->isPrivate()) << suffix;
    }
    EXPECT_TRUE(bar->getPinButton()->getCheckable());
    EXPECT_TRUE(f.h.gui().setFullScreenTitleBar(true));
    EXPECT_TRUE(bar->visible.cV());
    EXPECT_TRUE(bar->isSlidingIn());
}

TEST(fullscreentitlebar, itSlidesFivePixelsPerTenthOfASecondAndLeavesAFourPixelStrip)
{
    barFixture f;
    fullscreentitlebar& bar = f.bar();
    // The hidden bar's first slide runs to its end in the background: the caption's height plus 10
    // high (an empty caption: the font's line height), all but 4 pixels out.
    f.update(100);
    const float height = bar.getCaptionPart()->getHeight() + 10.0f;
    EXPECT_GT(height, 20.0f);
    EXPECT_EQ(bar.getHeight(), height);
    for (int i = 0; i < 10; i++)
        f.update(100);
    EXPECT_FALSE(bar.isSlidingOut());
    EXPECT_EQ(bar.getSlideOffset(), height - 4.0f);
    EXPECT_FALSE(bar.getBar()->visible.cV());
    EXPECT_EQ(bar.getPositionY(), 600.0f - 4.0f);
    EXPECT_EQ(bar.getPositionX(), (800.0f - bar.getWidth()) / 2.0f);

    bar.on();
    f.update(100);
    EXPECT_EQ(bar.getSlideOffset(), height - 4.0f - 5.0f);
    EXPECT_TRUE(bar.getBar()->visible.cV());
    for (int i = 0; i < 10; i++)
        f.update(100);
    EXPECT_EQ(bar.getSlideOffset(), 0.0f);
    EXPECT_FALSE(bar.isSlidingIn());

    // The mouse leaves a part: sliding out; it comes back: sliding in.
    f.send(EVENT_MOUSE_MOVE_LEAVE, bar.getCloseButton());
    f.update(100);
    EXPECT_EQ(bar.getSlideOffset(), 5.0f);
    f.send(EVENT_MOUSE_MOVE_ENTER, bar.getCaptionPart());
    f.update(40);
    EXPECT_EQ(bar.getSlideOffset(), 3.0f);
    f.update(100);
    EXPECT_EQ(bar.getSlideOffset(), 0.0f);
}

TEST(fullscreentitlebar, aCheckedPinKeepsTheBarWhereItIs)
{
    barFixture f;
    fullscreentitlebar& bar = f.bar();
    bar.on();
    for (int i = 0; i < 20; i++)
        f.update(100);
    ASSERT_EQ(bar.getSlideOffset(), 0.0f);
    for (EVENT_TYPE t : {EVENT_MOUSE_MOVE_ENTER, EVENT_MOUSE_LEFT_DOWN, EVENT_MOUSE_LEFT_UP, EVENT_MOUSE_LEFT_CLICK})
        f.send(t, bar.getPinButton());
    f.update(100);
    ASSERT_TRUE(bar.getPinButton()->checked.cV());
    f.send(EVENT_MOUSE_MOVE_LEAVE, bar.getPinButton());
    f.update(100);
    EXPECT_EQ(bar.getSlideOffset(), 0.0f);
    // Unpinned, nothing moves until the next leave.
    bar.getPinButton()->checked.setValue(false);
    f.update(100);
    EXPECT_EQ(bar.getSlideOffset(), 0.0f);
    f.send(EVENT_MOUSE_MOVE_LEAVE, bar.getBar());
    f.update(100);
    EXPECT_EQ(bar.getSlideOffset(), 5.0f);
}

TEST(fullscreentitlebar, hiddenWindowButtonsTakeNoRoom)
{
    barFixture f;
    fullscreentitlebar& bar = f.bar();
    f.h.win.showButtonClose(false);
    bar.refresh();
    f.update(0);
    const float width = bar.getWidth();
    EXPECT_FALSE(bar.getCloseButton()->visible.cV());
    // Placed in the strip's inner area (its margins 5), which fills the bar.
    EXPECT_EQ(bar.getBar()->getWidth(), width);
    EXPECT_EQ(bar.getRestoreButton()->getPositionX(), width - 5.0f - 2.0f - 16.0f);
    EXPECT_EQ(bar.getMinimizeButton()->getPositionX(), width - 5.0f - 20.0f - 16.0f);
    EXPECT_EQ(bar.getPinButton()->getPositionX(), 5.0f + 2.0f);
    EXPECT_EQ(bar.getCaptionPart()->getPositionX(), 5.0f + 23.0f);
    // The size from the caption and the two shown buttons, at least the minimum width.
    EXPECT_EQ(width, std::max(320.0f, bar.getCaptionPart()->getWidth() + 33.0f + 2 * 18.0f + 5.0f));
}

// Updates of 100 ms until the bar rests.
void slideToRest(roveze_test::guiFrameWindow& frame)
{
    fullscreentitlebar& bar = *frame.gui().getFullScreenTitleBar();
    for (int i = 0; i < 30 && (bar.isSlidingIn() || bar.isSlidingOut()); i++)
    {
        frame.win.getUpdateContext()->updateElapsedTime.setValue(100);
        frame.gui().update();
    }
}

// A real window in full screen: the bar slides in, restore leaves full screen, close asks the window
// to close.
TEST(fullscreentitlebar, itsButtonsActOnTheNativeWindow)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    const int width = 400, height = 300;
    roveze_test::guiFrameWindow frame(width, height, {0, 0, 0});
    guiController& gui = frame.gui();
    fullscreentitlebar& bar = *gui.getFullScreenTitleBar();
    frame.win.setFullScreen(true, true);
    ASSERT_TRUE(frame.win.isFullScreen());
    EXPECT_TRUE(bar.visible.cV());
    bar.refresh();
    slideToRest(frame);
    EXPECT_EQ(bar.getSlideOffset(), 0.0f);

    auto click = [&](widget* w) {
        for (EVENT_TYPE t : {EVENT_MOUSE_LEFT_DOWN, EVENT_MOUSE_LEFT_UP, EVENT_MOUSE_LEFT_CLICK})
            frame.win.getInputContext()->events.emplace_back(
                t, SYSTEM::sharedPointer<inputEvent>(new inputEvent(t, w, nullptr, 0, 0, 0, 0, 0)));
        gui.update();
    };
    click(bar.getRestoreButton());
    EXPECT_FALSE(frame.win.isFullScreen());
    EXPECT_FALSE(bar.visible.cV());
    EXPECT_FALSE(frame.win.isCloseRequested());
    click(bar.getCloseButton());
    frame.app.pass();
    EXPECT_TRUE(frame.win.isCloseRequested());
}

// The bar drawn on top of a window: its strip at the top, its buttons in their cells.
TEST(fullscreentitlebar, theShownBarIsDrawnAtTheTopOfTheDesktop)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    const int width = 400, height = 200;
    roveze_test::guiFrameWindow frame(width, height, {0, 0, 0});
    guiController& gui = frame.gui();
    fullscreentitlebar& bar = *gui.getFullScreenTitleBar();
    // The first slide out of sight ends before the window asks for the bar.
    slideToRest(frame);
    gui.setFullScreenTitleBar(true);
    slideToRest(frame);
    frame.drawFrames();
    ASSERT_FALSE(frame.gl.pixels.empty());
    roveze_test::writePngArtefact("fullscreentitlebar", width, height, frame.gl.pixels);
    const int top = height - 1, left = int(bar.getPositionX());
    EXPECT_EQ(frame.gl.at(5, 5), (std::array<int, 3>{0, 0, 0}));
    EXPECT_NE(frame.gl.at(left + 10, top - 3), (std::array<int, 3>{0, 0, 0}));
    // The bar's body between the pin and the caption, then the close button's body under its layer.
    panel& body = *bar.getBar();
    const MATH::point3<float> barAt = body.getAbsolutePos();
    const int bx = int(barAt.x) + 25, by = int(barAt.y + body.getHeight() / 2);
    const std::array<int, 3> barPixel = frame.skinned(body, bx, by, {0, 0, 0});
    EXPECT_TRUE(roveze_test::near(frame.gl.at(bx, by), barPixel, 3))
        << frame.gl.at(bx, by)[0] << " want " << barPixel[0];
    button& close = *bar.getCloseButton();
    const MATH::point3<float> at = close.getAbsolutePos();
    const int cx = int(at.x) + 1, cy = int(at.y) + 8;
    const std::array<int, 3> under = frame.skinned(body, cx, cy, {0, 0, 0});
    const std::array<int, 3> closeBody = frame.skinned(close, cx, cy, under);
    const std::array<int, 3> withLayer = frame.skinned(*close.getLayerBox(), cx, cy, closeBody);
    EXPECT_EQ(close.getLayerBox()->getUvOrigin()[0], 64.0f);
    EXPECT_TRUE(roveze_test::near(frame.gl.at(cx, cy), withLayer, 4))
        << frame.gl.at(cx, cy)[0] << "," << frame.gl.at(cx, cy)[1] << "," << frame.gl.at(cx, cy)[2] << " want "
        << withLayer[0] << "," << withLayer[1] << "," << withLayer[2];
}

} // namespace
