#include "app/segmentation/gwWizardContainerSeparation.h"

#include "app/segmentation/gwCutToothAcceptPolyline.h"
#include "app/segmentation/gwCutToothDrawPolyline.h"
#include "app/segmentation/gwCutToothLocalOrigo.h"
#include "app/segmentation/separationCase.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/item.h"
#include "engine/gui/window.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/inputEvent.h"

using namespace RIR;

namespace
{
const char* const CURRENT_STATE = "CURRENT_STATE";
const char* const BUSY = "BUSY";

bool inWizard(unsigned long state)
{
    return state == SEPARATION::DRAW_STATE || state == SEPARATION::ACCEPT_STATE ||
           state == SEPARATION::LOCAL_ORIGO_STATE;
}
} // namespace

bool gwWizardContainerSeparation::ruleValue(RULE rule, unsigned long state, bool busy)
{
    switch (rule)
    {
    case RULE_VISIBLE:
        return inWizard(state);
    case RULE_PREV:
        return false;
    case RULE_NEXT:
        return !busy && inWizard(state);
    case RULE_CANCEL:
        return !busy;
    }
    return false;
}

std::string gwWizardContainerSeparation::outlineInputName(unsigned slot)
{
    return "gwCutToothDrawPolyline.ToothUserPolyline[i].CurrCP_" + std::to_string(slot);
}

gwWizardContainerSeparation::gwWizardContainerSeparation(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwWizardContainer(parent, "gwWizardContainerSeparation_", trackball)
{
    visible.setValue(false);
}

gwWizardContainerSeparation::~gwWizardContainerSeparation()
{
    // The steps' workers use W: they end before it goes.
    if (localOrigoStep)
        localOrigoStep->waitForWorker();
    for (gwSeparationStep* step : {static_cast<gwSeparationStep*>(drawStep), static_cast<gwSeparationStep*>(acceptStep),
                                   static_cast<gwSeparationStep*>(localOrigoStep)})
        if (step)
            step->forgetContainer();
    handlers.clear();
    for (auto& rule : rules)
        rule.reset();
}

bool gwWizardContainerSeparation::widgetsInit()
{
    auto* window = static_cast<GUI::window*>(this);
    drawStep = new gwCutToothDrawPolyline(window, stepTrackball, this);
    acceptStep = new gwCutToothAcceptPolyline(window, stepTrackball, this);
    localOrigoStep = new gwCutToothLocalOrigo(window, stepTrackball, this);
    steps = {drawStep, acceptStep, localOrigoStep};
    if (!gwWizardContainer::widgetsInit())
    {
        // The base deleted the steps it could not hand to the GUI.
        drawStep = nullptr;
        acceptStep = nullptr;
        localOrigoStep = nullptr;
        return false;
    }
    setCommandWidthMinMax(296.0f, 400.0f);
    showWizardPanel(true);
    handlers.bind<&gwWizardContainerSeparation::onPrevEvent>(prevItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerSeparation::onNextEvent>(nextItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerSeparation::onCancelEvent>(cancelItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK,
                                                               this);
    widgetsEngineInit();
    setGuiLanguage();
    onNew();
    return true;
}

bool gwWizardContainerSeparation::widgetsEngineInit()
{
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    if (!manager)
        return false;
    SYSTEM::field<bool>* targets[4] = {&visible, prevItem ? &prevItem->enabled : nullptr,
                                       nextItem ? &nextItem->enabled : nullptr,
                                       cancelItem ? &cancelItem->enabled : nullptr};
    for (int r = RULE_VISIBLE; r <= RULE_CANCEL; ++r)
    {
        std::unique_ptr<SYSTEM::engine<bool>> made(new SYSTEM::engine<bool>());
        made->addEntry(CURRENT_STATE, &manager->currentState);
        if (r != RULE_VISIBLE)
            made->addEntry(BUSY, &manager->busy);
        // Edited outlines make Next look again; they do not enter its value.
        if (r == RULE_NEXT)
            for (unsigned slot = 0; slot < toothSegmentationDescriptor::SLOT_COUNT; ++slot)
                made->addEntry(outlineInputName(slot), &working().userPolylines[slot].currentControlPoint);
        made->computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
            SYSTEM::delegate1::create<&gwWizardContainerSeparation::computeRule>(this, &rules[r])));
        if (targets[r])
            targets[r]->connect(made.get(), true);
        rules[r] = std::move(made);
    }
    return true;
}

void gwWizardContainerSeparation::computeRule(void* rule)
{
    auto& engine = *static_cast<std::unique_ptr<SYSTEM::engine<bool>>*>(rule);
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    if (!engine || !manager)
        return;
    const RULE which = RULE(&engine - &rules[0]);
    const bool value = ruleValue(which, manager->currentState.cV(), manager->busy.cV());
    engine->setValue(value);
    if (which == RULE_VISIBLE && value)
        show();
}

bool gwWizardContainerSeparation::update()
{
    for (const auto& rule : rules)
        if (rule)
            rule->cV();
    return gwWizardContainer::update();
}

void gwWizardContainerSeparation::setGuiLanguage()
{
    gwWizardContainer::setGuiLanguage();
    refreshGui();
}

void gwWizardContainerSeparation::show()
{
    gwWizardContainer::show();
    refreshGui();
}

void gwWizardContainerSeparation::onNew()
{
    gwWizardContainer::onNew();
    workDescriptor.segmentation.reset();
    workDescriptor.virtualSetup.reset();
    workDescriptor.timeLine.reset();
    workDescriptor.clearAligner.reset();
}

void gwWizardContainerSeparation::onCancel(const SYSTEM::INPUT::inputEvent*)
{
    if (!confirmCancel())
        return;
    onNew();
    if (stepTrackball)
        stepTrackball->setRotationType(CAM::ROTATION_FREE, MATH::point3<float>(0, 0, 0));
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(0, nullptr);
}
