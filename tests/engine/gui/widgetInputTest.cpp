#include "engine/gui/guiController.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputContext.h"
#include "platform/sdlMessages.h"
#include "platform/winTypes.h"
#include "tests/engine/renderer/sceneWindow.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::PLATFORM;
using namespace RIR::SYSTEM::INPUT;

namespace
{

// The window procedure remembers the hovered, pressed and dragged widgets between messages; a widget
// destroyed meanwhile must be none of them when the next messages arrive.
TEST(widgetInput, destroyedHoveredPressedDraggedWidgetIsNotNamedByLaterEvents)
{
    roveze_test::passApplication app;
    roveze_test::recordingRenderer render;
    roveze_test::sceneWindow win(&render);
    win.setRect2D(0, 0, 160, 120);
    app.addWin(&win);
    app.pass();
    ASSERT_NE(win.getHWnd(), nullptr);
    auto& gui = *static_cast<GUI::guiController*>(win.getGuiController());
    const int height = win.getRenderingContext()->height.cV();
    GUI::widget* victim = gui.add(GUI::WC_WIDGET, "VICTIM");
    victim->setRect2D(0, 0, 80, float(height));
    GUI::widget* other = gui.add(GUI::WC_WIDGET, "OTHER");
    other->setRect2D(80, 0, 80, float(height));
    auto send = [&](unsigned int msg, int x, int y) {
        app.windowProc(&win, win.getHWnd(), msg, 0, makeLParam(unsigned(x), unsigned(y)));
    };
    send(WM_MOUSEMOVE, 20, 20);
    send(WM_LBUTTONDOWN, 20, 20);
    send(WM_MOUSEMOVE, 30, 25);
    send(WM_MOUSEMOVE, 40, 30);
    bool named = false;
    for (auto& e : win.getInputContext()->events)
        named = named || e.second->widget == victim;
    ASSERT_TRUE(named);

    ASSERT_TRUE(gui.erase("VICTIM"));
    for (auto& e : win.getInputContext()->events)
        EXPECT_NE(e.second->widget, victim) << e.first;
    send(WM_MOUSEMOVE, 120, 30);
    send(WM_LBUTTONUP, 120, 30);
    ASSERT_FALSE(win.getInputContext()->events.empty());
    for (auto& e : win.getInputContext()->events)
    {
        EXPECT_NE(e.second->widget, victim) << e.first;
        EXPECT_NE(e.second->secondWidget, victim) << e.first;
    }
    gui.update();
    EXPECT_TRUE(win.getInputContext()->events.empty());
}

} // namespace
