// Window binding and event dispatch of the manipulator base.
#include "manipulatorFixtures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace RIR::SYSTEM::INPUT;
using roveze_test::eventWindow;
using roveze_test::listingWindow;
using roveze_test::loggingManipulator;
namespace MANIP = RIR::MESH::EDITING::MANIPULATOR;

namespace
{

const int SHIFT = 16, CTRL = 17, ALT = 18;

// Steps of an event script: an event, or one of the actions below.
enum ACTION : int
{
    HIDE = 100,
    DISABLE,
    HOLD_CTRL,
    HOLD_SHIFT,
};

struct script
{
    const char* name;
    int mask; // -1: the default mask
    bool enabled;
    std::vector<int> steps;
    const char* log;
};

} // namespace

TEST(manipulatorEvents, scriptsOfEventsGiveTheHandlerAndDelegateCalls)
{
    const script scripts[] = {
        {"ignored until enabled",
         -1,
         false,
         {EVENT_MOUSE_MOVE, EVENT_MOUSE_RIGHT_DRAG_BEGIN, EVENT_MOUSE_RIGHT_DRAG, EVENT_MOUSE_RIGHT_DRAG_END,
          EVENT_MOUSE_RIGHT_CLICK},
         ""},
        {"default mask: a right drag",
         -1,
         true,
         {EVENT_MOUSE_RIGHT_DRAG_BEGIN, EVENT_MOUSE_RIGHT_DRAG, EVENT_MOUSE_RIGHT_DRAG,
          EVENT_MOUSE_RIGHT_DRAG_END},
         "enter drag step drag step leave end"},
        {"default mask: a left drag does nothing",
         -1,
         true,
         {EVENT_MOUSE_LEFT_DRAG_BEGIN, EVENT_MOUSE_LEFT_DRAG, EVENT_MOUSE_LEFT_DRAG_END,
          EVENT_MOUSE_LEFT_CLICK},
         ""},
        {"right alone: a right click with Ctrl is refused",
         MANIP::MANIP_RIGHT,
         true,
         {HOLD_CTRL, EVENT_MOUSE_RIGHT_CLICK, EVENT_MOUSE_RIGHT_DOUBLE_CLICK},
         ""},
        {"right alone: a right drag with Ctrl is accepted",
         MANIP::MANIP_RIGHT,
         true,
         {HOLD_CTRL, EVENT_MOUSE_RIGHT_DRAG_BEGIN, EVENT_MOUSE_RIGHT_DRAG, EVENT_MOUSE_RIGHT_DRAG_END},
         "enter drag step leave end"},
        {"right alone: a plain right click",
         MANIP::MANIP_RIGHT,
         true,
         {EVENT_MOUSE_RIGHT_CLICK},
         "click end"},
        {"left alone: a left click with Ctrl is accepted",
         MANIP::MANIP_LEFT,
         true,
         {HOLD_CTRL, EVENT_MOUSE_LEFT_CLICK, EVENT_MOUSE_LEFT_DOUBLE_CLICK},
         "click end double end"},
        {"Shift with left needs Shift",
         MANIP::MANIP_SHIFT_LEFT,
         true,
         {EVENT_MOUSE_LEFT_DRAG_BEGIN, EVENT_MOUSE_LEFT_CLICK, HOLD_SHIFT, EVENT_MOUSE_LEFT_CLICK,
          EVENT_MOUSE_LEFT_DRAG_BEGIN, EVENT_MOUSE_LEFT_DRAG_END},
         "click end enter leave end"},
        {"a left drag during a right drag is ignored",
         MANIP::MANIP_LEFT | MANIP::MANIP_RIGHT,
         true,
         {EVENT_MOUSE_RIGHT_DRAG_BEGIN, EVENT_MOUSE_LEFT_DRAG_BEGIN, EVENT_MOUSE_LEFT_DRAG,
          EVENT_MOUSE_LEFT_DRAG_END, EVENT_MOUSE_RIGHT_DRAG_END, EVENT_MOUSE_LEFT_DRAG},
         "enter leave end"},
        {"hidden during a drag: no more steps, the end still arrives once",
         -1,
         true,
         {EVENT_MOUSE_RIGHT_DRAG_BEGIN, EVENT_MOUSE_RIGHT_DRAG, HIDE, EVENT_MOUSE_RIGHT_DRAG,
          EVENT_MOUSE_RIGHT_DRAG_END, EVENT_MOUSE_RIGHT_DRAG_END},
         "enter drag step leave end"},
        {"disabled during a drag: the end still arrives",
         -1,
         true,
         {EVENT_MOUSE_RIGHT_DRAG_BEGIN, DISABLE, EVENT_MOUSE_RIGHT_DRAG, EVENT_MOUSE_RIGHT_DRAG_END},
         "enter leave end"},
        {"an empty mask still dispatches moves",
         0,
         true,
         {EVENT_MOUSE_MOVE, EVENT_MOUSE_RIGHT_DRAG_BEGIN, EVENT_MOUSE_RIGHT_CLICK, EVENT_MOUSE_LEFT_CLICK},
         "move"},
        {"a drag end of another button ends nothing",
         MANIP::MANIP_MIDDLE,
         true,
         {EVENT_MOUSE_MIDDLE_DRAG_BEGIN, EVENT_MOUSE_LEFT_DRAG_END, EVENT_MOUSE_RIGHT_DRAG_END,
          EVENT_MOUSE_MIDDLE_DRAG, EVENT_MOUSE_MIDDLE_DRAG_END},
         "enter drag step leave end"},
    };
    for (const script& s : scripts)
    {
        eventWindow w;
        loggingManipulator m;
        m.registerCallbacks(&w.window);
        if (s.mask >= 0)
        {
            m.clearManipWith();
            m.triggerMask.setFlag(s.mask);
        }
        m.enabled.setValue(s.enabled);
        for (int step : s.steps)
        {
            if (step == HIDE)
                m.visible.setValue(false);
            else if (step == DISABLE)
                m.enabled.setValue(false);
            else if (step == HOLD_CTRL)
                w.hold(CTRL, true);
            else if (step == HOLD_SHIFT)
                w.hold(SHIFT, true);
            else
                w.send(EVENT_TYPE(step));
        }
        EXPECT_EQ(m.log, s.log) << s.name;
        EXPECT_FALSE(m.leftDragging || m.middleDragging || m.rightDragging) << s.name;
    }
}

TEST(manipulatorEvents, handlersGetTheTruncatedPointAndItsPickRay)
{
    eventWindow w;
    loggingManipulator m;
    m.registerCallbacks(&w.window);
    m.enabled.setValue(true);
    m.currentViewportState.set(0, 0, 200, 100, false,
                               RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
    w.send(EVENT_MOUSE_RIGHT_DRAG_BEGIN, 150.75f, 25.9f);
    ASSERT_EQ(m.log, "enter");
    EXPECT_EQ(m.points[0], std::make_pair(150, 25));
    // Identity matrices: the ray runs from depth -1 to +1 through the normalised point (0.5, -0.5).
    EXPECT_NEAR(m.rays[0].origin.x, 0.5f, 1e-6f);
    EXPECT_NEAR(m.rays[0].origin.y, -0.5f, 1e-6f);
    EXPECT_NEAR(m.rays[0].origin.z, -1.0f, 1e-6f);
    EXPECT_NEAR(m.rays[0].direction.z, 1.0f, 1e-6f);
}

TEST(manipulatorEvents, sixteenDelegatesInOrderAndUnregisteringFindsTheSame)
{
    listingWindow w;
    {
        loggingManipulator m;
        m.registerCallbacks(&w);
        const EVENT_TYPE order[16] = {EVENT_MOUSE_MOVE,
                                      EVENT_MOUSE_LEFT_DRAG_BEGIN,
                                      EVENT_MOUSE_LEFT_DRAG_END,
                                      EVENT_MOUSE_LEFT_DRAG,
                                      EVENT_MOUSE_LEFT_CLICK,
                                      EVENT_MOUSE_LEFT_DOUBLE_CLICK,
                                      EVENT_MOUSE_MIDDLE_DRAG_BEGIN,
                                      EVENT_MOUSE_MIDDLE_DRAG_END,
                                      EVENT_MOUSE_MIDDLE_DRAG,
                                      EVENT_MOUSE_MIDDLE_CLICK,
                                      EVENT_MOUSE_MIDDLE_DOUBLE_CLICK,
                                      EVENT_MOUSE_RIGHT_DRAG_BEGIN,
                                      EVENT_MOUSE_RIGHT_DRAG_END,
                                      EVENT_MOUSE_RIGHT_DRAG,
                                      EVENT_MOUSE_RIGHT_CLICK,
                                      EVENT_MOUSE_RIGHT_DOUBLE_CLICK};
        ASSERT_EQ(w.registered.size(), 16u);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(w.registered[i].type, order[i]) << i;
        m.unRegisterCallbacks(&w);
        ASSERT_EQ(w.unregistered.size(), 16u);
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_EQ(w.unregistered[i].type, order[i]) << i;
            EXPECT_TRUE(w.unregistered[i].handler.equals(w.registered[i].handler)) << i;
        }
        EXPECT_EQ(m.windows.size(), 1u) << "unregistering keeps the window listed";
        m.registerCallbacks(nullptr);
        EXPECT_EQ(m.windows.size(), 1u);
    }
    // The destructor unregisters from every window listed (a window listed twice, twice).
    EXPECT_EQ(w.unregistered.size(), 32u);
}

TEST(manipulatorEvents, aSecondWindowGetsItsDelegatesWhileTheKeysStayWithTheFirst)
{
    eventWindow first, second;
    loggingManipulator m;
    m.registerCallbacks(&first.window);
    m.registerCallbacks(&second.window);
    ASSERT_EQ(m.windows.size(), 2u);
    for (EVENT_TYPE type : {EVENT_MOUSE_MOVE, EVENT_MOUSE_LEFT_CLICK, EVENT_MOUSE_RIGHT_DRAG_END})
    {
        EXPECT_EQ(first.registrations(type), 1u);
        EXPECT_EQ(second.registrations(type), 1u);
    }
    const int keys[3] = {ALT, CTRL, SHIFT};
    RIR::SYSTEM::field<bool>* fields[3] = {&m.altKey, &m.ctrlKey, &m.shiftKey};
    for (int k = 0; k < 3; ++k)
    {
        second.hold(keys[k], true);
        EXPECT_FALSE(fields[k]->cV()) << keys[k];
        first.hold(keys[k], true);
        EXPECT_TRUE(fields[k]->cV()) << keys[k];
    }
    m.unRegisterCallbacks(&second.window);
    EXPECT_EQ(second.registrations(EVENT_MOUSE_MOVE), 0u);
    EXPECT_EQ(first.registrations(EVENT_MOUSE_MOVE), 1u);
}

TEST(manipulatorEvents, eitherMayBeDestroyedFirst)
{
    {
        auto w = std::make_unique<eventWindow>();
        auto m = std::make_unique<loggingManipulator>();
        m->registerCallbacks(&w->window);
        m.reset();
        EXPECT_EQ(w->registrations(EVENT_MOUSE_MOVE), 0u) << "the manipulator's delegates left with it";
        w->send(EVENT_MOUSE_RIGHT_DRAG_BEGIN);
    }
    {
        auto w = std::make_unique<eventWindow>();
        auto m = std::make_unique<loggingManipulator>();
        m->registerCallbacks(&w->window);
        m->enabled.setValue(true);
        w.reset();
        // The window is gone: the manipulator keeps working without it and leaves it alone when destroyed.
        EXPECT_FALSE(m->altKey.cV());
        m.reset();
    }
}

TEST(manipulatorEvents, aCopyIsBoundToNoWindow)
{
    listingWindow w;
    loggingManipulator m;
    m.registerCallbacks(&w);
    m.enabled.setValue(true);
    m.manipulatorName = "copied";
    {
        MANIP::manipulator copy(m);
        EXPECT_TRUE(copy.windows.empty());
        EXPECT_TRUE(copy.enabled.cV());
        EXPECT_EQ(copy.manipulatorName, "copied");
        EXPECT_EQ(copy.getManipType(), "MANIPULATOR_BASE_CLASS");
    }
    EXPECT_TRUE(w.unregistered.empty()) << "the copy unregistered nothing";
}
