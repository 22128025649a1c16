#include "app/bases/gwWizardContainerVB.h"

#include "app/bases/gwBasePositionMain.h"
#include "app/bases/gwDefinePolyline.h"
#include "app/bases/gwResult.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxWorkflow.h"
#include "engine/gui/item.h"
#include "engine/gui/window.h"
#include "engine/system/inputEvent.h"

using namespace RIR;

namespace
{
const char* const CURRENT_STATE = "CURRENT_STATE";
const char* const BUSY = "BUSY";
const unsigned CAPTION_OUTLINES = 323, CAPTION_BASE = 325, CAPTION_RESULT = 326;

bool isOneOf(unsigned long state, std::initializer_list<unsigned long> states)
{
    for (unsigned long s : states)
        if (s == state)
            return true;
    return false;
}
} // namespace

bool gwWizardContainerVB::ruleValue(RULE rule, unsigned long state, bool busy, bool enoughPoints)
{
    const bool later = isOneOf(state, {STATE_BASE, STATE_RESULT});
    switch (rule)
    {
    case RULE_VISIBLE:
        return isOneOf(state, {STATE_ENTRY, STATE_OUTLINES, STATE_BASE, STATE_RESULT});
    case RULE_PREV:
        return !busy && later;
    case RULE_NEXT:
        return !busy && ((state == STATE_OUTLINES && enoughPoints) || later);
    case RULE_CANCEL:
    case RULE_COUNT:
        break;
    }
    return !busy;
}

gwWizardContainerVB::gwWizardContainerVB(SYSTEM::winBase* parent) : gwWizardContainer(parent, "gVB", nullptr)
{
    visible.setValue(false);
}

gwWizardContainerVB::~gwWizardContainerVB()
{
    // A trim still running writes into data, and the editors point into it: the trim ends and the
    // steps forget data before it goes.
    if (!outlineStepAlive.expired())
        definePolylineStep->forgetContainer();
    handlers.clear();
    for (auto& rule : rules)
        rule.reset();
}

RIR::CAM::trackballNode* gwWizardContainerVB::mainTrackball() const
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    return main ? main->trackball : nullptr;
}

bool gwWizardContainerVB::widgetsInit()
{
    auto* window = static_cast<GUI::window*>(this);
    definePolylineStep = new gwDefinePolylineMain(window, nullptr);
    steps = {definePolylineStep};
    makeLaterSteps();
    if (!gwWizardContainer::widgetsInit())
    {
        // The base deleted the steps it could not hand to the GUI.
        definePolylineStep = nullptr;
        basePositionStep = nullptr;
        resultStep = nullptr;
        return false;
    }
    outlineStepAlive = definePolylineStep->getAliveToken();
    setCommandWidthMinMax(296.0f, 400.0f);
    showWizardPanel(true);
    handlers.bind<&gwWizardContainerVB::onPrevEvent>(prevItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerVB::onNextEvent>(nextItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerVB::onCancelEvent>(cancelItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    widgetsEngineInit();
    setGuiLanguage();
    onNew();
    return true;
}

void gwWizardContainerVB::makeLaterSteps()
{
    auto* window = static_cast<GUI::window*>(this);
    basePositionStep = new gwBasePositionMain(window, mainTrackball());
    basePositionStep->data = &data;
    basePositionStep->container = this;
    resultStep = new gwResult(window, mainTrackball());
    resultStep->data = &data;
    resultStep->container = this;
    steps.push_back(basePositionStep);
    steps.push_back(resultStep);
}

void gwWizardContainerVB::invalidateBaseStep()
{
    if (basePositionStep)
        basePositionStep->invalidateStep();
}

bool gwWizardContainerVB::widgetsEngineInit()
{
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    if (!manager)
        return false;
    SYSTEM::field<bool>* targets[RULE_COUNT] = {&visible, prevItem ? &prevItem->enabled : nullptr,
                                                nextItem ? &nextItem->enabled : nullptr,
                                                cancelItem ? &cancelItem->enabled : nullptr};
    for (int r = RULE_VISIBLE; r < RULE_COUNT; ++r)
    {
        std::unique_ptr<SYSTEM::engine<bool>> made(new SYSTEM::engine<bool>());
        if (r != RULE_CANCEL)
            made->addEntry(CURRENT_STATE, &manager->currentState);
        if (r != RULE_VISIBLE)
            made->addEntry(BUSY, &manager->busy);
        // A point added to either outline makes Next look again.
        if (r == RULE_NEXT && definePolylineStep)
            for (gwDefinePolyline* step : {definePolylineStep->upperStep, definePolylineStep->lowerStep})
                if (step)
                    step->addNextEngineParams(made.get());
        made->computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
            SYSTEM::delegate1::create<&gwWizardContainerVB::computeRule>(this, &rules[r])));
        if (targets[r])
            targets[r]->connect(made.get(), true);
        rules[r] = std::move(made);
    }
    return true;
}

void gwWizardContainerVB::computeRule(void* rule)
{
    auto& engine = *static_cast<std::unique_ptr<SYSTEM::engine<bool>>*>(rule);
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    if (!engine || !manager)
        return;
    const RULE which = RULE(&engine - &rules[0]);
    const bool enough = definePolylineStep && definePolylineStep->hasEnoughControlPoints();
    const bool value = ruleValue(which, manager->currentState.cV(), manager->busy.cV(), enough);
    engine->setValue(value);
    if (which == RULE_VISIBLE && value)
        show();
}

bool gwWizardContainerVB::update()
{
    for (const auto& rule : rules)
        if (rule)
            rule->cV();
    return gwWizardContainer::update();
}

void gwWizardContainerVB::setGuiLanguage()
{
    gwWizardContainer::setGuiLanguage();
    refreshGui();
}

void gwWizardContainerVB::show()
{
    gwWizardContainer::show();
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    if (manager && manager->currentState.cV() == STATE_ENTRY)
    {
        onNew();
        winMainInterface* main = appInterface->getWinMainInterface();
        if (gToolboxWorkflow* flow = main ? main->toolboxWorkflow : nullptr)
        {
            flow->pushStep({STATE_OUTLINES, "RES_TRIM_MODEL32", appInterface->getTranslation(CAPTION_OUTLINES)});
            flow->pushStep({STATE_BASE, "RES_ORTHO_VIRTUAL_BASE", appInterface->getTranslation(CAPTION_BASE)});
            flow->pushStep({STATE_RESULT, "RES_ORTHO_ICON", appInterface->getTranslation(CAPTION_RESULT)});
        }
        manager->changeTo(STATE_OUTLINES, nullptr);
    }
    refreshGui();
}

void gwWizardContainerVB::onNew()
{
    gwWizardContainer::onNew();
    data.onNew();
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->toolboxWorkflow)
        main->toolboxWorkflow->onNew();
}

void gwWizardContainerVB::onCancel(const SYSTEM::INPUT::inputEvent*)
{
    if (!confirmCancel())
        return;
    onNew();
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(0, nullptr);
}
