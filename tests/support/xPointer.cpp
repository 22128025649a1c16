#include "tests/support/xPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>

namespace roveze_test
{

namespace
{

// An X error of our own requests (a window gone, say) fails the call instead of ending the process.
bool failed = false;

int noteError(Display*, XErrorEvent*)
{
    failed = true;
    return 0;
}

// Runs send with errors noted and the requests synced; false when the server refused one.
template <class Send> bool synced(Display* display, Send send)
{
    failed = false;
    XErrorHandler before = XSetErrorHandler(noteError);
    const bool sent = send();
    XSync(display, False);
    XSetErrorHandler(before);
    return sent && !failed;
}

} // namespace

xPointer::~xPointer()
{
    disconnect();
}

void xPointer::disconnect()
{
    if (display)
        XCloseDisplay(display);
    display = nullptr;
    displayName.clear();
}

bool xPointer::connect()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return false;
    if (display && displayName == name)
        return true;
    disconnect();
    display = XOpenDisplay(name);
    if (!display)
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
    {
        disconnect();
        return false;
    }
    displayName = name;
    return true;
}

bool xPointer::moveTo(const std::string& window, int left, int top)
{
    char* end = nullptr;
    const Window target = Window(std::strtoul(window.c_str(), &end, 10));
    if (window.empty() || *end != '\0' || !connect())
        return false;
    return synced(display,
                  [&]
                  {
                      int x = 0, y = 0;
                      Window child = 0;
                      return XTranslateCoordinates(display, target, DefaultRootWindow(display), left, top, &x, &y,
                                                   &child) &&
                             XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
                  });
}

bool xPointer::button(int which, bool down)
{
    return connect() && synced(display, [&] { return XTestFakeButtonEvent(display, unsigned(which), down, CurrentTime) != 0; });
}

bool xPointer::click(int which, int times)
{
    if (!connect() || times < 1)
        return false;
    return synced(display,
                  [&]
                  {
                      bool sent = true;
                      for (int k = 0; k < times && sent; ++k)
                          sent = XTestFakeButtonEvent(display, unsigned(which), True, CurrentTime) &&
                                 XTestFakeButtonEvent(display, unsigned(which), False, CurrentTime);
                      return sent;
                  });
}

} // namespace roveze_test
