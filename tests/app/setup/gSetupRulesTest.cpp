// The set-up toolbar's enable rules, built last by the program's main window over a toolbar of the
// test's: each widget follows the state, "BUSY", a playing animation and whether the set-up's model set
// is shown.
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"

#include "engine/gui/guiController.h"
#include "engine/gui/widget.h"
#include "tests/app/shell/win1Fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The toolbar's widgets by their icons (two bracket toggles), its two layer lists and the animation
// panel's enable value, made in the main window's GUI when the toolbar is built.
class toolbarTools : public shell_test::recordingSetupTools
{
public:
    static constexpr const char* ICONS[] = {
        "RES_SELECT_TEETH32",    "RES_ADJ_TEETH_POLYLINE32",  "RES_TOOTH_LOCAL_ORIGO32", "RES_CUT_CLOSE32",
        "RES_SMILE32",           "RES_BUILD_MODEL32",         "RES_CLEAR_ALIGNER4_32",   "RES_CLEAR_ALIGNER_VIEW_32",
        "RES_ATTACHMENT16",      "RES_BRACKETS16",            "RES_BRACKETS16",          "RES_123_16",
        "RES_EXPORT_STL32",      "RES_ZIP32",                 "RES_PDF32",               "RES_XLS32"};

    bool init(RIR::GUI::guiController* gui, RIR::GUI::panel* mainPanel, std::vector<gWinInterface*>& steps,
              RIR::CAM::trackballNode* trackball, RIR::GUI::tab* tabs) override
    {
        int n = 0;
        for (const char* icon : ICONS)
            toolbar.emplace_back(icon, gui->add(RIR::GUI::WC_ITEM, "gTestSetupItem" + std::to_string(n++)));
        for (unsigned arch = 0; arch < 2; ++arch)
            combos[arch] = gui->add(RIR::GUI::WC_COMBOBOX, "gTestSetupLayers" + std::to_string(arch));
        return recordingSetupTools::init(gui, mainPanel, steps, trackball, tabs);
    }
    void findToolbarWidgets(const std::string& icon, std::vector<RIR::GUI::widget*>& found) const override
    {
        for (const auto& [shown, w] : toolbar)
            if (icon == shown)
                found.push_back(w);
    }
    RIR::GUI::widget* getLayerCombo(unsigned arch) const override { return arch < 2 ? combos[arch] : nullptr; }
    RIR::SYSTEM::field<bool>* getAnimationEnabled() const override { return &animationEnabled; }
    std::size_t getStageCount(unsigned arch) const override { return arch < 2 ? stageCounts[arch] : 0; }

    // Every driven value by a name of the test's: the icon (with the toggle's place), "layers0/1" and
    // "animation".
    std::vector<std::pair<std::string, const RIR::SYSTEM::field<bool>*>> driven() const
    {
        std::vector<std::pair<std::string, const RIR::SYSTEM::field<bool>*>> out;
        std::map<std::string, int> seen;
        for (const auto& [icon, w] : toolbar)
            out.emplace_back(icon + std::to_string(seen[icon]++), &w->enabled);
        out.emplace_back("layers0", &combos[0]->enabled);
        out.emplace_back("layers1", &combos[1]->enabled);
        out.emplace_back("animation", &animationEnabled);
        return out;
    }

    std::vector<std::pair<std::string, RIR::GUI::widget*>> toolbar;
    RIR::GUI::widget* combos[2] = {nullptr, nullptr};
    mutable RIR::SYSTEM::field<bool> animationEnabled{true};
    std::size_t stageCounts[2] = {0, 0};
};

// The program with the toolbar of the test's and a case of two model sets in the work state.
struct setupToolbarRun : shell_test::mainWindowRun
{
    setupToolbarRun()
    {
        window.setup.attach(&toolbar);
        opened = open();
        shell_test::fillCase(sheet(), 2, true);
        enter(0);
    }
    orthoWorkSheet& sheet() { return dynamic_cast<orthoWorkSheet&>(*app.getWorkSheet()); }

    toolbarTools toolbar;
    bool opened = false;
};

const std::set<std::string> LAYERS = {"layers0", "layers1"};
const std::set<std::string> SEPARATION = {"RES_SELECT_TEETH320", "RES_ADJ_TEETH_POLYLINE320",
                                          "RES_TOOTH_LOCAL_ORIGO320"};
const std::set<std::string> STEPS = {"RES_CUT_CLOSE320", "RES_SMILE320", "RES_BUILD_MODEL320"};
const std::set<std::string> TOGGLES = {"RES_ATTACHMENT160", "RES_BRACKETS160", "RES_BRACKETS161"};
const std::set<std::string> NUMBERS = {"RES_123_160"};
const std::set<std::string> ANIMATION = {"animation"};
const std::set<std::string> STAGE_EXPORTS = {"RES_EXPORT_STL320", "RES_ZIP320"};
const std::set<std::string> REPORTS = {"RES_PDF320", "RES_XLS320"};
const std::set<std::string> ALIGNER = {"RES_CLEAR_ALIGNER4_320"};
const std::set<std::string> VIEWER = {"RES_CLEAR_ALIGNER_VIEW_320"};

std::set<std::string> joined(std::initializer_list<std::set<std::string>> parts)
{
    std::set<std::string> all;
    for (const auto& p : parts)
        all.insert(p.begin(), p.end());
    return all;
}

} // namespace

// One row per situation: every widget the rules drive is enabled exactly when the row lists it. The
// clear-aligner step's item follows the stage exports once an arch is staged, the viewer's also needs the
// aligners of a staged arch. A change of "SHOW_MODEL_MODE" alone leaves every value as it was.
TEST(gSetupRules, everyToolbarWidgetFollowsStateBusyAnimationAndTheSetUpSet)
{
    setupToolbarRun p;
    ASSERT_TRUE(p.opened);
    const struct
    {
        const char* what;
        unsigned long state;
        bool busy, animating;
        int workingSet;
        unsigned shownSet;
        std::set<std::string> enabled;
        std::size_t stages[2] = {0, 0};
        bool aligners[2] = {false, false};
    } cases[] = {
        {"no set-up set", 0, false, false, -1, 0, joined({LAYERS, SEPARATION, STEPS, REPORTS})},
        {"the set-up set shown", 0, false, false, 1, 1,
         joined({LAYERS, SEPARATION, STEPS, TOGGLES, NUMBERS, ANIMATION, STAGE_EXPORTS, REPORTS})},
        {"the scans shown beside a set-up set", 0, false, false, 1, 0, joined({LAYERS, SEPARATION, STEPS, REPORTS})},
        {"the animation playing", 0, true, true, 1, 1, joined({TOGGLES, ANIMATION})},
        {"a job", 0, true, false, 1, 1, {}},
        {"tooth separation", 103, false, false, 1, 1, {}},
        {"the animation playing in a set-up state", 110, true, true, 1, 1, {}},
        {"the upper arch staged", 0, false, false, 1, 1,
         joined({LAYERS, SEPARATION, STEPS, TOGGLES, NUMBERS, ANIMATION, STAGE_EXPORTS, REPORTS, ALIGNER}), {3, 0}},
        {"the lower arch staged, the upper's aligners made", 0, false, false, 1, 1,
         joined({LAYERS, SEPARATION, STEPS, TOGGLES, NUMBERS, ANIMATION, STAGE_EXPORTS, REPORTS, ALIGNER}), {0, 2},
         {true, false}},
        {"the staged arch's aligners made", 0, false, false, 1, 1,
         joined({LAYERS, SEPARATION, STEPS, TOGGLES, NUMBERS, ANIMATION, STAGE_EXPORTS, REPORTS, ALIGNER, VIEWER}),
         {3, 0}, {true, false}},
        {"staged, with aligners, the scans shown", 0, false, false, 1, 0, joined({LAYERS, SEPARATION, STEPS, REPORTS}),
         {3, 0}, {true, false}},
        {"staged, with aligners, a job", 0, true, false, 1, 1, {}, {3, 0}, {true, false}},
        {"staged, with aligners, the aligner step", 112, false, false, 1, 1, {}, {3, 0}, {true, false}},
    };
    auto* set = dynamic_cast<orthoModelSet*>(p.sheet().getModelSet(1));
    ASSERT_NE(set, nullptr);
    const auto expectFollows = [&p](const std::set<std::string>& enabled)
    {
        for (const auto& [name, value] : p.toolbar.driven())
            EXPECT_EQ(value->cV(), enabled.count(name) > 0) << name;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (unsigned a = 0; a < 2; ++a)
        {
            p.toolbar.stageCounts[a] = c.stages[a];
            set->setups[a].clearAligner.reset();
            if (c.aligners[a])
            {
                set->setups[a].clearAligner.models.resetTo(1);
                set->setups[a].clearAligner.models.setFilename(0, "c_aligner_0.m");
            }
        }
        // The staging and the aligner job end by entering a state, which the rules read the stages at.
        p.enter(103);
        p.enter(c.state);
        p.app.getStateManager()->setBusy(c.busy);
        p.app.getStateManager()->PLAY_ANIMATION_STARTED.setValue(c.animating);
        p.sheet().setWorkingSetIndex(c.workingSet);
        p.sheet().currentModelSet.setValue(c.shownSet);
        expectFollows(c.enabled);
        for (unsigned long arches : {0ul, 1ul, 2ul})
        {
            p.sheet().showModelMode.setValue(arches);
            expectFollows(c.enabled);
        }
    }
    for (unsigned a = 0; a < 2; ++a)
        set->setups[a].clearAligner.reset();
}

// The main window builds the toolbar's rules once, after its own, and hands on to the toolset's.
TEST(gSetupRules, theMainWindowBuildsTheToolbarsRulesOnce)
{
    setupToolbarRun p;
    ASSERT_TRUE(p.opened);
    EXPECT_EQ(p.toolbar.ruleBuilds, 1);
    EXPECT_TRUE(p.window.setup.widgetsEngineInit());
    EXPECT_EQ(p.toolbar.ruleBuilds, 1);
}
