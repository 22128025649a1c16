// The main window's enable rules: one engine per row of the table below, master of the enabled field of
// the widgets the row governs (a button group first, then its items), with "CURRENT_STATE" and "BUSY"
// and the row's own inputs; then the visibility rules of the ready and work steps and, last, the set-up
// toolbar's rules. The base's rule over File, Help and the snapshot button is the base's.
#include "app/shell/win1.h"

#include "app/shell/applicationStateManager.h"
#include "app/shell/enableRuleInputs.h"
#include "common/frame/applicationInterface.h"
#include "app/shell/gwReady.h"
#include "app/shell/gwWork.h"
#include "common/case/workSheet.h"
#include "engine/gui/guiController.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

using namespace RIR;

namespace
{

using namespace RULE_INPUTS;

bool among(unsigned long state, std::initializer_list<unsigned long> states)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

// The states that show models, for the view items (V), the display items (D), magnify (Z) and the
// trackball reset (R).
bool inViewSet(unsigned long s)
{
    return among(s, {0, 4, 5, 6, 8, 9, 20, 23, 24, 103, 104, 106, 111, 113, 1087, 1090, 1091, 1093});
}
bool inDisplaySet(unsigned long s)
{
    return inViewSet(s) || among(s, {21, 40, 110});
}
bool inZoomSet(unsigned long s)
{
    return inDisplaySet(s) && !among(s, {20, 21});
}
bool inResetSet(unsigned long s)
{
    return inZoomSet(s) && s != 5;
}

bool idle(const ruleInputs& in)
{
    return !in.busy;
}
// A playing set-up animation keeps "BUSY" up; the view stays the person's to change meanwhile.
bool idleOrAnimating(const ruleInputs& in)
{
    return !in.busy || in.animating;
}

bool caseCommand(const ruleInputs& in)
{
    return idle(in) && among(in.state, {0, 1000});
}
bool saveCommand(const ruleInputs& in)
{
    return idle(in) && among(in.state, {0, 110});
}
bool workTool(const ruleInputs& in)
{
    return idle(in) && in.state == 0;
}
// Tools that change the scans as imported: not on a derived model set.
bool importedSetTool(const ruleInputs& in)
{
    return workTool(in) && in.modelSet == 0;
}
bool singleArchTool(const ruleInputs& in)
{
    return workTool(in) && in.archSelection <= 1;
}
// Enabled in its own state too, so that a second click leaves the six-view.
bool sixViewItem(const ruleInputs& in)
{
    return idle(in) && !in.animating && among(in.state, {0, 30});
}
bool archItems(const ruleInputs& in)
{
    return idleOrAnimating(in) && among(in.state, {0, 6, 23, 24, 110, 113, 1087, 1093});
}
bool mouthItems(const ruleInputs& in)
{
    return (idleOrAnimating(in) && in.state == 0) || among(in.state, {6, 24, 110, 113, 1087});
}
bool displayItems(const ruleInputs& in)
{
    return idleOrAnimating(in) && inDisplaySet(in.state);
}
bool zoomItems(const ruleInputs& in)
{
    return idleOrAnimating(in) && inZoomSet(in.state);
}
bool resetItem(const ruleInputs& in)
{
    return idleOrAnimating(in) && inResetSet(in.state);
}
bool viewItem(const ruleInputs& in)
{
    return idleOrAnimating(in) && inViewSet(in.state);
}

// One rule: the widgets it governs (a group before its items), its inputs after "CURRENT_STATE" and
// "BUSY", and when it enables them.
struct ruleRow
{
    const char* widgets[5];
    const char* inputs[2];
    bool (*enabled)(const ruleInputs&);
};

const ruleRow RULES[] = {
    {{"gItemNew"}, {}, caseCommand},
    {{"gItemOpen"}, {}, caseCommand},
    {{"gItemSettings"}, {}, caseCommand},
    {{"gItemSave"}, {CURRENT_MODEL_SET}, saveCommand},
    {{"gButtongroupExport", "gItemExportSTL", "gItemExportOrtho", "gItemExportOrthoipad"},
     {CURRENT_MODEL_SET},
     workTool},
    {{"gItemArticulator"}, {SHOW_MODEL_MODE}, workTool},
    {{"gItemVirtualBase"}, {SHOW_MODEL_MODE, CURRENT_MODEL_SET}, importedSetTool},
    {{"gItemSculpt"}, {SHOW_MODEL_MODE, CURRENT_MODEL_SET}, workTool},
    {{"gButtongroupLocalOrigo", "gItemLocalOrigoGuess", "gItemLocalOrigoPosition", "gItemLocalOrigoSwitch"},
     {SHOW_MODEL_MODE, CURRENT_MODEL_SET},
     importedSetTool},
    {{"gItemOcclusionInspection"}, {}, workTool},
    {{"gItemMeasures"}, {SHOW_MODEL_MODE}, singleArchTool},
    {{"gItemGlobalMeasures"}, {SHOW_MODEL_MODE}, workTool},
    {{"gItemArcMeasures"}, {SHOW_MODEL_MODE}, singleArchTool},
    {{"gItemSection"}, {SHOW_MODEL_MODE}, workTool},
    {{"g6View"}, {PLAY_ANIMATION_STARTED}, sixViewItem},
    {{"gShowUp", "gShowDown", "gShowUpDown"}, {PLAY_ANIMATION_STARTED}, archItems},
    {{"gOpenMouth", "gCloseMouth"}, {PLAY_ANIMATION_STARTED}, mouthItems},
    {{"gRenderFlagsShowFaces", "gRenderFlagsShowEdge", "gRenderFlagsShowPoints", "gMeshShadingSmooth",
      "gMeshShadingFlat"},
     {PLAY_ANIMATION_STARTED},
     displayItems},
    {{"gParallelProj", "gPerspProj"}, {PLAY_ANIMATION_STARTED}, displayItems},
    {{"gMagnifyIn", "gMagnifyOut"}, {PLAY_ANIMATION_STARTED}, zoomItems},
    {{"gTrackballReset"}, {PLAY_ANIMATION_STARTED}, resetItem},
    {{"gTrackballHideShow"}, {PLAY_ANIMATION_STARTED}, displayItems},
    // The camera views, one engine each.
    {{"gTopView"}, {PLAY_ANIMATION_STARTED}, viewItem},
    {{"gBottomView"}, {PLAY_ANIMATION_STARTED}, viewItem},
    {{"gLeftView"}, {PLAY_ANIMATION_STARTED}, viewItem},
    {{"gRightView"}, {PLAY_ANIMATION_STARTED}, viewItem},
    {{"gFrontView"}, {PLAY_ANIMATION_STARTED}, viewItem},
    {{"gRearView"}, {PLAY_ANIMATION_STARTED}, viewItem},
};
const int RULE_COUNT = int(std::size(RULES));

// Stores whether the engine's state is one of states; a step so made visible is shown.
void computeStepVisible(SYSTEM::engine<bool>* computed, gwAppWindowInterface* step,
                        std::initializer_list<unsigned long> states)
{
    if (!computed)
        return;
    const bool shown = among(inputValue<unsigned long>(*computed, CURRENT_STATE), states);
    computed->setValue(shown);
    if (shown && step)
        step->show();
}

// A compute delegate: the window's member M called with argument.
template <auto M> SYSTEM::sharedPointer<SYSTEM::delegate> boundDelegate(win1* window, void* argument)
{
    return SYSTEM::sharedPointer<SYSTEM::delegate>(
        new SYSTEM::delegate1(SYSTEM::delegate1::create<M>(window, argument)));
}

// A step's visibility rule over the current state, master of the step window's visible field; its
// compute delegate is the caller's.
std::unique_ptr<SYSTEM::engine<bool>> stepVisibleRule(gwAppWindowInterface* step,
                                                      SYSTEM::field<unsigned long>& currentState)
{
    std::unique_ptr<SYSTEM::engine<bool>> made(new SYSTEM::engine<bool>());
    if (step)
        static_cast<GUI::window*>(step)->visible.connect(made.get(), true);
    made->addEntry(CURRENT_STATE, &currentState);
    return made;
}

} // namespace

void win1::registerStateVariables()
{
    auto* states = appInterface ? dynamic_cast<applicationStateManager*>(appInterface->stateManager) : nullptr;
    workSheet* sheet = appInterface ? appInterface->getWorkSheet() : nullptr;
    auto* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    if (!states || !sheet || !gui || !enableRules.empty())
        return;
    const std::pair<const char*, SYSTEM::linker*> sources[] = {
        {CURRENT_STATE, &states->currentState},
        {BUSY, &states->busy},
        {SHOW_MODEL_MODE, &sheet->showModelMode},
        {CURRENT_MODEL_SET, &sheet->currentModelSet},
        {PLAY_ANIMATION_STARTED, &states->PLAY_ANIMATION_STARTED}};
    const auto addInput = [&sources](SYSTEM::engine<bool>& e, const char* name)
    {
        for (const auto& [input, source] : sources)
            if (name && std::string(name) == input)
                e.addEntry(input, source);
    };

    for (int row = 0; row < RULE_COUNT; ++row)
    {
        std::unique_ptr<enableRule> rule(new enableRule());
        rule->engine.reset(new SYSTEM::engine<bool>());
        rule->row = row;
        for (const char* name : RULES[row].widgets)
            if (GUI::widget* w = name ? gui->getWidget(name) : nullptr)
                w->enabled.connect(rule->engine.get(), true);
        addInput(*rule->engine, CURRENT_STATE);
        addInput(*rule->engine, BUSY);
        for (const char* name : RULES[row].inputs)
            addInput(*rule->engine, name);
        rule->engine->computeDelegate = boundDelegate<&win1::computeEngineEnabledDelegate>(this, rule.get());
        enableRules.push_back(std::move(rule));
    }

    readyVisibleRule = stepVisibleRule(readyStep, states->currentState);
    readyVisibleRule->computeDelegate =
        boundDelegate<&win1::computeEngineReadyVisibleDelegate>(this, readyVisibleRule.get());
    workVisibleRule = stepVisibleRule(workStep, states->currentState);
    workVisibleRule->computeDelegate =
        boundDelegate<&win1::computeEngineWorkVisibleDelegate>(this, workVisibleRule.get());

    setup.widgetsEngineInit();
}

void win1::computeEngineEnabledDelegate(void* computed)
{
    auto* rule = static_cast<enableRule*>(computed);
    if (!rule || !rule->engine || rule->row < 0 || rule->row >= RULE_COUNT)
        return;
    rule->engine->setValue(RULES[rule->row].enabled(readInputs(*rule->engine)));
}

void win1::computeEngineReadyVisibleDelegate(void* computed)
{
    computeStepVisible(static_cast<SYSTEM::engine<bool>*>(computed), readyStep, {1000, 1001});
}

void win1::computeEngineWorkVisibleDelegate(void* computed)
{
    computeStepVisible(static_cast<SYSTEM::engine<bool>*>(computed), workStep, {0});
}
