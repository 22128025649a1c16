#include "app/shell/gwWizardContainerLO.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/shell/gwLocalOrigo.h"
#include "app/shell/gwLocalOrigoGuess.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/item.h"

using namespace RIR;
using RIR::SYSTEM::INPUT::inputEvent;

namespace
{
const unsigned long WORK_STATE = 0;
const float COMMAND_WIDTH_MIN = 296.0f;
const float COMMAND_WIDTH_MAX = 400.0f;
} // namespace

gwWizardContainerLO::gwWizardContainerLO(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwWizardContainer(parent, "gLocalOrigo", trackball)
{
    visible.setValue(false);
}

gwWizardContainerLO::~gwWizardContainerLO()
{
    handlers.clear();
}

bool gwWizardContainerLO::widgetsInit()
{
    auto* guess = new gwLocalOrigoGuess(static_cast<GUI::window*>(this), stepTrackball);
    auto* placement = new gwLocalOrigo(static_cast<GUI::window*>(this), stepTrackball);
    guess->placement = placement;
    placement->container = this;
    steps.push_back(guess);
    steps.push_back(placement);
    // The base hands both steps to the GUI controller, or deletes them when it fails.
    if (!gwWizardContainer::widgetsInit())
        return false;
    guessStep = guess;
    placementStep = placement;
    setCommandWidthMinMax(COMMAND_WIDTH_MIN, COMMAND_WIDTH_MAX);
    showWizardPanel(true);
    handlers.bind<&gwWizardContainerLO::onPrevEvent>(prevItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerLO::onNextEvent>(nextItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerLO::onCancelEvent>(cancelItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    if (!widgetsEngineInit())
        return false;
    setGuiLanguage();
    onNew();
    return true;
}

std::unique_ptr<SYSTEM::engine<bool>> gwWizardContainerLO::makeRule(
    const SYSTEM::sharedPointer<SYSTEM::delegate>& compute)
{
    applicationStateManagerInterface* states = appInterface->stateManager;
    std::unique_ptr<SYSTEM::engine<bool>> made(new SYSTEM::engine<bool>());
    made->addEntry("CURRENT_STATE", &states->currentState);
    made->computeDelegate = compute;
    return made;
}

bool gwWizardContainerLO::widgetsEngineInit()
{
    applicationStateManagerInterface* states = appInterface ? appInterface->stateManager : nullptr;
    if (!states)
        return false;
    visibleRule = makeRule(SYSTEM::makeSharedDelegate<&gwWizardContainerLO::computeVisible>(this));
    nextRule = makeRule(SYSTEM::makeSharedDelegate<&gwWizardContainerLO::computeNext>(this));
    nextRule->addEntry("BUSY", &states->busy);
    nextRule->addEntry(GUESS_POINTS_INPUT, &guessStep->loLine.currentControlPoint);
    prevRule = makeRule(SYSTEM::makeSharedDelegate<&gwWizardContainerLO::computePrev>(this));
    prevRule->addEntry("BUSY", &states->busy);
    prevRule->addEntry("PREVIOUS_STATE", &states->previousState);
    visible.connect(visibleRule.get(), true);
    nextItem->enabled.connect(nextRule.get(), true);
    prevItem->enabled.connect(prevRule.get(), true);
    cancelItem->enabled.setValue(true);
    return true;
}

void gwWizardContainerLO::computeVisible()
{
    const unsigned long state = appInterface->stateManager->currentState.cV();
    const bool shown = state == GUESS_STATE || state == PLACEMENT_STATE;
    visibleRule->setValue(shown);
    if (shown)
        show();
}

void gwWizardContainerLO::computeNext()
{
    const applicationStateManagerInterface* states = appInterface->stateManager;
    const unsigned long state = states->currentState.cV();
    const bool guessDone =
        state == GUESS_STATE && guessStep->loLine.controlPoints.size() == gwLocalOrigoGuess::POINTS;
    nextRule->setValue(!states->busy.cV() && (guessDone || state == PLACEMENT_STATE));
}

void gwWizardContainerLO::computePrev()
{
    const applicationStateManagerInterface* states = appInterface->stateManager;
    prevRule->setValue(!states->busy.cV() && states->currentState.cV() == PLACEMENT_STATE &&
                       states->previousState.cV() == GUESS_STATE);
}

void gwWizardContainerLO::show()
{
    gwWizardContainer::show();
    const unsigned long state =
        appInterface && appInterface->stateManager ? appInterface->stateManager->currentState.cV() : WORK_STATE;
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    if (state == GUESS_STATE || state == PLACEMENT_STATE)
    {
        if (sheet)
        {
            sheet->showModelMode.setValue(state == GUESS_STATE ? workSheet::CROWN_SET_LOWER
                                                               : workSheet::CROWN_SET_BOTH);
            sheet->openMouth.setValue(false);
        }
        gwAppWindowInterface* step = state == GUESS_STATE ? static_cast<gwAppWindowInterface*>(guessStep)
                                                          : static_cast<gwAppWindowInterface*>(placementStep);
        if (step)
            step->show();
    }
    setGuiLanguage();
    onCommandGuiRefresh(nullptr);
    refreshGui();
}

void gwWizardContainerLO::setGuiLanguage()
{
    gwWizardContainer::setGuiLanguage();
    refreshGui();
}

void gwWizardContainerLO::onCancel(const inputEvent* event)
{
    cancelTo(event, WORK_STATE);
}
