// A visible native window with an initialised OpenGL renderer for the benchmarks that reach the driver
// (run under Xvfb without a display).
#pragma once

#include "engine/renderer/renderGL.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"

#include <string>

namespace roveze_bench
{

class glBenchWindow
{
public:
    explicit glBenchWindow(RIR::RENDERING::renderer::VERTEXPROCESSING_TYPE mode)
    {
        using namespace RIR::PLATFORM;
        if (!isVideoAvailable())
            return;
        static int counter = 0;
        WNDCLASS c;
        c.style = CS_OWNDC;
        c.procedure = defWindowProc;
        c.instance = getModuleHandle();
        c.className = "RENDERGLBENCH" + std::to_string(counter++);
        className = c.className;
        registerClass(c);
        hwnd = createWindow(0, className, "bench", WS_CAPTION | WS_VISIBLE, 0, 0, 256, 256);
        bool recreate = false;
        render.setCurrentVertexProcessingType(mode);
        ready = render.createContext(getDC(hwnd), hwnd, recreate) && render.init();
    }
    ~glBenchWindow()
    {
        using namespace RIR::PLATFORM;
        if (!hwnd)
            return;
        render.deleteContext();
        destroyWindow(hwnd);
        unregisterClass(className, getModuleHandle());
        MSG m;
        while (peekMessage(m, true))
            dispatchMessage(m);
    }
    glBenchWindow(const glBenchWindow&) = delete;
    glBenchWindow& operator=(const glBenchWindow&) = delete;

    RIR::RENDERING::renderGL render;
    bool ready = false;

private:
    std::string className;
    RIR::PLATFORM::HWND hwnd = nullptr;
};

} // namespace roveze_bench
