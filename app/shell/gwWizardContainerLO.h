// The local-origin tool: a wizard container under the name "gLocalOrigo" with the guess step (state 4)
// and the placement step (state 5). It shows itself in either state, enables Next when the guess has
// its three points or the placement is shown, Prev only on a placement reached from the guess, and
// asks before Cancel, which then hands the visible step its cancel and returns to state 0.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/gwWizardContainer.h"
#include "engine/system/engine.h"

#include <memory>

class gwLocalOrigo;
class gwLocalOrigoGuess;

class gwWizardContainerLO : public gwWizardContainer
{
public:
    static constexpr unsigned long GUESS_STATE = 4;
    static constexpr unsigned long PLACEMENT_STATE = 5;
    // The name of the guess line's current point among the Next rule's inputs.
    static constexpr const char* GUESS_POINTS_INPUT = "gwLocalOrigoGuess.loLine.CurrCP_";

    // Hidden until its rule shows it.
    gwWizardContainerLO(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwWizardContainerLO() override;

    // The container, then the step of the state with the arches it works on (the lower arch for the
    // guess, both for the placement, the mouth closed), the captions and the command column.
    void show() override;
    using gwWizardContainer::show;
    void setGuiLanguage() override;
    // The Yes/No question with the application caption, owned by the main window.
    using gwWizardContainer::askYesNo;

    // Made by widgetsInit; null before and after a failed one.
    gwLocalOrigoGuess* guessStep = nullptr;
    gwLocalOrigo* placementStep = nullptr;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> visibleRule, nextRule, prevRule;

protected:
    // Both steps on this window and the main window's trackball, the base's layout, the bar's handlers
    // and the rules; false when the base or a step fails.
    bool widgetsInit() override;
    // On Yes: the visible step's cancel, onNew, state 0.
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event) override;

private:
    // The three rules over the state manager and the guess line; false without a state manager.
    bool widgetsEngineInit();
    std::unique_ptr<RIR::SYSTEM::engine<bool>> makeRule(const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& compute);
    void computeVisible();
    void computeNext();
    void computePrev();
    void onPrevEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onPrev(event); }
    void onNextEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onNext(event); }
    void onCancelEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onCancel(event); }

    boundHandlers handlers;
};
