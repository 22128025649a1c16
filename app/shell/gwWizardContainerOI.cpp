#include "app/shell/gwWizardContainerOI.h"

#include "app/shell/gwOcclusionInspection.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "common/wizard/gToolboxHelp.h"
#include "engine/gui/item.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"

using namespace RIR;
using RIR::SYSTEM::INPUT::inputEvent;

namespace
{
const unsigned long WORK_STATE = 0;
const float COMMAND_WIDTH_MIN = 296.0f;
const float COMMAND_WIDTH_MAX = 400.0f;
} // namespace

gwWizardContainerOI::gwWizardContainerOI(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwWizardContainer(parent, "gOI", trackball)
{
    visible.setValue(false);
}

gwWizardContainerOI::~gwWizardContainerOI()
{
    handlers.clear();
}

bool gwWizardContainerOI::widgetsInit()
{
    auto* step = new gwOcclusionInspection(static_cast<GUI::window*>(this), stepTrackball);
    step->container = this;
    steps.push_back(step);
    // The base hands the step to the GUI controller, or deletes it when it fails.
    if (!gwWizardContainer::widgetsInit())
        return false;
    inspectionStep = step;
    setCommandWidthMinMax(COMMAND_WIDTH_MIN, COMMAND_WIDTH_MAX);
    showWizardPanel(true);
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->toolboxHelp)
        main->toolboxHelp->addVisibleState(OWN_STATE);
    handlers.bind<&gwWizardContainerOI::onCancelEvent>(cancelItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    if (!widgetsEngineInit())
        return false;
    setGuiLanguage();
    onNew();
    return true;
}

bool gwWizardContainerOI::widgetsEngineInit()
{
    applicationStateManagerInterface* states = appInterface ? appInterface->stateManager : nullptr;
    if (!states)
        return false;
    visibleRule.reset(new SYSTEM::engine<bool>());
    visibleRule->addEntry("CURRENT_STATE", &states->currentState);
    visibleRule->computeDelegate = SYSTEM::makeSharedDelegate<&gwWizardContainerOI::computeVisible>(this);
    cancelRule.reset(new SYSTEM::engine<bool>());
    cancelRule->addEntry("CURRENT_STATE", &states->currentState);
    cancelRule->addEntry("BUSY", &states->busy);
    cancelRule->computeDelegate = SYSTEM::makeSharedDelegate<&gwWizardContainerOI::computeCancel>(this);
    visible.connect(visibleRule.get(), true);
    cancelItem->enabled.connect(cancelRule.get(), true);
    prevItem->enabled.setValue(false);
    nextItem->enabled.setValue(false);
    return true;
}

void gwWizardContainerOI::computeVisible()
{
    const bool shown = appInterface->stateManager->currentState.cV() == OWN_STATE;
    visibleRule->setValue(shown);
    if (shown)
        show();
}

void gwWizardContainerOI::computeCancel()
{
    const applicationStateManagerInterface* states = appInterface->stateManager;
    cancelRule->setValue(states->currentState.cV() == OWN_STATE && !states->busy.cV());
}

void gwWizardContainerOI::show()
{
    onNew();
    gwWizardContainer::show();
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    gToolboxHelp* help = main ? main->toolboxHelp : nullptr;
    guiToolbox.clear();
    if (help)
    {
        help->showPicKey(false);
        help->showDescription(false);
        help->showPicSample(true);
        if (help->picSample)
            help->picSample->showTexture(SAMPLE);
        if (help->toolbox)
            guiToolbox.push_back(help->toolbox);
    }
    if (main && main->toolboxColorRamp && main->toolboxColorRamp->toolbox)
        guiToolbox.push_back(main->toolboxColorRamp->toolbox);
    if (inspectionStep)
        inspectionStep->show();
    refreshGui();
}

void gwWizardContainerOI::setGuiLanguage()
{
    gwWizardContainer::setGuiLanguage();
    refreshGui();
}

void gwWizardContainerOI::onNew()
{
    gwWizardContainer::onNew();
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->toolboxHelp)
        main->toolboxHelp->onNew();
}

void gwWizardContainerOI::onCancel(const inputEvent* event)
{
    cancelTo(event, WORK_STATE);
}
