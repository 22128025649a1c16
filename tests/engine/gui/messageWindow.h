// A created engine window with a recording renderer and a real GUI, made by one pass of the application's
// loop; mouse messages go straight into its window procedure.
#pragma once

#include "engine/gui/guiController.h"
#include "engine/renderer/renderingContext.h"
#include "platform/winTypes.h"
#include "tests/engine/renderer/sceneWindow.h"
#include "tests/support/recordingRenderer.h"

namespace roveze_test
{

struct messageWindow
{
    messageWindow(int width, int height) : win(&render)
    {
        win.setRect2D(0, 0, width, height);
        app.addWin(&win);
        app.pass();
    }
    bool created() const { return win.getHWnd() != nullptr; }
    RIR::GUI::guiController& gui() { return *static_cast<RIR::GUI::guiController*>(win.getGuiController()); }
    int width() { return win.getRenderingContext()->width.cV(); }
    int height() { return win.getRenderingContext()->height.cV(); }
    // At native client coordinates: y from the top.
    void send(unsigned int msg, int x, int y)
    {
        app.windowProc(&win, win.getHWnd(), msg, 0, RIR::PLATFORM::makeLParam(unsigned(x), unsigned(y)));
    }

    passApplication app;
    recordingRenderer render;
    sceneWindow win;
};

} // namespace roveze_test
