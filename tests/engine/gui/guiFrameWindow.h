// A real engine window for GUI drawing tests: created by one application pass at a time, each frame
// cleared to a background colour under the GUI and read back before the swap.
#pragma once

#include "engine/gui/guiController.h"
#include "tests/engine/renderer/sceneWindow.h"
#include "tests/support/readBackGL.h"

#include <GL/gl.h>

#include <array>

namespace roveze_test
{

struct guiFrameWindow
{
    guiFrameWindow(int width, int height, std::array<int, 3> background) : gl(width, height), win(&gl)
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
    RIR::GUI::guiController& gui() { return *static_cast<RIR::GUI::guiController*>(win.getGuiController()); }
    // The drawable of a window made at size 0 takes its client size at the first buffer swap: two frames.
    void frames()
    {
        for (int frame = 0; frame < 2; ++frame)
        {
            win.tick();
            app.pass();
        }
    }

    passApplication app;
    readBackGL gl;
    sceneWindow win;
};

} // namespace roveze_test
