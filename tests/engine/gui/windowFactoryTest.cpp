// Widgets made straight into a window widget: every class by code, the typed and adopting forms, a
// null window, a window inside a window, the erasure of the window and a descriptor read into it.
#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/window.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

struct windowHost
{
    roveze_test::guiHarness h{800, 600};
    window* w = nullptr;
    windowHost()
    {
        w = h.gui().addWindow("WIN");
        if (w)
            w->setRect2D(100, 100, 300, 200);
    }
    SYSTEM::winBase* engineOf(window* of) { return of; }
    bool isCanvas(widget* c)
    {
        const std::list<canvas*>& all = h.gui().getCanvasList();
        return std::find(all.begin(), all.end(), c) != all.end();
    }
};

} // namespace

TEST(windowFactory, everyClassCodeGoesIntoTheClientAreaWithTheWindowsContext)
{
    windowHost t;
    ASSERT_TRUE(t.w && t.w->getClientArea());
    for (int c = 0; c < WC_COUNT; ++c)
    {
        const WIDGET_CLASS code = WIDGET_CLASS(c);
        SCOPED_TRACE("class " + std::to_string(c));
        const std::string name = "K" + std::to_string(c);
        widget* named = t.h.gui().add(code, name, t.w);
        widget* generated = t.h.gui().add(code, t.w);
        for (widget* made : {named, generated})
        {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->getClass(), code);
            EXPECT_EQ(t.h.gui().getWidget(made->getId()), made);
            EXPECT_EQ(made->getWindow(), t.engineOf(t.w));
            EXPECT_EQ(made->getGuiController(), &t.h.gui());
            EXPECT_EQ(made->getWindow()->getRenderingContext(), t.w->getRenderingContext());
            EXPECT_NE(made->getWindow()->getRenderingContext(), t.h.win.getRenderingContext());
            if (code == WC_CANVAS)
            {
                EXPECT_EQ(made->getParent(), nullptr);
                EXPECT_TRUE(t.isCanvas(made));
            }
            else
                EXPECT_EQ(made->getParent(), t.w->getClientArea());
        }
        EXPECT_EQ(named->getId(), name);
    }
    // The window draws and updates with every class inside it.
    t.h.gui().update();
    t.h.gui().render();
    EXPECT_EQ(t.h.gui().add(WC_COUNT, "NONE", t.w), nullptr);
    EXPECT_EQ(t.h.gui().add(WC_BUTTON, "K0", t.w), nullptr);
}

TEST(windowFactory, aNullWindowMeansTheDesktop)
{
    windowHost t;
    for (widget* made : {static_cast<widget*>(t.h.gui().addButton("B", nullptr)),
                         t.h.gui().add(WC_LABEL, "L", nullptr), t.h.gui().add(WC_PANEL, nullptr),
                         t.h.gui().addWidget("A", new widget(&t.h.win), nullptr)})
    {
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getParent(), &t.h.desktop());
        EXPECT_EQ(made->getWindow(), &t.h.win);
    }
}

TEST(windowFactory, typedAdoptingAndNestedWindowForms)
{
    windowHost t;
    button* b = t.h.gui().addButton("B", t.w);
    button* unnamed = t.h.gui().addButton(t.w);
    widget* adopted = t.h.gui().addWidget("ADOPTED", new widget(t.w), t.w);
    window* inner = t.h.gui().addWindow("INNER", t.w);
    ASSERT_TRUE(b && unnamed && adopted && inner);
    for (widget* made : {static_cast<widget*>(b), static_cast<widget*>(unnamed), adopted, static_cast<widget*>(inner)})
        EXPECT_EQ(made->getParent(), t.w->getClientArea());
    EXPECT_EQ(inner->widget::getWindow(), t.engineOf(t.w));
    EXPECT_EQ(inner->SYSTEM::winBase::getGuiController(), &t.h.gui());
    ASSERT_NE(inner->SYSTEM::winBase::getRenderingContext(), nullptr);
    EXPECT_NE(inner->SYSTEM::winBase::getRenderingContext(), t.w->SYSTEM::winBase::getRenderingContext());
    EXPECT_EQ(inner->SYSTEM::winBase::getRenderingContext()->renderer,
              t.h.win.getRenderingContext()->renderer);
    button* deep = t.h.gui().addButton("DEEP", inner);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->getParent(), inner->getClientArea());
    EXPECT_EQ(deep->getGuiController(), &t.h.gui());
    t.h.gui().update();
    t.h.gui().render();
}

TEST(windowFactory, widgetsOfAnErasedWindowLiveOnInItsHost)
{
    windowHost t;
    window* inner = t.h.gui().addWindow("INNER", t.w);
    ASSERT_TRUE(inner);
    button* b = t.h.gui().addButton("B", t.w);
    button* deep = t.h.gui().addButton("DEEP", inner);
    ASSERT_TRUE(b && deep);
    ASSERT_TRUE(t.h.gui().erase("WIN"));
    EXPECT_EQ(b->getWindow(), &t.h.win);
    EXPECT_EQ(inner->widget::getWindow(), &t.h.win);
    EXPECT_EQ(deep->getWindow(), t.engineOf(inner));
    ASSERT_TRUE(t.h.gui().erase("INNER"));
    EXPECT_EQ(deep->getWindow(), &t.h.win);
    EXPECT_EQ(deep->getGuiController(), &t.h.gui());
    t.h.gui().update();
    t.h.gui().render();
    EXPECT_TRUE(t.h.gui().erase("DEEP"));
}

TEST(windowFactory, aDescriptorReadIntoAWindowFillsItsClientArea)
{
    windowHost t;
    ASSERT_TRUE(t.w);
    const std::string text = "<!-- test -->\n<!--RIR - gui descriptor-->\n<?xml version=\"1.0\" ?>\n"
                             "<RIR_GUI_PROJECT><WIDGET WIDGET_CLASS=\"" +
                             std::to_string(WC_BUTTON) + "\" WIDGET_ID=\"OK\"></WIDGET></RIR_GUI_PROJECT>";
    ASSERT_TRUE(t.h.gui().openFromString(text, t.w, "D_", true));
    widget* ok = t.h.gui().getWidget("D_OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getParent(), t.w->getClientArea());
}
