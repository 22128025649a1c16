// A 256 x 256 window with an initialised OpenGL renderer for the drawing benchmarks (needs a display;
// run under Xvfb).
#pragma once

#include "engine/renderer/renderGL.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"

#include <benchmark/benchmark.h>

#include <string>

namespace roveze_bench
{

// Calls body(render) with the renderer's context current; skips the benchmark when there is no
// display or no context.
template <class Body>
void inGLWindow(benchmark::State& state, RIR::RENDERING::renderer::VERTEXPROCESSING_TYPE mode, Body&& body)
{
    using namespace RIR::PLATFORM;
    if (!isVideoAvailable())
    {
        state.SkipWithError("no display");
        return;
    }
    static int counter = 0;
    WNDCLASS c;
    c.style = CS_OWNDC;
    c.procedure = defWindowProc;
    c.instance = getModuleHandle();
    c.className = "RENDERGLBENCH" + std::to_string(counter++);
    registerClass(c);
    HWND hwnd = createWindow(0, c.className, "bench", WS_CAPTION | WS_VISIBLE, 0, 0, 256, 256);
    {
        RIR::RENDERING::renderGL render;
        bool recreate = false;
        render.setCurrentVertexProcessingType(mode);
        if (!render.createContext(getDC(hwnd), hwnd, recreate) || !render.init())
            state.SkipWithError("no OpenGL context");
        else
            body(render);
    }
    destroyWindow(hwnd);
    unregisterClass(c.className, getModuleHandle());
    MSG m;
    while (peekMessage(m, true))
        dispatchMessage(m);
}

} // namespace roveze_bench
