#include "app/bases/gwBasePositionMain.h"

#include "common/frame/winPlugin.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/item.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/transformState.h"
#include "tests/app/bases/baseStepsFixture.h"

#include <gtest/gtest.h>

#include <string>

using bases_test::baseStepsCase;
using RIR::ORTHOENGINE::virtualBaseComputation;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

const unsigned long BASE = gwBasePositionMain::OWN_STATE;

// The height arrows and the value box as the step leaves them after a frame.
struct heightControls
{
    bool box, upperArrow, lowerArrow;
};

heightControls readHeightControls(baseStepsCase& t)
{
    t.frames(1);
    return {t.base().valueBox.enabled.cV(), t.base().computation.upperHeightArrow->visible.cV(),
            t.base().computation.lowerHeightArrow->visible.cV()};
}

} // namespace

TEST(gwBasePositionMain, theRuleTableEnablesEachControlOnlyInItsStateWhileIdle)
{
    using R = gwBasePositionMain;
    const struct
    {
        R::RULE rule;
        unsigned long state;
        bool busy;
        unsigned undo, redo;
        int style;
        bool expected;
    } cases[] = {
        {R::RULE_VISIBLE, BASE, true, 0, 0, 0, true}, {R::RULE_VISIBLE, 21, false, 0, 0, 0, false},
        {R::RULE_TOOLS, BASE, false, 0, 0, 0, true},  {R::RULE_TOOLS, BASE, true, 0, 0, 0, false},
        {R::RULE_TOOLS, 24, false, 0, 0, 0, false},   {R::RULE_VALUE, BASE, false, 0, 0, 0, true},
        {R::RULE_VALUE, BASE, false, 0, 0, 1, false}, {R::RULE_VALUE, BASE, false, 0, 0, 4, false},
        {R::RULE_VALUE, BASE, false, 0, 0, 3, true},  {R::RULE_VALUE, BASE, true, 0, 0, 0, false},
        {R::RULE_UNDO, BASE, false, 1, 0, 0, false},  {R::RULE_UNDO, BASE, false, 2, 0, 0, true},
        {R::RULE_UNDO, BASE, true, 2, 0, 0, false},   {R::RULE_REDO, BASE, false, 1, 0, 0, false},
        {R::RULE_REDO, BASE, false, 1, 1, 0, true},   {R::RULE_REDO, 21, false, 1, 1, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R::ruleValue(c.rule, c.state, c.busy, c.undo, c.redo, c.style), c.expected)
            << c.rule << " " << c.state << " " << c.busy << " " << c.undo << " " << c.redo << " " << c.style;
}

TEST(gwBasePositionMain, theFixedHeightStylesDisableTheValueBoxAndHideBothHeightArrows)
{
    baseStepsCase t;
    ASSERT_TRUE(t.opened);
    t.show(BASE);
    ASSERT_NE(t.base().computation.upperArch, nullptr);
    const struct
    {
        int style;
        bool shown;
    } cases[] = {{virtualBaseComputation::ABO, false},
                 {virtualBaseComputation::PARALLEL, true},
                 {virtualBaseComputation::ABO2013, false},
                 {virtualBaseComputation::RICKETTS, true}};
    for (const auto& c : cases)
    {
        shell_test::choose(t.base().baseTypeGroup, c.style);
        const heightControls h = readHeightControls(t);
        EXPECT_EQ(h.box, c.shown) << c.style;
        EXPECT_EQ(h.upperArrow, c.shown) << c.style;
        EXPECT_EQ(h.lowerArrow, c.shown) << c.style;
    }
}

TEST(gwBasePositionMain, theUpperArchAloneHasItsHandlesItsPreviewAndTheFraming)
{
    baseStepsCase t;
    ASSERT_TRUE(t.opened);
    t.sheet().showModelMode.setValue(0);
    t.show(BASE);
    virtualBaseComputation& c = t.base().computation;
    EXPECT_TRUE(c.upperShapeModifier->enabled.cV() && c.upperShapeModifier->visible.cV());
    EXPECT_TRUE(c.upperBorderModifier->enabled.cV() && c.upperBorderModifier->arrowsShown.cV());
    EXPECT_TRUE(c.upperHeightArrow->visible.cV());
    EXPECT_FALSE(c.lowerShapeModifier->enabled.cV() || c.lowerShapeModifier->visible.cV());
    EXPECT_FALSE(c.lowerBorderModifier->enabled.cV() || c.lowerBorderModifier->arrowsShown.cV());
    EXPECT_FALSE(c.lowerHeightArrow->visible.cV());
    // Only the shown preview takes the base look.
    EXPECT_EQ(c.upperBase.renderFlags.cV().getMask(), 17);
    EXPECT_NE(c.lowerBase.renderFlags.cV().getMask(), 17);
    // The framing box is the upper trimmed arch's alone.
    RIR::RENDERING::transformState expected;
    const auto& box = t.data().trimmedArch[0].computedBoundingBoxRef(true);
    winPlugin::frameView(&expected, box.getCenter(), box.diag());
    EXPECT_TRUE(bases_test::sameMatrix(t.base().transformState->world().cV(), expected.world().cV()));

    // While a job runs no handle is active or drawn.
    t.states().setBusy(true);
    t.frames(1);
    EXPECT_FALSE(c.upperShapeModifier->enabled.cV() || c.upperBorderModifier->visible.cV() ||
                 c.upperHeightArrow->enabled.cV());
    t.states().setBusy(false);
}

TEST(gwBasePositionMain, aChangeIsRecordedOnlyWhenTheStateDiffers)
{
    baseStepsCase t;
    ASSERT_TRUE(t.opened);
    t.show(BASE);
    gwBasePositionMain& s = t.base();
    ASSERT_EQ(s.undoStack.getUndoSize(), 1u);
    // same: whether the change leaves the state as it was; a rebuild of the selected style with
    // nothing changed gives the border back bit for bit.
    const struct
    {
        const char* change;
        std::function<void()> make;
        bool same;
    } cases[] = {
        {"the height the box holds", [&] { s.valueBox.setValue(70, true); }, true},
        {"the selected style again", [&] { shell_test::choose(s.baseTypeGroup, 0); }, true},
        {"another height", [&] { s.valueBox.setValue(80, true); }, false},
        {"that height again", [&] { s.valueBox.setValue(80, true); }, true},
        {"another style", [&] { shell_test::choose(s.baseTypeGroup, 2); }, false},
        {"that style again", [&] { shell_test::choose(s.baseTypeGroup, 2); }, true},
    };
    for (const auto& c : cases)
    {
        const unsigned before = s.undoStack.getUndoSize();
        gwBasePositionMain::virtualBasePosition was, is;
        s.computation.getCurrentState(was);
        c.make();
        s.computation.getCurrentState(is);
        EXPECT_EQ(is == was, c.same) << c.change;
        EXPECT_EQ(s.undoStack.getUndoSize(), before + (c.same ? 0u : 1u)) << c.change;
    }
    EXPECT_FLOAT_EQ(s.computation.overallHeight.cV(), 80.0f);
}

TEST(gwBasePositionMain, afterUndoTheValueBoxShowsTheRestoredHeight)
{
    baseStepsCase t;
    ASSERT_TRUE(t.opened);
    t.show(BASE);
    gwBasePositionMain& s = t.base();
    s.valueBox.setValue(90, true);
    ASSERT_EQ(s.undoStack.getUndoSize(), 2u);
    t.frames(1);
    ASSERT_TRUE(s.buttonUndo->enabled.cV());
    shell_test::click(s.buttonUndo);
    EXPECT_FLOAT_EQ(s.computation.overallHeight.cV(), 70.0f);
    EXPECT_FLOAT_EQ(s.valueBox.getValue(), 70.0f);
    shell_test::click(s.buttonRedo);
    EXPECT_FLOAT_EQ(s.valueBox.getValue(), 90.0f);
}

TEST(gwBasePositionMain, theResetGivesTheStartDirectionsFrameHeightAndLimits)
{
    baseStepsCase t;
    ASSERT_TRUE(t.opened);
    t.show(BASE);
    gwBasePositionMain& s = t.base();
    s.valueBox.setValue(90, true);
    s.checkboxSymmetrical->checked.setValue(false);
    s.invalidateStep();
    const virtualBaseComputation& c = s.computation;
    EXPECT_EQ(c.upperArch, nullptr);
    EXPECT_EQ(c.lowerArch, nullptr);
    EXPECT_EQ(c.upperBase.fn(), 0u);
    EXPECT_EQ(c.upperBorderModifier->borderDirection, P3(0, -1, 0));
    EXPECT_EQ(c.lowerBorderModifier->borderDirection, P3(0, 1, 0));
    EXPECT_TRUE(bases_test::sameMatrix(c.baseFrame, virtualBaseComputation::defaultBaseFrame()));
    EXPECT_FLOAT_EQ(c.overallHeight.cV(), 70.0f);
    EXPECT_FALSE(c.baseInitialised);
    const float limits[] = {c.getBackWidthMinimum(),  c.getBackWidthMaximum(),  c.getHeelLengthMinimum(),
                            c.getHeelLengthMaximum(), c.getSideLengthMinimum(), c.getSideLengthMaximum()};
    const float expected[] = {30, 150, 5, 70, 5, 150};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(limits[i], expected[i]) << i;
    EXPECT_EQ(s.undoStack.getUndoSize(), 0u);
    EXPECT_TRUE(c.symmetrical.cV());
    // The next show builds afresh from the trimmed arches.
    t.show(21);
    t.show(BASE);
    EXPECT_EQ(s.computation.upperArch, &t.data().trimmedArch[0]);
    EXPECT_EQ(s.undoStack.getUndoSize(), 1u);
}

TEST(gwBasePositionMain, theFirstStateEqualsThatOfAComputationBuiltTheSameWay)
{
    baseStepsCase t;
    ASSERT_TRUE(t.opened);
    t.show(BASE);
    virtualBaseComputation same;
    same.setArches(&t.data().trimmedArch[0], t.data().outlineVertices[0], &t.data().trimmedArch[1],
                   t.data().outlineVertices[1]);
    same.buildBase(virtualBaseComputation::PARALLEL, true, false);
    same.computeBase();
    gwBasePositionMain::virtualBasePosition a, b;
    t.base().computation.getCurrentState(a);
    same.getCurrentState(b);
    EXPECT_TRUE(a == b);
    // The recorded bottom state is that one too.
    const auto* top =
        dynamic_cast<const RIR::SYSTEM::undoRedoRecord<gwBasePositionMain::virtualBasePosition>*>(
            t.base().undoStack.top());
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->getRecord() == b);
}

TEST(gwBasePositionMain, aBorderArrowStepFollowsTheSymmetricSwitchAndTheHeightBound)
{
    baseStepsCase t;
    ASSERT_TRUE(t.opened);
    t.show(BASE);
    virtualBaseComputation& c = t.base().computation;
    ASSERT_FALSE(c.upperOutline.controlPoints.empty());
    ASSERT_FALSE(c.lowerOutline.controlPoints.empty());
    // The step that takes the highest upper border point 1 beyond the bound.
    const auto beyondBound = [&c]
    {
        float highest = -1e9f;
        for (const auto& cp : c.upperOutline.controlPoints)
            highest = std::max(highest, cp.position.y);
        return c.overallHeight.cV() * 0.5f - 5.0f - highest + 1.0f;
    };
    const struct
    {
        bool symmetrical;
        float step;
        bool allowed;
    } cases[] = {{true, -1, true}, {false, -1, true}, {true, 0, false}};
    for (auto k : cases)
    {
        if (!k.allowed)
            k.step = beyondBound();
        t.base().checkboxSymmetrical->checked.setValue(k.symmetrical);
        ASSERT_EQ(c.symmetrical.cV(), k.symmetrical);
        const P3 upperBefore = c.upperOutline.controlPoints[0].position;
        const P3 lowerBefore = c.lowerOutline.controlPoints[0].position;
        auto& arrow = *c.upperBorderModifier->arrows[0];
        const P3 rest = arrow.getOrigin();
        const P3 d(0, k.step, 0);
        arrow.init(rest + d, arrow.getNormalizedDirection(), arrow.getLength());
        arrow.lastTranslation.V() = d;
        c.upperBorderModifier->currentArrow.V() = 0;
        c.onUpperArrowDrag();
        const std::string name = std::to_string(k.symmetrical) + " " + std::to_string(k.step);
        const float moved = k.allowed ? k.step : 0.0f;
        const float mirrored = k.allowed && k.symmetrical ? -k.step : 0.0f;
        EXPECT_NEAR(c.upperOutline.controlPoints[0].position.y, upperBefore.y + moved, 1e-4f) << name;
        EXPECT_NEAR(c.lowerOutline.controlPoints[0].position.y, lowerBefore.y + mirrored, 1e-4f) << name;
        if (!k.allowed)
        {
            EXPECT_NEAR((arrow.getOrigin() - rest).length(), 0.0f, 1e-4f) << name;
        }
    }
}

TEST(gwBasePositionMain, theBaseJobGoesOnToTheResultWithBothBasesAndTheirTransforms)
{
    baseStepsCase t;
    ASSERT_TRUE(t.opened);
    t.show(BASE);
    float depth = 0, upperHeight = 0, lowerHeight = 0;
    ASSERT_TRUE(
        gwBasePositionMain::baseMatrixDistances(t.base().computation, depth, upperHeight, lowerHeight));
    ASSERT_TRUE(t.next(t.base()));
    EXPECT_EQ(t.state(), gwBasePositionMain::NEXT_STATE);
    EXPECT_GE(t.data().baseModel[0].fn(), gwBasePositionMain::MIN_BASE_FACES);
    EXPECT_GE(t.data().baseModel[1].fn(), gwBasePositionMain::MIN_BASE_FACES);
    EXPECT_TRUE(shell_test::boxTexts().empty());
    // Each base's outline plane at the back edge comes to the table 10 behind or before the origin.
    const struct
    {
        const M4& m;
        P3 in, out;
    } cases[] = {{t.data().openMouthTransform[0], P3(0, upperHeight, depth), P3(0, 0, -10)},
                 {t.data().openMouthTransform[1], P3(0, lowerHeight, depth), P3(0, 0, 10)}};
    for (const auto& c : cases)
        EXPECT_NEAR((c.in * c.m - c.out).length(), 0.0f, 1e-4f) << c.in.y;
    EXPECT_GT(upperHeight, 0.0f);
    EXPECT_LT(lowerHeight, 0.0f);
}

// The main window waits for the running job of a step, without a pass of the loop: it goes only after
// the job has ended, as when it is closed while the job runs.
TEST(gwBasePositionMain, theMainWindowWaitsForTheRunningJobOfEachStep)
{
    baseStepsCase t;
    ASSERT_TRUE(t.opened);
    t.show(BASE);
    const struct
    {
        gwAppWindowInterface& step;
        unsigned long after;
    } cases[] = {{t.base(), gwBasePositionMain::NEXT_STATE}, {t.result(), gwResult::END_STATE}};
    for (const auto& c : cases)
    {
        c.step.onNext(nullptr);
        t.window.waitForWorker();
        EXPECT_FALSE(t.busy()) << c.after;
        EXPECT_EQ(t.state(), c.after);
    }
}

TEST(gwBasePositionMain, aBaseWithTooFewFacesKeepsTheStepWithItsMessageAndControls)
{
    baseStepsCase t;
    ASSERT_TRUE(t.opened);
    // A closed lower arch: no cut border to bridge to its base, so its welded base stays empty.
    RIR::MESH::EDITING::editMeshNode& lower = t.data().trimmedArch[1];
    lower.clear();
    roveze_test::box(lower, 0.0f, 12.0f);
    lower.transform(shell_test::translation(0, -6, 0));
    t.data().outlineVertices[1] = {0, 1, 2, 3, 4, 5, 6, 7};
    t.show(BASE);
    ASSERT_TRUE(t.next(t.base()));
    t.frames(2);
    EXPECT_EQ(t.state(), BASE);
    EXPECT_EQ(shell_test::boxTexts(), std::vector<std::string>{t.text(gwBasePositionMain::TEXT_FAILURE)});
    t.frames(1);
    gwBasePositionMain& s = t.base();
    for (RIR::GUI::widget* w :
         {static_cast<RIR::GUI::widget*>(s.baseTypeGroup), static_cast<RIR::GUI::widget*>(s.borderTypeGroup),
          static_cast<RIR::GUI::widget*>(s.checkboxSymmetrical)})
        EXPECT_TRUE(w->enabled.cV());
    EXPECT_TRUE(s.valueBox.enabled.cV());
    EXPECT_TRUE(t.container().getNext()->enabled.cV());
    EXPECT_TRUE(s.computation.upperShapeModifier->enabled.cV());
}

TEST(gwBasePositionMain, theStepIsDrawnWithItsPreviewsGroupsAndValueBox)
{
    baseStepsCase t;
    ASSERT_TRUE(t.opened);
    t.show(BASE);
    // The panels above the step's own folded, as the user folds them, so that its groups and value
    // box are in the picture.
    for (RIR::GUI::widget* panel : t.base().GetGuiToolbox())
        if (panel != t.base().toolbox)
            static_cast<RIR::GUI::toolbox*>(panel)->setToolboxMinimized();
    EXPECT_FALSE(t.screenshot("gwBasePositionMain_state23").empty());
}
