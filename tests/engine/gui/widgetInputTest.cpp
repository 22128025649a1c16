#include "engine/gui/guiController.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputContext.h"
#include "platform/sdlMessages.h"
#include "platform/winTypes.h"
#include "tests/engine/gui/messageWindow.h"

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
    roveze_test::messageWindow window(160, 120);
    ASSERT_TRUE(window.created());
    roveze_test::sceneWindow& win = window.win;
    auto& gui = window.gui();
    const int height = window.height();
    GUI::widget* victim = gui.add(GUI::WC_WIDGET, "VICTIM");
    victim->setRect2D(0, 0, 80, float(height));
    GUI::widget* other = gui.add(GUI::WC_WIDGET, "OTHER");
    other->setRect2D(80, 0, 80, float(height));
    auto send = [&](unsigned int msg, int x, int y) { window.send(msg, x, y); };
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
