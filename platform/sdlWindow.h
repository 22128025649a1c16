// Native windows, window classes, cursors and OpenGL contexts of the platform layer (over SDL2).
#pragma once

#include "platform/winTypes.h"

#include <string>

namespace RIR
{
namespace PLATFORM
{

struct WNDCLASS
{
    std::uint32_t style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    std::string className;
};

// True when a display could be opened (the first call opens it).
bool isVideoAvailable();
// The executable module's handle.
HINSTANCE getModuleHandle();
// Size of the primary screen in pixels; 0 without a display.
int getScreenWidth();
int getScreenHeight();

// Fails when the name is empty or already registered.
bool registerClass(const WNDCLASS& windowClass);
// Fails while windows of the class exist or when it was never registered.
bool unregisterClass(const std::string& className, HINSTANCE instance);
std::uint32_t getClassStyle(HWND hwnd);
bool setClassStyle(HWND hwnd, std::uint32_t style);
bool setClassCursor(HWND hwnd, HCURSOR cursor);

// Creates a window of a registered class; position and size are the outer rectangle, y from the top of
// the screen. The class procedure receives WM_CREATE before this returns. A WS_POPUP window can take a
// shape (setWindowShape). Null on failure.
HWND createWindow(std::uint32_t exStyle, const std::string& className, const std::string& captionUtf8,
                  std::uint32_t style, int x, int y, int width, int height);
// Sends WM_DESTROY, then destroys the window and its GL contexts.
bool destroyWindow(HWND hwnd);
bool isWindow(HWND hwnd);
bool showWindow(HWND hwnd, int command);
bool isWindowVisible(HWND hwnd);
std::uint32_t getWindowStyle(HWND hwnd);
std::uint32_t getWindowExStyle(HWND hwnd);
// Applies what the window system can show of a style: frame, resize border, visibility.
bool setWindowStyle(HWND hwnd, std::uint32_t style);
bool setWindowExStyle(HWND hwnd, std::uint32_t exStyle);
LPARAM getWindowUserData(HWND hwnd);
bool setWindowUserData(HWND hwnd, LPARAM value);
bool setWindowText(HWND hwnd, const std::string& captionUtf8);
std::string getWindowText(HWND hwnd);
// Raises the window above the others and asks the window system to give it the input focus.
bool setForegroundWindow(HWND hwnd);
// A disabled window (style WS_DISABLED) is given no mouse, keyboard, drop or close-button input: those
// events are dropped, never queued. Its posted and sent messages still arrive. False for an unknown window.
// Both calls may come from any thread (a job enables its parent window again from its worker).
bool enableWindow(HWND hwnd, bool enable);
// False for a disabled or an unknown window.
bool isWindowEnabled(HWND hwnd);
bool setFocus(HWND hwnd);
// Keeps the window above the others.
bool setTopmost(HWND hwnd);

// Outer rectangle in screen pixels, y from the top of the screen.
bool getWindowRect(HWND hwnd, RECT& rect);
// Client rectangle: (0, 0, width, height).
bool getClientRect(HWND hwnd, RECT& rect);
// Moves and sizes the outer rectangle (SWP_NOMOVE, SWP_NOSIZE, SWP_SHOWWINDOW, SWP_HIDEWINDOW honoured).
bool setWindowPos(HWND hwnd, int x, int y, int width, int height, unsigned int flags);
bool screenToClient(HWND hwnd, POINT& point);
bool clientToScreen(HWND hwnd, POINT& point);
bool getCursorPos(POINT& point);
bool setCursorPos(int x, int y);

// System cursors and icons by their IDC_ / IDI_ ids; null for an unknown id.
HCURSOR loadCursor(int id);
HICON loadIcon(int id);

// Whether WM_DROPFILES is sent to the window.
bool dragAcceptFiles(HWND hwnd, bool accept);
// Arms a single WM_MOUSELEAVE for when the mouse leaves the client area.
bool trackMouseLeave(HWND hwnd);

// The window's one device context (class style CS_OWNDC is implied).
HDC getDC(HWND hwnd);
bool releaseDC(HWND hwnd, HDC dc);
HWND windowFromDC(HDC dc);

// Samples per pixel for windows created from now on (0 or 1: none). Multisampling is a property of the
// native window, so a window must be created again for it to apply.
void setPixelFormatSamples(int samples);
int getPixelFormatSamples(HWND hwnd);
// An OpenGL compatibility-profile context for the window (double buffered, depth 24, stencil 8).
HGLRC createGLContext(HDC dc);
bool makeCurrent(HDC dc, HGLRC context);
bool swapBuffers(HDC dc);
bool deleteGLContext(HGLRC context);
// Loads the OpenGL extension entry points; needs a current context; once per process is enough.
bool initGLExtensions();

} // namespace PLATFORM
} // namespace RIR
