#include "app/shell/gwWizardContainerTMS.h"

#include "app/shell/gwMeasuresTeeth.h"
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

gwWizardContainerTMS::gwWizardContainerTMS(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwWizardContainer(parent, "gTMS", trackball)
{
    visible.setValue(false);
}

gwWizardContainerTMS::~gwWizardContainerTMS()
{
    handlers.clear();
}

bool gwWizardContainerTMS::widgetsInit()
{
    auto* step = new gwMeasuresTeeth(static_cast<GUI::window*>(this), stepTrackball);
    step->container = this;
    steps.push_back(step);
    // The base hands the step to the GUI controller, or deletes it when it fails.
    if (!gwWizardContainer::widgetsInit())
        return false;
    measureStep = step;
    setCommandWidthMinMax(COMMAND_WIDTH_MIN, COMMAND_WIDTH_MAX);
    showWizardPanel(true);
    handlers.bind<&gwWizardContainerTMS::onNextEvent>(nextItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerTMS::onCancelEvent>(cancelItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK,
                                                        this);
    if (!widgetsEngineInit())
        return false;
    setGuiLanguage();
    onNew();
    return true;
}

bool gwWizardContainerTMS::widgetsEngineInit()
{
    applicationStateManagerInterface* states = appInterface ? appInterface->stateManager : nullptr;
    if (!states)
        return false;
    visibleRule.reset(new SYSTEM::engine<bool>());
    visibleRule->addEntry("CURRENT_STATE", &states->currentState);
    visibleRule->computeDelegate = SYSTEM::makeSharedDelegate<&gwWizardContainerTMS::computeVisible>(this);
    visible.connect(visibleRule.get(), true);
    prevItem->enabled.setValue(false);
    nextItem->enabled.setValue(true);
    cancelItem->enabled.setValue(true);
    return true;
}

void gwWizardContainerTMS::computeVisible()
{
    const bool shown = appInterface->stateManager->currentState.cV() == OWN_STATE;
    visibleRule->setValue(shown);
    if (shown)
        show();
}

void gwWizardContainerTMS::show()
{
    gwWizardContainer::show();
    if (measureStep)
        measureStep->show();
}

void gwWizardContainerTMS::setGuiLanguage()
{
    gwWizardContainer::setGuiLanguage();
    refreshGui();
}

void gwWizardContainerTMS::refreshColumn()
{
    onCommandGuiRefresh(nullptr);
    refreshGui();
}

void gwWizardContainerTMS::onCancel(const inputEvent*)
{
    if (!confirmCancel())
        return;
    onNew();
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(WORK_STATE, nullptr);
}
