#include "common/tools/gwSculpt.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/window.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/pickRayNode.h"
#include "engine/renderer/renderingContext.h"

using namespace RIR;

gwSculpt::gwSculpt(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwToolStep(parent, trackball, gwWizardContainerSculpt::TOOL_STATE)
{
}

gwSculpt::~gwSculpt()
{
    sculptToolbox.removeSculptDescriptor(gwWizardContainerSculpt::TOOL_STATE);
    handlers.clear();
}

bool gwSculpt::init()
{
    if (!gwToolStep::init())
        return false;
    sculptToolbox.application = appInterface;
    // The panel's brush colours start clear; this step makes them visible and translucent.
    sculptToolbox.addColor.setValue(CORE::color(60, 200, 60, 120));
    sculptToolbox.removeColor.setValue(CORE::color(220, 50, 50, 120));
    sculptToolbox.smoothColor.setValue(CORE::color(60, 110, 230, 120));
    if (appInterface && appInterface->settings)
    {
        sculptToolbox.selectColor.setValue(appInterface->settings->SelFaceColor);
        sculptToolbox.deselectColor.setValue(appInterface->settings->SelFaceColor);
    }
    sculptToolbox.init();
    sculptToolbox.registerCallbacks(this);
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    RENDERING::renderingContext* mainContext = main ? main->getRenderingContext() : nullptr;
    sculptToolbox.setRender(mainContext ? mainContext->renderer : GUI::window::getRenderingContext()->renderer);
    sculptToolbox.active.setValue(true);
    if (modelHolder)
        modelHolder->registerCallBacks(appInterface, transformState);
    return true;
}

bool gwSculpt::widgetsInit()
{
    if (!gwToolStep::widgetsInit())
        return false;
    handlers.bind<&gwSculpt::onChangeRotationCenter>(this, SYSTEM::INPUT::EVENT_MOUSE_MIDDLE_CLICK, this);
    widgetsEngineInit();
    setGuiLanguage();
    return true;
}

GUI::widget* gwSculpt::getToolboxWidget() const
{
    return sculptToolbox.toolbox;
}

void gwSculpt::setGuiLanguage()
{
    sculptToolbox.setGuiLanguage();
}

void gwSculpt::onNew()
{
    descriptor.clear();
    sculptToolbox.onNew();
}

void gwSculpt::show()
{
    beginShow();
    descriptor.clear();
    MATH::axisAlignedBox3<float> box;
    if (modelHolder)
        for (std::size_t g = 0; g < modelHolder->getGroupCount(); ++g)
        {
            for (std::size_t m = 0; m < modelHolder->getModelsCount(g); ++m)
            {
                MESH::EDITING::editMeshNode* node = modelHolder->getModel(m, g);
                box.add(node->computedBoundingBoxRef(false));
                node->getEditMesh().computeEdges(false);
                node->getEditMesh().computeVE(true);
                descriptor.targets.push_back(node);
                descriptor.references.push_back(nullptr);
                descriptor.mirrors.push_back(nullptr);
                descriptor.directions.push_back(nullptr);
                descriptor.lockedVertices.push_back(nullptr);
            }
            for (std::size_t m = 0; m < modelHolder->getAuxModelsCount(g); ++m)
                box.add(modelHolder->getAuxModel(m, g)->computedBoundingBoxRef(false));
        }
    frame(box);
    if (modelHolder)
        modelHolder->onShowModelMode(appInterface, transformState);
    underGuiMutex([this] {
        sculptToolbox.setSculptDescriptor(gwWizardContainerSculpt::TOOL_STATE, &descriptor);
        setGuiLanguage();
    });
}

void gwSculpt::onNext(const SYSTEM::INPUT::inputEvent*)
{
    runJob(SYSTEM::makeSharedDelegate<&gwSculpt::delegateSave>(this));
}

void gwSculpt::delegateSave()
{
    finishInStateZero();
}

void gwSculpt::onChangeRotationCenter(const SYSTEM::INPUT::inputEvent* event)
{
    if (!modelHolder || !pickRay || !event)
        return;
    modelHolder->changeRotationCenter(appInterface, pickRay->rayOrigin.cV(), int(event->x), int(event->y),
                                      transformState, trackball);
}

void gwSculpt::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!context || busy())
        return;
    if (modelHolder)
        modelHolder->drawData(appInterface, context, transformState);
    sculptToolbox.render(context);
}

// ---------------------------------------------------------------- the container

gwWizardContainerSculpt::gwWizardContainerSculpt(SYSTEM::winBase* parent, CAM::trackballNode* trackball,
                                                 unsigned groups)
    : gwModelToolContainer(parent, "gwWizardContainerSculpt_", trackball, TOOL_STATE, groups)
{
}

gwToolStep* gwWizardContainerSculpt::makeStep()
{
    return new gwSculpt(static_cast<GUI::window*>(this), stepTrackball);
}

void gwWizardContainerSculpt::beforeShowWorker()
{
    hidden.setValue(true);
}

void gwWizardContainerSculpt::afterStepShown()
{
    hidden.setValue(false);
}
