#include "engine/gui/guiController.h"
#include "tests/support/eventLog.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::SYSTEM::INPUT;
using roveze_test::loggedEvent;

namespace
{

struct notifyFixture
{
    roveze_test::eventLog log;
    roveze_test::guiHarness h;
    GUI::widget* make(const std::string& name)
    {
        GUI::widget* w = h.widgetAt(name, 0, 0, 40, 20);
        log.watch(w, name);
        return w;
    }
};

TEST(widgetNotify, changesRaiseTheirEventOnTheWidgetAndAlongItsRedirectChain)
{
    struct change
    {
        const char* title;
        void (*apply)(GUI::widget*);
        int type;
    };
    const change CHANGES[] = {
        {"checked", [](GUI::widget* w) { w->checked.setValue(true); }, 33},
        {"unchecked", [](GUI::widget* w) { w->checked.setValue(false); }, 34},
        {"value, even unchanged", [](GUI::widget* w) { w->value.setValue(w->value.cV()); }, 39},
        {"caption", [](GUI::widget* w) { w->onCaptionChange(); }, 35},
        {"font", [](GUI::widget* w) { w->onIdFontChange(); }, 36},
        {"item selected", [](GUI::widget* w) { w->onItemSelect(nullptr); }, 37},
        {"item deselected", [](GUI::widget* w) { w->onItemDeSelect(nullptr); }, 38},
        {"menu about to show", [](GUI::widget* w) { w->onBeforeMenuShow(nullptr); }, 41},
    };
    for (const change& c : CHANGES)
    {
        SCOPED_TRACE(c.title);
        notifyFixture f;
        GUI::widget* a = f.make("A");
        GUI::widget* b = f.make("B");
        GUI::widget* c2 = f.make("C");
        GUI::widget* d = f.make("D");
        a->setRedirect(b);
        b->setRedirect(c2);
        c2->setRedirect(d);
        c2->enabled.setValue(false);
        c.apply(a);
        // The disabled member is passed over, the walk goes on past it.
        EXPECT_EQ(f.log.entries, (std::vector<loggedEvent>{{"A", c.type, 0, 0}, {"B", c.type, 0, 0}, {"D", c.type, 0, 0}}));
    }
}

TEST(widgetNotify, aValueChangeMarksTheValueForRecomputation)
{
    notifyFixture f;
    GUI::widget* a = f.make("A");
    a->setFlag(GUI::WFLAGS_VALUE_DIRTY, false);
    a->value.setValue(3.0f);
    EXPECT_TRUE(a->hasFlag(GUI::WFLAGS_VALUE_DIRTY));
}

TEST(widgetNotify, theRedirectFormGivesEachMemberACopyMadeLocalOnlyByTheFirstAndItself)
{
    notifyFixture f;
    GUI::widget* a = f.make("A");
    GUI::widget* b = f.make("B");
    a->setRect2D(100, 50, 40, 20);
    b->setRect2D(10, 20, 40, 20);
    a->setFlag(GUI::WFLAGS_LOCAL_EVENT_COORDS, true);
    b->setFlag(GUI::WFLAGS_LOCAL_EVENT_COORDS, true);
    a->setRedirect(b);
    inputEvent e(EVENT_MOUSE_LEFT_CLICK, a, nullptr, 120, 80, 0, 0, 0);
    a->invokeDelegateAndRedirect(EVENT_MOUSE_LEFT_CLICK, &e);
    EXPECT_EQ(f.log.entries, (std::vector<loggedEvent>{{"A", 17, 20, 30}, {"B", 17, 10, 10}}));
    // The original is left as the first turn and the chain's bookkeeping made it.
    EXPECT_EQ(e.x, 20.0f);
    EXPECT_EQ(e.widget, b);
    EXPECT_EQ(e.secondWidget, a);
}

TEST(widgetNotify, aDroppedFileReachesEachMemberOfTheChainOnce)
{
    notifyFixture f;
    GUI::widget* a = f.make("A");
    GUI::widget* b = f.make("B");
    GUI::widget* c = f.make("C");
    a->setRedirect(b);
    b->setRedirect(c);
    b->enabled.setValue(false);
    std::vector<std::string> seen;
    struct dropLog
    {
        std::vector<std::string>* seen;
        void onDrop(const dropFileEvent* e) { seen->push_back(e->widget->getId()); }
    } l{&seen};
    dropFileEventDelegate d = dropFileEventDelegate::create<&dropLog::onDrop>(&l, nullptr);
    for (GUI::widget* w : {a, b, c})
        w->registerDropFileEventCallBack(d);
    dropFileEvent e(a, nullptr);
    a->invokeDropFileEventDelegate(&e);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
}

TEST(widgetNotify, looksStartTransitionsAsTheFlagsAllow)
{
    roveze_test::guiHarness h;
    GUI::widget* parent = h.widgetAt("P", 0, 0, 100, 100);
    GUI::widget* child = h.widgetAt("C", 0, 0, 10, 10, parent);
    child->setFlag(GUI::WFLAGS_HIGHLIGHTABLE | GUI::WFLAGS_PRESSABLE, true);
    const CORE::color highlighted(255, 255, 255, 255), down(160, 160, 160, 255), normal(255, 255, 255, 255);
    const CORE::color disabled(150, 150, 150, 200);

    // Neither highlightable nor pressable, the parent still passes its state on.
    parent->setFlag(GUI::WFLAGS_STATE_TO_CHILDREN, true);
    child->doDown();
    EXPECT_EQ(child->getColorTo(), down);
    child->setFlag(GUI::WFLAGS_COLOR_TRANSITION, false);
    parent->doNormal();
    EXPECT_TRUE(child->hasFlag(GUI::WFLAGS_COLOR_TRANSITION));
    EXPECT_EQ(child->getColorTo(), normal);
    EXPECT_FALSE(parent->hasFlag(GUI::WFLAGS_COLOR_TRANSITION));

    // A forced highlight keeps doDown and doNormal away, not doHighlighted.
    child->setFlag(GUI::WFLAGS_FORCE_HIGHLIGHTED | GUI::WFLAGS_COLOR_TRANSITION, false);
    child->setFlag(GUI::WFLAGS_FORCE_HIGHLIGHTED, true);
    child->doDown();
    child->doNormal();
    EXPECT_FALSE(child->hasFlag(GUI::WFLAGS_COLOR_TRANSITION));
    child->doHighlighted();
    EXPECT_TRUE(child->hasFlag(GUI::WFLAGS_COLOR_TRANSITION));
    EXPECT_EQ(child->getColorTo(), highlighted);

    // Disabling the parent greys the subtree; looks are then refused.
    parent->enabled.setValue(false);
    EXPECT_EQ(child->getColorTo(), disabled);
    EXPECT_EQ(child->getTextColorTo(), CORE::color(100, 100, 100, 255));
    child->setFlag(GUI::WFLAGS_FORCE_HIGHLIGHTED, false);
    child->doDown();
    child->doHighlighted();
    EXPECT_EQ(child->getColorTo(), disabled);
    parent->enabled.setValue(true);
    EXPECT_EQ(child->getColorTo(), normal);
}

} // namespace
