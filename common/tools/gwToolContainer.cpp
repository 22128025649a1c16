#include "common/tools/gwToolContainer.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/widgetgroup.h"
#include "engine/system/textEncoding.h"
#include "engine/system/thread.h"
#include "engine/system/undoRedoStack.h"
#include "platform/events.h"
#include "platform/kernelObjects.h"

using namespace RIR;
using RIR::SYSTEM::engine;
using RIR::SYSTEM::field;

namespace
{
const char* const currentStateInput = "CURRENT_STATE";
const char* const busyInput = "BUSY";
const char* const undoSizeInput = "UNDO_SIZE";
const char* const redoSizeInput = "REDO_SIZE";

template <class T> bool readInput(const engine<bool>& e, const char* name, T& out)
{
    if (!e.isValid(name))
        return false;
    const auto* f = dynamic_cast<const field<T>*>(e.getEntry(name));
    if (!f)
        return false;
    out = f->cV();
    return true;
}
} // namespace

std::wstring modelNotSavedText(applicationInterface* app, const std::string& file)
{
    // The translation table's text for a model that could not be saved.
    constexpr unsigned notSavedText = 1200;
    std::wstring name;
    GUI::convertUtf8ToUnicode(file, name);
    return app ? app->getTranslation(notSavedText) + name : name;
}

bool gwToolContainer::ruleValue(TOOL_RULE rule, std::uint32_t toolState, const ruleInputs& in)
{
    const bool here = in.currentState == toolState;
    const bool working = here && !in.busy;
    switch (rule)
    {
    case RULE_VISIBLE:
        return here;
    case RULE_TOOLS:
        return working;
    case RULE_UNDO:
        return working && in.undoSize >= 2;
    case RULE_REDO:
        return working && in.redoSize != 0;
    case RULE_NEXT:
        return working && in.stepAllowsNext;
    }
    return false;
}

gwToolContainer::gwToolContainer(SYSTEM::winBase* parent, const std::string& name, CAM::trackballNode* trackball,
                                 std::uint32_t toolState, CANCEL_TARGET cancelTarget)
    : gwWizardContainer(parent, name, trackball), toolState(toolState), cancelTarget(cancelTarget),
      endWorkEvent(PLATFORM::createEvent(true, false))
{
}

gwToolContainer::~gwToolContainer()
{
    waitForWorker();
    delete workThread;
    workThread = nullptr;
    handlers.clear();
    rules.clear();
    if (endWorkEvent)
        PLATFORM::closeHandle(endWorkEvent);
}

void gwToolContainer::hideAndDisconnectAllToolbox()
{
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        main->hideTreeZelvarData();
}

void gwToolContainer::waitForWorker()
{
    if (workThread && workThread->isCreate() && !workThread->isSuspend())
        PLATFORM::waitForSingleObject(workThread->getHandleThread(), PLATFORM::INFINITE);
}

engine<bool>* gwToolContainer::getRule(TOOL_RULE rule) const
{
    for (const boundRule& r : rules)
        if (r.rule == rule)
            return r.engine.get();
    return nullptr;
}

applicationStateManagerInterface* gwToolContainer::states() const
{
    return appInterface ? appInterface->stateManager : nullptr;
}

void gwToolContainer::commonSetUp()
{
    setCommandWidthMinMax(296.0f, 400.0f);
    showWizardPanel(true);
    if (commandWidgetGroup)
        commandWidgetGroup->visible.setValue(true);
    if (commandPanel)
        commandPanel->visible.setValue(false);
    if (prevItem)
        prevItem->enabled.setValue(false);
    handlers.bind<&gwToolContainer::onPrevEvent>(prevItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwToolContainer::onNextEvent>(nextItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwToolContainer::onCancelEvent>(cancelItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    setGuiLanguage();
    onNew();
}

bool gwToolContainer::bindRule(TOOL_RULE rule, field<bool>* target, SYSTEM::undoRedoStack* stack)
{
    applicationStateManagerInterface* manager = states();
    if (!manager)
        return false;
    std::unique_ptr<engine<bool>> made(new engine<bool>());
    made->addEntry(currentStateInput, &manager->currentState);
    if (rule != RULE_VISIBLE)
        made->addEntry(busyInput, &manager->busy);
    if (stack && rule == RULE_UNDO)
        made->addEntry(undoSizeInput, &stack->undoSize);
    if (stack && rule == RULE_REDO)
        made->addEntry(redoSizeInput, &stack->redoSize);
    if (rule == RULE_NEXT)
        addNextEngineParams(made.get());
    made->computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
        SYSTEM::delegate1::create<&gwToolContainer::computeRule>(this, static_cast<void*>(made.get()))));
    if (target)
        target->connect(made.get(), true);
    rules.push_back({rule, std::move(made)});
    return true;
}

void gwToolContainer::computeRule(void* computed)
{
    auto* target = static_cast<engine<bool>*>(computed);
    TOOL_RULE rule = RULE_VISIBLE;
    for (const boundRule& r : rules)
        if (r.engine.get() == target)
            rule = r.rule;
    ruleInputs in;
    bool valid = readInput(*target, currentStateInput, in.currentState);
    if (rule != RULE_VISIBLE)
        valid = readInput(*target, busyInput, in.busy) && valid;
    if (rule == RULE_UNDO)
        valid = readInput(*target, undoSizeInput, in.undoSize) && valid;
    if (rule == RULE_REDO)
        valid = readInput(*target, redoSizeInput, in.redoSize) && valid;
    if (rule == RULE_NEXT && valid && in.currentState == toolState && !in.busy)
        in.stepAllowsNext = evaluateNextEngineParams(target);
    const bool value = valid && ruleValue(rule, toolState, in);
    target->setValue(value);
    if (rule == RULE_VISIBLE && value)
        show();
}

void gwToolContainer::cancelFollowsIdle()
{
    applicationStateManagerInterface* manager = states();
    if (cancelItem && manager && manager->idleEngine)
        cancelItem->enabled.connect(manager->idleEngine, true);
}

void gwToolContainer::setBusy(bool busy)
{
    if (applicationStateManagerInterface* manager = states())
        manager->setBusy(busy);
}

void gwToolContainer::startWorker(const SYSTEM::sharedPointer<SYSTEM::delegate>& job)
{
    waitForWorker();
    delete workThread;
    workThread = new SYSTEM::thread(job, true);
    setBusy(true);
}

bool gwToolContainer::update()
{
    for (const boundRule& r : rules)
        r.engine->cV();
    if (cancelItem)
        cancelItem->enabled.cV();
    return gwWizardContainer::update();
}

void gwToolContainer::show()
{
    gwWizardContainer::show();
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    prepareStepShow();
    refreshGui();
    startWorker(SYSTEM::makeSharedDelegate<&gwToolContainer::delegateShow>(this));
    beforeShowWorker();
    workThread->resume();
}

gwAppWindowInterface* gwToolContainer::showStep()
{
    return steps.empty() ? nullptr : steps.front();
}

void gwToolContainer::delegateShow()
{
    if (gwAppWindowInterface* step = showStep())
        step->show();
    refreshGui();
    afterStepShown();
    setBusy(false);
}

void gwToolContainer::onPrev(const SYSTEM::INPUT::inputEvent*) {}

void gwToolContainer::onNext(const SYSTEM::INPUT::inputEvent* event)
{
    if (auto* step = static_cast<gwAppWindowInterface*>(getCurrentChild()))
        step->onNext(event);
}

void gwToolContainer::onCancel(const SYSTEM::INPUT::inputEvent*)
{
    if (!confirmCancel())
        return;
    onNew();
    if (applicationStateManagerInterface* manager = states())
        manager->changeTo(cancelTarget == CANCEL_TO_ZERO ? 0ul : cancelState, nullptr);
}
