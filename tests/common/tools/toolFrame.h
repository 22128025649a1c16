// A ready-made tool in a host main window under Xvfb: the container made on the main window and added
// to its GUI as the program adds its tools, and frames drawn in the tool's state and captured.
#pragma once

#include "engine/gui/guiController.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "tests/support/hostMainWindow.h"

#include <array>
#include <cstdint>
#include <vector>

namespace roveze_test
{

struct toolFrame
{
    static constexpr int width = 1000;
    static constexpr int height = 640;

    toolFrame() : main(&app, {60, 70, 80})
    {
        app.main = &main;
        opened = main.openIn(app, width, height);
    }
    template <class Container, class... Args> Container* add(Args... args)
    {
        return place(new Container(&main, args...));
    }
    // The program's own pictures (its tools' icons), as the program's main window loads them.
    bool loadProgramPictures()
    {
        RIR::RENDERING::renderingContext* context = main.getRenderingContext();
        return context && context->textureStorage &&
               context->textureStorage->loadTextureResourceFromResourceFileZip("img.zip", "zip", "res.zrc", false);
    }
    // A container made elsewhere on the main window, handed to its GUI; null when its init failed.
    template <class Container> Container* place(Container* made)
    {
        made->appInterface = &app;
        made->setRect2D(0, 0, float(width), float(height));
        return static_cast<Container*>(
            static_cast<RIR::GUI::guiController*>(main.getGuiController())->addWidget("TOOL", made));
    }
    // The application enters the state, then frames are drawn.
    template <class Container> std::vector<std::uint8_t> shoot(Container* tool, unsigned long state)
    {
        app.states.currentState.setValue(state);
        return draw(tool);
    }
    // Four frames (the rules read, the show worker waited for), the last one captured.
    template <class Container> std::vector<std::uint8_t> draw(Container* tool)
    {
        for (int frame = 0; frame < 4; ++frame)
        {
            main.tick();
            app.pass();
            tool->waitForWorker();
        }
        return main.rgba(width, height);
    }

    frameApplication app;
    hostMainWindow main;
    bool opened = false;
};

} // namespace roveze_test
