// A visible native window with an initialised OpenGL renderer for the benchmarks that reach the driver
// (run under Xvfb without a display); the window is the drawing tests' own.
#pragma once

#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderTargetInstance.h"
#include "tests/engine/renderer/glTestWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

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
        screen.width.setValue(256);
        screen.height.setValue(256);
        screen.clearColor.setValue(RIR::CORE::color(CLEAR_RED, CLEAR_GREEN, CLEAR_BLUE, 0));
        screen.clearColorBuffer.setValue(true);
        screen.clearDepthBuffer.setValue(true);
    }
    ~glBenchWindow() = default;
    glBenchWindow(const glBenchWindow&) = delete;
    glBenchWindow& operator=(const glBenchWindow&) = delete;

    // The window's colour and depth cleared, as a frame starts: the depth buffer holds 0 until then, which
    // no fragment passes.
    void clear() { render.clear(screen); }
    // Whether what was drawn since the last clear shows: a pixel of the window not in the clear colour.
    bool drewSomething()
    {
        std::vector<std::uint8_t> pixels(4 * 256 * 256);
        render.readPixels(0, 0, 256, 256, RIR::RENDERING::renderer::PD_RGBA, RIR::RENDERING::renderer::DT_UNSIGNED_BYTE,
                          pixels.data());
        for (std::size_t p = 0; p < pixels.size(); p += 4)
            if (pixels[p] != CLEAR_RED || pixels[p + 1] != CLEAR_GREEN || pixels[p + 2] != CLEAR_BLUE)
                return true;
        return false;
    }

private:
    // Made before the renderer and destroyed after it.
    std::unique_ptr<roveze_test::glWindow> window;

public:
    RIR::RENDERING::renderGL render;
    bool ready = false;

private:
    // A colour no drawing here gives.
    static constexpr unsigned char CLEAR_RED = 3, CLEAR_GREEN = 201, CLEAR_BLUE = 77;
    RIR::RENDERING::INSTANCING::renderTargetInstance screen;
};

} // namespace roveze_bench
