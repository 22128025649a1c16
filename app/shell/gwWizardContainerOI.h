// The occlusion-inspection tool: a wizard container under the name "gOI" with its one step (state 6).
// It shows itself, and shows the step afresh, whenever the application enters state 6; Prev and Next
// stay disabled, Cancel is enabled while nothing is busy and, confirmed, returns to state 0.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/gwWizardContainer.h"
#include "engine/system/engine.h"

#include <memory>

class gwOcclusionInspection;

class gwWizardContainerOI : public gwWizardContainer
{
public:
    static constexpr unsigned long OWN_STATE = 6;
    static constexpr const char* SAMPLE = "RES_ORTHO_OI_SAMPLE";

    // Hidden until its rule shows it.
    gwWizardContainerOI(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwWizardContainerOI() override;

    // onNew, the container, the help and colour-ramp panels in the command column, the step.
    void show() override;
    using gwWizardContainer::show;
    void setGuiLanguage() override;
    // The base's reset and the help panel's pictures and description shown again.
    void onNew() override;

    // Made by widgetsInit; null before and after a failed one.
    gwOcclusionInspection* inspectionStep = nullptr;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> visibleRule, cancelRule;

protected:
    // The step on this window and the main window's trackball, the base's layout, Cancel's handler and
    // the rules; false when the base or the step fails.
    bool widgetsInit() override;
    // On Yes: the step's cancel, onNew, state 0.
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event) override;

private:
    // The visible and the Cancel rule over the state manager; false without one.
    bool widgetsEngineInit();
    void computeVisible();
    void computeCancel();
    void onCancelEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onCancel(event); }

    boundHandlers handlers;
};
