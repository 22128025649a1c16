// What a tool panel needs around it in a test: a headless GUI, an application object and a state
// manager whose current state the test sets.
#pragma once

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/system/inputContext.h"
#include "tests/support/guiHarness.h"

namespace roveze_test
{

class panelStates : public applicationStateManagerInterface
{
public:
    unsigned long getCurrentStateToDword() const override { return currentState.cV(); }
};

class panelApplication : public applicationInterface
{
public:
    panelApplication() : applicationInterface("", L"Test")
    {
        stateManager = &states;
        settings = &settingsObject;
    }
    ~panelApplication() override
    {
        stateManager = nullptr;
        settings = nullptr;
    }
    winMainInterface* getWinMainInterface() override { return main; }
    panelStates states;
    applicationSettingsInterface settingsObject;
    winMainInterface* main = nullptr;
};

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
