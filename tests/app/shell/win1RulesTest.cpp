#include "app/shell/win1.h"

#include "app/shell/gwReady.h"
#include "app/shell/gwWork.h"
#include "engine/gui/guiController.h"
#include "engine/gui/widget.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using shell_test::openCase;

namespace
{

// Every item the main window's enable rules govern.
const char* const GOVERNED[] = {
    "gItemNew", "gItemOpen", "gItemSettings", "gItemSave", "gButtongroupExport", "gItemExportSTL",
    "gItemExportOrtho", "gItemExportOrthoipad", "gItemArticulator", "gItemVirtualBase", "gItemSculpt",
    "gButtongroupLocalOrigo", "gItemLocalOrigoGuess", "gItemLocalOrigoPosition", "gItemLocalOrigoSwitch",
    "gItemOcclusionInspection", "gItemMeasures", "gItemGlobalMeasures", "gItemArcMeasures", "gItemSection",
    "g6View", "gShowUp", "gShowDown", "gShowUpDown", "gOpenMouth", "gCloseMouth", "gRenderFlagsShowFaces",
    "gRenderFlagsShowEdge", "gRenderFlagsShowPoints", "gMeshShadingSmooth", "gMeshShadingFlat", "gParallelProj",
    "gPerspProj", "gMagnifyIn", "gMagnifyOut", "gTrackballReset", "gTrackballHideShow", "gTopView",
    "gBottomView", "gLeftView", "gRightView", "gFrontView", "gRearView"};

// Groups of the table below.
const std::set<std::string> CASE_COMMANDS = {"gItemNew", "gItemOpen", "gItemSettings"};
const std::set<std::string> EXPORTS = {"gButtongroupExport", "gItemExportSTL", "gItemExportOrtho",
                                       "gItemExportOrthoipad"};
const std::set<std::string> LOCAL_ORIGO = {"gButtongroupLocalOrigo", "gItemLocalOrigoGuess",
                                           "gItemLocalOrigoPosition", "gItemLocalOrigoSwitch"};
const std::set<std::string> OTHER_TOOLS = {"gItemArticulator", "gItemSculpt", "gItemOcclusionInspection",
                                           "gItemGlobalMeasures", "gItemSection"};
const std::set<std::string> SINGLE_ARCH_TOOLS = {"gItemMeasures", "gItemArcMeasures"};
const std::set<std::string> ARCHES = {"gShowUp", "gShowDown", "gShowUpDown"};
const std::set<std::string> MOUTH = {"gOpenMouth", "gCloseMouth"};
const std::set<std::string> DISPLAY = {"gRenderFlagsShowFaces", "gRenderFlagsShowEdge", "gRenderFlagsShowPoints",
                                       "gMeshShadingSmooth", "gMeshShadingFlat", "gParallelProj", "gPerspProj",
                                       "gTrackballHideShow"};
const std::set<std::string> ZOOM = {"gMagnifyIn", "gMagnifyOut"};
const std::set<std::string> VIEWS = {"gTopView", "gBottomView", "gLeftView", "gRightView", "gFrontView",
                                     "gRearView"};

std::set<std::string> joined(std::initializer_list<std::set<std::string>> groups)
{
    std::set<std::string> all;
    for (const std::set<std::string>& g : groups)
        all.insert(g.begin(), g.end());
    return all;
}

const std::set<std::string> VIEWING = joined({ARCHES, MOUTH, DISPLAY, ZOOM, VIEWS, {"gTrackballReset"}});
const std::set<std::string> WORK_TOOLS = joined({EXPORTS, LOCAL_ORIGO, OTHER_TOOLS, {"gItemVirtualBase"}});

struct ruleCase
{
    const char* what;
    unsigned long state;
    bool busy;
    bool animating;
    unsigned modelSet;
    unsigned long archSelection;
    std::set<std::string> enabled;
};

} // namespace

// One row per situation: every item the rules govern is enabled exactly when the row lists it.
TEST(win1Rules, everyItemFollowsStateBusyAnimationModelSetAndArches)
{
    openCase p(true);
    ASSERT_TRUE(p.opened);
    const ruleCase cases[] = {
        {"work state, both arches", 0, false, false, 0, 2,
         joined({CASE_COMMANDS, {"gItemSave", "g6View"}, WORK_TOOLS, VIEWING})},
        {"work state, upper arch", 0, false, false, 0, 0,
         joined({CASE_COMMANDS, {"gItemSave", "g6View"}, WORK_TOOLS, SINGLE_ARCH_TOOLS, VIEWING})},
        {"lower arch", 0, false, false, 0, 1,
         joined({CASE_COMMANDS, {"gItemSave", "g6View"}, WORK_TOOLS, SINGLE_ARCH_TOOLS, VIEWING})},
        {"a job without animation", 0, true, false, 0, 0, {}},
        {"a job in the occlusion state", 6, true, false, 0, 2, MOUTH},
        {"a job in the base result state", 24, true, false, 0, 2, MOUTH},
        {"a job in a set-up state", 110, true, false, 0, 2, MOUTH},
        {"a job in the sculpt state", 1087, true, false, 0, 2, MOUTH},
        {"an animation playing", 0, true, true, 0, 0, VIEWING},
        {"no case", 1000, false, false, 0, 2, CASE_COMMANDS},
        {"the derived set current", 0, false, false, 1, 0,
         joined({CASE_COMMANDS, {"gItemSave", "g6View"}, EXPORTS, OTHER_TOOLS, SINGLE_ARCH_TOOLS, VIEWING})},
        {"six-view", 30, false, false, 0, 2, {"g6View"}},
        {"local-origin placement", 5, false, false, 0, 2, joined({DISPLAY, ZOOM, VIEWS})},
        {"virtual base", 20, false, false, 0, 2, joined({DISPLAY, VIEWS})},
        {"virtual base outline", 21, false, false, 0, 2, DISPLAY},
        {"set-up", 110, false, false, 0, 2, joined({{"gItemSave"}, ARCHES, MOUTH, DISPLAY, ZOOM, {"gTrackballReset"}})},
        {"occlusion", 6, false, false, 0, 2, VIEWING},
        {"measures", 1093, false, false, 0, 2, joined({ARCHES, DISPLAY, ZOOM, VIEWS, {"gTrackballReset"}})},
    };
    auto* gui = dynamic_cast<RIR::GUI::guiController*>(p.window.getGuiController());
    ASSERT_NE(gui, nullptr);
    for (const ruleCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        p.enter(c.state);
        p.states().setBusy(c.busy);
        p.states().PLAY_ANIMATION_STARTED.setValue(c.animating);
        p.sheet().setCurrentModelSet(c.modelSet);
        p.sheet().currentModelSet.setValue(c.modelSet);
        p.sheet().showModelMode.setValue(c.archSelection);
        for (const char* name : GOVERNED)
        {
            const RIR::GUI::widget* w = gui->getWidget(name);
            ASSERT_NE(w, nullptr) << name;
            EXPECT_EQ(w->enabled.cV(), c.enabled.count(name) > 0) << name;
        }
    }
}

// The ready step shows while no case is open, the work step while one is open and no tool runs.
TEST(win1Rules, theReadyAndWorkStepsFollowTheState)
{
    openCase p(true);
    ASSERT_TRUE(p.opened);
    struct visibleCase
    {
        unsigned long state;
        bool ready;
        bool work;
    };
    const visibleCase cases[] = {{1000, true, false}, {0, false, true},   {1001, true, false},
                                 {4, false, false},   {0, false, true},   {1097, false, false}};
    for (const visibleCase& c : cases)
    {
        SCOPED_TRACE(c.state);
        p.states().changeTo(c.state, nullptr);
        EXPECT_EQ(static_cast<RIR::GUI::window*>(p.window.readyStep)->visible.cV(), c.ready);
        EXPECT_EQ(static_cast<RIR::GUI::window*>(p.window.workStep)->visible.cV(), c.work);
    }
}

// What the rules decide is what the window draws at its next frames, nobody having asked the items:
// the ribbon's and the view bars' items drawn enabled in the work state look otherwise while a job runs.
TEST(win1Rules, aRunningJobDrawsTheItemsDisabled)
{
    openCase p(true);
    ASSERT_TRUE(p.opened);
    const int width = p.window.width(), height = p.window.height();
    const auto frameIn = [&p, width, height](bool busy)
    {
        p.enter(0);
        p.states().setBusy(busy);
        p.frames(3);
        return p.window.rgba(width, height);
    };
    const std::vector<std::uint8_t> idle = frameIn(false);
    const std::vector<std::uint8_t> busy = frameIn(true);
    ASSERT_FALSE(idle.empty());
    ASSERT_EQ(idle.size(), busy.size());
    EXPECT_FALSE(roveze_test::writePngArtefact("win1Rules_work", width, height, idle).empty());
    EXPECT_FALSE(roveze_test::writePngArtefact("win1Rules_job", width, height, busy).empty());
    for (RIR::GUI::widget* item : std::initializer_list<RIR::GUI::widget*>{
             p.window.gItemNew, p.window.gItemSave, p.window.gItemSculpt, p.window.gFrontView, p.window.gCloseMouth,
             p.window.gMagnifyIn, p.window.gRenderFlagsShowFaces})
    {
        const RIR::MATH::point3<float> at = item->getAbsolutePos();
        const int x0 = std::max(0, int(at.x)), y0 = std::max(0, int(at.y));
        const int x1 = std::min(width, int(at.x + item->getWidth())), y1 = std::min(height, int(at.y + item->getHeight()));
        ASSERT_LT(x0, x1);
        ASSERT_LT(y0, y1);
        int differing = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
                differing += idle[i] != busy[i] || idle[i + 1] != busy[i + 1] || idle[i + 2] != busy[i + 2];
            }
        EXPECT_GT(differing, 0) << item->getId();
    }
}
