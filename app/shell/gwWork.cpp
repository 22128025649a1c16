#include "app/shell/gwWork.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/shell/applicationStateManager.h"
#include "app/shell/gwLoadOrthoModels.h"
#include "app/shell/renderArchModels.h"
#include "app/shell/win1.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/winPlugin.h"
#include "engine/renderer/transformState.h"

namespace
{

// Left view, no animation.
const winInterface::CAM_VIEW_MODE START_VIEW = winInterface::CAM_VIEW_LEFT;
// The framed models span half a unit of the view.
const float FRAMED_SIZE = 0.5f;

} // namespace

gwWork::gwWork(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL)
{
    visible.setValue(false);
}

orthoWorkSheet* gwWork::openCase() const
{
    return openOrthoCase(appInterface);
}

win1* gwWork::mainWindow() const
{
    return appInterface ? dynamic_cast<win1*>(appInterface->getWinMainInterface()) : nullptr;
}

bool gwWork::widgetsInit()
{
    if (!gwAppWindowInterface::widgetsInit())
        return false;
    axisPanel = axisGizmo;
    info.application = appInterface;
    return info.init(this);
}

void gwWork::setGuiLanguage()
{
    info.setGuiLanguage();
}

void gwWork::showCaseInfo(const orthoWorkSheet* sheet)
{
    info.clear();
    info.setData(sheet);
}

void gwWork::show()
{
    win1* main = mainWindow();
    if (main && main->loadModelsStep)
        main->loadModelsStep->onNew();
    gwAppWindowInterface::show();
    orthoWorkSheet* sheet = openCase();
    showCaseInfo(sheet);
    if (main)
        main->setup.refreshLayerCombos();
    if (main && sheet && !sheet->openMouth.cV())
        main->onOpenCloseMouth(nullptr);
}

void gwWork::onNew()
{
    setTrackBallReset();
    setView(START_VIEW, false);
    info.clear();
}

void gwWork::draw()
{
    if (win1* main = mainWindow())
        setProjection(main->getProjection());
    orthoWorkSheet* sheet = openCase();
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    if (set)
    {
        const unsigned long selection = sheet->showModelMode.cV();
        const bool open = sheet->openMouth.cV();
        RIR::MATH::axisAlignedBox3<float> box, upper, lower;
        win1* main = mainWindow();
        if (main && main->setup.getAnimationArchBoxes(upper, lower))
            getArchBoundingBox(box, upper, lower, set->getOpenMouthUpperTransform(), set->getOpenMouthLowerTransform(),
                               selection, open);
        else
            getArchBoundingBox(box, set->getMesh(0, true), set->getMesh(1, true), set->getOpenMouthUpperTransform(),
                               set->getOpenMouthLowerTransform(), selection, open);
        // An empty or unusable box keeps the view as it was.
        winPlugin::frameView(transformState, box.getCenter(), box.diag(), FRAMED_SIZE);
    }
    gwAppWindowInterface::draw();
}

void gwWork::onLastMileRender()
{
    orthoWorkSheet* sheet = openCase();
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    RIR::RENDERING::renderingContext* context = RIR::GUI::window::getRenderingContext();
    if (!set || !context || !transformState)
        return;
    auto* states = appInterface ? dynamic_cast<applicationStateManager*>(appInterface->stateManager) : nullptr;
    const bool animation = states && states->PLAY_ANIMATION_STARTED.cV();
    if (animation || set->delegateRef.get())
    {
        // While an animation plays without a delegate there is nothing of its own to draw. The delegate
        // draws with the window's state and into the window's context.
        if (set->delegateRef.get())
            set->delegateRef->invoke(static_cast<const void*>(transformState), static_cast<const void*>(context));
        return;
    }
    sheet->updateMeshRendering();
    renderArchModels(context, set->getMesh(0, true), set->getMesh(1, true), set->getOpenMouthUpperTransform(),
                     set->getOpenMouthLowerTransform(), sheet->showModelMode.cV(), sheet->openMouth.cV(),
                     transformState->world().cV());
}
