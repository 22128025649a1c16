// A visible native window with an initialised OpenGL renderer for the benchmarks that reach the driver
// (run under Xvfb without a display); the window is the drawing tests' own.
#pragma once

#include "engine/renderer/renderGL.h"
#include "tests/engine/renderer/glTestWindow.h"

#include <memory>

namespace roveze_bench
{

class glBenchWindow
{
public:
    explicit glBenchWindow(RIR::RENDERING::renderer::VERTEXPROCESSING_TYPE mode)
    {
        render.setCurrentVertexProcessingType(mode);
        if (!RIR::PLATFORM::isVideoAvailable())
            return;
        window = std::make_unique<roveze_test::glWindow>(256);
        bool recreate = false;
        ready = render.createContext(window->dc, window->hwnd, recreate) && render.init();
    }
    ~glBenchWindow() = default;
    glBenchWindow(const glBenchWindow&) = delete;
    glBenchWindow& operator=(const glBenchWindow&) = delete;

private:
    // Made before the renderer and destroyed after it.
    std::unique_ptr<roveze_test::glWindow> window;

public:
    RIR::RENDERING::renderGL render;
    bool ready = false;
};

} // namespace roveze_bench
