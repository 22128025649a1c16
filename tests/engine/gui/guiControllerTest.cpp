#include "engine/gui/guiController.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/system/inputContext.h"
#include "platform/kernelObjects.h"
#include "platform/mutexes.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace RIR;
using namespace RIR::SYSTEM;
using namespace RIR::PLATFORM;

namespace
{

const unsigned long FOREVER = 0xFFFFFFFFul;

struct window
{
    roveze_test::recordingRenderer render;
    RENDERING::audioRenderer audio;
    winMain win{&render, &audio, false, false, ""};
    // As the application does once the window exists: the GUI makes its desktop.
    window() { gui()->init(); }
    GUI::guiController* gui() { return static_cast<GUI::guiController*>(win.getGuiController()); }
};

struct listener
{
    std::vector<INPUT::EVENT_TYPE> seen;
    winMain* win = nullptr;
    void onEvent(const INPUT::inputEvent* e)
    {
        seen.push_back(e->type);
        // Queued while the queue is handed out: waits for the next update.
        if (win && e->type == INPUT::EVENT_MOUSE_LEFT_DOWN)
            queueEvent(*win, INPUT::EVENT_MOUSE_LEFT_UP);
    }
    static void queueEvent(winMain& w, INPUT::EVENT_TYPE type)
    {
        w.getInputContext()->events.emplace_back(
            type, sharedPointer<INPUT::inputEvent>(new INPUT::inputEvent(type, nullptr, nullptr)));
    }
};

std::uint32_t waitOnOtherThread(HANDLE handle)
{
    std::uint32_t result = 0;
    std::thread other(
        [&]
        {
            result = waitForSingleObject(handle, 0);
            if (result == WAIT_OBJECT_0)
                releaseMutex(handle);
        });
    other.join();
    return result;
}

} // namespace

TEST(guiController, theGuiMutexIsReentrantAndItsHandleIsWaitedOn)
{
    window w;
    HANDLE handle = w.gui()->getGuiMutexHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(waitOnOtherThread(handle), WAIT_OBJECT_0);
    EXPECT_EQ(w.gui()->waitGuiMutex(FOREVER), 0ul);
    EXPECT_EQ(w.gui()->waitGuiMutex(0), 0ul);
    EXPECT_EQ(waitOnOtherThread(handle), WAIT_TIMEOUT);
    EXPECT_TRUE(w.gui()->releaseGuiMutex());
    EXPECT_EQ(waitOnOtherThread(handle), WAIT_TIMEOUT);
    EXPECT_TRUE(w.gui()->releaseGuiMutex());
    EXPECT_EQ(waitOnOtherThread(handle), WAIT_OBJECT_0);
    EXPECT_FALSE(w.gui()->releaseGuiMutex());
}

TEST(guiController, anUpdateHandsTheQueuedEventsToTheAbsoluteDelegatesInOrder)
{
    window w;
    listener clicks, all;
    all.win = &w.win;
    INPUT::inputEventDelegate onClick =
        INPUT::inputEventDelegate::create<&listener::onEvent>(&clicks, nullptr);
    INPUT::inputEventDelegate onAny = INPUT::inputEventDelegate::create<&listener::onEvent>(&all, nullptr);
    w.win.registerAbsoluteInputEventCallBack(INPUT::EVENT_MOUSE_LEFT_CLICK, onClick);
    for (INPUT::EVENT_TYPE t :
         {INPUT::EVENT_MOUSE_LEFT_DOWN, INPUT::EVENT_MOUSE_LEFT_UP, INPUT::EVENT_MOUSE_LEFT_CLICK})
        w.win.registerAbsoluteInputEventCallBack(t, onAny);
    listener::queueEvent(w.win, INPUT::EVENT_MOUSE_MOVE);
    listener::queueEvent(w.win, INPUT::EVENT_MOUSE_LEFT_DOWN);
    listener::queueEvent(w.win, INPUT::EVENT_MOUSE_LEFT_CLICK);
    w.gui()->update();
    EXPECT_EQ(clicks.seen, std::vector<INPUT::EVENT_TYPE>{INPUT::EVENT_MOUSE_LEFT_CLICK});
    EXPECT_EQ(all.seen,
              (std::vector<INPUT::EVENT_TYPE>{INPUT::EVENT_MOUSE_LEFT_DOWN, INPUT::EVENT_MOUSE_LEFT_CLICK}));
    ASSERT_EQ(w.win.getInputContext()->events.size(), 1u);
    w.gui()->update();
    EXPECT_EQ(all.seen.back(), INPUT::EVENT_MOUSE_LEFT_UP);
    EXPECT_TRUE(w.win.getInputContext()->events.empty());
}

TEST(guiController, unknownSkinsReadAsTheDefault)
{
    window w;
    EXPECT_EQ(w.gui()->getSkin(), GUI::guiControllerInterface::GUI_XP_SKIN);
    w.gui()->setSkin(GUI::guiControllerInterface::GUI_IBRID_SKIN);
    EXPECT_EQ(w.gui()->getSkin(), GUI::guiControllerInterface::GUI_IBRID_SKIN);
    w.gui()->setSkin(static_cast<GUI::guiControllerInterface::GUI_SKIN>(9));
    EXPECT_EQ(w.gui()->getSkin(), GUI::guiControllerInterface::GUI_DEFAULT_SKIN);
}

namespace
{

// A delegate that, when called, removes or adds others on the list of its event type.
struct listEditor
{
    winMain* win = nullptr;
    bool absolute = false;
    std::vector<INPUT::inputEventDelegate*> removes, adds;
    int calls = 0;
    void onEvent(const INPUT::inputEvent* e)
    {
        ++calls;
        for (INPUT::inputEventDelegate* d : removes)
            absolute ? win->unRegisterAbsoluteInputEventCallBack(e->type, *d)
                     : win->unRegisterInputEventCallBack(e->type, *d);
        for (INPUT::inputEventDelegate* d : adds)
            absolute ? win->registerAbsoluteInputEventCallBack(e->type, *d)
                     : win->registerInputEventCallBack(e->type, *d);
    }
};

void registerOn(winMain& w, bool absolute, INPUT::EVENT_TYPE type, INPUT::inputEventDelegate& d)
{
    absolute ? w.registerAbsoluteInputEventCallBack(type, d) : w.registerInputEventCallBack(type, d);
}

} // namespace

TEST(guiController, theBackgroundDelegatesReceiveTheEventsOfTheirTypeAddressedToNoWidget)
{
    window w;
    listener moves;
    INPUT::inputEventDelegate onMove = INPUT::inputEventDelegate::create<&listener::onEvent>(&moves, nullptr);
    w.win.registerInputEventCallBack(INPUT::EVENT_MOUSE_MOVE, onMove);
    w.win.registerInputEventCallBack(INPUT::EVENT_NONE, onMove);
    EXPECT_EQ(w.gui()->getInputEventCallBacks(INPUT::EVENT_MOUSE_MOVE).size(), 1u);
    EXPECT_TRUE(w.gui()->getInputEventCallBacks(INPUT::EVENT_NONE).empty());
    listener::queueEvent(w.win, INPUT::EVENT_MOUSE_MOVE);
    listener::queueEvent(w.win, INPUT::EVENT_MOUSE_WHEEL);
    // Addressed to a widget: not the background's.
    GUI::widget* someWidget = w.gui()->add(GUI::WC_WIDGET, "SOME_WIDGET");
    ASSERT_NE(someWidget, nullptr);
    w.win.getInputContext()->events.emplace_back(
        INPUT::EVENT_MOUSE_MOVE, sharedPointer<INPUT::inputEvent>(
                                     new INPUT::inputEvent(INPUT::EVENT_MOUSE_MOVE, someWidget, nullptr)));
    w.gui()->update();
    EXPECT_EQ(moves.seen, std::vector<INPUT::EVENT_TYPE>{INPUT::EVENT_MOUSE_MOVE});
    w.win.unRegisterInputEventCallBack(INPUT::EVENT_MOUSE_MOVE, onMove);
    EXPECT_TRUE(w.gui()->getInputEventCallBacks(INPUT::EVENT_MOUSE_MOVE).empty());
    listener::queueEvent(w.win, INPUT::EVENT_MOUSE_MOVE);
    w.gui()->update();
    EXPECT_EQ(moves.seen.size(), 1u);
}

TEST(guiController, delegatesRemovedDuringTheWalkAreNotCalledAndThoseAddedRunFromTheNextEvent)
{
    for (bool absolute : {true, false})
    {
        window w;
        listener removed, added, kept;
        listEditor editor;
        editor.win = &w.win;
        editor.absolute = absolute;
        auto make = [](listener& l) { return INPUT::inputEventDelegate::create<&listener::onEvent>(&l, nullptr); };
        INPUT::inputEventDelegate onRemoved = make(removed), onAdded = make(added), onKept = make(kept);
        INPUT::inputEventDelegate onEdit = INPUT::inputEventDelegate::create<&listEditor::onEvent>(&editor, nullptr);
        editor.removes = {&onRemoved};
        editor.adds = {&onAdded};
        registerOn(w.win, absolute, INPUT::EVENT_MOUSE_MOVE, onEdit);
        registerOn(w.win, absolute, INPUT::EVENT_MOUSE_MOVE, onRemoved);
        registerOn(w.win, absolute, INPUT::EVENT_MOUSE_MOVE, onKept);
        listener::queueEvent(w.win, INPUT::EVENT_MOUSE_MOVE);
        w.gui()->update();
        EXPECT_EQ(editor.calls, 1) << absolute;
        EXPECT_TRUE(removed.seen.empty()) << absolute;
        EXPECT_EQ(kept.seen.size(), 1u) << absolute;
        EXPECT_TRUE(added.seen.empty()) << absolute;

        editor.adds.clear();
        listener::queueEvent(w.win, INPUT::EVENT_MOUSE_MOVE);
        w.gui()->update();
        EXPECT_EQ(added.seen.size(), 1u) << absolute;
        EXPECT_TRUE(removed.seen.empty()) << absolute;
        EXPECT_EQ(kept.seen.size(), 2u) << absolute;
    }
}
