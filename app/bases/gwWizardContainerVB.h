// The virtual-base tool: a wizard container under the name "gVB" whose steps give both arches of the
// current model set a solid study-model base. Entering state 20 resets the tool, fills the work-flow
// panel and goes on to 21, where an outline is drawn on each arch and both arches are trimmed along
// them; 23 shapes and places the bases; 24 shows the result and writes it into the case. The steps
// share the container's virtualBaseData. Prev, Next and Cancel follow the rules below; Cancel asks
// first and on Yes resets the tool and returns to state 0.
#pragma once

#include "app/bases/virtualBaseData.h"
#include "common/frame/boundHandlers.h"
#include "common/wizard/gwWizardContainer.h"
#include "engine/system/engine.h"

#include <memory>

class gwDefinePolylineMain;
class gwBasePositionMain;
class gwResult;

class gwWizardContainerVB : public gwWizardContainer
{
public:
    enum STATE : unsigned long
    {
        STATE_ENTRY = 20,
        STATE_OUTLINES = 21,
        STATE_BASE = 23,
        STATE_RESULT = 24,
    };
    enum RULE
    {
        RULE_VISIBLE,
        RULE_PREV,
        RULE_NEXT,
        RULE_CANCEL,
        RULE_COUNT
    };
    // The one table of the container's rules; enoughPoints is whether both outlines have five points or
    // more.
    static bool ruleValue(RULE rule, unsigned long state, bool busy, bool enoughPoints);

    // Hidden until its state; the container itself has no trackball (the outline sub-steps make their
    // own, the base and result steps take the main window's).
    explicit gwWizardContainerVB(RIR::SYSTEM::winBase* parent);
    ~gwWizardContainerVB() override;

    void setGuiLanguage() override;
    // Visible; in state 20 also the reset, the three work-flow entries and the change to 21; then the
    // command column assembled.
    void show() override;
    using gwWizardContainer::show;
    // Every step's onNew, then the shared data and the work-flow panel emptied.
    void onNew() override;
    // Reads every rule, so that the widgets they master show the current values.
    bool update() override;

    // The base step throws its base away (it is rebuilt when the step is next shown).
    void invalidateBaseStep();
    // The main window's trackball, which the base and result steps share; null without one.
    RIR::CAM::trackballNode* mainTrackball() const;
    RIR::SYSTEM::engine<bool>* getRule(RULE rule) const { return rules[rule].get(); }

    // The steps, made by widgetsInit in this order and owned through the GUI: the outline step
    // (state 21), the base-position step (23) and the result step (24). Null until then.
    gwDefinePolylineMain* definePolylineStep = nullptr;
    gwBasePositionMain* basePositionStep = nullptr;
    gwResult* resultStep = nullptr;
    virtualBaseData data;

protected:
    // Makes the steps, then the wizard panel, the buttons' handlers, the rules, the texts and onNew.
    bool widgetsInit() override;
    // Asks first (No keeps everything); Yes: onNew, state 0. No step's onCancel runs.
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    bool widgetsEngineInit();

private:
    // The base and result steps appended to the step list after the outline step.
    void makeLaterSteps();
    void computeRule(void* rule);
    void onPrevEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onPrev(event); }
    void onNextEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onNext(event); }
    void onCancelEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onCancel(event); }

    std::unique_ptr<RIR::SYSTEM::engine<bool>> rules[RULE_COUNT];
    boundHandlers handlers;
    // The GUI destroys the windows in an order of its own.
    std::weak_ptr<char> outlineStepAlive;
};
