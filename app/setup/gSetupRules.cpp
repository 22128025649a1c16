// The set-up toolbar's enable rules: one engine per row of the table below, master of the enabled
// value of the widgets the row names (by icon, a layer list or the animation panel).
#include "app/setup/gSetup.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/shell/applicationStateManager.h"
#include "app/shell/enableRuleInputs.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/widget.h"

#include <iterator>
#include <string>

using namespace RULE_INPUTS;

namespace
{

// What a rule reads: its engine's inputs and whether the shown model set is the case's set-up set.
struct toolbarInputs
{
    ruleInputs in;
    bool workingSetShown = false;
    // An arch of the case has stages on the time line; one of those arches has its aligners.
    bool staged = false;
    bool alignersMade = false;
};

bool idleInMainState(const toolbarInputs& t)
{
    return !t.in.busy && t.in.state == 0;
}
// A playing animation keeps "BUSY" up; what it shows can still be switched.
bool setupDisplay(const toolbarInputs& t)
{
    return (!t.in.busy || t.in.animating) && t.in.state == 0 && t.workingSetShown;
}
bool setupNumbers(const toolbarInputs& t)
{
    return idleInMainState(t) && !t.in.animating && t.workingSetShown;
}
bool stageExports(const toolbarInputs& t)
{
    return idleInMainState(t) && t.workingSetShown;
}
bool alignerStep(const toolbarInputs& t)
{
    return stageExports(t) && t.staged;
}
bool alignerViewer(const toolbarInputs& t)
{
    return alignerStep(t) && t.alignersMade;
}

enum TARGET
{
    TARGET_ICONS,
    TARGET_LAYER_COMBOS,
    TARGET_ANIMATION,
};
const int EVERY_MATCH = -1;

// One rule: what it drives (the widgets showing its icons, the match-th of them only unless
// EVERY_MATCH), whether it reads "PLAY_ANIMATION_STARTED" and "SHOW_MODEL_MODE", and when it enables.
struct ruleRow
{
    TARGET target;
    const char* icons[3];
    int match;
    bool animation;
    bool showModelMode;
    bool (*enabled)(const toolbarInputs&);
};

const ruleRow RULES[] = {
    {TARGET_LAYER_COMBOS, {}, EVERY_MATCH, false, true, idleInMainState},
    {TARGET_ICONS,
     {"RES_SELECT_TEETH32", "RES_ADJ_TEETH_POLYLINE32", "RES_TOOTH_LOCAL_ORIGO32"},
     EVERY_MATCH,
     false,
     true,
     idleInMainState},
    {TARGET_ICONS, {"RES_CUT_CLOSE32"}, EVERY_MATCH, false, true, idleInMainState},
    {TARGET_ICONS, {"RES_SMILE32"}, EVERY_MATCH, false, true, idleInMainState},
    {TARGET_ICONS, {"RES_BUILD_MODEL32"}, EVERY_MATCH, false, true, idleInMainState},
    {TARGET_ICONS, {"RES_CLEAR_ALIGNER4_32"}, EVERY_MATCH, false, true, alignerStep},
    {TARGET_ICONS, {"RES_CLEAR_ALIGNER_VIEW_32"}, EVERY_MATCH, false, true, alignerViewer},
    {TARGET_ICONS, {"RES_ATTACHMENT16"}, EVERY_MATCH, true, true, setupDisplay},
    {TARGET_ICONS, {"RES_BRACKETS16"}, 0, true, true, setupDisplay},
    {TARGET_ICONS, {"RES_BRACKETS16"}, 1, true, true, setupDisplay},
    {TARGET_ICONS, {"RES_123_16"}, EVERY_MATCH, true, true, setupNumbers},
    {TARGET_ANIMATION, {}, EVERY_MATCH, true, false, setupDisplay},
    {TARGET_ICONS, {"RES_EXPORT_STL32", "RES_ZIP32"}, EVERY_MATCH, false, true, stageExports},
    {TARGET_ICONS, {"RES_PDF32", "RES_XLS32"}, EVERY_MATCH, false, true, idleInMainState},
};
const int RULE_COUNT = int(std::size(RULES));

// The enabled values a rule drives.
std::vector<RIR::SYSTEM::field<bool>*> ruleTargets(const ruleRow& row, const setupToolset& tools)
{
    std::vector<RIR::SYSTEM::field<bool>*> targets;
    if (row.target == TARGET_ANIMATION)
    {
        if (RIR::SYSTEM::field<bool>* enabled = tools.getAnimationEnabled())
            targets.push_back(enabled);
        return targets;
    }
    std::vector<RIR::GUI::widget*> widgets;
    if (row.target == TARGET_LAYER_COMBOS)
        widgets = {tools.getLayerCombo(0), tools.getLayerCombo(1)};
    for (const char* icon : row.icons)
    {
        std::vector<RIR::GUI::widget*> found;
        if (icon)
            tools.findToolbarWidgets(icon, found);
        if (row.match == EVERY_MATCH)
            widgets.insert(widgets.end(), found.begin(), found.end());
        else if (row.match < int(found.size()))
            widgets.push_back(found[std::size_t(row.match)]);
    }
    for (RIR::GUI::widget* w : widgets)
        if (w)
            targets.push_back(&w->enabled);
    return targets;
}

} // namespace

bool gSetup::widgetsEngineInit()
{
    applicationStateManagerInterface* states = appInterface ? appInterface->stateManager : nullptr;
    auto* sheet = appInterface ? dynamic_cast<orthoWorkSheet*>(appInterface->getWorkSheet()) : nullptr;
    auto* programStates = dynamic_cast<applicationStateManager*>(states);
    RIR::SYSTEM::field<bool>* animationStarted = programStates ? &programStates->PLAY_ANIMATION_STARTED : nullptr;
    if (!tools || !toolbarRules.empty())
        return true;
    if (states && sheet)
        for (int row = 0; row < RULE_COUNT; ++row)
        {
            std::unique_ptr<toolbarRule> rule(new toolbarRule());
            rule->engine.reset(new RIR::SYSTEM::engine<bool>());
            rule->row = row;
            for (RIR::SYSTEM::field<bool>* target : ruleTargets(RULES[row], *tools))
                target->connect(rule->engine.get(), true);
            rule->engine->addEntry(CURRENT_STATE, &states->currentState);
            rule->engine->addEntry(BUSY, &states->busy);
            if (RULES[row].showModelMode)
                rule->engine->addEntry(SHOW_MODEL_MODE, &sheet->showModelMode);
            rule->engine->addEntry(CURRENT_MODEL_SET, &sheet->currentModelSet);
            if (RULES[row].animation && animationStarted)
                rule->engine->addEntry(PLAY_ANIMATION_STARTED, animationStarted);
            rule->engine->computeDelegate =
                RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>(new RIR::SYSTEM::delegate1(
                    RIR::SYSTEM::delegate1::create<&gSetup::computeToolbarRule>(this, rule.get())));
            toolbarRules.push_back(std::move(rule));
        }
    tools->registerStateVariables();
    return true;
}

void gSetup::computeToolbarRule(void* computed)
{
    auto* rule = static_cast<toolbarRule*>(computed);
    if (!rule || !rule->engine || rule->row < 0 || rule->row >= RULE_COUNT)
        return;
    toolbarInputs t;
    t.in = readInputs(*rule->engine);
    const orthoWorkSheet* sheet = openOrthoCase(appInterface);
    t.workingSetShown = sheet && sheet->getWorkingSetIndex() >= 0 &&
                        unsigned(sheet->getWorkingSetIndex()) == t.in.modelSet;
    const orthoModelSet* set = t.workingSetShown ? openOrthoModelSet(appInterface) : nullptr;
    for (unsigned arch = 0; arch < 2; ++arch)
        if (hasStages(arch))
        {
            t.staged = true;
            t.alignersMade = t.alignersMade || (set && set->setups[arch].clearAligner.isComputed());
        }
    rule->engine->setValue(RULES[rule->row].enabled(t));
}
