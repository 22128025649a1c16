// An application object for the shared tool panels: settings and a state manager of its own, in the
// main state.
#pragma once

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"

namespace roveze_test
{

struct panelApplication : applicationInterface
{
    panelApplication() : applicationInterface("", L"Test")
    {
        settings = &settingsObject;
        stateManager = &statesObject;
        statesObject.currentState.setValue(1000ul);
    }
    ~panelApplication() override
    {
        settings = nullptr;
        stateManager = nullptr;
    }
    applicationSettingsInterface settingsObject;
    applicationStateManagerInterface statesObject;
};

} // namespace roveze_test
