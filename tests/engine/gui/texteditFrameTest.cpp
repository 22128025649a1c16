#include "engine/gui/guiController.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/textedit.h"
#include "engine/system/inputContext.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

const int width = 240;
const int height = 90;
const std::array<int, 3> BACKGROUND = {90, 110, 130};

} // namespace

// A real window: a text edit showing its caption and one editing with its whole text selected (the
// selection box's translucent colour over the editing look's body).
TEST(texteditFrame, theCaptionTheEditingLookAndTheSelection)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    roveze_test::readBackGL& gl = frame.gl;
    ASSERT_TRUE(frame.ready());
    // Taller than the default: the window's font is higher than a 12-pixel inside.
    textedit* shown = frame.gui().addTextedit("SHOWN");
    ASSERT_NE(shown, nullptr);
    shown->setRect2D(20, 50, 200, 30);
    shown->setCaption(std::wstring(L"Lower arch"), false);
    textedit* editing = frame.gui().addTextedit("EDITING");
    ASSERT_NE(editing, nullptr);
    editing->setRect2D(20, 10, 200, 30);
    editing->setCaption(std::wstring(L"Upper arch"), false);
    auto queue = [&](EVENT_TYPE type, widget* w) {
        frame.win.getInputContext()->events.emplace_back(
            type, SYSTEM::sharedPointer<inputEvent>(new inputEvent(type, w, nullptr, 30, 20, 0, 0, 0)));
    };
    queue(EVENT_MOUSE_LEFT_DOWN, editing);
    frame.drawFrames();
    queue(EVENT_MOUSE_LEFT_DOUBLE_CLICK, editing);
    frame.drawFrames();
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("texteditFrame", width, height, gl.pixels);
    EXPECT_EQ(gl.at(5, 5), BACKGROUND);
    ASSERT_TRUE(editing->isInEditMode());
    ASSERT_TRUE(editing->hasSelection());
    EXPECT_EQ(shown->getUvOrigin()[0], 96.0f);
    EXPECT_EQ(editing->getUvOrigin()[0], 112.0f);
    // The bodies' rims in their cells.
    for (textedit* t : {shown, editing})
    {
        const int x = int(t->getAbsolutePos().x) + 100, y = int(t->getAbsolutePos().y) + 1;
        EXPECT_TRUE(roveze_test::near(gl.at(x, y), frame.skinned(*t, x, y, BACKGROUND), 4)) << t->getId();
    }
    // The shown caption's glyphs.
    EXPECT_GT(frame.glyphPixels(*shown, 25, 55, 120, 75, BACKGROUND), 20) << "the caption's glyphs";
    // Most pixels of the selection box: its colour at alpha 155 over the body (the rest are glyphs).
    picturebox& box = *editing->getSelectionBox();
    const MATH::point3<float> at = box.getAbsolutePos();
    EXPECT_GT(box.getWidth(), 40.0f);
    EXPECT_EQ(box.getColorNormal(), CORE::color(173, 214, 255, 155));
    int inBox = 0, tinted = 0;
    for (int y = int(at.y) + 1; y < int(at.y + box.getHeight()) - 1; ++y)
        for (int x = int(at.x) + 1; x < int(at.x + box.getWidth()) - 1; ++x)
        {
            const std::array<int, 3> body = frame.skinned(*editing, x, y, BACKGROUND);
            const CORE::color c = box.getCurrentColor();
            const float a = c.a / 255.0f;
            const std::array<int, 3> want = {int(std::lround(c.r * a + body[0] * (1 - a))),
                                             int(std::lround(c.g * a + body[1] * (1 - a))),
                                             int(std::lround(c.b * a + body[2] * (1 - a)))};
            ++inBox;
            tinted += roveze_test::near(gl.at(x, y), want, 4);
        }
    ASSERT_GT(inBox, 100);
    EXPECT_GT(tinted, inBox / 2) << tinted << " of " << inBox;
}
