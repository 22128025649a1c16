#include "engine/gui/guiController.h"
#include "engine/system/inputContext.h"
#include "platform/sdlMessages.h"
#include "tests/engine/gui/messageWindow.h"
#include "tests/engine/renderer/sceneWindow.h"
#include "tests/support/eventLog.h"
#include "tests/support/guiHarness.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::SYSTEM::INPUT;
using namespace RIR::PLATFORM;
using roveze_test::loggedEvent;

namespace
{

// A plain widget that also logs the looks the schedule asks for.
class lookWidget : public GUI::widget
{
public:
    explicit lookWidget(SYSTEM::winBase* w, std::vector<std::string>* looks) : widget(w), looks(looks)
    {
        setFlag(GUI::WFLAGS_HIGHLIGHTABLE | GUI::WFLAGS_PRESSABLE, true);
    }
    void doNormal() override { looks->push_back(getId() + " normal"), widget::doNormal(); }
    void doHighlighted() override { looks->push_back(getId() + " highlighted"), widget::doHighlighted(); }
    void doDown() override { looks->push_back(getId() + " down"), widget::doDown(); }
    std::vector<std::string>* looks;
};

struct scheduleFixture
{
    roveze_test::eventLog log;
    std::vector<std::string> looks;
    roveze_test::guiHarness h;
    GUI::guiController& gui() { return h.gui(); }

    GUI::widget* make(const std::string& name, float x, float y, float w, float hgt, GUI::widget* parent = nullptr)
    {
        GUI::widget* made = gui().addWidget(name, new lookWidget(&h.win, &looks));
        if (parent)
            made->connect(parent, true);
        made->setRect2D(x, y, w, hgt);
        log.watch(made, name);
        return made;
    }
    void queue(EVENT_TYPE type, GUI::widget* target, float x, float y)
    {
        h.win.getInputContext()->events.emplace_back(
            type, SYSTEM::sharedPointer<inputEvent>(new inputEvent(type, target, nullptr, x, y, 0, 0, 0)));
    }
};

// Scripts of queued events against a small tree, each with the delegate log it must give.
struct scriptCase
{
    const char* title;
    // Builds the tree, queues the events and answers the expected log.
    std::vector<loggedEvent> (*run)(scheduleFixture& f);
    std::vector<std::string> looks;
};

const scriptCase SCRIPTS[] = {
    {"a disabled target gets nothing; leave still asks for the normal look",
     [](scheduleFixture& f) {
         GUI::widget* b = f.make("B", 10, 10, 50, 20);
         b->enabled.setValue(false);
         f.looks.clear();
         for (EVENT_TYPE t : {EVENT_MOUSE_MOVE_ENTER, EVENT_MOUSE_LEFT_DOWN, EVENT_MOUSE_LEFT_UP,
                              EVENT_MOUSE_LEFT_CLICK, EVENT_MOUSE_MOVE_LEAVE})
             f.queue(t, b, 20, 20);
         return std::vector<loggedEvent>{};
     },
     {"B normal", "B normal"}},
    {"a panel's disabled ancestor blocks its child too",
     [](scheduleFixture& f) {
         GUI::widget* p = f.make("P", 0, 0, 200, 200);
         GUI::widget* c = f.make("C", 10, 10, 50, 20, p);
         p->enabled.setValue(false);
         f.looks.clear();
         f.queue(EVENT_MOUSE_LEFT_CLICK, c, 20, 20);
         f.queue(EVENT_MOUSE_MOVE_ENTER, c, 20, 20);
         return std::vector<loggedEvent>{};
     },
     {}},
    {"a redirect chain with a disabled middle: first and last receive",
     [](scheduleFixture& f) {
         GUI::widget* a = f.make("A", 0, 0, 50, 50);
         GUI::widget* b = f.make("B", 60, 0, 50, 50);
         GUI::widget* c = f.make("C", 120, 0, 50, 50);
         a->setRedirect(b);
         b->setRedirect(c);
         b->enabled.setValue(false);
         f.looks.clear();
         f.queue(EVENT_MOUSE_LEFT_CLICK, a, 5, 6);
         f.queue(EVENT_MOUSE_LEFT_UP, a, 5, 6);
         return std::vector<loggedEvent>{{"A", 17, 5, 6}, {"C", 17, 5, 6}, {"A", 16, 5, 6}, {"C", 16, 5, 6}};
     },
     {"A normal", "B normal", "C normal"}},
    {"local coordinates: each member of the chain takes off its own position from what the last left",
     [](scheduleFixture& f) {
         GUI::widget* a = f.make("A", 100, 50, 50, 50);
         GUI::widget* b = f.make("B", 10, 20, 50, 50);
         GUI::widget* c = f.make("C", 1, 2, 50, 50);
         GUI::widget* plain = f.make("D", 0, 0, 10, 10);
         for (GUI::widget* w : {a, b, c})
             w->setFlag(GUI::WFLAGS_LOCAL_EVENT_COORDS, true);
         a->setRedirect(b);
         b->setRedirect(c);
         c->setRedirect(plain);
         f.queue(EVENT_MOUSE_WHEEL, a, 120, 80);
         return std::vector<loggedEvent>{{"A", 27, 20, 30}, {"B", 27, 10, 10}, {"C", 27, 9, 8}, {"D", 27, 9, 8}};
     },
     {}},
    {"enter, press, release, leave of one widget: highlighted, down, normal, normal",
     [](scheduleFixture& f) {
         GUI::widget* a = f.make("A", 0, 0, 50, 50);
         f.looks.clear();
         for (EVENT_TYPE t : {EVENT_MOUSE_MOVE_ENTER, EVENT_MOUSE_LEFT_DOWN, EVENT_MOUSE_LEFT_UP,
                              EVENT_MOUSE_MOVE_LEAVE})
             f.queue(t, a, 1, 1);
         return std::vector<loggedEvent>{{"A", 0, 1, 1}, {"A", 15, 1, 1}, {"A", 16, 1, 1}, {"A", 2, 1, 1}};
     },
     {"A highlighted", "A down", "A normal", "A normal"}},
    {"events raised by widgets reach only the absolute delegates when queued",
     [](scheduleFixture& f) {
         GUI::widget* a = f.make("A", 0, 0, 50, 50);
         f.looks.clear();
         f.queue(EVENT_CAPTION_CHANGE, a, 1, 1);
         f.queue(EVENT_FOCUS_ENTER, a, 1, 1);
         return std::vector<loggedEvent>{};
     },
     {}},
};

TEST(eventSchedule, inputScriptsGiveTheirDelegateLogs)
{
    for (const scriptCase& c : SCRIPTS)
    {
        SCOPED_TRACE(c.title);
        scheduleFixture f;
        const std::vector<loggedEvent> expected = c.run(f);
        f.gui().update();
        EXPECT_EQ(f.log.entries, expected);
        EXPECT_EQ(f.looks, c.looks);
        EXPECT_TRUE(f.h.win.getInputContext()->events.empty());
    }
}

TEST(eventSchedule, theFocusMovesOnClicksAndOnlyAWidgetTakingItOnClickHoldsIt)
{
    scheduleFixture f;
    GUI::widget* edit = f.make("EDIT", 0, 0, 100, 40);
    GUI::widget* inner = f.make("INNER", 5, 5, 20, 20, edit);
    GUI::widget* plain = f.make("PLAIN", 200, 0, 50, 40);
    edit->setOnFocusOnClick();
    f.queue(EVENT_MOUSE_LEFT_DOWN, edit, 1, 1);
    f.gui().update();
    EXPECT_EQ(f.log.typesOf("EDIT"), (std::vector<int>{28, 15}));
    EXPECT_EQ(f.gui().getFocusedWidget(), edit);
    // A child of the focused widget: no change, no event.
    f.log.entries.clear();
    f.queue(EVENT_MOUSE_LEFT_CLICK, inner, 6, 6);
    f.gui().update();
    EXPECT_EQ(f.log.typesOf("EDIT"), std::vector<int>{});
    EXPECT_EQ(f.gui().getFocusedWidget(), edit);
    // Another widget without the flag: the old holder gets 29, the clicked one is raised, nobody holds it.
    f.log.entries.clear();
    f.make("LAST", 300, 0, 10, 10);
    f.queue(EVENT_MOUSE_LEFT_CLICK, plain, 201, 1);
    f.gui().update();
    EXPECT_EQ(f.log.typesOf("EDIT"), std::vector<int>{29});
    EXPECT_EQ(f.log.typesOf("PLAIN"), std::vector<int>{17});
    EXPECT_EQ(f.gui().getFocusedWidget(), nullptr);
    EXPECT_EQ(f.h.desktop().getBackSlave(), plain);
}

TEST(eventSchedule, theTypesOfThePassAreThoseBeforeTheEventBeingHandedOut)
{
    scheduleFixture f;
    GUI::widget* a = f.make("A", 0, 0, 50, 50);
    std::vector<std::pair<int, int>> seen;
    struct probe
    {
        GUI::guiController* gui;
        std::vector<std::pair<int, int>>* seen;
        void onClick(const inputEvent*)
        {
            seen->push_back({gui->getLastEvaluateEventype(), gui->getSecondLastEvaluateEventype()});
        }
    } p{&f.gui(), &seen};
    inputEventDelegate d = inputEventDelegate::create<&probe::onClick>(&p, nullptr);
    a->registerInputEventCallBack(EVENT_MOUSE_LEFT_CLICK, d);
    f.queue(EVENT_MOUSE_LEFT_CLICK, a, 1, 1);
    f.gui().update();
    for (EVENT_TYPE t : {EVENT_MOUSE_LEFT_DRAG_END, EVENT_MOUSE_LEFT_UP, EVENT_MOUSE_LEFT_CLICK})
        f.queue(t, a, 1, 1);
    f.gui().update();
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0x7FFFFFFF, 0x7FFFFFFF}, {16, 8}}));
    EXPECT_EQ(f.gui().getLastEvaluateEventype(), EVENT_MOUSE_LEFT_CLICK);
}

// Delegates that unregister themselves or erase the widget they run on, during a pass.
struct selfRemover
{
    GUI::widget* w = nullptr;
    GUI::guiController* gui = nullptr;
    inputEventDelegate self;
    bool eraseWidget = false;
    int calls = 0;
    void onEvent(const inputEvent* e)
    {
        ++calls;
        if (eraseWidget)
            gui->erase(w->getId());
        else
            w->unRegisterInputEventCallBack(e->type, self);
    }
};

TEST(eventSchedule, aDelegateMayRemoveItselfOrEraseItsWidgetWhileItRuns)
{
    for (bool erase : {false, true})
    {
        SCOPED_TRACE(erase ? "erases its widget" : "removes itself");
        scheduleFixture f;
        GUI::widget* a = f.make("A", 0, 0, 50, 50);
        GUI::widget* owner = f.make("OWNER", 60, 0, 50, 50);
        a->setRedirect(owner);
        selfRemover r;
        r.w = a;
        r.gui = &f.gui();
        r.eraseWidget = erase;
        r.self = inputEventDelegate::create<&selfRemover::onEvent>(&r, nullptr);
        // Ahead of the log's delegate, which runs after it only while the widget lives.
        a->unRegisterAllInputEventCallBack(EVENT_MOUSE_LEFT_CLICK);
        a->registerInputEventCallBack(EVENT_MOUSE_LEFT_CLICK, r.self);
        f.log.watch(a, "A2");
        f.queue(EVENT_MOUSE_LEFT_CLICK, a, 1, 1);
        f.queue(EVENT_MOUSE_LEFT_CLICK, a, 2, 2);
        f.queue(EVENT_MOUSE_LEFT_CLICK, owner, 3, 3);
        f.gui().update();
        EXPECT_EQ(r.calls, 1);
        if (erase)
        {
            EXPECT_FALSE(f.gui().isValid("A"));
            // The widget went with the first event: nothing more of it, and its queued event is dropped.
            EXPECT_EQ(f.log.typesOf("A2"), std::vector<int>{40});
            EXPECT_EQ(f.log.typesOf("OWNER"), (std::vector<int>{40, 17}));
        }
        else
        {
            EXPECT_EQ(f.log.typesOf("A2"), (std::vector<int>{17, 17}));
            EXPECT_EQ(f.log.typesOf("OWNER"), (std::vector<int>{17, 17, 17}));
        }
    }
}

TEST(eventSchedule, hoveringAWidgetWithoutTooltipTracksTheTooltipOfItsRedirect)
{
    scheduleFixture f;
    GUI::widget* part = f.make("PART", 0, 0, 20, 20);
    GUI::widget* owner = f.make("OWNER", 30, 0, 50, 50);
    part->setRedirect(owner);
    owner->setToolTip(L"help");
    // Disabled but hit-testable: the tooltip tracking does not look at enabled.
    part->enabled.setValue(false);
    part->setFlagSkipDisabled(true);
    f.queue(EVENT_MOUSE_MOVE_ENTER, part, 1, 1);
    f.gui().update();
    EXPECT_EQ(f.gui().getToolTipOwner(), owner);
    f.queue(EVENT_MOUSE_MOVE_LEAVE, part, 1, 1);
    f.gui().update();
    EXPECT_EQ(f.gui().getToolTipOwner(), nullptr);
}

TEST(eventSchedule, aClickOutsideTheOpenPopupClosesItAndOneInsideKeepsIt)
{
    scheduleFixture f;
    GUI::widget* popup = f.make("POPUP", 0, 0, 100, 100);
    GUI::widget* inside = f.make("INSIDE", 5, 5, 10, 10, popup);
    GUI::widget* outside = f.make("OUTSIDE", 200, 0, 10, 10);
    f.gui().getInputSchedule().openPopupWidget = popup;
    f.queue(EVENT_MOUSE_LEFT_DOWN, inside, 6, 6);
    f.gui().update();
    EXPECT_TRUE(popup->visible.cV());
    EXPECT_EQ(f.gui().getInputSchedule().openPopupWidget, popup);
    f.queue(EVENT_MOUSE_LEFT_DOWN, outside, 201, 1);
    f.gui().update();
    EXPECT_FALSE(popup->visible.cV());
    EXPECT_EQ(f.gui().getInputSchedule().openPopupWidget, nullptr);
}

TEST(eventSchedule, aRightClickClearsTheOneShotPopupSkipAlongTheChain)
{
    scheduleFixture f;
    GUI::widget* a = f.make("A", 0, 0, 10, 10);
    GUI::widget* b = f.make("B", 20, 0, 10, 10);
    a->setRedirect(b);
    a->setFlag(GUI::WFLAGS_SKIP_POPUP, true);
    b->setFlag(GUI::WFLAGS_SKIP_POPUP, true);
    f.queue(EVENT_MOUSE_RIGHT_CLICK, a, 1, 1);
    f.gui().update();
    EXPECT_FALSE(a->hasFlag(GUI::WFLAGS_SKIP_POPUP));
    EXPECT_FALSE(b->hasFlag(GUI::WFLAGS_SKIP_POPUP));
}

// Real mouse messages through the window procedure: a press, a drag and the release over the pressed
// widget end with a click; released over another widget they do not.
TEST(eventSchedule, aDragReleasedOverThePressedWidgetEndsWithAClickAndElsewhereWithout)
{
    for (bool releaseElsewhere : {false, true})
    {
        SCOPED_TRACE(releaseElsewhere ? "released elsewhere" : "released on the widget");
        roveze_test::eventLog log;
        roveze_test::messageWindow window(200, 120);
        ASSERT_TRUE(window.created());
        auto& gui = window.gui();
        const int height = window.height();
        GUI::widget* a = gui.add(GUI::WC_WIDGET, "A");
        a->setRect2D(0, 0, 100, float(height));
        GUI::widget* b = gui.add(GUI::WC_WIDGET, "B");
        b->setRect2D(100, 0, 100, float(height));
        log.watch(a, "A");
        log.watch(b, "B");
        auto send = [&](unsigned int msg, int x, int y) { window.send(msg, x, y); };
        send(WM_MOUSEMOVE, 20, 20);
        gui.update();
        log.entries.clear();
        send(WM_LBUTTONDOWN, 20, 20);
        const int endX = releaseElsewhere ? 150 : 60;
        send(WM_MOUSEMOVE, endX, 30);
        send(WM_LBUTTONUP, endX, 30);
        gui.update();
        if (releaseElsewhere)
        {
            // The drag begins where the mouse is when it first moves; no widget gets a click.
            EXPECT_EQ(log.typesOf("A"), (std::vector<int>{15, 5}));
            EXPECT_EQ(log.typesOf("B"), (std::vector<int>{6, 3, 8, 16}));
        }
        else
        {
            EXPECT_EQ(log.typesOf("A"), (std::vector<int>{15, 6, 4, 8, 16, 17}));
            EXPECT_EQ(log.typesOf("B"), std::vector<int>{});
        }
    }
}

} // namespace
