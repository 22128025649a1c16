// The X server's pointer worked from inside the test as a hand works it: moves to a spot of a window, presses
// and releases of its buttons. Each is sent through the server's test extension and synced, so the server
// has made its events when a call returns, without a process started per move.
#pragma once

#include <string>

struct _XDisplay;

namespace roveze_test
{

class xPointer
{
public:
    xPointer() = default;
    xPointer(const xPointer&) = delete;
    xPointer& operator=(const xPointer&) = delete;
    ~xPointer();

    // window: an X window id in decimal, as xdotool prints it; left and top within the window.
    bool moveTo(const std::string& window, int left, int top);
    bool button(int which, bool down);
    // times presses and releases of the button, one after another.
    bool click(int which, int times);

private:
    // The connection to the server $DISPLAY names; false without one or without the test extension.
    bool connect();
    void disconnect();

    _XDisplay* display = nullptr;
    std::string displayName;
};

} // namespace roveze_test
