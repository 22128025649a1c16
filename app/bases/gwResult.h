// The result step of the virtual-base tool (state 24): both base models as the base job left them, the
// mouth closed when the step opens (the main window's open-mouth command may open it). Next writes them
// into the case on a worker: each base model cleaned replaces its arch mesh of the current model set,
// the set takes the open-mouth transforms (and with them its virtual-base flag), the tool is reset and
// the application returns to state 0. The job has no failure path.
#pragma once

#include "common/wizard/gwAppWindowInterface.h"
#include "engine/system/engine.h"

#include <memory>

class gwWizardContainer;
class virtualBaseData;

namespace RIR
{
namespace SYSTEM
{
class thread;
}
} // namespace RIR

class gwResult : public gwAppWindowInterface
{
public:
    static constexpr unsigned long OWN_STATE = 24;
    static constexpr unsigned long PREV_STATE = 23;
    static constexpr unsigned long END_STATE = 0;

    // Camera mode 0 on the given (shared) trackball; no worker yet.
    gwResult(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    // Waits for the worker of the last Next, then deletes it.
    ~gwResult() override;

    // The base's init, then the work-flow panel shown in state 24.
    bool init() override;
    void setGuiLanguage() override {}
    // Unless busy: the shown base models framed (each under its open-mouth transform while the mouth is
    // open, the view then centred on the origin); then the scene.
    void draw() override;
    // The work-flow panel alone in the column, the container refreshed, the mouth closed.
    void show() override;
    using gwAppWindowInterface::show;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // Starts the result job on a new worker with "BUSY" set.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // The result job (worker thread).
    void delegateJob();
    // Returns once the worker of the last Next, if any, has returned.
    void waitForWorker() override;

    // The tool's shared data and its container; null until the container (or a test) sets them.
    virtualBaseData* data = nullptr;
    gwWizardContainer* container = nullptr;
    RIR::SYSTEM::thread* jobThread = nullptr;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> visibleRule;

protected:
    // The base, then the visibility rule (state 24, show at every entry).
    bool widgetsInit() override;
    // Nothing while busy; otherwise both base models in the normal look, as the case shows them.
    void onLastMileRender() override;

private:
    void computeVisible();
};
