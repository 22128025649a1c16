#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/widgetLook.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputContext.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/pngArtefact.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

const int width = 200;
const int height = 120;

std::array<int, 3> rgbOf(float u, float v)
{
    const CORE::color c = colorOfSkinCell(u, v);
    return {c.r, c.g, c.b};
}

} // namespace

// A real window: a resting, a hovered, a pressed and a checked checkable button, a checked check box
// and two radio buttons, the second checked by a press.
TEST(buttonFrame, buttonsAndBoxesDrawTheCellsOfTheirStates)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, {0, 0, 0});
    roveze_test::sceneWindow& win = frame.win;
    roveze_test::readBackGL& gl = frame.gl;
    guiController& gui = frame.gui();
    button* resting = gui.addButton("RESTING");
    resting->setRect2D(10, 80, 40, 24);
    button* hovered = gui.addButton("HOVERED");
    hovered->setRect2D(60, 80, 40, 24);
    button* pressed = gui.addButton("PRESSED");
    pressed->setRect2D(110, 80, 40, 24);
    button* toggle = gui.addButton("TOGGLE");
    toggle->setRect2D(160, 80, 30, 24);
    toggle->setCheckable(true);
    checkbox* box = gui.addCheckbox("BOX");
    box->setRect2D(10, 40, 100, 20);
    radiobutton* first = gui.addRadiobutton("FIRST");
    first->setRect2D(10, 10, 80, 20);
    first->checked.setValue(true);
    radiobutton* second = gui.addRadiobutton("SECOND");
    second->setRect2D(110, 10, 80, 20);
    auto queue = [&](EVENT_TYPE type, widget* w) {
        win.getInputContext()->events.emplace_back(
            type, SYSTEM::sharedPointer<inputEvent>(new inputEvent(type, w, nullptr, 0, 0, 0, 0, 0)));
    };
    queue(EVENT_MOUSE_MOVE_ENTER, hovered);
    queue(EVENT_MOUSE_LEFT_DOWN, pressed);
    for (EVENT_TYPE t : {EVENT_MOUSE_LEFT_DOWN, EVENT_MOUSE_LEFT_UP, EVENT_MOUSE_LEFT_CLICK, EVENT_MOUSE_MOVE_LEAVE})
        queue(t, toggle);
    queue(EVENT_MOUSE_LEFT_DOWN, box);
    queue(EVENT_MOUSE_MOVE_LEAVE, box);
    queue(EVENT_MOUSE_LEFT_DOWN, second);
    queue(EVENT_MOUSE_MOVE_LEAVE, second);
    frame.frames();
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("buttonFrame", width, height, gl.pixels);
    EXPECT_EQ(gl.at(5, 5), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(gl.at(30, 90), rgbOf(48, 0));
    EXPECT_EQ(gl.at(80, 90), rgbOf(64, 0));
    // Pressed: shifted by (2, -1), so its left column shows the background.
    EXPECT_EQ(gl.at(130, 90), rgbOf(80, 0));
    EXPECT_EQ(gl.at(110, 90), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(gl.at(175, 90), rgbOf(80, 0));
    // The boxes at the left of their widgets, vertically centred; nothing beside them.
    EXPECT_EQ(gl.at(18, 50), rgbOf(32, 16));
    EXPECT_EQ(gl.at(60, 50), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(gl.at(18, 20), rgbOf(64, 16));
    EXPECT_EQ(gl.at(118, 20), rgbOf(96, 16));
}
