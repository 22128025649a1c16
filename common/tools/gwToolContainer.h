// What every ready-made tool container shares: its tool state, the next and cancel states the host
// gives it, the rules over the named state variables ("CURRENT_STATE", "BUSY", "UNDO_SIZE",
// "REDO_SIZE") bound to its widgets, the command-button wiring, Cancel with its confirmation and
// the state it returns to, Next forwarded to the current step and the show that runs the step's own
// show on the container's worker thread.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/frame/guiMutex.h"
#include "common/wizard/gwWizardContainer.h"
#include "engine/system/engine.h"
#include "platform/winTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RIR
{
namespace GUI
{
class guiControllerInterface;
}
namespace SYSTEM
{
class undoRedoStack;
}
} // namespace RIR

class applicationInterface;
class applicationStateManagerInterface;

// The program's "could not be saved" text followed by the file's path (the path alone without an application).
std::wstring modelNotSavedText(applicationInterface* app, const std::string& file);

class gwToolContainer : public gwWizardContainer
{
public:
    enum TOOL_RULE
    {
        RULE_VISIBLE,
        RULE_TOOLS,
        RULE_UNDO,
        RULE_REDO,
        RULE_NEXT,
    };
    // The values a rule reads.
    struct ruleInputs
    {
        unsigned long currentState = 0;
        bool busy = false;
        unsigned undoSize = 0;
        unsigned redoSize = 0;
        bool stepAllowsNext = true;
    };
    // Where a confirmed Cancel goes: state 0, or the cancel state the host set.
    enum CANCEL_TARGET
    {
        CANCEL_TO_ZERO,
        CANCEL_TO_CANCEL_STATE,
    };

    // The one table of the family: visible in the tool state; the others only there and not busy,
    // undo with at least two records (the bottom one is the starting state), redo with one, next
    // when the step agrees.
    static bool ruleValue(TOOL_RULE rule, std::uint32_t toolState, const ruleInputs& in);

    gwToolContainer(RIR::SYSTEM::winBase* parent, const std::string& name, RIR::CAM::trackballNode* trackball,
                    std::uint32_t toolState, CANCEL_TARGET cancelTarget);
    // Waits for the worker of the last show or job before it goes.
    ~gwToolContainer() override;

    void setNextState(std::uint32_t state) { nextState = state; }
    std::uint32_t getNextState() const { return nextState; }
    void setCancelState(std::uint32_t state) { cancelState = state; }
    std::uint32_t getCancelState() const { return cancelState; }
    std::uint32_t getToolState() const { return toolState; }
    // The manual-reset end-of-job event, made non-signalled with the container and closed with it. The
    // framework never signals it; a host whose job ends signals it for its step to notice.
    RIR::PLATFORM::HANDLE getEndWorkEvt() const { return endWorkEvent; }
    // Asks the application's main window to hide its data tree.
    void hideAndDisconnectAllToolbox();
    // The engine of that rule, null when it is not bound.
    RIR::SYSTEM::engine<bool>* getRule(TOOL_RULE rule) const;
    // Waits until the worker of the last show or job has returned.
    void waitForWorker() override;
    // A new suspended worker (the previous one waited for and deleted) that runs job, with "BUSY" set;
    // the caller resumes workThread.
    void startWorker(const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& job);

    // Every rule read once, so that the widgets they master show the current values, then the base's.
    bool update() override;
    // The container is shown, the step prepared and then shown on a new worker with "BUSY" set.
    void show() override;
    using gwWizardContainer::show;

    // The step's Next engine inputs and its verdict (no inputs, always yes, unless a tool says so). The verdict
    // is asked only in the tool state while nothing is busy: a job on the worker may be changing the models it reads.
    virtual void addNextEngineParams(RIR::SYSTEM::engine<bool>*) {}
    virtual bool evaluateNextEngineParams(RIR::SYSTEM::engine<bool>*) { return true; }

protected:
    // Column limits (296, 400), the bar shown, Prev disabled, Prev, Next and Cancel bound to their
    // handlers on left click, the captions, then onNew.
    void commonSetUp();
    // Makes the rule's engine over the state manager (and the stack's sizes for undo and redo) and, for
    // a given target, makes it the target's master by value. False without a state manager.
    bool bindRule(TOOL_RULE rule, RIR::SYSTEM::field<bool>* target, RIR::SYSTEM::undoRedoStack* stack = nullptr);
    // Cancel's enabled flag follows the state manager's not-busy engine.
    void cancelFollowsIdle();
    // "BUSY" of the state manager, under the GUI mutex: workers clear it while the main thread reads the rules.
    void setBusy(bool busy);

    // The step's part of show on the main thread, before the worker starts.
    virtual void prepareStepShow() {}
    // Called right before the show worker is resumed.
    virtual void beforeShowWorker() {}
    // The worker of show: the step's show, refreshGui, afterStepShown, then "BUSY" cleared.
    virtual void delegateShow();
    virtual void afterStepShown() {}
    // The step whose show the worker runs (the first one by default).
    virtual gwAppWindowInterface* showStep();

    void onPrev(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // On Yes: onNew, then the state of the cancel target (the step's cancel is never called).
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event) override;

    std::uint32_t nextState = 0;
    std::uint32_t cancelState = 0;

private:
    struct boundRule
    {
        TOOL_RULE rule;
        std::unique_ptr<RIR::SYSTEM::engine<bool>> engine;
    };
    void computeRule(void* computed);
    void onPrevEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onPrev(event); }
    void onNextEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onNext(event); }
    void onCancelEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onCancel(event); }
    applicationStateManagerInterface* states() const;

    const std::uint32_t toolState;
    const CANCEL_TARGET cancelTarget;
    const RIR::PLATFORM::HANDLE endWorkEvent;
    std::vector<boundRule> rules;
    boundHandlers handlers;
};
