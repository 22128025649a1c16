#include "platform/sdlMessages.h"
#include "platform/sdlKeys.h"
#include "platform/sdlWindow.h"
#include "tests/platform/platformWindowTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace RIR::PLATFORM;
using namespace roveze_test;

namespace
{

Uint32 sdlIdOf(HWND)
{
    // The test windows are the only SDL windows with keyboard or mouse focus; take the last one made.
    Uint32 id = 0;
    for (Uint32 i = 1; i < 1000; ++i)
        if (SDL_GetWindowFromID(i))
            id = i;
    return id;
}

void pushMotion(Uint32 window, int x, int y, Uint32 state = 0)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    SDL_PushEvent(&e);
}

void pushButton(Uint32 window, Uint8 button, bool down, Uint8 clicks, int x = 10, int y = 20)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushKey(Uint32 window, SDL_Scancode scancode, SDL_Keycode sym, bool down)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
}

void pushText(Uint32 window, const char* utf8)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    std::strcpy(e.text.text, utf8);
    SDL_PushEvent(&e);
}

void pushWindowEvent(Uint32 window, Uint8 kind, int data1 = 0, int data2 = 0)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = kind;
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
}

class sdlMessages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(isVideoAvailable());
        hwnd = makeWindow();
        ASSERT_NE(hwnd, nullptr);
        sdl = sdlIdOf(hwnd);
        drain();
    }
    void TearDown() override { destroy(hwnd); }
    HWND hwnd = nullptr;
    Uint32 sdl = 0;
};

} // namespace

TEST(sdlKeys, virtualKeyCodes)
{
    struct
    {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        int vk;
        int side;
        int control;
    } cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 'A', 0, 0},
        {SDL_SCANCODE_Y, SDLK_z, 'Z', 0, 0}, // the layout's letter, not the position
        {SDL_SCANCODE_7, SDLK_7, '7', 0, 0},
        {SDL_SCANCODE_F1, SDLK_F1, VK_F1, 0, 0},
        {SDL_SCANCODE_F12, SDLK_F12, VK_F1 + 11, 0, 0},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, VK_SHIFT, VK_LSHIFT, 0},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, VK_CONTROL, VK_RCONTROL, 0},
        {SDL_SCANCODE_LALT, SDLK_LALT, VK_MENU, VK_LMENU, 0},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, VK_RETURN, 0, 13},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VK_RETURN, 0, 13},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, VK_BACK, 0, 8},
        {SDL_SCANCODE_TAB, SDLK_TAB, VK_TAB, 0, 9},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, VK_ESCAPE, 0, 27},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, VK_DELETE, 0, 0},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, VK_NUMPAD0, 0, 0},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, VK_NUMPAD0 + 5, 0, 0},
        {SDL_SCANCODE_COMMA, SDLK_COMMA, VK_OEM_COMMA, 0, 0},
        {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, VK_CAPITAL, 0, 0},
        {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SDL_Keysym k;
        SDL_zero(k);
        k.scancode = c.scancode;
        k.sym = c.sym;
        EXPECT_EQ(virtualKeyOf(k), c.vk) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(sideVirtualKeyOf(k), c.side) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(controlCharacterOf(k), c.control) << SDL_GetScancodeName(c.scancode);
    }
}

TEST_F(sdlMessages, mouseMessagesCarryClientPositionAndDoubleClicks)
{
    pushMotion(sdl, 15, 25, SDL_BUTTON_LMASK);
    pushButton(sdl, SDL_BUTTON_LEFT, true, 1);
    pushButton(sdl, SDL_BUTTON_LEFT, false, 1);
    pushButton(sdl, SDL_BUTTON_LEFT, true, 2);
    pushButton(sdl, SDL_BUTTON_RIGHT, true, 1);
    pushButton(sdl, SDL_BUTTON_MIDDLE, true, 2);
    pushButton(sdl, SDL_BUTTON_LEFT, true, 3);
    pumpAll();
    auto got = only(
        {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_MBUTTONDBLCLK});
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0].msg, (unsigned)WM_MOUSEMOVE);
    EXPECT_EQ(loWord(got[0].lParam), 15u);
    EXPECT_EQ(hiWord(got[0].lParam), 25u);
    EXPECT_TRUE(got[0].wParam & MK_LBUTTON);
    EXPECT_EQ(got[1].msg, (unsigned)WM_LBUTTONDOWN);
    EXPECT_EQ(loWord(got[1].lParam), 10u);
    EXPECT_EQ(got[2].msg, (unsigned)WM_LBUTTONUP);
    EXPECT_EQ(got[3].msg, (unsigned)WM_LBUTTONDBLCLK);
    EXPECT_EQ(got[4].msg, (unsigned)WM_RBUTTONDOWN);
    EXPECT_EQ(got[5].msg, (unsigned)WM_MBUTTONDBLCLK);
    EXPECT_EQ(got[6].msg, (unsigned)WM_LBUTTONDOWN); // a third press starts again
    for (const recorded& r : got)
        EXPECT_EQ(r.hwnd, hwnd);
}

TEST_F(sdlMessages, noDoubleClicksWithoutTheClassStyle)
{
    HWND plain = makeWindow(100, 100, CS_OWNDC);
    ASSERT_NE(plain, nullptr);
    Uint32 plainSdl = sdlIdOf(plain);
    drain();
    pushButton(plainSdl, SDL_BUTTON_LEFT, true, 2);
    pumpAll();
    auto got = only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, (unsigned)WM_LBUTTONDOWN);
    destroy(plain);
}

TEST_F(sdlMessages, wheelTurnsInStepsOf120)
{
    for (int notches : {2, -1, 3})
    {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = sdl;
        e.wheel.y = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
    }
    SDL_Event flipped;
    SDL_zero(flipped);
    flipped.type = SDL_MOUSEWHEEL;
    flipped.wheel.windowID = sdl;
    flipped.wheel.y = 1;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&flipped);
    pumpAll();
    auto got = only({WM_MOUSEWHEEL});
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(signedHiWord(got[0].wParam), 240);
    EXPECT_EQ(signedHiWord(got[1].wParam), -120);
    EXPECT_EQ(signedHiWord(got[2].wParam), 360);
    EXPECT_EQ(signedHiWord(got[3].wParam), -120);
}

TEST_F(sdlMessages, keysGiveVirtualKeysControlCharactersAndKeyState)
{
    pushKey(sdl, SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    pushKey(sdl, SDL_SCANCODE_A, SDLK_a, true);
    pushText(sdl, "a\xC3\xA9\xE2\x82\xAC"); // a, e acute, euro sign
    pumpAll();
    unsigned char states[256];
    ASSERT_TRUE(getKeyboardState(states));
    EXPECT_TRUE(states['A'] & 0x80);
    EXPECT_TRUE(states[VK_RETURN] & 0x80);
    EXPECT_FALSE(states['B'] & 0x80);
    pushKey(sdl, SDL_SCANCODE_A, SDLK_a, false);
    pumpAll();
    ASSERT_TRUE(getKeyboardState(states));
    EXPECT_FALSE(states['A'] & 0x80);

    auto got = only({WM_KEYDOWN, WM_KEYUP, WM_CHAR});
    struct
    {
        unsigned int msg;
        WPARAM wParam;
    } expected[] = {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13},     {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'},
                    {WM_CHAR, 0xE9},         {WM_CHAR, 0x20AC}, {WM_KEYUP, 'A'}};
    ASSERT_EQ(got.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].msg, expected[i].msg) << i;
        EXPECT_EQ(got[i].wParam, expected[i].wParam) << i;
    }
    EXPECT_TRUE(static_cast<std::uint64_t>(got.back().lParam) & (1ull << 31)); // transition bit of a release
    pushKey(sdl, SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    pumpAll();
}

TEST_F(sdlMessages, windowEventsBecomeWindowMessages)
{
    pushWindowEvent(sdl, SDL_WINDOWEVENT_CLOSE);
    pushWindowEvent(sdl, SDL_WINDOWEVENT_SIZE_CHANGED, 300, 0);
    pushWindowEvent(sdl, SDL_WINDOWEVENT_LEAVE); // not armed: nothing
    ASSERT_TRUE(trackMouseLeave(hwnd));
    pushWindowEvent(sdl, SDL_WINDOWEVENT_LEAVE);
    pushWindowEvent(sdl, SDL_WINDOWEVENT_LEAVE); // one leave per arming
    pumpAll();
    auto got = only({WM_CLOSE, WM_SIZE, WM_MOUSELEAVE});
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0].msg, (unsigned)WM_CLOSE);
    EXPECT_TRUE(isWindow(hwnd)); // closing is the procedure's choice
    EXPECT_EQ(got[1].msg, (unsigned)WM_SIZE);
    EXPECT_EQ(loWord(got[1].lParam), 300u);
    EXPECT_EQ(hiWord(got[1].lParam), 0u);
    EXPECT_EQ(only({WM_MOUSELEAVE}).size(), 1u);
}

TEST_F(sdlMessages, dropsCollectTheFilesOfOneDrop)
{
    auto drop = [&](Uint32 type, const char* file)
    {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.drop.windowID = sdl;
        e.drop.file = file ? SDL_strdup(file) : nullptr;
        SDL_PushEvent(&e);
    };
    // Not accepted yet: ignored.
    drop(SDL_DROPBEGIN, nullptr);
    drop(SDL_DROPFILE, "/tmp/ignored");
    drop(SDL_DROPCOMPLETE, nullptr);
    pumpAll();
    EXPECT_TRUE(only({WM_DROPFILES}).empty());

    ASSERT_TRUE(dragAcceptFiles(hwnd, true));
    drop(SDL_DROPBEGIN, nullptr);
    drop(SDL_DROPFILE, "/tmp/one.stl");
    drop(SDL_DROPFILE, "/tmp/two.ply");
    drop(SDL_DROPFILE, "/tmp/three");
    drop(SDL_DROPCOMPLETE, nullptr);
    pumpAll();
    auto got = only({WM_DROPFILES});
    ASSERT_EQ(got.size(), 1u);
    HDROP h = reinterpret_cast<HDROP>(got[0].wParam);
    ASSERT_EQ(dragQueryFile(h, 0xFFFFFFFFu, nullptr), 3u);
    std::string path;
    EXPECT_EQ(dragQueryFile(h, 1, &path), 12u);
    EXPECT_EQ(path, "/tmp/two.ply");
    EXPECT_EQ(dragQueryFile(h, 3, &path), 0u);
    dragFinish(h);
    EXPECT_EQ(dragQueryFile(h, 0xFFFFFFFFu, nullptr), 0u);
}

TEST_F(sdlMessages, postedMessagesWakeTheQueueFromOtherThreads)
{
    std::thread poster(
        [&]
        {
            for (int i = 0; i < 5; ++i)
                EXPECT_TRUE(postMessage(hwnd, WM_ENGINE_UPDATE_TICK, i, 0));
        });
    poster.join();
    int seen = 0;
    MSG m;
    while (seen < 5 && getMessage(m))
    {
        dispatchMessage(m);
        if (m.message == WM_ENGINE_UPDATE_TICK)
        {
            EXPECT_EQ(m.wParam, static_cast<WPARAM>(seen));
            seen++;
        }
    }
    EXPECT_EQ(seen, 5);
}

TEST_F(sdlMessages, sentMessagesRunOnTheMainThread)
{
    LRESULT result = -1;
    bool delivered = false;
    runWhilePumping([&] { delivered = sendMessageTimeout(hwnd, 0x0400, 7, 8, 5000, &result); });
    EXPECT_TRUE(delivered);
    EXPECT_EQ(result, 0);
    auto got = only({0x0400});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, 7u);
}

TEST_F(sdlMessages, messagesForADestroyedWindowAreDropped)
{
    HWND other = makeWindow(50, 50);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(postMessage(other, WM_ENGINE_FRAME_TICK, 0, 0));
    destroy(other);
    EXPECT_FALSE(isWindow(other));
    EXPECT_TRUE(only({WM_ENGINE_FRAME_TICK}).empty());
    EXPECT_EQ(sendMessage(other, WM_ENGINE_FRAME_TICK, 0, 0), 0);
}

TEST_F(sdlMessages, aDisabledWindowGetsNoInputButItsOwnMessages)
{
    ASSERT_TRUE(dragAcceptFiles(hwnd, true));
    auto pushAll = [&]
    {
        pushMotion(sdl, 15, 25);
        pushButton(sdl, SDL_BUTTON_LEFT, true, 1);
        pushButton(sdl, SDL_BUTTON_LEFT, false, 1);
        pushKey(sdl, SDL_SCANCODE_A, SDLK_a, true);
        pushKey(sdl, SDL_SCANCODE_A, SDLK_a, false);
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = sdl;
        e.wheel.y = 1;
        SDL_PushEvent(&e);
        pushText(sdl, "x");
        for (Uint32 type : {SDL_DROPBEGIN, SDL_DROPFILE, SDL_DROPCOMPLETE})
        {
            SDL_zero(e);
            e.type = type;
            e.drop.windowID = sdl;
            e.drop.file = type == SDL_DROPFILE ? SDL_strdup("/tmp/one.stl") : nullptr;
            SDL_PushEvent(&e);
        }
        pushWindowEvent(sdl, SDL_WINDOWEVENT_CLOSE);
        pushWindowEvent(sdl, SDL_WINDOWEVENT_SIZE_CHANGED, 300, 0);
        EXPECT_TRUE(postMessage(hwnd, WM_ENGINE_UPDATE_TICK, 0, 0));
        pumpAll();
    };
    const std::vector<unsigned int> input = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_KEYUP,
                                             WM_MOUSEWHEEL, WM_CHAR, WM_DROPFILES, WM_CLOSE};
    EXPECT_TRUE(isWindowEnabled(hwnd));
    ASSERT_TRUE(enableWindow(hwnd, false));
    EXPECT_FALSE(isWindowEnabled(hwnd));
    EXPECT_TRUE(getWindowStyle(hwnd) & WS_DISABLED);
    pushAll();
    EXPECT_TRUE(only(input).empty());
    EXPECT_EQ(only({WM_SIZE}).size(), 1u);
    EXPECT_EQ(only({WM_ENGINE_UPDATE_TICK}).size(), 1u);
    EXPECT_TRUE(isWindow(hwnd));

    drain();
    ASSERT_TRUE(enableWindow(hwnd, true));
    EXPECT_TRUE(isWindowEnabled(hwnd));
    pushAll();
    for (unsigned int msg : input)
        EXPECT_FALSE(only({msg}).empty()) << msg;
    for (const recorded& r : only({WM_DROPFILES}))
        dragFinish(reinterpret_cast<HDROP>(r.wParam));
}

TEST_F(sdlMessages, aWorkerEnablesTheWindowWhileTheMainThreadTakesInput)
{
    // A job disables its parent window and enables it again from its worker; meanwhile the main thread
    // filters input by that state and makes and destroys other windows.
    ASSERT_TRUE(enableWindow(hwnd, false));
    std::atomic<bool> stop{false};
    std::atomic<int> toggles{0};
    std::thread worker(
        [&]
        {
            for (int i = 0; !stop; ++i)
            {
                EXPECT_TRUE(enableWindow(hwnd, i % 2 == 1));
                toggles++;
            }
            EXPECT_TRUE(enableWindow(hwnd, true));
        });
    int rounds = 0;
    while (toggles < 200 || rounds < 20)
    {
        pushMotion(sdl, 5, 5);
        pumpAll();
        HWND other = makeWindow(50, 40);
        EXPECT_NE(other, nullptr);
        EXPECT_TRUE(isWindowEnabled(other));
        destroy(other);
        (void)isWindowEnabled(hwnd);
        (void)getWindowStyle(hwnd);
        rounds++;
    }
    stop = true;
    worker.join();
    EXPECT_TRUE(isWindowEnabled(hwnd));
    EXPECT_FALSE(getWindowStyle(hwnd) & WS_DISABLED);
    drain();
    pushMotion(sdl, 6, 6);
    pumpAll();
}

TEST(sdlWindow, enablingAndRaisingNeedAWindow)
{
    HWND unknown = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0xFEEDu));
    EXPECT_FALSE(enableWindow(unknown, false));
    EXPECT_FALSE(isWindowEnabled(unknown));
    EXPECT_FALSE(setForegroundWindow(unknown));
    ASSERT_TRUE(isVideoAvailable());
    HWND hwnd = makeWindow();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(setForegroundWindow(hwnd));
    // A style given whole carries the flag too.
    ASSERT_TRUE(setWindowStyle(hwnd, getWindowStyle(hwnd) | WS_DISABLED));
    EXPECT_FALSE(isWindowEnabled(hwnd));
    destroy(hwnd);
}
