// What a tool panel needs around it in a test: a headless GUI, an application object and a state
// manager whose current state the test sets.
#pragma once

#include "common/frame/applicationInterface.h"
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
    panelApplication() : applicationInterface("", L"Test") { stateManager = &states; }
    ~panelApplication() override { stateManager = nullptr; }
    panelStates states;
};

struct panelHost
{
    explicit panelHost(int width = 400, int height = 600) : harness(width, height) {}
    RIR::GUI::guiController& gui() { return harness.gui(); }
    void enter(unsigned long state) { app.states.currentState.setValue(state); }

    guiHarness harness;
    panelApplication app;
};

} // namespace roveze_test
