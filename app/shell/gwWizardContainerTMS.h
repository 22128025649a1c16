// The teeth-measures tool: a wizard container under the name "gTMS" with the teeth-measures step, shown
// in state 8. Prev stays disabled; Next hands over to the step, and Cancel asks before it drops the
// measures and returns to state 0.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/gwWizardContainer.h"
#include "engine/system/engine.h"

#include <memory>

class gwMeasuresTeeth;

class gwWizardContainerTMS : public gwWizardContainer
{
public:
    static constexpr unsigned long OWN_STATE = 8;

    // Hidden until its rule shows it.
    gwWizardContainerTMS(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwWizardContainerTMS() override;

    // The container, then the step.
    void show() override;
    using gwWizardContainer::show;
    void setGuiLanguage() override;
    // The column again with the toolboxes of the visible step.
    void refreshColumn();

    // Made by widgetsInit; null before and after a failed one.
    gwMeasuresTeeth* measureStep = nullptr;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> visibleRule;

protected:
    // The step on this window and the main window's trackball, the base's layout, the bar's handlers
    // and the rule; false when the base fails or there is no state manager.
    bool widgetsInit() override;
    // On Yes: onNew and state 0; nothing is stored.
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event) override;

private:
    bool widgetsEngineInit();
    void computeVisible();
    void onNextEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onNext(event); }
    void onCancelEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onCancel(event); }

    boundHandlers handlers;
};
