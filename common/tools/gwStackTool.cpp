#include "common/tools/gwStackTool.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/renderer/renderingContext.h"
#include "platform/events.h"
#include "platform/kernelObjects.h"

using namespace RIR;

gwStackToolStep::gwStackToolStep(SYSTEM::winBase* parent, CAM::trackballNode* trackball, std::uint32_t toolState)
    : gwToolStep(parent, trackball, toolState)
{
}

bool gwStackToolStep::widgetsInit()
{
    if (!gwToolStep::widgetsInit())
        return false;
    widgetsEngineInit();
    return true;
}

void gwStackToolStep::show()
{
    beginShow();
}

void gwStackToolStep::frameAndDraw()
{
    if (!box.isNull())
        frame(box);
    gwToolStep::draw();
}

bool gwStackToolStep::handEndOfWork()
{
    if (!owner || PLATFORM::waitForSingleObject(owner->getEndWorkEvt(), 0) != PLATFORM::WAIT_OBJECT_0)
        return false;
    owner->endWork();
    return true;
}

void gwStackToolStep::onUndo(const SYSTEM::INPUT::inputEvent*)
{
    if (owner)
        owner->getUndoStack().undo();
}

void gwStackToolStep::onRedo(const SYSTEM::INPUT::inputEvent*)
{
    if (owner)
        owner->getUndoStack().redo();
}

gwStackToolContainer::gwStackToolContainer(SYSTEM::winBase* parent, const std::string& name,
                                           CAM::trackballNode* trackball, std::uint32_t toolState, unsigned undoCap)
    : gwToolContainer(parent, name, trackball, toolState, CANCEL_TO_CANCEL_STATE)
{
    undoStack.maxBytes.setValue(undoCap);
}

gwStackToolContainer::~gwStackToolContainer()
{
    waitForWorker();
}

bool gwStackToolContainer::initStep(gwStackToolStep* made)
{
    if (made && made != stackStep)
    {
        stackStep = made;
        stackStep->owner = this;
        stackStep->container = this;
        steps.push_back(stackStep);
    }
    if (!gwWizardContainer::widgetsInit())
    {
        // The base deleted the steps it could not hand to the GUI.
        stackStep = nullptr;
        return false;
    }
    return true;
}

void gwStackToolContainer::showAtOnce()
{
    hideAndDisconnectAllToolbox();
    undoStack.clear();
    gwWizardContainer::show();
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    if (stackStep)
        stackStep->show();
}

void gwStackToolContainer::onNew()
{
    gwWizardContainer::onNew();
    undoStack.clear();
    PLATFORM::resetEvent(getEndWorkEvt());
}

void gwStackToolContainer::onUndo(const SYSTEM::INPUT::inputEvent* event)
{
    if (stackStep)
        stackStep->onUndo(event);
}

void gwStackToolContainer::onRedo(const SYSTEM::INPUT::inputEvent* event)
{
    if (stackStep)
        stackStep->onRedo(event);
}

void gwStackToolContainer::setProgress(float percent)
{
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->progress.setValue(percent);
}

RENDERING::renderer* gwStackToolContainer::modelRenderer()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    return context ? context->renderer : nullptr;
}
