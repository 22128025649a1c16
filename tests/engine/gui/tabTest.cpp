#include "engine/gui/tab.h"

#include "engine/gui/item.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/system/inputContext.h"
#include "tests/support/eventLog.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

struct tabFixture
{
    roveze_test::eventLog log;
    roveze_test::guiHarness h{400, 300};
    tab* t = nullptr;
    explicit tabFixture(int tabs)
    {
        t = h.gui().addTab("TABS");
        if (!t)
            return;
        log.watch(t, "TABS");
        const wchar_t* captions[] = {L"Upper", L"Lower", L"Both", L"None"};
        for (int i = 0; i < tabs; ++i)
            t->addTab(captions[i % 4], widget::GUI_NULL_ICON, L"tip", 16);
        settle();
    }
    // The next draw brings the refresh and the layout up to date.
    void settle() { h.gui().render(); }
    int changes() const
    {
        int n = 0;
        for (int type : log.typesOf("TABS"))
            n += type == EVENT_TAB_CHANGE ? 1 : 0;
        return n;
    }
    void click(widget* target)
    {
        h.win.getInputContext()->events.emplace_back(
            EVENT_MOUSE_LEFT_CLICK,
            SYSTEM::sharedPointer<inputEvent>(new inputEvent(EVENT_MOUSE_LEFT_CLICK, target, nullptr, 1, 1, 0, 0, 0)));
        h.gui().update();
        settle();
    }
};

TEST(tab, threeAddedTabsRaiseThreeChangesAndTheLastIsCurrent)
{
    tabFixture f(3);
    ASSERT_NE(f.t, nullptr);
    EXPECT_EQ(f.h.gui().getTab("TABS"), f.t);
    EXPECT_EQ(f.h.gui().add(WC_TAB, "T2")->getClass(), WC_TAB);
    EXPECT_EQ(f.t->getTabCount(), 3u);
    EXPECT_EQ(f.t->currentTab.cV(), 2);
    EXPECT_EQ(f.changes(), 3);
    EXPECT_EQ(f.t->getItemTab(1)->getCaption(), L"Lower");
    EXPECT_EQ(f.t->getItemTab(1)->getToolTip(), L"tip");
    EXPECT_EQ(f.t->getItemTab(1)->getIdFont(), "ID_FONT1");
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(f.t->getPanelTab(i)->visible.cV(), i == 2) << i;
    // Setting the current tab again still raises the change.
    f.t->currentTab.setValue(2);
    EXPECT_EQ(f.changes(), 4);
    EXPECT_EQ(f.t->getPanelTab(3), nullptr);
    EXPECT_EQ(f.t->getItemTab(3), nullptr);
    f.t->hideItemTab(7, false);
    f.t->addWidgetToTab(7, f.t->getPanelTab(0));
    EXPECT_EQ(f.t->getPanelTab(0)->getParent(), f.t);
}

TEST(tab, aClickOnAHeadsCaptionMakesItsTabCurrent)
{
    tabFixture f(3);
    ASSERT_NE(f.t, nullptr);
    // The caption label hands the click to its item, the item to its head.
    f.click(f.t->getItemTab(0)->getCaptionLabel());
    EXPECT_EQ(f.t->currentTab.cV(), 0);
    EXPECT_EQ(f.changes(), 4);
    EXPECT_TRUE(f.t->getPanelTab(0)->visible.cV());
    EXPECT_FALSE(f.t->getPanelTab(2)->visible.cV());
    f.click(f.t->getHeadTab(1));
    EXPECT_EQ(f.t->currentTab.cV(), 1);
    EXPECT_EQ(f.changes(), 5);
}

TEST(tab, headsStandInARowAroundTheirCaptionsAndTheBodyFillsTheRest)
{
    tabFixture f(3);
    ASSERT_NE(f.t, nullptr);
    float x = 0;
    for (unsigned i = 0; i < 3; ++i)
    {
        panel* head = f.t->getHeadTab(i);
        item* entry = f.t->getItemTab(i);
        ASSERT_EQ(entry->getClass(), WC_ITEM);
        EXPECT_EQ(entry->getItemSizeIcon(), 16);
        EXPECT_EQ(entry->getItemIcon(), f.t->iconToIdTexture(widget::GUI_NULL_ICON));
        EXPECT_FLOAT_EQ(head->getWidth(), entry->getWidth() + 10) << i;
        EXPECT_FLOAT_EQ(head->getHeight(), entry->getHeight() + 10) << i;
        EXPECT_FLOAT_EQ(head->getPositionX(), x) << i;
        // The current head (2) touches the top; the others stand 2 pixels higher.
        EXPECT_FLOAT_EQ(head->getPositionY() + head->getHeight(), i == 2 ? 200 : 202) << i;
        EXPECT_EQ(entry->hasFlag(WFLAGS_FORCE_HIGHLIGHTED), i == 2) << i;
        EXPECT_EQ(entry->getCaptionLabel()->hasFlag(WFLAGS_FORCE_HIGHLIGHTED), i == 2) << i;
        EXPECT_EQ(head->getShadow(), i == 2 ? 1 : 0) << i;
        x += head->getWidth() + 2;
    }
    panel* body = f.t->getPanelTab(2);
    EXPECT_FLOAT_EQ(body->getHeight(), 200 - f.t->getHeadTab(0)->getHeight());
    EXPECT_FLOAT_EQ(body->getWidth(), 200);
    EXPECT_FLOAT_EQ(body->getPositionY(), 0);
}

TEST(tab, hidingAHeadShiftsTheNextAndHiddenBodiesStayHidden)
{
    tabFixture f(3);
    ASSERT_NE(f.t, nullptr);
    const float before = f.t->getHeadTab(2)->getPositionX();
    const float hiddenWidth = f.t->getHeadTab(1)->getWidth();
    f.t->hideItemTab(1, false);
    EXPECT_FALSE(f.t->getItemTab(1)->visible.cV());
    f.t->refresh();
    f.settle();
    EXPECT_FLOAT_EQ(f.t->getHeadTab(2)->getPositionX(), before - hiddenWidth - 2);
    f.t->hideItemTab(1, true);
    f.t->refresh();
    f.settle();
    EXPECT_FLOAT_EQ(f.t->getHeadTab(2)->getPositionX(), before);

    f.t->bodyVisible.setValue(false);
    f.settle();
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_FALSE(f.t->getPanelTab(i)->visible.cV()) << i;
    f.t->currentTab.setValue(0);
    f.settle();
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_FALSE(f.t->getPanelTab(i)->visible.cV()) << i;
}

TEST(tab, aWidgetPutOnATabShowsOnlyWithItsTab)
{
    tabFixture f(2);
    ASSERT_NE(f.t, nullptr);
    panel* p = f.h.gui().addPanel("ON_FIRST");
    f.t->addWidgetToTab(0, p);
    EXPECT_EQ(p->getParent(), f.t->getPanelTab(0));
    f.settle();
    EXPECT_FALSE(p->isVisible());
    f.t->currentTab.setValue(0);
    f.settle();
    EXPECT_TRUE(p->isVisible());
    f.t->getPanelTab(1)->getMargin() = MATH::point4<float>(3, 3, 3, 3);
    f.t->removeTabMargin(1);
    EXPECT_EQ(f.t->getPanelTab(1)->getMargin().x, 0);
    f.t->setTabShadow(1, static_cast<WIDGET_SHADOW>(2));
    EXPECT_EQ(f.t->getPanelTab(1)->getShadow(), 2);
}

TEST(tab, aHeadOrBodyErasedByNameIsPassedOverAfterwards)
{
    tabFixture f(3);
    ASSERT_NE(f.t, nullptr);
    ASSERT_TRUE(f.h.gui().erase(f.t->getHeadTab(1)->getId()));
    ASSERT_TRUE(f.h.gui().erase(f.t->getPanelTab(2)->getId()));
    EXPECT_EQ(f.t->getHeadTab(1), nullptr);
    EXPECT_EQ(f.t->getItemTab(1), nullptr);
    EXPECT_EQ(f.t->getPanelTab(2), nullptr);
    f.t->hideItemTab(1, false);
    f.t->addWidgetToTab(2, f.h.gui().addPanel("LOST"));
    f.t->currentTab.setValue(2);
    f.t->refresh();
    f.settle();
    EXPECT_FALSE(f.t->getPanelTab(0)->visible.cV());
    f.t->currentTab.setValue(0);
    f.settle();
    EXPECT_TRUE(f.t->getPanelTab(0)->visible.cV());
}

} // namespace
