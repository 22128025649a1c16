// A real engine window under the application's loop for GUI drawing tests: the finished frame, the
// GUI included, is read back before it is swapped away; the scene draws only a clear to a background.
#pragma once

#include "engine/gui/guiController.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "platform/sdlWindow.h"
#include "tests/engine/renderer/sceneWindow.h"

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
    std::array<int, 3> at(int x, int y) const
    {
        const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    const int width, height;
    std::vector<std::uint8_t> pixels;
};

// Made, created by the loop and cleared to background every frame; ready() once the context has the
// window's size.
struct guiFrameWindow
{
    guiFrameWindow(int width, int height, std::array<int, 3> background) : gl(width, height)
    {
        win.setRect2D(0, 0, width, height);
        app.addWin(&win);
        for (int i = 0; i < 3; ++i)
            app.pass();
        win.afterDraw = [background] {
            glClearColor(background[0] / 255.0f, background[1] / 255.0f, background[2] / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        };
    }
    bool ready()
    {
        const RIR::RENDERING::renderingContext* ctx = win.getRenderingContext();
        return ctx->width.cV() >= gl.width && ctx->height.cV() >= gl.height;
    }
    RIR::GUI::guiController& gui() { return *static_cast<RIR::GUI::guiController*>(win.getGuiController()); }
    // The drawable of a window made at size 0 takes its client size at the first buffer swap.
    void drawFrames()
    {
        for (int frame = 0; frame < 2; ++frame)
        {
            win.tick();
            app.pass();
        }
    }

    passApplication app;
    readBackGL gl;
    sceneWindow win{&gl};
};

} // namespace roveze_test
