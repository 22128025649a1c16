// The separation wizard: the container of the three steps that cut the current arch into teeth and
// gum (drawing 103, acceptance 104, local origin 106). It owns the working set-up descriptor, whose
// tooth segmentation W the steps edit while the case keeps its own S; it supplies Prev (never
// enabled), Next and Cancel with their rules, and a Cancel that discards W and returns to state 0.
#pragma once

#include "app/setup/setupDescriptor.h"
#include "common/frame/boundHandlers.h"
#include "common/wizard/gwWizardContainer.h"
#include "engine/system/engine.h"

#include <memory>
#include <string>

class gwCutToothDrawPolyline;
class gwCutToothAcceptPolyline;
class gwCutToothLocalOrigo;

class gwWizardContainerSeparation : public gwWizardContainer
{
public:
    enum RULE
    {
        RULE_VISIBLE,
        RULE_PREV,
        RULE_NEXT,
        RULE_CANCEL,
    };
    // The one table of the container's rules.
    static bool ruleValue(RULE rule, unsigned long state, bool busy);
    // The name of the Next rule's input over slot's drawn outline.
    static std::string outlineInputName(unsigned slot);

    gwWizardContainerSeparation(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwWizardContainerSeparation() override;

    void setGuiLanguage() override;
    // Visible, then the command column assembled.
    void show() override;
    using gwWizardContainer::show;
    // Every step's onNew, then W and the rest of the working descriptor reset.
    void onNew() override;
    // Reads every rule, so that the widgets they master show the current values.
    bool update() override;

    // W.
    toothSegmentationDescriptor& working() { return workDescriptor.segmentation; }
    RIR::SYSTEM::engine<bool>* getRule(RULE rule) const { return rules[rule].get(); }
    RIR::CAM::trackballNode* getStepTrackball() const { return stepTrackball; }
    // The steps' Yes/No questions: the application caption, owned by the main window, No the default.
    bool ask(const std::wstring& question) { return askYesNo(question); }

    setupDescriptor workDescriptor;
    gwCutToothDrawPolyline* drawStep = nullptr;
    gwCutToothAcceptPolyline* acceptStep = nullptr;
    gwCutToothLocalOrigo* localOrigoStep = nullptr;

protected:
    // Makes the three steps, then the wizard panel, the buttons' handlers, the rules, the texts and onNew.
    bool widgetsInit() override;
    // Asks first (No keeps everything); Yes: onNew, the trackball's rotation free, state 0.
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    bool widgetsEngineInit();

private:
    void computeRule(void* rule);
    void onPrevEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onPrev(event); }
    void onNextEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onNext(event); }
    void onCancelEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onCancel(event); }

    std::unique_ptr<RIR::SYSTEM::engine<bool>> rules[4];
    boundHandlers handlers;
};
