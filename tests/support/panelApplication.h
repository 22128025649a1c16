// An application object for tools and windows in tests and benchmarks: its own settings and a state
// manager whose current state the caller sets.
#pragma once

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/winMainInterface.h"

namespace roveze_test
{

class panelStates : public applicationStateManagerInterface
{
public:
    unsigned long getCurrentStateToDword() const override { return currentState.cV(); }
    // Where a test's tools live in a GUI of their own: the GUI whose mutex workers take instead of the
    // main window's.
    RIR::GUI::guiControllerInterface* gui = nullptr;

protected:
    RIR::GUI::guiControllerInterface* getMainGui() const override
    {
        return gui ? gui : applicationStateManagerInterface::getMainGui();
    }
};

class panelApplication : public applicationInterface
{
public:
    panelApplication() : applicationInterface("", L"Test")
    {
        stateManager = &states;
        states.owner = this;
        settings = &settingsObject;
    }
    ~panelApplication() override
    {
        stateManager = nullptr;
        settings = nullptr;
    }
    winMainInterface* getWinMainInterface() override { return main; }
    // The case a test opens; the framework's answer while none is given.
    workSheet* getWorkSheet() override { return openCase ? openCase : applicationInterface::getWorkSheet(); }
    panelStates states;
    applicationSettingsInterface settingsObject;
    winMainInterface* main = nullptr;
    workSheet* openCase = nullptr;
};

} // namespace roveze_test
