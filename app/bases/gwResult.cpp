#include "app/bases/gwResult.h"

#include "app/bases/virtualBaseData.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/shell/renderArchModels.h"
#include "common/case/modelSet.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "common/frame/winMainInterface.h"
#include "common/frame/winPlugin.h"
#include "common/wizard/gToolboxWorkflow.h"
#include "common/wizard/gwWizardContainer.h"
#include "engine/gui/guiController.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformState.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"

using namespace RIR;

namespace
{

// The import clean-up without decimation: every piece kept, holes filled, pieces below 1000 faces
// removed, five non-manifold passes.
const unsigned NO_FACE_LIMIT = 0xFFFFFFFF;
const unsigned HOLE_EDGES = 40, HOLE_SIZE = 80, HOLE_PASSES = 8, MIN_PIECE = 1000, NON_MANIFOLD_PASSES = 5;

} // namespace

gwResult::gwResult(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL)
{
}

gwResult::~gwResult()
{
    waitForWorker();
    delete jobThread;
    jobThread = nullptr;
}

bool gwResult::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        if (main->toolboxWorkflow)
            main->toolboxWorkflow->addVisibleState(OWN_STATE);
    return true;
}

bool gwResult::widgetsInit()
{
    if (!gwAppWindowInterface::widgetsInit())
        return false;
    if (applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr)
    {
        visibleRule.reset(new SYSTEM::engine<bool>());
        visibleRule->addEntry("CURRENT_STATE", &s->currentState);
        visibleRule->computeDelegate = SYSTEM::makeSharedDelegate<&gwResult::computeVisible>(this);
        visible.connect(visibleRule.get(), true);
    }
    setGuiLanguage();
    return true;
}

void gwResult::computeVisible()
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    const bool here = s && s->currentState.cV() == OWN_STATE;
    visibleRule->setValue(here);
    if (here)
        show();
}

void gwResult::show()
{
    gwAppWindowInterface::show();
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    guiToolbox.clear();
    if (main && main->toolboxWorkflow && main->toolboxWorkflow->toolbox)
        guiToolbox.push_back(main->toolboxWorkflow->toolbox);
    if (container)
        container->refreshGui();
    if (workSheet* sheet = appInterface ? appInterface->getWorkSheet() : nullptr)
        sheet->openMouth.setValue(false);
    setGuiLanguage();
}

void gwResult::draw()
{
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        setProjection(main->getProjection());
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    workSheet* sheet = appInterface ? appInterface->getWorkSheet() : nullptr;
    // While the job runs the base models change: the view keeps its matrix.
    if (data && sheet && !(s && s->busy.cV()))
    {
        MATH::axisAlignedBox3<float> box;
        const bool open = sheet->openMouth.cV();
        getArchBoundingBox(box, &data->baseModel[0], &data->baseModel[1], data->openMouthTransform[0],
                           data->openMouthTransform[1], sheet->showModelMode.cV(), open);
        // With the mouth open the bases lie apart around the origin, which stays the view's centre.
        winPlugin::frameView(transformState, open ? MATH::point3<float>(0, 0, 0) : box.getCenter(),
                             box.diag());
    }
    gwAppWindowInterface::draw();
}

void gwResult::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    workSheet* sheet = appInterface ? appInterface->getWorkSheet() : nullptr;
    if (!context || !data || !sheet || !transformState || (s && s->busy.cV()))
        return;
    for (auto& model : data->baseModel)
        appInterface->changeMeshRenderingToNormal(&model);
    renderArchModels(context, &data->baseModel[0], &data->baseModel[1], data->openMouthTransform[0],
                     data->openMouthTransform[1], sheet->showModelMode.cV(), sheet->openMouth.cV(),
                     transformState->world().cV());
}

void gwResult::onPrev(const SYSTEM::INPUT::inputEvent*)
{
    if (applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr)
        s->changeTo(PREV_STATE, nullptr);
}

void gwResult::waitForWorker()
{
    if (jobThread && jobThread->isCreate() && !jobThread->isSuspend())
        PLATFORM::waitForSingleObject(jobThread->getHandleThread(), PLATFORM::INFINITE);
}

void gwResult::onNext(const SYSTEM::INPUT::inputEvent*)
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    if (!s || !data)
        return;
    waitForWorker();
    delete jobThread;
    jobThread = new SYSTEM::thread(SYSTEM::makeSharedDelegate<&gwResult::delegateJob>(this), true);
    s->setBusy(true);
    jobThread->resume();
}

void gwResult::delegateJob()
{
    applicationStateManagerInterface* s = appInterface->stateManager;
    GUI::guiControllerInterface* gui = getGuiController();
    workSheet* sheet = appInterface->getWorkSheet();
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    underGuiMutex(gui,
                  [&]
                  {
                      s->setBusy(true);
                      s->progress.setValue(1.0f);
                  });
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        MESH::EDITING::editMeshNode& base = data->baseModel[arch];
        MESH::EDITING::editMeshNode* caseArch = set ? set->getMesh(arch, false) : nullptr;
        // The main window may draw the case's arches meanwhile.
        if (caseArch)
            underGuiMutex(gui, [&] { caseArch->clear(); });
        base.getEditMesh().triangulate();
        modelSet::applyALotOfFilter(&base, NO_FACE_LIMIT, false, true, HOLE_EDGES, HOLE_SIZE, HOLE_PASSES,
                                    MIN_PIECE, NON_MANIFOLD_PASSES, &s->progress);
        if (caseArch)
            underGuiMutex(gui, [&] { caseArch->clone(&base); });
    }
    underGuiMutex(gui,
                  [&]
                  {
                      s->progress.setValue(99.0f);
                      if (set)
                          set->setOpenMouthTransforms(data->openMouthTransform[0],
                                                      data->openMouthTransform[1]);
                      // The whole tool starts afresh: outlines, trimmed arches, base models, transforms, its
                      // steps and the work-flow panel.
                      if (container)
                          container->onNew();
                      else
                          data->onNew();
                      s->changeTo(END_STATE, nullptr);
                      s->progress.setValue(100.0f);
                      s->setBusy(false);
                  });
}
