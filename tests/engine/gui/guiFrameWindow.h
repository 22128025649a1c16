// A real engine window under the application's loop for GUI drawing tests: the finished frame, the
// GUI included, is read back before it is swapped away; the scene draws only a clear to a background.
#pragma once

#include "engine/gui/guiController.h"
#include "engine/gui/widget.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/texture.h"
#include "engine/renderer/textureStorage.h"
#include "platform/sdlWindow.h"
#include "tests/engine/renderer/sceneWindow.h"
#include "tests/support/readBackGL.h"

#include <GL/gl.h>

#include <array>
#include <chrono>
#include <initializer_list>
#include <thread>
#include <cmath>
#include <cstdlib>

namespace roveze_test
{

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
    // Clears the whole window every frame from now on, whatever scissor the GUI pass left.
    void clearWholeWindow(std::array<int, 3> background)
    {
        win.afterDraw = [background] {
            glDisable(GL_SCISSOR_TEST);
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

    // Draws frames until none of the widgets is in a colour transition any more (a hover, press or leave
    // fades over a quarter second of the frames' elapsed time), at most for five seconds: the frame read
    // back then shows the colours the states end in, however long each frame took. False when a
    // transition is still running after that.
    bool drawUntilColoursSettle(std::initializer_list<RIR::GUI::widget*> widgets)
    {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        const auto fading = [&] {
            for (RIR::GUI::widget* w : widgets)
                if (w && w->hasFlag(RIR::GUI::WFLAGS_COLOR_TRANSITION))
                    return true;
            return false;
        };
        do
        {
            drawFrames();
            if (!fading())
            {
                // A transition that ended in this pass is drawn in its last colour in the next.
                drawFrames();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < bound);
        return false;
    }

    // The pixel (px, py) of w's body in the skin: the texel of w's skin cell that the nine-patch (a
    // 4-pixel rim around the stretched 8 x 8 texel centre) puts there, times w's colour, blended by its
    // alpha over the colour under it.
    std::array<int, 3> skinned(RIR::GUI::widget& w, int px, int py, const std::array<int, 3>& under)
    {
        const RIR::SYSTEM::sharedPointer<RIR::TEXTURE::texture> skin =
            win.getRenderingContext()->textureStorage->getTexture("GUI_XP_SKIN");
        if (!skin.get())
            return {-1, -1, -1};
        const RIR::MATH::point3<float> at = w.getAbsolutePos(), shift = w.getContentOffset();
        auto texel = [](float p, float from, float extent) {
            const float d = p + 0.5f - from;
            if (d < 4.0f)
                return int(d);
            if (d >= extent - 4.0f)
                return int(12.0f + d - (extent - 4.0f));
            return int(4.0f + (d - 4.0f) / (extent - 8.0f) * 8.0f);
        };
        const int u = int(w.getUvOrigin()[0]) + texel(float(px), at.x + shift.x, w.RIR::GUI::widget::getWidth());
        const int v = int(w.getUvOrigin()[1]) + texel(float(py), at.y + shift.y, w.RIR::GUI::widget::getHeight());
        const RIR::CORE::color t = skin->getPixel(u, v), c = w.getCurrentColor();
        const float a = t.a * c.a / (255.0f * 255.0f);
        auto mix = [a](int texel, int colour, int below) {
            return int(std::lround(texel * colour / 255.0f * a + below * (1.0f - a)));
        };
        return {mix(t.r, c.r, under[0]), mix(t.g, c.g, under[1]), mix(t.b, c.b, under[2])};
    }

    // Pixels of [x0, x1) x [y0, y1) that differ from w's skinned body over the background by more than
    // 60 in the sum of the channels: glyphs drawn over it.
    int glyphPixels(RIR::GUI::widget& w, int x0, int y0, int x1, int y1, const std::array<int, 3>& background)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const std::array<int, 3> body = skinned(w, x, y, background), got = gl.at(x, y);
                count += std::abs(got[0] - body[0]) + std::abs(got[1] - body[1]) + std::abs(got[2] - body[2]) > 60;
            }
        return count;
    }

    passApplication app;
    readBackGL gl;
    sceneWindow win{&gl};
};

// Each channel within tolerance of the wanted one.
inline bool near(const std::array<int, 3>& got, const std::array<int, 3>& want, int tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return false;
    return true;
}

} // namespace roveze_test
