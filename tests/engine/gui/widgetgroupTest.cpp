#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/separator.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "tests/support/eventLog.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

struct groupFixture
{
    roveze_test::guiHarness h;
    widgetgroup* g = h.gui().addWidgetgroup("G");
    guiController& gui() { return h.gui(); }
    // n plain entries of height 16.
    std::vector<widget*> fill(int n)
    {
        std::vector<widget*> out;
        for (int i = 0; i < n; ++i)
        {
            widget* w = h.widgetAt("E" + std::to_string(i), 0, 0, 50, 16);
            g->addWidget(w);
            out.push_back(w);
        }
        return out;
    }
    float topOffset(widget* w)
    {
        layout::VERTICAL_ALIGNMENT mode;
        float offset;
        bool percent;
        w->layout.getVerticalAlignment(mode, offset, percent);
        EXPECT_EQ(mode, layout::VA_TOP);
        return offset;
    }
    // A click, then the group's drawing step brings the scroll position up to date.
    void click(widget* w)
    {
        inputEvent e(EVENT_MOUSE_LEFT_CLICK, w, nullptr, 0, 0, 0, 0, 0);
        w->invokeDelegate(EVENT_MOUSE_LEFT_CLICK, &e);
        g->computeVChange();
    }
};

TEST(widgetgroup, isBuiltWithItsPartsAndFoundByItsNameOnly)
{
    groupFixture f;
    ASSERT_NE(f.g, nullptr);
    EXPECT_EQ(f.gui().getWidgetgroup("G"), f.g);
    EXPECT_EQ(f.gui().getWidgetgroup(f.g->getSlavePanel()->getId()), nullptr);
    EXPECT_EQ(f.g->getListOwner(), f.g->getSlavePanel());
    EXPECT_EQ(f.g->getSlavePanel()->getParent(), f.g->getViewPanel());
    EXPECT_EQ(f.g->getOrientation(), widgetgroup::VERTICAL);
    EXPECT_TRUE(f.g->getEnabledScrollbar());
    // The list interface converts to the widget by the language's casts only.
    listwidget* asList = f.g;
    EXPECT_EQ(dynamic_cast<widget*>(asList), static_cast<widget*>(f.g));
    EXPECT_EQ(static_cast<widgetgroup*>(asList), f.g);
}

TEST(widgetgroup, emptyGroupMeasuresOneGap)
{
    groupFixture f;
    f.g->widgetSpace.setValue(30.0f);
    EXPECT_FLOAT_EQ(f.g->computeSlavesHeight(), 30.0f);
    EXPECT_FLOAT_EQ(f.g->computeSlavesMaxWidth(), 0.0f);
    const MATH::point4<float> m = f.g->getMargin();
    EXPECT_FLOAT_EQ(f.g->autosize(), 30.0f + m.z + m.w);
    EXPECT_FLOAT_EQ(f.g->getHeight(), 30.0f + m.z + m.w);
}

TEST(widgetgroup, visibleEntriesStackFromTheTopWithTheirGaps)
{
    groupFixture f;
    f.g->widgetSpace.setValue(2.0f);
    std::vector<widget*> e = f.fill(4);
    e[2]->visible.setValue(false);
    f.g->computeOrientation();
    EXPECT_FLOAT_EQ(f.topOffset(e[0]), -2.0f);
    EXPECT_FLOAT_EQ(f.topOffset(e[1]), -20.0f);
    EXPECT_FLOAT_EQ(f.topOffset(e[3]), -38.0f);
    EXPECT_FLOAT_EQ(f.g->computeSlavesHeight(), 56.0f);
}

TEST(widgetgroup, aCollapsedToolboxEntryTakesTheHeightOfItsCaptionPartOnly)
{
    groupFixture f;
    f.g->widgetSpace.setValue(2.0f);
    toolbox* box = f.gui().addToolbox("BOX");
    ASSERT_NE(box, nullptr);
    box->setSize(50, 120);
    f.g->addWidget(box);
    std::vector<widget*> e = f.fill(1);
    const float open = box->getHeight();
    f.g->computeOrientation();
    EXPECT_FLOAT_EQ(f.topOffset(e[0]), -(2.0f + open + 2.0f));
    EXPECT_FLOAT_EQ(f.g->computeSlavesHeight(), 2.0f + 2.0f + open + 2.0f + 16.0f);

    box->setToolboxMinimized();
    ASSERT_FALSE(box->isOpen());
    const float caption = box->getRealHeight();
    EXPECT_LT(caption, open);
    EXPECT_FLOAT_EQ(caption, box->getCaptionBar()->getHeight());
    f.g->computeOrientation();
    EXPECT_FLOAT_EQ(f.topOffset(e[0]), -(2.0f + caption + 2.0f));
    EXPECT_FLOAT_EQ(f.g->computeSlavesHeight(), 2.0f + 2.0f + caption + 2.0f + 16.0f);
}

TEST(widgetgroup, theLastEntryStretchesEvenWhenAHiddenOneFollows)
{
    groupFixture f;
    f.g->widgetSpace.setValue(2.0f);
    f.g->setHeight(200.0f);
    std::vector<widget*> e = f.fill(2);
    f.g->expandLastWidget.setValue(true);
    f.g->computeOrientation();
    // Height 200 less the first entry's gap and height less four gaps.
    EXPECT_FLOAT_EQ(e[1]->getHeight(), 200.0f - 18.0f - 8.0f);
    widget* hidden = f.h.widgetAt("HIDDEN", 0, 0, 50, 16);
    hidden->visible.setValue(false);
    f.g->addWidget(hidden);
    e[1]->setHeight(16.0f);
    f.g->computeOrientation();
    EXPECT_FLOAT_EQ(e[1]->getHeight(), 16.0f);
}

TEST(widgetgroup, arrowModeEnablesTheArrowsThatCanMove)
{
    groupFixture f;
    f.g->setHeight(60.0f);
    std::vector<widget*> e = f.fill(5);
    f.g->setEnabledScrollbar(false);
    f.g->computeOrientation();
    button* up = f.g->getArrowButton0();
    button* down = f.g->getArrowButton1();
    EXPECT_TRUE(up->visible.cV());
    EXPECT_FALSE(f.g->getScrollBar()->visible.cV());
    struct state
    {
        float value;
        bool upEnabled, downEnabled;
    };
    const state STATES[] = {{0, true, false}, {1, true, true}, {2, true, true}, {3, true, true}, {4, false, true}};
    for (const state& s : STATES)
    {
        SCOPED_TRACE(s.value);
        EXPECT_FLOAT_EQ(f.g->value.cV(), s.value);
        EXPECT_EQ(up->enabled.V(), s.upEnabled);
        EXPECT_EQ(down->enabled.V(), s.downEnabled);
        f.click(up);
    }
    // The last click found the arrow disabled.
    EXPECT_FLOAT_EQ(f.g->value.cV(), 4.0f);
    EXPECT_FLOAT_EQ(f.topOffset(f.g->getSlavePanel()), 4 * (5.0f + 16.0f));
    f.click(down);
    EXPECT_FLOAT_EQ(f.g->value.cV(), 3.0f);
}

TEST(widgetgroup, anOutsideValueBeyondTheEntriesCountsOnlyExistingOnes)
{
    groupFixture f;
    f.g->setHeight(60.0f);
    f.fill(5);
    f.g->setEnabledScrollbar(false);
    f.g->computeOrientation();
    for (float v : {5.0f, 1.0e9f, 3.0e38f})
    {
        SCOPED_TRACE(v);
        f.g->value.setValue(v);
        f.g->computeVChange();
        EXPECT_FLOAT_EQ(f.topOffset(f.g->getSlavePanel()), 5 * (5.0f + 16.0f));
        EXPECT_FALSE(f.g->getArrowButton0()->enabled.V());
    }
}

TEST(widgetgroup, switchingModesResetsTheScrollPosition)
{
    groupFixture f;
    f.g->setHeight(60.0f);
    f.fill(5);
    f.g->getScrollBar()->value.setValue(0.25f);
    EXPECT_FLOAT_EQ(f.g->value.cV(), 0.25f);
    f.g->setEnabledScrollbar(false);
    EXPECT_FLOAT_EQ(f.g->value.cV(), 0.0f);
    f.g->value.setValue(2.0f);
    f.g->setEnabledScrollbar(true);
    EXPECT_FLOAT_EQ(f.g->value.cV(), 1.0f);
    f.g->computeOrientation();
    EXPECT_TRUE(f.g->getScrollBar()->visible.cV());
    EXPECT_FALSE(f.g->getArrowButton0()->visible.cV());
}

TEST(widgetgroup, fittingEntriesHideScrollBarAndArrowsAndResetTheArrowValue)
{
    groupFixture f;
    f.g->setHeight(300.0f);
    f.fill(2);
    f.g->setEnabledScrollbar(false);
    f.g->value.setValue(1.0f);
    f.g->computeOrientation();
    EXPECT_FALSE(f.g->isScrollbarOrArrowsVisible());
    EXPECT_FLOAT_EQ(f.g->value.cV(), 0.0f);
}

TEST(widgetgroup, theValueEventFollowsEveryScrollStep)
{
    roveze_test::eventLog log;
    groupFixture f;
    log.watch(f.g, "G");
    f.g->getScrollBar()->value.setValue(0.5f);
    EXPECT_EQ(log.typesOf("G"), std::vector<int>{EVENT_VALUE_CHANGE});
}

TEST(widgetgroup, collapsingKeepsOneSeparatorBetweenEntries)
{
    groupFixture f;
    std::vector<bool> expected = {false, true, true, false, true, false};
    std::vector<widget*> order;
    for (int i = 0; i < 6; ++i)
    {
        const bool isSeparator = i != 1 && i != 4;
        if (isSeparator)
        {
            ASSERT_TRUE(f.g->addSeparator("S" + std::to_string(i)));
            order.push_back(f.gui().getSeparator("S" + std::to_string(i)));
        }
        else
            order.push_back(f.h.widgetAt("W" + std::to_string(i), 0, 0, 10, 10));
        if (!isSeparator)
            f.g->addWidget(order.back());
    }
    f.g->collapseSeparator();
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i]->visible.cV(), expected[i]) << i;
    EXPECT_TRUE(f.g->isFirstVisible(order[1]));
    EXPECT_TRUE(f.g->isLastVisible(order[4]));
    EXPECT_FALSE(f.g->isLastVisible(order[5]));
}

TEST(widgetgroup, onlyThePointerFormMakesAnItemKnowItsGroup)
{
    groupFixture f;
    item* byName = f.gui().addItem("BYNAME");
    item* byPointer = f.gui().addItem("BYPOINTER");
    EXPECT_TRUE(f.g->addWidget(std::string("BYNAME")));
    EXPECT_TRUE(f.g->addWidget(byPointer));
    EXPECT_EQ(byName->getItemOf(), nullptr);
    EXPECT_EQ(byPointer->getItemOf(), f.g);
    EXPECT_TRUE(byPointer->isAWidgetgroupItem());
    EXPECT_FALSE(f.g->addWidget(std::string("MISSING")));
    EXPECT_FALSE(f.g->addWidget(static_cast<widget*>(nullptr)));
    EXPECT_EQ(f.g->getWidgetsCount(), 2);
}

} // namespace

namespace
{

TEST(widgetgroup, descriptorChildrenBecomeEntriesNestedOrLoadedUnderTheGroup)
{
    groupFixture f;
    const std::string text = "<!-- test -->\n<!--RIR - gui descriptor-->\n<?xml version=\"1.0\" ?>\n"
                             "<RIR_GUI_PROJECT><WIDGET WIDGET_CLASS=\"15\" WIDGET_ID=\"NESTED\">"
                             "<WIDGET WIDGET_CLASS=\"4\" WIDGET_ID=\"INNER\"></WIDGET></WIDGET>"
                             "<WIDGET WIDGET_CLASS=\"4\" WIDGET_ID=\"TOP\"></WIDGET></RIR_GUI_PROJECT>";
    ASSERT_TRUE(f.gui().openFromString(text, f.g, "", true));
    widgetgroup* nested = f.gui().getWidgetgroup("NESTED");
    ASSERT_NE(nested, nullptr);
    ASSERT_NE(f.gui().getPanel("INNER"), nullptr);
    EXPECT_EQ(nested->getWidgetsCount(), 1);
    EXPECT_EQ(f.gui().getPanel("INNER")->getParent(), nested->getSlavePanel());
    // Loaded under the group: both top-level widgets are its entries.
    EXPECT_EQ(f.g->getWidgetsCount(), 2);
    EXPECT_EQ(f.gui().getPanel("TOP")->getParent(), f.g->getSlavePanel());
    EXPECT_EQ(nested->getParent(), f.g->getSlavePanel());
}

} // namespace
