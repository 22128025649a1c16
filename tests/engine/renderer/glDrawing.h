// A window with an initialised OpenGL renderer in either geometry mode, and read-back of what it drew.
#pragma once

#include "engine/renderer/renderGL.h"
#include "glTestWindow.h"
#include "platform/sdlWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace roveze_test
{

// R is the renderer class drawn with: renderGL or a test class derived from it.
template <class R> struct glDrawingWith
{
    using renderer = RIR::RENDERING::renderer;

    explicit glDrawingWith(renderer::VERTEXPROCESSING_TYPE mode = renderer::VERTEXPROCESSING_BUFFER_OBJECTS,
                       int size = 64)
        : window(size)
    {
        bool recreate = false;
        render.setCurrentVertexProcessingType(mode);
        ready = RIR::PLATFORM::isVideoAvailable() && render.createContext(window.dc, window.hwnd, recreate) &&
                render.init();
        RIR::PLATFORM::RECT r;
        RIR::PLATFORM::getClientRect(window.hwnd, r);
        width = r.right - r.left;
        height = r.bottom - r.top;
    }

    // The whole client area as RGBA, rows from the bottom.
    std::vector<std::uint8_t> frame()
    {
        std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4, 0);
        render.readPixels(0, 0, width, height, renderer::PD_RGBA, renderer::DT_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    std::array<int, 4> pixel(int x, int y)
    {
        std::uint8_t p[4] = {};
        render.readPixels(x, y, 1, 1, renderer::PD_RGBA, renderer::DT_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
    // Lighting off and identity camera and transform: positions drawn are device coordinates.
    void useDeviceCoordinates()
    {
        render.setLightingState(RIR::RENDERING::RENDERSTATE::lightingstate(false, false));
        const RIR::MATH::matrix4<float> identity;
        render.setCameraState(identity, identity);
        render.setTransformState(identity);
    }
    // The pixel of a frame() at device coordinates (x, y), each in [-1, 1).
    std::array<int, 4> atDevice(const std::vector<std::uint8_t>& pixels, float x, float y) const
    {
        const int px = int((x + 1) * 0.5f * float(width)), py = int((y + 1) * 0.5f * float(height));
        const std::size_t i = (std::size_t(py) * std::size_t(width) + std::size_t(px)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // Clears colour and depth of the whole window.
    void clearWindow(const RIR::CORE::color& c)
    {
        RIR::RENDERING::INSTANCING::renderTargetInstance all;
        all.set(all.RT_SCREEN, "", 0, width, 0, height, c, 1.0f, 0, true, true, true, true, true);
        render.clear(all);
    }

    glWindow window;
    R render;
    bool ready = false;
    int width = 0;
    int height = 0;
};

using glDrawing = glDrawingWith<RIR::RENDERING::renderGL>;

} // namespace roveze_test
