#include "app/segmentation/gwSeparationStep.h"

#include "app/segmentation/gwWizardContainerSeparation.h"
#include "app/segmentation/separationCase.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformState.h"
#include "engine/gui/guiController.h"
#include "engine/system/inputEvent.h"
#include "platform/kernelObjects.h"

using namespace RIR;

gwSeparationStep::gwSeparationStep(SYSTEM::winBase* parent, CAM::trackballNode* trackball,
                                   gwWizardContainerSeparation* container, unsigned long state)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL), separation(container), stepState(state)
{
    visible.setValue(false);
}

gwSeparationStep::~gwSeparationStep()
{
    handlers.clear();
    visibleRule.reset();
}

toothSegmentationDescriptor* gwSeparationStep::working() const
{
    return separation ? &separation->working() : nullptr;
}

bool gwSeparationStep::busy() const
{
    return appInterface && appInterface->stateManager && appInterface->stateManager->busy.cV();
}

void gwSeparationStep::draw()
{
    if (appInterface && appInterface->getWinMainInterface())
        setProjection(appInterface->getWinMainInterface()->getProjection());
    gwAppWindowInterface::draw();
}

bool gwSeparationStep::bindStepRules()
{
    handlers.bind<&gwSeparationStep::onRecenterView>(this, SYSTEM::INPUT::EVENT_MOUSE_MIDDLE_CLICK, this);
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    if (!s)
        return false;
    visibleRule.reset(new SYSTEM::engine<bool>());
    visibleRule->addEntry("CURRENT_STATE", &s->currentState);
    visibleRule->computeDelegate = SYSTEM::makeSharedDelegate<&gwSeparationStep::computeVisible>(this);
    visible.connect(visibleRule.get(), true);
    return true;
}

void gwSeparationStep::computeVisible()
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    const bool here = s && s->currentState.cV() == stepState;
    visibleRule->setValue(here);
    if (here)
        show();
}

int gwSeparationStep::pickNearest(const std::vector<editMeshNode*>& meshes, int x, int y, MATH::point3<float>& hit)
{
    MATH::point3<float> eye(0, 0, 0);
    if (trackball)
        eye = MATH::point3<float>(trackball->x.cV(), trackball->y.cV(), trackball->z.cV());
    unsigned vertices[3];
    float weights[3];
    unsigned mesh = 0;
    if (!workSheet::pickAll(eye, hit, vertices, weights, mesh, meshes, x, y))
        return -1;
    return int(mesh);
}

void gwSeparationStep::onRecenterView(const SYSTEM::INPUT::inputEvent* event)
{
    if (busy() || !event)
        return;
    MATH::point3<float> hit;
    if (pickNearest(recentreMeshes(), event->x, event->y, hit) < 0 || !transformState)
        return;
    const SEPARATION::matrix4 world = SEPARATION::framing(hit, viewDiagonal);
    transformState->initWorldMatrix(world);
    if (trackball)
    {
        trackball->rotationCenter.setValue(hit * world);
        trackball->resetTranslationVector();
    }
    refresh();
}

void gwSeparationStep::refreshFromWorker()
{
    GUI::guiControllerInterface* gui = getGuiController();
    if (gui)
        gui->waitGuiMutex(PLATFORM::INFINITE);
    refresh();
    if (gui)
        gui->releaseGuiMutex();
}

void gwSeparationStep::holdTrackballWhileEditing(bool active, bool editorVisible)
{
    if (trackball)
        trackball->enabled.setValue(!(active && editorVisible));
}
