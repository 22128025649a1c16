// The base job of the base-position step: on its worker the welded base models are built; both taken
// (at least 100 faces each) get their open-mouth transforms and the settings' looks and the tool goes
// on to the result step, otherwise message 333 goes to the main loop and the step stays.
#include "app/bases/gwBasePositionMain.h"

#include "app/bases/virtualBaseData.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "common/frame/winPlugin.h"
#include "engine/gui/guiController.h"
#include "engine/gui/guiControllerInterface.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"
#include "platform/messageBox.h"

using namespace RIR;

void gwBasePositionMain::waitForWorker()
{
    if (jobThread && jobThread->isCreate() && !jobThread->isSuspend())
        PLATFORM::waitForSingleObject(jobThread->getHandleThread(), PLATFORM::INFINITE);
}

void gwBasePositionMain::onNext(const SYSTEM::INPUT::inputEvent*)
{
    applicationStateManagerInterface* s = states();
    if (!s || !data)
        return;
    waitForWorker();
    delete jobThread;
    jobThread = new SYSTEM::thread(SYSTEM::makeSharedDelegate<&gwBasePositionMain::delegateJob>(this), true);
    s->setBusy(true);
    jobThread->resume();
}

void gwBasePositionMain::delegateJob()
{
    applicationStateManagerInterface* s = states();
    GUI::guiControllerInterface* gui = getGuiController();
    MESH::EDITING::editMeshNode* models[2] = {&data->baseModel[0], &data->baseModel[1]};
    s->progress.setValue(1.0f);
    // The result step and the main window may draw the base models meanwhile.
    underGuiMutex(gui,
                  [&]
                  {
                      for (auto* model : models)
                          model->clear();
                  });
    // The pipeline takes the GUI mutex itself for the one step that moves drawn handles.
    computation.makeBaseMeshes(models[0], models[1], &s->progress, gui);
    float depth = 0, upperHeight = 0, lowerHeight = 0;
    const bool built = models[0]->fn() >= MIN_BASE_FACES && models[1]->fn() >= MIN_BASE_FACES &&
                       baseMatrixDistances(computation, depth, upperHeight, lowerHeight);
    if (!built)
    {
        // Shown by the main loop, which holds no lock while the box is open.
        if (appInterface)
            appInterface->postMessageBox(TEXT_FAILURE, PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
        underGuiMutex(gui,
                      [&]
                      {
                          s->progress.setValue(100.0f);
                          s->setBusy(false);
                      });
        return;
    }
    virtualBaseComputation::computeBaseMatrices(depth, upperHeight, lowerHeight, data->openMouthTransform[0],
                                                data->openMouthTransform[1]);
    underGuiMutex(gui,
                  [&]
                  {
                      RENDERING::renderingContext* context = GUI::window::getRenderingContext();
                      for (auto* model : models)
                      {
                          if (context)
                              model->setRender(context->renderer);
                          winPlugin::linkToSettings(model, appInterface);
                      }
                      s->progress.setValue(100.0f);
                      s->setBusy(false);
                      s->changeTo(NEXT_STATE, nullptr);
                  });
}
