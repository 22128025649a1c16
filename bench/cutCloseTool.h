// The program's ortho cut-and-close tool as the set-up tools make it, in a window of its own with a GUI, on
// the open case of an application: open() fills the tool from the arch the case shows and runs its show,
// cut() runs its job (Next) to the end.
#pragma once

#include "app/setup/gSetup.h"
#include "app/shell/gwOrthoCutClose.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/guiController.h"
#include "engine/renderer/renderGL.h"
#include "engine/system/pathUtilities.h"
#include "platform/sdlWindow.h"
#include "tests/app/setup/setupFixture.h"
#include "tests/engine/renderer/sceneWindow.h"

#include <string>
#include <vector>

namespace roveze_bench
{

struct cutCloseTool
{
    cutCloseTool(applicationInterface& application, setup_test::fixtureSetupTools& tools) : application(application)
    {
        std::string folder;
        RIR::SYSTEM::getApplicationPath(folder);
        render.setGlyphRendererLibrary(folder + "../bin/fonts.so");
        win.setRect2D(0, 0, 1024, 700);
        app.addWin(&win);
        for (int i = 0; i < 3; ++i)
            app.pass();
        gui = dynamic_cast<RIR::GUI::guiController*>(win.getGuiController());
        setup.setApplication(&application);
        setup.attach(&tools);
        setupHost host;
        host.parent = &win;
        host.addStep = [this](gWinInterface* step)
        {
            step->appInterface = &this->application;
            step->setRect2D(0, 0, 1024, 700);
            // The set-up tools make more than one container, each under a name of its own.
            const std::string name = "TOOL" + std::to_string(placed.size());
            if (!gui || !gui->addWidget(name, step))
                return false;
            placed.push_back(name);
            return true;
        };
        std::vector<gWinInterface*> steps;
        if (gui && setup.init(host, gui, nullptr, steps, nullptr, nullptr))
            tool = setup.getCutCloseContainer();
    }
    ~cutCloseTool()
    {
        for (const std::string& name : placed)
            gui->erase(name);
    }
    // The command fills the tool, whose show runs as the state is entered.
    void open()
    {
        setup.onCutAndClose(nullptr);
        application.stateManager->currentState.setValue(gwWizardContainerCutClose::TOOL_STATE);
        tool->visible.cV();
        tool->waitForWorker();
    }
    void cut()
    {
        tool->getStep()->onNext(nullptr);
        tool->waitForWorker();
    }

    applicationInterface& application;
    roveze_test::passApplication app;
    RIR::RENDERING::renderGL render;
    roveze_test::sceneWindow win{&render};
    RIR::GUI::guiController* gui = nullptr;
    gSetup setup;
    gwWizardContainerOrthoCutClose* tool = nullptr;
    std::vector<std::string> placed;
};

} // namespace roveze_bench
