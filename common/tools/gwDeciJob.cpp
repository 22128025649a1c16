// The decimation job of the decimation tool, on the container's worker.
#include "common/tools/gwDeci.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/guiController.h"
#include "platform/kernelObjects.h"

using namespace RIR;

void gwWizardContainerDeci::delegateDeci()
{
    GUI::guiControllerInterface* gui = getGuiController();
    SYSTEM::callBack* progress = appInterface && appInterface->stateManager ? &appInterface->stateManager->progress
                                                                            : nullptr;
    setProgress(1.0f);
    unsigned target = 0;
    underGuiMutex(gui, [&] { target = readTarget(); });
    snapshot decimated;
    decimated.reserve(mainList.meshes.size());
    for (const meshPointer& model : mainList.meshes)
    {
        triMesh output(nullptr);
        model->decimate(target, output, progress);
        setProgress(10.0f);
        output.removeDuplicateFaces();
        setProgress(20.0f);
        output.removeNotManifoldFlagFaces();
        setProgress(30.0f);
        output.removeNotManifoldVertices();
        setProgress(40.0f);
        modelMutex.wait(0xFFFFFFFFul);
        model->buildFrom(std::vector<triMesh*>{&output}, nullptr);
        setProgress(80.0f);
        modelMutex.release();
        setProgress(90.0f);
        decimated.push_back(newMesh());
        decimated.back()->add(model.get());
        setProgress(1.0f);
    }
    underGuiMutex(gui, [&] {
        undoStack.push(makeRecord(decimated));
        setTarget(target / 2u);
    });
    setBusy(false);
    setProgress(100.0f);
}
