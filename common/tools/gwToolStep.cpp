#include "common/tools/gwToolStep.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/window.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"

using namespace RIR;

gwToolStep::gwToolStep(SYSTEM::winBase* parent, CAM::trackballNode* trackball, std::uint32_t toolState)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL), toolState(toolState)
{
}

gwToolStep::~gwToolStep() = default;

applicationStateManagerInterface* gwToolStep::states() const
{
    return appInterface ? appInterface->stateManager : nullptr;
}

void gwToolStep::setProgress(float percent)
{
    if (applicationStateManagerInterface* s = states())
        s->progress.setValue(percent);
}

bool gwToolStep::busy() const
{
    applicationStateManagerInterface* s = states();
    bool running = false;
    if (s)
        ::underGuiMutex(getGuiController(), [&] { running = s->busy.cV(); });
    return running;
}

void gwToolStep::setBusy(bool busy)
{
    if (applicationStateManagerInterface* s = states())
        s->setBusy(busy);
}

void gwToolStep::underGuiMutex(const std::function<void()>& f)
{
    ::underGuiMutex(getGuiController(), f);
}

void gwToolStep::draw()
{
    if (appInterface && appInterface->getWinMainInterface())
        setProjection(appInterface->getWinMainInterface()->getProjection());
    gwAppWindowInterface::draw();
}

bool gwToolStep::widgetsEngineInit()
{
    applicationStateManagerInterface* s = states();
    if (!s)
        return true;
    visibleEngine.reset(new SYSTEM::engine<bool>());
    visibleEngine->addEntry("CURRENT_STATE", &s->currentState);
    visibleEngine->computeDelegate = SYSTEM::makeSharedDelegate<&gwToolStep::computeVisible>(this);
    visible.connect(visibleEngine.get(), true);
    return true;
}

void gwToolStep::computeVisible()
{
    gwToolContainer::ruleInputs in;
    if (applicationStateManagerInterface* s = states())
        in.currentState = s->currentState.cV();
    visibleEngine->setValue(gwToolContainer::ruleValue(gwToolContainer::RULE_VISIBLE, toolState, in));
}

void gwToolStep::beginShow()
{
    // On the show worker: the widgets and the trackball change while the main thread updates and draws them.
    underGuiMutex([this] {
        gwAppWindowInterface::show();
        onNew();
        if (appInterface && appInterface->settings)
            appInterface->settings->trackballVisible.setValue(false);
        if (trackball)
            trackball->setRotationType(CAM::ROTATION_FREE, MATH::point3<float>(0.0f, 0.0f, 0.0f));
    });
}

MATH::axisAlignedBox3<float> gwToolStep::modelsBox() const
{
    MATH::axisAlignedBox3<float> box;
    if (modelHolder)
        modelHolder->computedBoundingBoxRef(box);
    return box;
}

void gwToolStep::frame(const MATH::axisAlignedBox3<float>& box)
{
    winPlugin::frameView(transformState, box.getCenter(), box.diag());
}

void gwToolStep::runJob(const SYSTEM::sharedPointer<SYSTEM::delegate>& job)
{
    if (!container)
        return;
    container->startWorker(job);
    setProgress(1.0f);
    container->workThread->resume();
}

void gwToolStep::finishInStateZero()
{
    underGuiMutex([this] {
        if (applicationStateManagerInterface* s = states())
        {
            s->setBusy(false);
            s->progress.setValue(100.0f);
            s->changeTo(0, nullptr);
        }
        onNew();
    });
}

// ---------------------------------------------------------------- the container

gwModelToolContainer::gwModelToolContainer(SYSTEM::winBase* parent, const std::string& name,
                                           CAM::trackballNode* trackball, std::uint32_t toolState, unsigned groups,
                                           CANCEL_TARGET cancelTarget)
    : gwToolContainer(parent, name, trackball, toolState, cancelTarget), winPlugin(groups)
{
}

gwModelToolContainer::~gwModelToolContainer()
{
    waitForWorker();
    clearModelsData();
}

bool gwModelToolContainer::widgetsInit()
{
    if (!toolStep)
    {
        toolStep = makeStep();
        toolStep->modelHolder = this;
        toolStep->container = this;
        steps.push_back(toolStep);
    }
    if (!gwWizardContainer::widgetsInit())
    {
        // The base deleted the steps it could not hand to the GUI.
        toolStep = nullptr;
        return false;
    }
    commonSetUp();
    bindRule(RULE_VISIBLE, &visible);
    bindRule(RULE_NEXT, nextItem ? &nextItem->enabled : nullptr);
    cancelFollowsIdle();
    return true;
}

void gwModelToolContainer::setGuiLanguage()
{
    gwWizardContainer::setGuiLanguage();
    refreshGui();
}

void gwModelToolContainer::onNew()
{
    gwWizardContainer::onNew();
    clearModelsData();
}

void gwModelToolContainer::prepareStepShow()
{
    guiToolbox.clear();
    if (toolStep && toolStep->getToolboxWidget())
        guiToolbox.push_back(toolStep->getToolboxWidget());
}

void gwModelToolContainer::addNextEngineParams(SYSTEM::engine<bool>* e)
{
    if (toolStep)
        toolStep->addNextEngineParams(e);
}

bool gwModelToolContainer::evaluateNextEngineParams(SYSTEM::engine<bool>* e)
{
    return !toolStep || toolStep->evaluateNextEngineParams(e);
}

int gwModelToolContainer::showModelMode()
{
    archDisplay display;
    return readArchDisplay(appInterface, display) ? display.mode : 2;
}
