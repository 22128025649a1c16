#include "engine/gui/widget.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

// The children, without the controller's own title bar and tooltip.
std::vector<widget*> children(widget* w)
{
    std::vector<widget*> out;
    for (int i = 0; i < w->getSlavesCount(); i++)
    {
        widget* child = dynamic_cast<widget*>(w->getSlaveAtIndex(i));
        if (!child || child->getId().rfind("GUICONTROLLER_WIDGET_", 0) != 0)
            out.push_back(child);
    }
    return out;
}

TEST(widgetBase, freshWidgetDefaults)
{
    roveze_test::guiHarness h;
    widget* w = h.gui().add(WC_WIDGET, "W");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(static_cast<unsigned>(widget(&h.win).getFlags().getMask()), 0x0E03F000u);
    EXPECT_EQ(w->getClass(), WC_WIDGET);
    EXPECT_EQ(w->getClassColor(), WCC_CUSTOM_WIDGET);
    EXPECT_EQ(w->getWidth(), 50.0f);
    EXPECT_EQ(w->getHeight(), 50.0f);
    EXPECT_EQ(w->getMargin().x, 5.0f);
    EXPECT_EQ(w->getMargin().w, 5.0f);
    EXPECT_EQ(w->valueMax.cV(), 100.0f);
    w->setWidth(5);
    EXPECT_EQ(w->getWidth(), 16.0f);
    w->setWidth(100000);
    EXPECT_EQ(w->getWidth(), 65536.0f);
    EXPECT_EQ(w->getParent(), &h.desktop());
    EXPECT_EQ(w->getId(), "W");
}

TEST(widgetTree, nullParentGoesOnTopOfDesktop)
{
    roveze_test::guiHarness h;
    widget* a = h.widgetAt("A", 0, 0, 50, 50);
    widget* panel = h.widgetAt("P", 0, 0, 100, 100);
    widget* b = h.widgetAt("B", 0, 0, 50, 50, panel);
    EXPECT_EQ(b->connect(static_cast<widget*>(nullptr), false), nullptr);
    EXPECT_EQ(children(&h.desktop()), (std::vector<widget*>{a, panel, b}));
    b->connect(panel, true);
    b->disconnect();
    EXPECT_EQ(children(&h.desktop()).back(), b);
    EXPECT_TRUE(panel->isLeaf());
}

TEST(widgetTree, refusedConnectBeforeLeavesNoParent)
{
    roveze_test::guiHarness h;
    widget* parent = h.widgetAt("P", 0, 0, 100, 100);
    widget* stranger = h.widgetAt("X", 0, 0, 10, 10);
    widget* w = h.widgetAt("W", 0, 0, 10, 10, parent);
    EXPECT_EQ(w->connectBefore(parent, stranger, true), nullptr);
    EXPECT_EQ(w->getParent(), nullptr);
    widget* b = h.widgetAt("B", 0, 0, 10, 10, parent);
    EXPECT_EQ(w->connectBefore(parent, b, true), w);
    EXPECT_EQ(children(parent), (std::vector<widget*>{w, b}));
    EXPECT_EQ(w->connectAfter("P", "B", true), w);
    EXPECT_EQ(children(parent), (std::vector<widget*>{b, w}));
}

TEST(widgetTree, cycleRefusedAndWidgetKeepsItsPlace)
{
    roveze_test::guiHarness h;
    widget* a = h.widgetAt("A", 0, 0, 100, 100);
    widget* b = h.widgetAt("B", 0, 0, 50, 50, a);
    widget* c = h.widgetAt("C", 0, 0, 20, 20, b);
    for (widget* target : {a, b, c})
    {
        EXPECT_EQ(a->connect(target, true), nullptr);
        EXPECT_EQ(a->getParent(), &h.desktop());
    }
    EXPECT_EQ(b->connectBefore(c, c, true), nullptr);
    EXPECT_EQ(b->getParent(), a);
    a->enabled.setValue(false);
    EXPECT_FALSE(c->isEnabled());
    EXPECT_EQ(c->getAbsolutePos().x, 0.0f);
}

TEST(widgetTree, enabledAndVisibleThroughAncestors)
{
    roveze_test::guiHarness h;
    widget* g = h.widgetAt("G", 0, 0, 100, 100);
    widget* p = h.widgetAt("P", 0, 0, 100, 100, g);
    widget* c = h.widgetAt("C", 0, 0, 10, 10, p);
    g->enabled.setValue(false);
    EXPECT_FALSE(c->isEnabled());
    EXPECT_TRUE(c->isVisible());
    g->enabled.setValue(true);
    p->visible.setValue(false);
    EXPECT_TRUE(c->isEnabled());
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->isChildOfClassId(WC_CANVAS), &h.desktop());
    EXPECT_EQ(c->isChildOfClassId(WC_MENU), nullptr);
}

TEST(widgetTree, gotoInFirstPlaneRaisesTheWidgetAndItsAncestors)
{
    roveze_test::guiHarness h;
    widget* p = h.widgetAt("P", 0, 0, 100, 100);
    widget* q = h.widgetAt("Q", 0, 0, 100, 100);
    widget* a = h.widgetAt("A", 0, 0, 10, 10, p);
    widget* b = h.widgetAt("B", 0, 0, 10, 10, p);
    a->gotoInFirstPlane();
    EXPECT_EQ(children(p), (std::vector<widget*>{b, a}));
    EXPECT_EQ(children(&h.desktop()), (std::vector<widget*>{q, p}));
    b->setFlag(WFLAGS_RAISABLE, false);
    q->gotoInFirstPlaneNextRender();
    EXPECT_EQ(children(&h.desktop()).back(), p);
    h.gui().render();
    EXPECT_EQ(children(&h.desktop()).back(), q);
    EXPECT_TRUE(h.gui().getRaiseList().empty());
}

TEST(widgetTree, hitRectIsCutToTheParent)
{
    roveze_test::guiHarness h;
    widget* p = h.widgetAt("P", 0, 0, 30, 30);
    widget* c = h.widgetAt("C", 10, 10, 50, 50, p);
    EXPECT_FALSE(c->isInRect(35, 15));
    EXPECT_TRUE(c->isInRect(25, 15));
    EXPECT_TRUE(c->isInRect(30, 15));
}

} // namespace
