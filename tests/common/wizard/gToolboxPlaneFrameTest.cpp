#include "common/wizard/gToolboxPlane.h"

#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/font.h"
#include "platform/sdlWindow.h"
#include "tests/support/panelFrame.h"

#include <gtest/gtest.h>

namespace
{

// Pixels of w's rectangle darker than any skin colour: text drawn there.
int darkPixels(roveze_test::guiFrameWindow& frame, RIR::GUI::widget& w)
{
    const RIR::MATH::point3<float> at = w.getAbsolutePos();
    int count = 0;
    for (int y = int(at.y); y < int(at.y + w.getHeight()); ++y)
        for (int x = int(at.x); x < int(at.x + w.getWidth()); ++x)
        {
            const std::array<int, 3> c = frame.gl.at(x, y);
            count += c[0] + c[1] + c[2] < 200;
        }
    return count;
}

} // namespace

// The plane panel in its 267-pixel column with the main window's icons: the six boxes lie inside the
// column with their captions drawn (an empty caption draws nothing); drawn under Xvfb and compared with
// the stored shot.
TEST(gToolboxPlaneFrame, boxesFitTheColumnWithTheirCaptions)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::panelFrame shot(300, 480, {90, 110, 130});
    ASSERT_TRUE(shot.ready());
    gToolboxPlane plane;
    ASSERT_TRUE(plane.widgetInit(&shot.frame.gui(), &shot.app));
    plane.addVisibleState(1000, &shot.frame.gui(), nullptr, "\\none\\");
    shot.app.states.currentState.setValue(1000ul);
    plane.setGuiLanguage(L"Plane");
    const wchar_t* captions[6] = {L"Rotation", L"Scale X", L"Scale Z", L"Move X", L"Move Y", L""};
    gSetValue* boxes[6] = {&plane.rotate,     &plane.scaleX,     &plane.scaleZ,
                           &plane.translateX, &plane.translateY, &plane.translateZ};
    for (int i = 0; i < 6; ++i)
        boxes[i]->setCaption(captions[i]);
    plane.toolbox->setPosition(10, 10);
    const int differing = shot.shoot("planePanel");

    const RIR::CORE::fontPointer font = plane.rotate.title->getText().getSharedResource();
    ASSERT_TRUE(font);
    const float left = plane.toolbox->getAbsolutePos().x, right = left + plane.toolbox->getWidth();
    for (int i = 0; i < 6; ++i)
    {
        gSetValue& box = *boxes[i];
        EXPECT_GE(box.title->getHeight(), float(font->getFontMaxHeight())) << i;
        for (RIR::GUI::widget* w : std::initializer_list<RIR::GUI::widget*>{
                 box.panelMain, box.panel2, box.title, box.minusItem, box.textedit, box.addItem, box.defaultItem})
        {
            EXPECT_GE(w->getAbsolutePos().x, left) << i << " " << w->getId();
            EXPECT_LE(w->getAbsolutePos().x + w->getWidth(), right) << i << " " << w->getId();
        }
        if (*captions[i])
            EXPECT_GT(darkPixels(shot.frame, *box.title), 20) << i;
        else
            EXPECT_EQ(darkPixels(shot.frame, *box.title), 0) << i;
    }
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, 300 * 480 / 200);
}
