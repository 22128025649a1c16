#include "platform/sdlMessages.h"

#include "platform/sdlKeys.h"
#include "platform/sdlState.h"
#include "platform/sdlWindow.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

namespace RIR
{
namespace PLATFORM
{

using namespace SDLSTATE;

namespace
{

// A message sent from another thread, run by the main thread while it pumps events.
struct sentMessage
{
    HWND hwnd = nullptr;
    unsigned int msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool delivered = false;
    bool done = false;
    std::mutex lock;
    std::condition_variable finished;
};

void queue(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam)
{
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = SDL_GetTicks();
    get().pending.push_back(m);
}

// The window that input for an SDL window reaches: none when the window is unknown or disabled.
window* inputTarget(Uint32 sdlWindowId)
{
    window* w = findSdl(sdlWindowId);
    return (w && takesInput(w->id)) ? w : nullptr;
}

WPARAM mouseKeys(Uint32 buttons)
{
    WPARAM keys = 0;
    if (buttons & SDL_BUTTON_LMASK)
        keys |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        keys |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        keys |= MK_MBUTTON;
    if (buttons & SDL_BUTTON_X1MASK)
        keys |= MK_XBUTTON1;
    if (buttons & SDL_BUTTON_X2MASK)
        keys |= MK_XBUTTON2;
    SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT)
        keys |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        keys |= MK_CONTROL;
    return keys;
}

void refreshToggles()
{
    std::uint8_t* keys = get().keys;
    SDL_Keymod mods = SDL_GetModState();
    auto toggle = [&](int vk, bool on)
    { keys[vk] = static_cast<std::uint8_t>((keys[vk] & 0x80) | (on ? 1 : 0)); };
    toggle(VK_CAPITAL, (mods & KMOD_CAPS) != 0);
    toggle(VK_NUMLOCK, (mods & KMOD_NUM) != 0);
    toggle(VK_SCROLL, (mods & KMOD_SCROLL) != 0);
}

LPARAM keyData(const SDL_KeyboardEvent& key, bool up)
{
    std::uint64_t data = 1 | (static_cast<std::uint64_t>(key.keysym.scancode & 0xFF) << 16);
    if (up || key.repeat)
        data |= 1ull << 30;
    if (up)
        data |= 1ull << 31;
    return static_cast<LPARAM>(data);
}

void translateKey(const SDL_KeyboardEvent& key, bool down)
{
    int vk = virtualKeyOf(key.keysym);
    if (vk == 0)
        return;
    state& s = get();
    int side = sideVirtualKeyOf(key.keysym);
    if (down)
    {
        s.keys[vk] |= 0x80;
        if (side)
            s.keys[side] |= 0x80;
    }
    else
    {
        s.keys[vk] &= 0x7F;
        if (side)
            s.keys[side] &= 0x7F;
    }
    refreshToggles();
    window* w = inputTarget(key.windowID);
    if (!w)
        return;
    HWND hwnd = handleOf(*w);
    queue(hwnd, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk), keyData(key, !down));
    int character = down ? controlCharacterOf(key.keysym) : 0;
    if (character)
        queue(hwnd, WM_CHAR, static_cast<WPARAM>(character), keyData(key, false));
}

void translateText(const SDL_TextInputEvent& text)
{
    window* w = inputTarget(text.windowID);
    if (!w)
        return;
    size_t length = std::strlen(text.text);
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    const char* utf32 = "UTF-32LE";
#else
    const char* utf32 = "UTF-32BE";
#endif
    char* wide = SDL_iconv_string(utf32, "UTF-8", text.text, length + 1);
    if (!wide)
        return;
    Uint32 codePoints[sizeof(text.text) + 1];
    std::memset(codePoints, 0, sizeof(codePoints));
    std::memcpy(codePoints, wide,
                SDL_min(sizeof(codePoints) - sizeof(Uint32), (length + 1) * sizeof(Uint32)));
    SDL_free(wide);
    for (Uint32* c = codePoints; *c; ++c)
        if (*c >= 32 && *c != 127)
            queue(handleOf(*w), WM_CHAR, static_cast<WPARAM>(*c), 1);
}

void translateButton(const SDL_MouseButtonEvent& button, bool down)
{
    if (button.which == SDL_TOUCH_MOUSEID && button.button == 0)
        return;
    window* w = inputTarget(button.windowID);
    if (!w)
        return;
    unsigned int downMsg, upMsg, doubleMsg;
    WPARAM extra = 0;
    switch (button.button)
    {
    case SDL_BUTTON_LEFT:
        downMsg = WM_LBUTTONDOWN, upMsg = WM_LBUTTONUP, doubleMsg = WM_LBUTTONDBLCLK;
        break;
    case SDL_BUTTON_RIGHT:
        downMsg = WM_RBUTTONDOWN, upMsg = WM_RBUTTONUP, doubleMsg = WM_RBUTTONDBLCLK;
        break;
    case SDL_BUTTON_MIDDLE:
        downMsg = WM_MBUTTONDOWN, upMsg = WM_MBUTTONUP, doubleMsg = WM_MBUTTONDBLCLK;
        break;
    case SDL_BUTTON_X1:
    case SDL_BUTTON_X2:
        downMsg = WM_XBUTTONDOWN, upMsg = WM_XBUTTONUP, doubleMsg = WM_XBUTTONDBLCLK;
        extra = static_cast<WPARAM>(button.button == SDL_BUTTON_X1 ? 1 : 2) << 16;
        break;
    default:
        return;
    }
    HWND hwnd = handleOf(*w);
    unsigned int msg = upMsg;
    if (down)
    {
        // Every second press in a row is a double click, as for a class with CS_DBLCLKS.
        bool dbl = (getClassStyle(hwnd) & CS_DBLCLKS) && button.clicks >= 2 && button.clicks % 2 == 0;
        msg = dbl ? doubleMsg : downMsg;
    }
    queue(hwnd, msg, mouseKeys(SDL_GetMouseState(nullptr, nullptr)) | extra, makeLParam(button.x, button.y));
}

void translateWheel(const SDL_MouseWheelEvent& wheel)
{
    window* w = inputTarget(wheel.windowID);
    if (!w)
        return;
    int sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    WPARAM keys = mouseKeys(SDL_GetMouseState(nullptr, nullptr));
    // One notch is 120, as the wheel messages count it.
    if (wheel.y)
    {
        std::uint16_t delta = static_cast<std::uint16_t>(static_cast<std::int16_t>(wheel.y * 120 * sign));
        queue(handleOf(*w), WM_MOUSEWHEEL, keys | (static_cast<WPARAM>(delta) << 16), makeLParam(x, y));
    }
    if (wheel.x)
    {
        std::uint16_t delta = static_cast<std::uint16_t>(static_cast<std::int16_t>(wheel.x * 120 * sign));
        queue(handleOf(*w), WM_MOUSEHWHEEL, keys | (static_cast<WPARAM>(delta) << 16), makeLParam(x, y));
    }
}

WPARAM sizeKind(SDL_Window* sdl)
{
    Uint32 flags = SDL_GetWindowFlags(sdl);
    if (flags & SDL_WINDOW_MINIMIZED)
        return SIZE_MINIMIZED;
    return (flags & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

void queueSize(window& w, WPARAM kind)
{
    int cw = 0, ch = 0;
    SDL_GetWindowSize(w.sdl, &cw, &ch);
    queue(handleOf(w), WM_SIZE, kind, makeLParam(cw, ch));
}

void translateWindowEvent(const SDL_WindowEvent& e)
{
    window* w = findSdl(e.windowID);
    if (!w)
        return;
    HWND hwnd = handleOf(*w);
    switch (e.event)
    {
    case SDL_WINDOWEVENT_SHOWN:
        queue(hwnd, WM_SHOWWINDOW, 1, 0);
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        queue(hwnd, WM_SHOWWINDOW, 0, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        queue(hwnd, WM_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
        queue(hwnd, WM_WINDOWPOSCHANGED, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        queue(hwnd, WM_SIZE, sizeKind(w->sdl), makeLParam(e.data1, e.data2));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        queueSize(*w, SIZE_MINIMIZED);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        queueSize(*w, SIZE_MAXIMIZED);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        queueSize(*w, SIZE_RESTORED);
        break;
    case SDL_WINDOWEVENT_ENTER:
    {
        auto c = get().classes.find(w->className);
        if (c != get().classes.end() && c->second.cursor)
            setClassCursor(hwnd, c->second.cursor);
        break;
    }
    case SDL_WINDOWEVENT_LEAVE:
        if (w->trackLeave)
        {
            w->trackLeave = false;
            queue(hwnd, WM_MOUSELEAVE, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        queue(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        queue(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // The close button is input too.
        if (takesInput(w->id))
            queue(hwnd, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        queue(hwnd, WM_DISPLAYCHANGE, 0, 0);
        break;
    default:
        break;
    }
}

window* dropTarget(Uint32 sdlWindowId)
{
    window* w = inputTarget(sdlWindowId);
    if (!w && SDL_GetMouseFocus())
        w = inputTarget(SDL_GetWindowID(SDL_GetMouseFocus()));
    return (w && w->acceptFiles) ? w : nullptr;
}

void translateDrop(const SDL_DropEvent& e)
{
    state& s = get();
    window* w = dropTarget(e.windowID);
    Uint32 key = e.windowID;
    switch (e.type)
    {
    case SDL_DROPBEGIN:
        if (w)
            s.dropInProgress[key] = s.nextId++;
        break;
    case SDL_DROPFILE:
        if (w)
        {
            auto it = s.dropInProgress.find(key);
            if (it == s.dropInProgress.end())
                it = s.dropInProgress.emplace(key, s.nextId++).first;
            s.drops[it->second].push_back(e.file ? e.file : "");
        }
        break;
    case SDL_DROPCOMPLETE:
    {
        auto it = s.dropInProgress.find(key);
        if (it == s.dropInProgress.end())
            break;
        std::uintptr_t drop = it->second;
        s.dropInProgress.erase(it);
        if (w && s.drops.count(drop))
            queue(handleOf(*w), WM_DROPFILES, static_cast<WPARAM>(drop), 0);
        else
            s.drops.erase(drop);
        break;
    }
    default:
        break;
    }
}

void runSent(std::shared_ptr<sentMessage>* token)
{
    std::shared_ptr<sentMessage> sent = *token;
    delete token;
    bool alive = find(sent->hwnd) != nullptr;
    LRESULT result = alive ? callProcedure(sent->hwnd, sent->msg, sent->wParam, sent->lParam) : 0;
    std::lock_guard<std::mutex> hold(sent->lock);
    sent->result = result;
    sent->delivered = alive;
    sent->done = true;
    sent->finished.notify_all();
}

bool pump(bool wait, int timeoutMs)
{
    state& s = get();
    SDL_Event e;
    while (s.pending.empty())
    {
        int got = !wait           ? SDL_PollEvent(&e)
                  : timeoutMs < 0 ? SDL_WaitEvent(&e)
                                  : SDL_WaitEventTimeout(&e, timeoutMs);
        if (!got)
            return false;
        translate(e);
    }
    return true;
}

} // namespace

namespace SDLSTATE
{

void translate(const SDL_Event& e)
{
    state& s = get();
    if (e.type == s.postedEvent && s.postedEvent)
    {
        HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(e.user.windowID));
        if (hwnd == nullptr || find(hwnd))
            queue(hwnd, static_cast<unsigned int>(e.user.code), reinterpret_cast<WPARAM>(e.user.data1),
                  reinterpret_cast<LPARAM>(e.user.data2));
        return;
    }
    if (e.type == s.sentEvent && s.sentEvent)
    {
        runSent(static_cast<std::shared_ptr<sentMessage>*>(e.user.data1));
        return;
    }
    switch (e.type)
    {
    case SDL_MOUSEMOTION:
        if (window* w = inputTarget(e.motion.windowID))
            queue(handleOf(*w), WM_MOUSEMOVE, mouseKeys(e.motion.state), makeLParam(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        translateButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        translateWheel(e.wheel);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(e.key, e.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        translateText(e.text);
        break;
    case SDL_WINDOWEVENT:
        translateWindowEvent(e.window);
        break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPCOMPLETE:
        translateDrop(e.drop);
        if (e.type == SDL_DROPFILE)
            SDL_free(e.drop.file);
        break;
    case SDL_DROPTEXT:
        SDL_free(e.drop.file);
        break;
    default:
        // SDL_QUIT is not a message: closing is asked per window (WM_CLOSE).
        break;
    }
}

} // namespace SDLSTATE

bool peekMessage(MSG& msg, bool remove)
{
    if (!onVideoThread())
        return false;
    if (!pump(false, 0))
        return false;
    state& s = get();
    msg = s.pending.front();
    if (remove)
        s.pending.pop_front();
    return true;
}

bool getMessage(MSG& msg)
{
    if (!onVideoThread() || !pump(true, -1))
    {
        msg = MSG();
        msg.message = WM_QUIT;
        return false;
    }
    state& s = get();
    msg = s.pending.front();
    s.pending.pop_front();
    return msg.message != WM_QUIT;
}

bool waitMessage(MSG& msg, int timeoutMs)
{
    if (!onVideoThread() || !pump(true, timeoutMs < 0 ? 0 : timeoutMs))
        return false;
    state& s = get();
    msg = s.pending.front();
    s.pending.pop_front();
    return true;
}

LRESULT dispatchMessage(const MSG& msg)
{
    if (!msg.hwnd || !onVideoThread())
        return 0;
    return callProcedure(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

bool sendMessageTimeout(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam, int timeoutMs,
                        LRESULT* result)
{
    if (!video())
        return false;
    if (onVideoThread())
    {
        if (!find(hwnd))
            return false;
        LRESULT r = callProcedure(hwnd, msg, wParam, lParam);
        if (result)
            *result = r;
        return true;
    }
    auto sent = std::make_shared<sentMessage>();
    sent->hwnd = hwnd;
    sent->msg = msg;
    sent->wParam = wParam;
    sent->lParam = lParam;
    SDL_Event e;
    SDL_zero(e);
    e.type = get().sentEvent;
    e.user.data1 = new std::shared_ptr<sentMessage>(sent);
    if (!pushEvent(e))
    {
        delete static_cast<std::shared_ptr<sentMessage>*>(e.user.data1);
        return false;
    }
    std::unique_lock<std::mutex> hold(sent->lock);
    if (timeoutMs < 0)
        sent->finished.wait(hold, [&] { return sent->done; });
    else if (!sent->finished.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return sent->done; }))
        return false;
    if (result)
        *result = sent->result;
    return sent->delivered;
}

LRESULT sendMessage(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    sendMessageTimeout(hwnd, msg, wParam, lParam, -1, &result);
    return result;
}

bool postMessage(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam)
{
    state& s = get();
    if (!s.videoReady)
        return false;
    SDL_Event e;
    SDL_zero(e);
    e.type = s.postedEvent;
    e.user.windowID = static_cast<Uint32>(reinterpret_cast<std::uintptr_t>(hwnd));
    e.user.code = static_cast<Sint32>(msg);
    e.user.data1 = reinterpret_cast<void*>(wParam);
    e.user.data2 = reinterpret_cast<void*>(lParam);
    return pushEvent(e);
}

bool postQuitMessage(int exitCode)
{
    return postMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

LRESULT defWindowProc(HWND hwnd, unsigned int msg, WPARAM, LPARAM)
{
    if (msg == WM_CLOSE)
        destroyWindow(hwnd);
    return 0;
}

unsigned int dragQueryFile(HDROP drop, unsigned int index, std::string* path)
{
    state& s = get();
    auto it = s.drops.find(reinterpret_cast<std::uintptr_t>(drop));
    if (it == s.drops.end())
        return 0;
    if (index == 0xFFFFFFFFu)
        return static_cast<unsigned int>(it->second.size());
    if (index >= it->second.size())
        return 0;
    if (path)
        *path = it->second[index];
    return static_cast<unsigned int>(it->second[index].size());
}

void dragFinish(HDROP drop)
{
    get().drops.erase(reinterpret_cast<std::uintptr_t>(drop));
}

bool getKeyboardState(unsigned char states[256])
{
    if (!onVideoThread())
        return false;
    refreshToggles();
    std::memcpy(states, get().keys, 256);
    return true;
}

} // namespace PLATFORM
} // namespace RIR
