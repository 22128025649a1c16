#include "tests/support/xInput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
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

xInput::~xInput()
{
    disconnect();
}

void xInput::disconnect()
{
    if (display)
        XCloseDisplay(display);
    display = nullptr;
    displayName.clear();
}

bool xInput::connect()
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

bool xInput::moveTo(const std::string& window, int left, int top)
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

bool xInput::button(int which, bool down)
{
    return connect() && synced(display, [&] { return XTestFakeButtonEvent(display, unsigned(which), down, CurrentTime) != 0; });
}

bool xInput::click(int which, int times)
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

bool xInput::typeCharacter(char c)
{
    // Printable ASCII characters are their own key symbols.
    if (c < 0x20 || c > 0x7e || !connect())
        return false;
    const KeySym symbol = KeySym(static_cast<unsigned char>(c));
    const KeyCode code = XKeysymToKeycode(display, symbol);
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (code == 0)
        return false;
    const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
    if (shifted && (shift == 0 || XkbKeycodeToKeysym(display, code, 0, 1) != symbol))
        return false;
    return synced(display,
                  [&]
                  {
                      bool sent = !shifted || XTestFakeKeyEvent(display, shift, True, CurrentTime);
                      sent = sent && XTestFakeKeyEvent(display, code, True, CurrentTime) &&
                             XTestFakeKeyEvent(display, code, False, CurrentTime);
                      return (!shifted || XTestFakeKeyEvent(display, shift, False, CurrentTime)) && sent;
                  });
}

} // namespace roveze_test
