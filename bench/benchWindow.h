// A native window (the drawing tests' own) with an initialised OpenGL renderer, for the benchmarks that
// draw (run under Xvfb).
#pragma once

#include "engine/renderer/renderGL.h"
#include "platform/sdlWindow.h"
#include "tests/engine/renderer/glTestWindow.h"

#include <memory>

namespace roveze_bench
{

class glWindow
{
public:
    explicit glWindow(RIR::RENDERING::renderer::VERTEXPROCESSING_TYPE mode =
                          RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS)
    {
        if (!RIR::PLATFORM::isVideoAvailable())
            return;
        window = std::make_unique<roveze_test::glWindow>(256);
        bool recreate = false;
        render.setCurrentVertexProcessingType(mode);
        ready = render.createContext(window->dc, window->hwnd, recreate) && render.init();
    }
    ~glWindow()
    {
        if (window)
            render.deleteContext();
    }
    glWindow(const glWindow&) = delete;
    glWindow& operator=(const glWindow&) = delete;

    RIR::RENDERING::renderGL render;
    // False without a display or an OpenGL context.
    bool ready = false;

private:
    std::unique_ptr<roveze_test::glWindow> window;
};

} // namespace roveze_bench
