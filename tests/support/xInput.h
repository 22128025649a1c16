// The X server's pointer and keyboard worked from inside the test as a hand works them: moves to a spot of a
// window, presses and releases of the pointer's buttons, keys typed. Each is sent through the server's test
// extension and synced, so the server has made its events when a call returns, without a process started per
// move or key.
#pragma once

#include <string>

struct _XDisplay;

namespace roveze_test
{

class xInput
{
public:
    xInput() = default;
    xInput(const xInput&) = delete;
    xInput& operator=(const xInput&) = delete;
    ~xInput();

    // window: an X window id in decimal, as xdotool prints it; left and top within the window.
    bool moveTo(const std::string& window, int left, int top);
    bool button(int which, bool down);
    // times presses and releases of the button, one after another.
    bool click(int which, int times);
    // A printable ASCII character typed on the key the keyboard has for it, with shift where it takes one;
    // false for any other character and when the keyboard has no key for it.
    bool typeCharacter(char c);

private:
    // The connection to the server $DISPLAY names; false without one or without the test extension.
    bool connect();
    void disconnect();

    _XDisplay* display = nullptr;
    std::string displayName;
};

} // namespace roveze_test
