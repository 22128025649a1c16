#include "platform/sdlWindow.h"

#include "platform/copyData.h"
#include "platform/sdlState.h"

#include <GL/glew.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>
#include <cstring>

namespace RIR
{
namespace PLATFORM
{
namespace SDLSTATE
{

state& get()
{
    static state s;
    return s;
}

namespace
{

XErrorHandler earlierXErrorHandler = nullptr;

// A thread that queues an event while the main loop waits wakes it by sending an event to one of its
// windows over a display connection of its own. The server may handle that request after the main
// connection has destroyed the window; the main loop is awake by then and the wake-up is no longer
// needed. Every other error goes where it went before.
int onXError(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return earlierXErrorHandler ? earlierXErrorHandler(display, error) : 0;
}

// Waits until the server has made the window, so that a wake-up sent to it from another connection
// finds it.
void awaitServer(SDL_Window* sdl)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdl, &info) && info.subsystem == SDL_SYSWM_X11)
        XSync(info.info.x11.display, False);
}

} // namespace

bool video()
{
    state& s = get();
    if (s.videoTried)
        return s.videoReady;
    s.videoTried = true;
    // Ctrl-C must end the program as usual, not become a quit event nobody asked for.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::printf("platform: no display: %s\n", SDL_GetError());
        return false;
    }
    Uint32 first = SDL_RegisterEvents(2);
    if (first == (Uint32)-1)
    {
        std::printf("platform: no user events left: %s\n", SDL_GetError());
        return false;
    }
    s.postedEvent = first;
    s.sentEvent = first + 1;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0)
        earlierXErrorHandler = XSetErrorHandler(onXError);
    s.videoThread = std::this_thread::get_id();
    SDL_StartTextInput();
    s.videoReady = true;
    return true;
}

bool onVideoThread()
{
    return video() && get().videoThread == std::this_thread::get_id();
}

window* find(HWND hwnd)
{
    state& s = get();
    auto it = s.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it == s.windows.end() ? nullptr : &it->second;
}

bool pushEvent(SDL_Event& event)
{
    std::lock_guard<std::mutex> hold(get().pushLock);
    return SDL_PushEvent(&event) == 1;
}

bool takesInput(std::uintptr_t id)
{
    state& s = get();
    std::lock_guard<std::mutex> hold(s.enabledLock);
    return s.alive.count(id) && !s.disabled.count(id);
}

namespace
{

// Records the window's WS_DISABLED bit; false for a window that is gone.
bool setDisabled(std::uintptr_t id, bool disabled)
{
    state& s = get();
    std::lock_guard<std::mutex> hold(s.enabledLock);
    if (!s.alive.count(id))
        return false;
    if (disabled)
        s.disabled.insert(id);
    else
        s.disabled.erase(id);
    return true;
}

} // namespace

window* findSdl(Uint32 sdlWindowId)
{
    state& s = get();
    auto it = s.bySdlId.find(sdlWindowId);
    if (it == s.bySdlId.end())
        return nullptr;
    auto w = s.windows.find(it->second);
    return w == s.windows.end() ? nullptr : &w->second;
}

HWND handleOf(const window& w)
{
    return reinterpret_cast<HWND>(w.id);
}

LRESULT callProcedure(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam)
{
    window* w = find(hwnd);
    if (!w)
        return 0;
    auto c = get().classes.find(w->className);
    if (c == get().classes.end() || !c->second.procedure)
        return 0;
    return c->second.procedure(hwnd, msg, wParam, lParam);
}

} // namespace SDLSTATE

using namespace SDLSTATE;

namespace
{

// Stores value in one member of the window's record; false for an unknown window.
template <class T> bool setWindowValue(HWND hwnd, T window::*member, T value)
{
    window* w = find(hwnd);
    if (!w)
        return false;
    w->*member = value;
    return true;
}

window* videoWindow(HWND hwnd)
{
    if (!onVideoThread())
        return nullptr;
    window* w = find(hwnd);
    return (w && w->sdl) ? w : nullptr;
}

void bordersOf(const window& w, int& top, int& left, int& bottom, int& right)
{
    top = left = bottom = right = 0;
    if (SDL_GetWindowBordersSize(w.sdl, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
}

SDL_SystemCursor systemCursorOf(int id)
{
    switch (id)
    {
    case IDC_IBEAM:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case IDC_WAIT:
        return SDL_SYSTEM_CURSOR_WAIT;
    case IDC_CROSS:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case IDC_SIZENWSE:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case IDC_SIZENESW:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case IDC_SIZEWE:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case IDC_SIZENS:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case IDC_SIZEALL:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case IDC_NO:
        return SDL_SYSTEM_CURSOR_NO;
    case IDC_HAND:
        return SDL_SYSTEM_CURSOR_HAND;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

bool isKnownCursor(int id)
{
    return id == IDC_ARROW || systemCursorOf(id) != SDL_SYSTEM_CURSOR_ARROW;
}

void applyCursor(HCURSOR cursor)
{
    int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(cursor));
    if (!isKnownCursor(id) || !onVideoThread())
        return;
    state& s = get();
    SDL_Cursor*& c = s.cursors[id];
    if (!c)
        c = SDL_CreateSystemCursor(systemCursorOf(id));
    if (c)
        SDL_SetCursor(c);
}

} // namespace

bool isVideoAvailable()
{
    return video();
}

HINSTANCE getModuleHandle()
{
    static char module;
    return &module;
}

int getScreenWidth()
{
    SDL_DisplayMode mode;
    if (!video() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    return mode.w;
}

int getScreenHeight()
{
    SDL_DisplayMode mode;
    if (!video() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    return mode.h;
}

bool registerClass(const WNDCLASS& windowClass)
{
    state& s = get();
    if (windowClass.className.empty() || s.classes.count(windowClass.className))
        return false;
    SDLSTATE::windowClass c;
    c.style = windowClass.style;
    c.procedure = windowClass.procedure;
    c.instance = windowClass.instance;
    c.icon = windowClass.icon;
    c.cursor = windowClass.cursor;
    s.classes[windowClass.className] = c;
    return true;
}

bool unregisterClass(const std::string& className, HINSTANCE instance)
{
    state& s = get();
    auto it = s.classes.find(className);
    if (it == s.classes.end() || it->second.instance != instance || it->second.windows > 0)
        return false;
    s.classes.erase(it);
    return true;
}

std::uint32_t getClassStyle(HWND hwnd)
{
    window* w = find(hwnd);
    if (!w)
        return 0;
    auto c = get().classes.find(w->className);
    return c == get().classes.end() ? 0 : c->second.style;
}

bool setClassStyle(HWND hwnd, std::uint32_t style)
{
    window* w = find(hwnd);
    if (!w)
        return false;
    auto c = get().classes.find(w->className);
    if (c == get().classes.end())
        return false;
    c->second.style = style;
    return true;
}

bool setClassCursor(HWND hwnd, HCURSOR cursor)
{
    window* w = find(hwnd);
    if (!w)
        return false;
    auto c = get().classes.find(w->className);
    if (c == get().classes.end())
        return false;
    c->second.cursor = cursor;
    if (w->sdl && SDL_GetMouseFocus() == w->sdl)
        applyCursor(cursor);
    return true;
}

HWND createWindow(std::uint32_t exStyle, const std::string& className, const std::string& captionUtf8,
                  std::uint32_t style, int x, int y, int width, int height)
{
    if (!onVideoThread())
        return nullptr;
    state& s = get();
    auto c = s.classes.find(className);
    if (c == s.classes.end())
        return nullptr;

    bool popup = (style & WS_POPUP) != 0;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!popup)
        flags |= SDL_WINDOW_OPENGL;
    if (style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    if ((style & WS_CAPTION) != WS_CAPTION)
        flags |= SDL_WINDOW_BORDERLESS;
    if ((exStyle & WS_EX_TOOLWINDOW) && !(exStyle & WS_EX_APPWINDOW))
        flags |= SDL_WINDOW_SKIP_TASKBAR;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, s.samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, s.samples > 1 ? s.samples : 0);

    int w = width > 0 ? width : 1;
    int h = height > 0 ? height : 1;
    SDL_Window* sdl = popup ? SDL_CreateShapedWindow(captionUtf8.c_str(), x, y, w, h, flags)
                            : SDL_CreateWindow(captionUtf8.c_str(), x, y, w, h, flags);
    if (!sdl)
    {
        std::printf("platform: window not created: %s\n", SDL_GetError());
        return nullptr;
    }
    awaitServer(sdl);

    window record;
    record.id = s.nextId++;
    record.sdl = sdl;
    record.className = className;
    record.style = style & ~(WS_VISIBLE | WS_DISABLED);
    record.exStyle = exStyle;
    record.shaped = popup;
    s.windows[record.id] = record;
    {
        std::lock_guard<std::mutex> hold(s.enabledLock);
        s.alive.insert(record.id);
    }
    setDisabled(record.id, (style & WS_DISABLED) != 0);
    s.bySdlId[SDL_GetWindowID(sdl)] = record.id;
    s.windowSamples[record.id] = s.samples > 1 ? s.samples : 0;
    c->second.windows++;
    HWND hwnd = reinterpret_cast<HWND>(record.id);

    callProcedure(hwnd, WM_CREATE, 0, 0);
    if (!find(hwnd))
        return nullptr;
    if (style & WS_VISIBLE)
        showWindow(hwnd, SW_SHOW);
    return hwnd;
}

bool destroyWindow(HWND hwnd)
{
    if (!videoWindow(hwnd))
        return false;
    callProcedure(hwnd, WM_DESTROY, 0, 0);
    copyDataStopListening(hwnd);
    window* w = find(hwnd);
    if (!w || !w->sdl)
        return false;
    state& s = get();
    // A context left by its owner goes with its window.
    for (auto it = s.glContexts.begin(); it != s.glContexts.end();)
    {
        if (it->second.window != w->id)
        {
            ++it;
            continue;
        }
        if (SDL_GL_GetCurrentContext() == it->second.context)
            SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(it->second.context);
        it = s.glContexts.erase(it);
    }
    SDL_Window* sdl = w->sdl;
    s.bySdlId.erase(SDL_GetWindowID(sdl));
    auto c = s.classes.find(w->className);
    if (c != s.classes.end())
        c->second.windows--;
    for (auto it = s.pending.begin(); it != s.pending.end();)
        it = it->hwnd == hwnd ? s.pending.erase(it) : it + 1;
    s.windowSamples.erase(w->id);
    {
        std::lock_guard<std::mutex> hold(s.enabledLock);
        s.alive.erase(w->id);
        s.disabled.erase(w->id);
    }
    s.windows.erase(w->id);
    {
        std::lock_guard<std::mutex> hold(s.pushLock);
        SDL_DestroyWindow(sdl);
    }
    return true;
}

bool isWindow(HWND hwnd)
{
    return find(hwnd) != nullptr;
}

bool showWindow(HWND hwnd, int command)
{
    window* w = videoWindow(hwnd);
    if (!w)
        return false;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    switch (command)
    {
    case SW_HIDE:
        SDL_HideWindow(w->sdl);
        w->style &= ~WS_VISIBLE;
        break;
    case SW_MAXIMIZE:
        SDL_ShowWindow(w->sdl);
        SDL_MaximizeWindow(w->sdl);
        w->style |= WS_VISIBLE;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        SDL_ShowWindow(w->sdl);
        SDL_MinimizeWindow(w->sdl);
        w->style |= WS_VISIBLE;
        break;
    case SW_RESTORE:
        SDL_ShowWindow(w->sdl);
        SDL_RestoreWindow(w->sdl);
        w->style |= WS_VISIBLE;
        break;
    default:
        SDL_ShowWindow(w->sdl);
        w->style |= WS_VISIBLE;
        break;
    }
    return wasVisible;
}

bool isWindowVisible(HWND hwnd)
{
    window* w = find(hwnd);
    return w && (w->style & WS_VISIBLE);
}

std::uint32_t getWindowStyle(HWND hwnd)
{
    window* w = find(hwnd);
    if (!w)
        return 0;
    return takesInput(w->id) ? w->style : (w->style | static_cast<std::uint32_t>(WS_DISABLED));
}

std::uint32_t getWindowExStyle(HWND hwnd)
{
    window* w = find(hwnd);
    return w ? w->exStyle : 0;
}

bool setWindowStyle(HWND hwnd, std::uint32_t style)
{
    window* w = videoWindow(hwnd);
    if (!w)
        return false;
    SDL_SetWindowResizable(w->sdl, (style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowBordered(w->sdl, (style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    bool visible = (style & WS_VISIBLE) != 0;
    if (visible != ((w->style & WS_VISIBLE) != 0))
        showWindow(hwnd, visible ? SW_SHOW : SW_HIDE);
    w->style = style & ~WS_DISABLED;
    setDisabled(w->id, (style & WS_DISABLED) != 0);
    return true;
}

bool setWindowExStyle(HWND hwnd, std::uint32_t exStyle)
{
    // The task-bar entry is fixed when the native window is made; the value is kept for the reader.
    return setWindowValue(hwnd, &window::exStyle, exStyle);
}

LPARAM getWindowUserData(HWND hwnd)
{
    window* w = find(hwnd);
    return w ? w->userData : 0;
}

bool setWindowUserData(HWND hwnd, LPARAM value)
{
    return setWindowValue(hwnd, &window::userData, value);
}

bool setWindowText(HWND hwnd, const std::string& captionUtf8)
{
    window* w = videoWindow(hwnd);
    if (!w)
        return false;
    SDL_SetWindowTitle(w->sdl, captionUtf8.c_str());
    return true;
}

std::string getWindowText(HWND hwnd)
{
    window* w = videoWindow(hwnd);
    return w ? std::string(SDL_GetWindowTitle(w->sdl)) : std::string();
}

bool setForegroundWindow(HWND hwnd)
{
    window* w = videoWindow(hwnd);
    if (!w)
        return false;
    SDL_RaiseWindow(w->sdl);
    return true;
}

bool enableWindow(HWND hwnd, bool enable)
{
    return setDisabled(reinterpret_cast<std::uintptr_t>(hwnd), !enable);
}

bool isWindowEnabled(HWND hwnd)
{
    return takesInput(reinterpret_cast<std::uintptr_t>(hwnd));
}

bool setFocus(HWND hwnd)
{
    window* w = videoWindow(hwnd);
    if (!w || !(w->style & WS_VISIBLE))
        return false;
    return SDL_SetWindowInputFocus(w->sdl) == 0;
}

bool setTopmost(HWND hwnd)
{
    window* w = videoWindow(hwnd);
    if (!w)
        return false;
    SDL_SetWindowAlwaysOnTop(w->sdl, SDL_TRUE);
    return true;
}

bool getWindowRect(HWND hwnd, RECT& rect)
{
    window* w = videoWindow(hwnd);
    if (!w)
        return false;
    int x, y, cw, ch, top, left, bottom, right;
    SDL_GetWindowPosition(w->sdl, &x, &y);
    SDL_GetWindowSize(w->sdl, &cw, &ch);
    bordersOf(*w, top, left, bottom, right);
    rect.left = x - left;
    rect.top = y - top;
    rect.right = x + cw + right;
    rect.bottom = y + ch + bottom;
    return true;
}

bool getClientRect(HWND hwnd, RECT& rect)
{
    window* w = videoWindow(hwnd);
    if (!w)
        return false;
    int cw, ch;
    SDL_GetWindowSize(w->sdl, &cw, &ch);
    rect = RECT();
    rect.right = cw;
    rect.bottom = ch;
    return true;
}

bool setWindowPos(HWND hwnd, int x, int y, int width, int height, unsigned int flags)
{
    window* w = videoWindow(hwnd);
    if (!w)
        return false;
    int top, left, bottom, right;
    bordersOf(*w, top, left, bottom, right);
    if (!(flags & SWP_NOSIZE))
    {
        int cw = width - left - right;
        int ch = height - top - bottom;
        SDL_SetWindowSize(w->sdl, cw > 0 ? cw : 1, ch > 0 ? ch : 1);
    }
    if (!(flags & SWP_NOMOVE))
        SDL_SetWindowPosition(w->sdl, x + left, y + top);
    if (flags & SWP_SHOWWINDOW)
        showWindow(hwnd, SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        showWindow(hwnd, SW_HIDE);
    return true;
}

bool screenToClient(HWND hwnd, POINT& point)
{
    window* w = videoWindow(hwnd);
    if (!w)
        return false;
    int x, y;
    SDL_GetWindowPosition(w->sdl, &x, &y);
    point.x -= x;
    point.y -= y;
    return true;
}

bool clientToScreen(HWND hwnd, POINT& point)
{
    window* w = videoWindow(hwnd);
    if (!w)
        return false;
    int x, y;
    SDL_GetWindowPosition(w->sdl, &x, &y);
    point.x += x;
    point.y += y;
    return true;
}

bool getCursorPos(POINT& point)
{
    if (!onVideoThread())
        return false;
    SDL_GetGlobalMouseState(&point.x, &point.y);
    return true;
}

bool setCursorPos(int x, int y)
{
    if (!onVideoThread())
        return false;
    return SDL_WarpMouseGlobal(x, y) == 0;
}

HCURSOR loadCursor(int id)
{
    return isKnownCursor(id) ? reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(id)) : nullptr;
}

HICON loadIcon(int id)
{
    // The window system draws its own icon for both; there is no picture to hold.
    if (id != IDI_APPLICATION && id != IDI_WINLOGO)
        return nullptr;
    return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(id));
}

bool dragAcceptFiles(HWND hwnd, bool accept)
{
    return setWindowValue(hwnd, &window::acceptFiles, accept);
}

bool trackMouseLeave(HWND hwnd)
{
    return setWindowValue(hwnd, &window::trackLeave, true);
}

HDC getDC(HWND hwnd)
{
    window* w = find(hwnd);
    if (!w || !w->sdl)
        return nullptr;
    w->dcTaken = true;
    return reinterpret_cast<HDC>(w->id);
}

bool releaseDC(HWND hwnd, HDC dc)
{
    window* w = find(hwnd);
    if (!w || reinterpret_cast<std::uintptr_t>(dc) != w->id || !w->dcTaken)
        return false;
    w->dcTaken = false;
    return true;
}

HWND windowFromDC(HDC dc)
{
    window* w = find(reinterpret_cast<HWND>(dc));
    return w ? handleOf(*w) : nullptr;
}

void setPixelFormatSamples(int samples)
{
    get().samples = samples > 1 ? samples : 0;
}

int getPixelFormatSamples(HWND hwnd)
{
    auto it = get().windowSamples.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it == get().windowSamples.end() ? 0 : it->second;
}

HGLRC createGLContext(HDC dc)
{
    window* w = videoWindow(reinterpret_cast<HWND>(dc));
    if (!w || w->shaped)
        return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(w->sdl);
    if (!context)
    {
        std::printf("platform: no GL context: %s\n", SDL_GetError());
        return nullptr;
    }
    state& s = get();
    std::uintptr_t id = s.nextId++;
    s.glContexts[id] = {context, w->id};
    return reinterpret_cast<HGLRC>(id);
}

bool makeCurrent(HDC dc, HGLRC context)
{
    if (!onVideoThread())
        return false;
    state& s = get();
    if (!dc && !context)
        return SDL_GL_MakeCurrent(nullptr, nullptr) == 0;
    window* w = videoWindow(reinterpret_cast<HWND>(dc));
    auto it = s.glContexts.find(reinterpret_cast<std::uintptr_t>(context));
    if (!w || it == s.glContexts.end())
        return false;
    return SDL_GL_MakeCurrent(w->sdl, it->second.context) == 0;
}

bool swapBuffers(HDC dc)
{
    window* w = videoWindow(reinterpret_cast<HWND>(dc));
    if (!w)
        return false;
    SDL_GL_SwapWindow(w->sdl);
    return true;
}

bool deleteGLContext(HGLRC context)
{
    if (!onVideoThread())
        return false;
    state& s = get();
    auto it = s.glContexts.find(reinterpret_cast<std::uintptr_t>(context));
    if (it == s.glContexts.end())
        return false;
    if (SDL_GL_GetCurrentContext() == it->second.context)
        SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(it->second.context);
    s.glContexts.erase(it);
    return true;
}

bool initGLExtensions()
{
    if (!onVideoThread() || !SDL_GL_GetCurrentContext())
        return false;
    static bool done = false;
    if (done)
        return true;
    glewExperimental = GL_TRUE;
    GLenum result = glewInit();
    // GLEW on a GLX context may report "no GLX display" while the GL entry points load fine.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY)
    {
        std::printf("platform: GL extensions not loaded: %s\n",
                    reinterpret_cast<const char*>(glewGetErrorString(result)));
        return false;
    }
    done = true;
    return true;
}

} // namespace PLATFORM
} // namespace RIR
