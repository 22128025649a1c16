// A bare native window of its own class, for the tests that draw through a real OpenGL context.
#pragma once

#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"

#include <string>

namespace roveze_test
{

class glWindow
{
public:
    explicit glWindow(int size = 64)
    {
        using namespace RIR::PLATFORM;
        static int counter = 0;
        WNDCLASS c;
        c.style = CS_OWNDC;
        c.procedure = defWindowProc;
        c.instance = getModuleHandle();
        c.className = "RENDERGLTEST" + std::to_string(counter++);
        className = c.className;
        registerClass(c);
        hwnd = createWindow(0, className, "renderGL", WS_CAPTION | WS_VISIBLE, 10, 10, size, size);
        dc = getDC(hwnd);
    }
    ~glWindow()
    {
        using namespace RIR::PLATFORM;
        destroyWindow(hwnd);
        unregisterClass(className, getModuleHandle());
        MSG m;
        while (peekMessage(m, true))
            dispatchMessage(m);
    }
    glWindow(const glWindow&) = delete;
    glWindow& operator=(const glWindow&) = delete;

    std::string className;
    RIR::PLATFORM::HWND hwnd = nullptr;
    RIR::PLATFORM::HDC dc = nullptr;
};

} // namespace roveze_test
