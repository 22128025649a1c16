#include "engine/renderer/renderingContext.h"
#include "engine/system/inputContext.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/engineWindowTest.h"
#include "tests/support/tempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace roveze_test;
using namespace RIR::PLATFORM;
using namespace RIR::SYSTEM::INPUT;

namespace
{

struct seen
{
    EVENT_TYPE type;
    GUI::widget* widget;
    bool operator==(const seen& o) const { return type == o.type && widget == o.widget; }
};

std::ostream& operator<<(std::ostream& out, const seen& s)
{
    return out << "{" << s.type << ", " << s.widget << "}";
}

// A created window with widget A left of x = 100 and widget B right of it; messages go straight into
// the window procedure.
class windowProc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.addWin(&w);
        app.pass();
        ASSERT_NE(w.getHWnd(), nullptr);
        w.recording->widgets = {&a, &b};
        w.getInputContext()->clear();
        height = w.getRenderingContext()->height.cV();
    }
    LRESULT send(unsigned int msg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return app.windowProc(&w, w.getHWnd(), msg, wParam, lParam);
    }
    // Native client coordinates: y from the top.
    void move(int x, int y) { send(WM_MOUSEMOVE, 0, makeLParam(x, y)); }
    std::vector<seen> take()
    {
        std::vector<seen> out;
        for (auto& e : w.getInputContext()->events)
            out.push_back({e.first, e.second->widget});
        w.getInputContext()->events.clear();
        return out;
    }
    const inputEvent& last() { return *w.getInputContext()->events.back().second; }

    testApplication app;
    testWindow w;
    fakeWidget a{0, 0, 100, 10000};
    fakeWidget b{100, 0, 10000, 10000};
    GUI::widget* A = asWidget(a);
    GUI::widget* B = asWidget(b);
    int height = 0;
};

} // namespace

TEST_F(windowProc, mouseSequencesGiveTheirExactEvents)
{
    struct step
    {
        unsigned int msg;
        int x, y; // for moves
    };
    struct sequence
    {
        const char* name;
        std::vector<step> steps;
        std::vector<seen> events;
    };
    const unsigned int MOVE = WM_MOUSEMOVE;
    const std::vector<sequence> cases = {
        {"press and release",
         {{WM_LBUTTONDOWN, 0, 0}, {WM_LBUTTONUP, 0, 0}},
         {{EVENT_MOUSE_LEFT_DOWN, A}, {EVENT_MOUSE_LEFT_UP, A}, {EVENT_MOUSE_LEFT_CLICK, A}}},
        {"a one-pixel move",
         {{WM_LBUTTONDOWN, 0, 0}, {MOVE, 11, 10}, {WM_LBUTTONUP, 0, 0}},
         {{EVENT_MOUSE_LEFT_DOWN, A},
          {EVENT_MOUSE_LEFT_DRAG_BEGIN, A},
          {EVENT_MOUSE_MOVE_PRESSED, A},
          {EVENT_MOUSE_LEFT_DRAG_END, A},
          {EVENT_MOUSE_LEFT_UP, A},
          {EVENT_MOUSE_LEFT_CLICK, A}}},
        {"release over another widget",
         {{WM_LBUTTONDOWN, 0, 0}, {MOVE, 150, 10}, {WM_LBUTTONUP, 0, 0}},
         {{EVENT_MOUSE_LEFT_DOWN, A},
          {EVENT_MOUSE_LEFT_DRAG_BEGIN, B},
          {EVENT_MOUSE_MOVE_LEAVE_PRESSED, A},
          {EVENT_MOUSE_MOVE_ENTER_PRESSED, B},
          {EVENT_MOUSE_LEFT_DRAG_END, B},
          {EVENT_MOUSE_LEFT_UP, B}}},
        {"right drag",
         {{WM_RBUTTONDOWN, 0, 0}, {MOVE, 20, 10}, {MOVE, 30, 10}, {WM_RBUTTONUP, 0, 0}},
         {{EVENT_MOUSE_RIGHT_DOWN, A},
          {EVENT_MOUSE_RIGHT_DRAG_BEGIN, A},
          {EVENT_MOUSE_MOVE_PRESSED, A},
          {EVENT_MOUSE_RIGHT_DRAG, A},
          {EVENT_MOUSE_MOVE_PRESSED, A},
          {EVENT_MOUSE_RIGHT_DRAG_END, A},
          {EVENT_MOUSE_RIGHT_UP, A}}},
        {"middle click",
         {{WM_MBUTTONDOWN, 0, 0}, {WM_MBUTTONUP, 0, 0}},
         {{EVENT_MOUSE_MIDDLE_DOWN, A}, {EVENT_MOUSE_MIDDLE_UP, A}, {EVENT_MOUSE_MIDDLE_CLICK, A}}},
        {"a double click leaves the button up",
         {{WM_LBUTTONDBLCLK, 0, 0}, {WM_LBUTTONUP, 0, 0}},
         {{EVENT_MOUSE_LEFT_DOUBLE_CLICK, A}}},
        {"an unchanged position", {{MOVE, 10, 10}}, {}},
        {"moves between widgets",
         {{MOVE, 20, 10}, {MOVE, 120, 10}},
         {{EVENT_MOUSE_MOVE, A}, {EVENT_MOUSE_MOVE_LEAVE, A}, {EVENT_MOUSE_MOVE_ENTER, B}}},
    };
    for (const sequence& c : cases)
    {
        w.getInputContext()->clear();
        move(10, 10);
        ASSERT_EQ(take(), (std::vector<seen>{{EVENT_MOUSE_MOVE_ENTER, A}})) << c.name;
        for (const step& s : c.steps)
            if (s.msg == MOVE)
                move(s.x, s.y);
            else
                send(s.msg);
        EXPECT_EQ(take(), c.events) << c.name;
    }
}

TEST_F(windowProc, positionsAreMeasuredFromTheBottomAndDragsCarryTheirSteps)
{
    move(10, 10);
    EXPECT_EQ(last().x, 10.0f);
    EXPECT_EQ(last().y, static_cast<float>(height - 10));
    send(WM_LBUTTONDOWN);
    move(14, 7);
    move(20, 9);
    auto& events = w.getInputContext()->events;
    auto drag = std::find_if(events.begin(), events.end(),
                             [](const auto& e) { return e.first == EVENT_MOUSE_LEFT_DRAG; });
    ASSERT_NE(drag, events.end());
    EXPECT_EQ(drag->second->dx, 6.0f);
    EXPECT_EQ(drag->second->dy, -2.0f);
    EXPECT_TRUE(w.getInputContext()->isMouseLeftButtonDrag());
    EXPECT_GT(w.recording->lookupsHeld, 0);
}

TEST_F(windowProc, wheelStepsOf120TruncateTowardZero)
{
    move(10, 10);
    take();
    const struct
    {
        int delta;
        float steps;
    } cases[] = {{240, 2.0f}, {-119, 0.0f}, {-240, -2.0f}, {119, 0.0f}, {360, 3.0f}};
    for (const auto& c : cases)
    {
        WPARAM wParam = static_cast<WPARAM>(static_cast<std::uint16_t>(static_cast<std::int16_t>(c.delta)))
                        << 16;
        send(WM_MOUSEWHEEL, wParam, 0);
        ASSERT_EQ(w.getInputContext()->events.size(), 1u);
        EXPECT_EQ(last().type, EVENT_MOUSE_WHEEL);
        EXPECT_EQ(last().widget, A);
        EXPECT_EQ(last().wheel, c.steps) << c.delta;
        take();
    }
}

TEST_F(windowProc, keysGoToTheFocusAndReleasingAltReleasesControl)
{
    move(10, 10);
    take();
    send(WM_KEYDOWN, 'Q');
    EXPECT_EQ(take(), (std::vector<seen>{{EVENT_KEY_DOWN, A}})); // no focus: the widget under the mouse
    w.recording->focused = B;
    send(WM_KEYDOWN, VK_CONTROL);
    send(WM_KEYDOWN, VK_MENU);
    EXPECT_TRUE(w.getInputContext()->keys[VK_CONTROL].cV());
    send(WM_CHAR, 0xE9);
    EXPECT_EQ(last().character, 0xE9);
    take();
    send(WM_KEYUP, VK_MENU);
    auto& events = w.getInputContext()->events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.front().second->key, VK_MENU);
    EXPECT_EQ(events.back().second->key, VK_CONTROL);
    EXPECT_EQ(events.back().second->widget, B);
    EXPECT_FALSE(w.getInputContext()->keys[VK_CONTROL].cV());
    EXPECT_FALSE(w.getInputContext()->keys[VK_MENU].cV());
    EXPECT_TRUE(w.getInputContext()->keys['Q'].cV());
    EXPECT_EQ(w.getInputContext()->getKeyDownCount(), 1u);
    take();
    send(WM_KEYDOWN, 300); // no such key: queued, the key table untouched
    EXPECT_EQ(w.getInputContext()->getKeyDownCount(), 1u);
}

TEST_F(windowProc, leavingDuringADragEndsItThroughPostedButtonUps)
{
    move(10, 10);
    send(WM_LBUTTONDOWN);
    move(20, 10);
    take();
    send(WM_MOUSELEAVE);
    GUI::widget* desktop = w.recording->getDesktopWidget();
    EXPECT_EQ(take(), (std::vector<seen>{{EVENT_MOUSE_MOVE_LEAVE, desktop}, {EVENT_MOUSE_MOVE_LEAVE, A}}));
    // The posted button-up runs through the window's own procedure.
    app.pass();
    std::vector<seen> ended = take();
    ASSERT_GE(ended.size(), 2u);
    EXPECT_EQ(ended[0], (seen{EVENT_MOUSE_LEFT_DRAG_END, A}));
    EXPECT_EQ(ended[1], (seen{EVENT_MOUSE_LEFT_UP, desktop}));
    EXPECT_FALSE(w.getInputContext()->isMouseLeftButtonDown());
}

TEST_F(windowProc, aSizeWithoutHeightKeepsTheContextOnePixelHigh)
{
    w.calls.clear();
    w.resizes.clear();
    send(WM_SIZE, SIZE_RESTORED, makeLParam(300, 0));
    EXPECT_EQ(w.getRenderingContext()->width.cV(), 300);
    EXPECT_EQ(w.getRenderingContext()->height.cV(), 1);
    ASSERT_EQ(w.resizes.size(), 1u);
    EXPECT_EQ(w.resizes[0], (std::pair<int, int>(300, 0)));
    EXPECT_EQ(w.render.count("resetDevice"), 1);
    send(WM_SIZE, SIZE_MINIMIZED, makeLParam(0, 0));
    EXPECT_EQ(w.resizes.size(), 1u);
    EXPECT_EQ(w.getRenderingContext()->width.cV(), 300);
}

TEST_F(windowProc, droppedFilesReachTheWidgetUnderTheMouseOneByOne)
{
    roveze_test::tempFolder folder;
    ASSERT_TRUE(roveze_test::writeBytes(folder.file("one.stl"), "1"));
    ASSERT_TRUE(roveze_test::writeBytes(folder.file("two.PLY"), "22"));
    std::string sub = folder.file("three");
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    w.setDropFiles(true);
    dragAcceptFiles(w.getHWnd(), true);
    Uint32 sdlId = 0;
    for (Uint32 i = 1; i < 1000; ++i)
        if (SDL_GetWindowFromID(i))
            sdlId = i;
    auto drop = [&](Uint32 type, const std::string& file)
    {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.drop.windowID = sdlId;
        e.drop.file = file.empty() ? nullptr : SDL_strdup(file.c_str());
        SDL_PushEvent(&e);
    };
    auto dropAll = [&]
    {
        drop(SDL_DROPBEGIN, "");
        drop(SDL_DROPFILE, folder.file("one.stl"));
        drop(SDL_DROPFILE, folder.file("two.PLY"));
        drop(SDL_DROPFILE, sub);
        drop(SDL_DROPCOMPLETE, "");
        app.pass();
    };
    fakeWidget everywhere{-100000, -100000, 100000, 100000};
    w.recording->widgets = {&everywhere};
    dropAll();
    const auto& got = w.recording->drops;
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].fileName, folder.file("one.stl"));
    EXPECT_EQ(got[0].extension, ".stl");
    EXPECT_FALSE(got[0].folder);
    EXPECT_EQ(got[0].sizeLow, 1u);
    EXPECT_EQ(got[1].extension, ".PLY");
    EXPECT_EQ(got[1].sizeLow, 2u);
    EXPECT_EQ(got[2].fileName, sub);
    EXPECT_TRUE(got[2].folder);
    EXPECT_EQ(got[2].extension, "");
    for (const droppedFile& d : got)
        EXPECT_EQ(d.target, asWidget(everywhere));
    // Over no widget: nothing is delivered.
    w.recording->widgets.clear();
    w.recording->drops.clear();
    dropAll();
    EXPECT_TRUE(w.recording->drops.empty());
}
