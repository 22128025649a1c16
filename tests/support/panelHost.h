// What a tool panel needs around it in a test: a headless GUI, an application object and a state
// manager whose current state the test sets.
#pragma once

#include "engine/system/inputContext.h"
#include "tests/support/guiHarness.h"
#include "tests/support/panelApplication.h"

namespace roveze_test
{

struct panelHost
{
    explicit panelHost(int width = 400, int height = 600) : harness(width, height) {}
    RIR::GUI::guiController& gui() { return harness.gui(); }
    void enter(unsigned long state) { app.states.currentState.setValue(state); }

    // Sends an event of that type to w through the window's input queue, as the platform layer does.
    void send(RIR::SYSTEM::INPUT::EVENT_TYPE type, RIR::GUI::widget* w)
    {
        harness.win.getInputContext()->events.emplace_back(
            type, RIR::SYSTEM::sharedPointer<RIR::SYSTEM::INPUT::inputEvent>(
                      new RIR::SYSTEM::INPUT::inputEvent(type, w, nullptr, 1, 1, 0, 0, 0)));
        gui().update();
    }

    guiHarness harness;
    panelApplication app;
};

} // namespace roveze_test
