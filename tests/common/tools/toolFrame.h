// A ready-made tool in a host main window under Xvfb: the container made on the main window and added
// to its GUI as the program adds its tools, and screenshots of the window in the tool's state.
#pragma once

#include "engine/gui/guiController.h"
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

    toolFrame() : main(&app, std::array<int, 3>{60, 70, 80})
    {
        app.main = &main;
        opened = main.openIn(app, width, height);
    }
    template <class Container, class... Args> Container* add(Args... args)
    {
        auto* made = new Container(&main, args...);
        made->appInterface = &app;
        made->setRect2D(0, 0, float(width), float(height));
        return static_cast<Container*>(
            static_cast<RIR::GUI::guiController*>(main.getGuiController())->addWidget("TOOL", made));
    }
    // The application in state, four frames (each waiting for the tool's worker), then the window's pixels.
    template <class Container> std::vector<std::uint8_t> shoot(Container* tool, unsigned long state)
    {
        app.states.currentState.setValue(state);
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
