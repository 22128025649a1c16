#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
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

const int width = 240;
const int height = 120;
const std::array<int, 3> BACKGROUND = {90, 110, 130};

// Pixels of w's rectangle from x offset `from` on that are much darker than the background (glyphs).
int darkPixels(const roveze_test::readBackGL& gl, widget& w, int from)
{
    const MATH::point3<float> at = w.getAbsolutePos();
    int dark = 0;
    for (int y = int(at.y); y < int(at.y + w.getHeight()); ++y)
        for (int x = int(at.x) + from; x < int(at.x + w.getWidth()); ++x)
            dark += gl.at(x, y)[0] < 50 ? 1 : 0;
    return dark;
}

} // namespace

// A real window: a resting, a hovered, a pressed and a checked checkable button sized to their
// captions, a checked check box and two radio buttons, the second checked by a press.
TEST(buttonFrame, buttonsAndBoxesDrawTheSkinCellsOfTheirStatesAndTheirCaptions)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    roveze_test::sceneWindow& win = frame.win;
    roveze_test::readBackGL& gl = frame.gl;
    guiController& gui = frame.gui();
    ASSERT_TRUE(frame.ready());
    std::vector<button*> buttons;
    for (const char* name : {"RESTING", "HOVERED", "PRESSED", "TOGGLE"})
    {
        button* b = gui.addButton(name);
        ASSERT_NE(b, nullptr);
        b->setCaptionAutosize(std::wstring(L"Go"), false);
        b->setPosition(float(10 + 55 * buttons.size()), 78);
        buttons.push_back(b);
    }
    button *resting = buttons[0], *hovered = buttons[1], *pressed = buttons[2], *toggle = buttons[3];
    toggle->setCheckable(true);
    checkbox* box = gui.addCheckbox("BOX");
    box->setCaption(std::wstring(L"Box"), false);
    box->setRect2D(10, 40, 100, 20);
    radiobutton* first = gui.addRadiobutton("FIRST");
    first->setRect2D(10, 10, 100, 20);
    first->checked.setValue(true);
    radiobutton* second = gui.addRadiobutton("SECOND");
    second->setRect2D(120, 10, 100, 20);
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
    ASSERT_TRUE(frame.drawUntilColoursSettle({resting, hovered, pressed, toggle, box, first, second}));
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("buttonFrame", width, height, gl.pixels);
    EXPECT_EQ(gl.at(5, 5), BACKGROUND);

    // Autosized to the caption: margins 5, the font's line height plus 4.
    EXPECT_GT(resting->getWidth(), 10.0f);
    EXPECT_GT(resting->getHeight(), 14.0f);
    // Each body in the skin cell of its state (pressed and checked ones shifted by (2, -1)): a pixel of
    // the bottom rim, one of the corner and one of the stretched centre below the caption.
    const std::pair<button*, std::array<float, 2>> cells[] = {
        {resting, {48, 0}}, {hovered, {64, 0}}, {pressed, {80, 0}}, {toggle, {80, 0}}};
    for (const auto& c : cells)
    {
        button& b = *c.first;
        SCOPED_TRACE(b.getId());
        EXPECT_EQ(b.getUvOrigin()[0], c.second[0]);
        EXPECT_EQ(b.getUvOrigin()[1], c.second[1]);
        const MATH::point3<float> at = b.getAbsolutePos(), shift = b.getContentOffset();
        const int x0 = int(at.x + shift.x), y0 = int(at.y + shift.y), w = int(b.widget::getWidth());
        for (std::array<int, 2> p : {std::array<int, 2>{x0 + w / 2, y0 + 1}, {x0 + w - 2, y0 + 2}, {x0 + 6, y0 + 5}})
        {
            const std::array<int, 3> want = frame.skinned(b, p[0], p[1], BACKGROUND), got = gl.at(p[0], p[1]);
            EXPECT_TRUE(roveze_test::near(got, want, 3)) << p[0] << "," << p[1] << ": " << got[0] << "," << got[1]
                                                         << "," << got[2] << " want " << want[0] << "," << want[1]
                                                         << "," << want[2];
        }
        // The caption's glyphs: pixels of the caption label far from the body drawn under them.
        int glyphs = 0;
        const MATH::point3<float> l = b.getCaptionLabel()->getAbsolutePos();
        for (int y = int(l.y); y < int(l.y + b.getCaptionLabel()->getHeight()); ++y)
            for (int x = int(l.x); x < int(l.x + b.getCaptionLabel()->getWidth()); ++x)
            {
                const std::array<int, 3> body = frame.skinned(b, x, y, BACKGROUND), got = gl.at(x, y);
                glyphs += std::abs(got[0] - body[0]) + std::abs(got[1] - body[1]) + std::abs(got[2] - body[2]) > 60;
            }
        EXPECT_GT(glyphs, 10) << "the caption's glyphs";
    }
    // Pressed: shifted by (2, -1), so the column left of it shows the background.
    const int pressedLeft = int(pressed->getAbsolutePos().x);
    EXPECT_EQ(gl.at(pressedLeft, 85), BACKGROUND);
    EXPECT_NE(gl.at(pressedLeft + 2, 85), BACKGROUND);
    // The boxes at the left of their widgets, vertically centred, in the cells of their states.
    const std::pair<widget*, std::array<float, 2>> boxes[] = {
        {box->getBox(), {32, 16}}, {first->getBox(), {64, 16}}, {second->getBox(), {96, 16}}};
    for (const auto& c : boxes)
    {
        widget& b = *c.first;
        EXPECT_EQ(b.getUvOrigin()[0], c.second[0]);
        EXPECT_EQ(b.getUvOrigin()[1], c.second[1]);
        const MATH::point3<float> at = b.getAbsolutePos();
        EXPECT_EQ(at.y, b.getParent()->getAbsolutePos().y + 2);
        for (int d : {1, 8, 14})
            EXPECT_TRUE(roveze_test::near(gl.at(int(at.x) + d, int(at.y) + d),
                                          frame.skinned(b, int(at.x) + d, int(at.y) + d, BACKGROUND), 3));
    }
    // The captions in the font right of the boxes.
    for (checkbox* c : std::vector<checkbox*>{box, first, second})
        EXPECT_GT(darkPixels(gl, *c, 21), 10) << c->getId();
}
