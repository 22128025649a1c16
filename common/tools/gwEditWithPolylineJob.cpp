// The polyline edit tool's work off the main thread: the show, the model's cleaning, the cut and the save.
#include "common/cadengine/cadEngine.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/tools/editingCleanup.h"
#include "common/tools/gwEditWithPolyline.h"
#include "engine/gui/treeview.h"
#include "platform/messageBox.h"

using namespace RIR;

namespace
{
// The message when the cut leaves nothing to keep.
const unsigned nothingCutText = 330;
} // namespace

void gwEditWithPolyline::show()
{
    applicationStateManagerInterface* s = states();
    SYSTEM::callBack* progress = s ? &s->progress : nullptr;
    if (modelHolder && modelHolder->getGroupCount() > 0 && modelHolder->needToLoad(0))
        modelHolder->load(progress, 0);
    underGuiMutex([this] {
        if (tree)
            tree->clear();
    });
    if (editMeshNode* node = mainModel())
        updateMeshOfCurrentPolyline(node, progress);
    polylines.enabled.setValue(true);
    setBusy(false);
}

void gwEditWithPolyline::updateMeshOfCurrentPolyline(editMeshNode* node, SYSTEM::callBack* progress)
{
    prepareMeshForEditing(node, appInterface, progress);
    const float diagonal = node->computedBoundingBoxRef(false).diag();
    underGuiMutex([this, node, diagonal] {
        polylines.set(nullptr);
        polylines.clear();
        polylines.minDistance.setValue(2.0f);
        polylines.maxDistance.setValue(20.0f);
        polylines.markerRadius.setValue(diagonal * 0.0078125f);
        polylines.meshes.assign(1, node);
        const SYSTEM::sharedPointer<SYSTEM::delegate> sync =
            SYSTEM::makeSharedDelegate<&gwEditWithPolyline::synchronizeTreeScheme>(this);
        polylines.onFarPoint = sync;
        polylines.onPolylinesChanged = sync;
    });
    if (progress)
        progress->setValue(100.0f);
}

void gwEditWithPolyline::endOfCut()
{
    setProgress(100.0f);
    setBusy(false);
    polylines.enabled.setValue(true);
    refresh();
}

void gwEditWithPolyline::delegateCut()
{
    applicationStateManagerInterface* s = states();
    editMeshNode* node = mainModel();
    editMeshNode tooth, arch;
    CADENGINE::cadEngine::teethDijkstraSegmentationParam param;
    param.mesh = node;
    param.restrictToPolylineSphere = false;
    for (std::size_t i = 0; i < polylines.polylineCount(); ++i)
    {
        param.polylines.push_back(polylines.getScheme(i).descriptor);
        param.closedPolylines.push_back(true);
    }
    param.seedVertex = seedVertex;
    param.toothMesh = &tooth;
    param.archMesh = &arch;
    param.progress = s ? &s->progress : nullptr;
    param.debugDump = false;
    if (node && !param.polylines.empty())
        CADENGINE::cadEngine::teethDijkstraSegmentation(param);
    if (node && arch.fn() > 0)
    {
        node->clear();
        node->clone(&arch);
        updateMeshOfCurrentPolyline(node, param.progress);
        canNext.setValue(true);
    }
    else if (appInterface)
        appInterface->postMessageBox(nothingCutText, PLATFORM::MB_ICONINFORMATION);
    endOfCut();
}

void gwEditWithPolyline::delegateSave()
{
    applicationStateManagerInterface* s = states();
    editMeshNode* node = mainModel();
    const std::string file = node ? modelHolder->getModelData(0, 0)->fileName : std::string();
    const bool written = node && node->writePlyToFile(file, false, true, s ? &s->progress : nullptr);
    if (!written)
    {
        // The edited model stays, so the user can try again or cancel.
        if (appInterface)
            appInterface->postMessageBoxText(modelNotSavedText(appInterface, file), PLATFORM::MB_ICONERROR);
        setBusy(false);
        polylines.enabled.setValue(true);
        return;
    }
    underGuiMutex([this, s] {
        if (editContainer)
            editContainer->endWork();
        if (s)
            s->setBusy(false);
        onNew();
        if (s)
            s->changeTo(editContainer ? editContainer->getNextState() : 0, nullptr);
    });
}
