// An OpenGL renderer that keeps each finished frame (the GUI included) before it is swapped away, for
// tests that check pixels of a real window.
#pragma once

#include "engine/renderer/renderGL.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

namespace roveze_test
{

class readBackGL : public RIR::RENDERING::renderGL
{
public:
    readBackGL(int width, int height) : width(width), height(height) {}
    void swapBuffers() override
    {
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        pixels.assign(std::size_t(width) * std::size_t(height) * 4, 0);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        renderGL::swapBuffers();
    }
    // Red, green, blue at (x, y), y from the bottom.
    std::array<int, 3> at(int x, int y) const
    {
        const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    const int width, height;
    std::vector<std::uint8_t> pixels;
};

} // namespace roveze_test
