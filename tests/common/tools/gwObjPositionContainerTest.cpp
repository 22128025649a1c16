#include "common/tools/gwObjPositionContainer.h"

#include "engine/gui/buttongroup.h"
#include "engine/gui/item.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/common/tools/toolHost.h"

#include "tests/common/tools/pointChecks.h"

#include <gtest/gtest.h>

using namespace RIR;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MANIPULATOR::globalManipulatorState;
using roveze_test::expectNear;
using P3 = MATH::point3<float>;

namespace
{

class testStep : public gwToolStep
{
public:
    testStep(SYSTEM::winBase* parent, CAM::trackballNode* trackball, std::uint32_t state)
        : gwToolStep(parent, trackball, state)
    {
    }
    void show() override
    {
        beginShow();
        ++shows;
    }
    using gwToolStep::show;
    GUI::widget* getToolboxWidget() const override { return nullptr; }
    int shows = 0;
};

// The tool as a program derives it: the hooks record what reached them.
class testObjPosition : public gwWizardContainerObjPosition
{
public:
    static constexpr unsigned long STATE = 1210;
    explicit testObjPosition(SYSTEM::winBase* window)
        : gwWizardContainerObjPosition(STATE, "OBJPOS_", window, nullptr, 2)
    {
    }
    void finishMovement() override { ++movementsFinished; }
    void onResetPosition() override { ++resets; }
    testStep* getStep() const { return static_cast<testStep*>(toolStep); }

    int movementsFinished = 0;
    int resets = 0;
    std::vector<int> splits;
    std::vector<bool> stepManipulatorShown;

protected:
    gwToolStep* makeStep() override
    {
        return new testStep(static_cast<GUI::window*>(this), stepTrackball, STATE);
    }
    void splitStep(int item, const SYSTEM::INPUT::inputEvent*) override { splits.push_back(item); }
    void showStepManipulator(bool shown) override { stepManipulatorShown.push_back(shown); }
};

using objHost = roveze_test::toolHost<testObjPosition>;

// Two cubes in group 0 and one in group 1, then the tool entered.
struct positionFixture : ::testing::Test
{
    positionFixture()
    {
        c = t.container;
        if (!c)
            return;
        editMeshNode cube;
        cube.makeCube();
        for (unsigned group : {0u, 0u, 1u})
            c->addModelFromMesh(&cube, &t.host.app, 0, 0, group, false);
        t.enter(testObjPosition::STATE);
    }
    objPositionData* record(std::size_t index, std::size_t group) { return c->positionRecord(index, group); }
    std::vector<objPositionData*> all() { return {record(0, 0), record(1, 0), record(0, 1)}; }
    void clearFlags()
    {
        for (objPositionData* r : all())
            r->userFlags.clearAllFlags();
    }
    std::vector<bool> changedFlags()
    {
        std::vector<bool> out;
        for (objPositionData* r : all())
            out.push_back(r->userFlags.isFlagSet(objPositionData::PLACEMENT_CHANGED));
        return out;
    }
    globalManipulatorState gizmo()
    {
        globalManipulatorState s;
        c->getManipulator().getState(s);
        return s;
    }

    objHost t;
    testObjPosition* c = nullptr;
};

} // namespace

TEST_F(positionFixture, showsItsPanelWithTheFirstSplitAndTheManipulatorHidden)
{
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->getToolbox(), nullptr);
    EXPECT_TRUE(c->visible.cV());
    EXPECT_EQ(c->getStep()->shows, 1);
    EXPECT_EQ(c->getSplitGroup()->getItemSelect(), 0);
    EXPECT_EQ(c->splits, std::vector<int>{0});
    EXPECT_FALSE(c->getManipulator().visible.cV());
    EXPECT_FALSE(c->getManipulator().enabled.cV());
    EXPECT_FLOAT_EQ(c->getCommandWidth(), 296.0f);
    EXPECT_TRUE(c->getUndoRedoGroup()->visible.cV());
    t.enter(0);
    EXPECT_FALSE(c->getUndoRedoGroup()->visible.cV()) << "the undo row follows the tool";
    t.enter(testObjPosition::STATE);
    EXPECT_EQ(c->getUndoStack().maxBytes.cV(), gwWizardContainerObjPosition::UNDO_CAP);
    for (objPositionData* r : all())
    {
        ASSERT_NE(r, nullptr) << "every model is a position record";
        EXPECT_FALSE(r->selected);
    }
}

TEST_F(positionFixture, theFirstMovementRecordPushesAndLaterOnesOnlyOnChange)
{
    ASSERT_NE(c, nullptr);
    clearFlags();
    c->workDoneDelegate();
    EXPECT_EQ(c->getUndoStack().getUndoSize(), 1u);
    EXPECT_EQ(changedFlags(), std::vector<bool>(3, true));
    EXPECT_EQ(c->movementsFinished, 1);

    clearFlags();
    c->workDoneDelegate();
    EXPECT_EQ(c->getUndoStack().getUndoSize(), 1u) << "nothing moved";
    EXPECT_EQ(changedFlags(), std::vector<bool>(3, false));
    EXPECT_EQ(c->movementsFinished, 1);

    record(1, 0)->placement.rigidTranslate(P3(0, 0, 3));
    ASSERT_TRUE(c->getManipulator().onManipulationEnd) << "the end of a gizmo drag records";
    c->getManipulator().onManipulationEnd->invoke();
    EXPECT_EQ(c->getUndoStack().getUndoSize(), 2u);
    EXPECT_EQ(changedFlags(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(c->movementsFinished, 2);
}

TEST_F(positionFixture, undoNeedsOneMovementAndRestoresThePlacements)
{
    ASSERT_NE(c, nullptr);
    c->workDoneDelegate();
    EXPECT_FALSE(c->getUndoItem()->enabled.cV()) << "only the starting record";
    EXPECT_FALSE(c->getRedoItem()->enabled.cV());
    EXPECT_TRUE(c->getResetItem()->enabled.cV());

    const globalManipulatorState start = record(0, 1)->placement;
    record(0, 1)->placement.rigidTranslate(P3(2, 0, 0));
    const globalManipulatorState moved = record(0, 1)->placement;
    c->workDoneDelegate();
    EXPECT_TRUE(c->getUndoItem()->enabled.cV());

    clearFlags();
    const int finished = c->movementsFinished;
    t.click(c->getUndoItem());
    EXPECT_EQ(record(0, 1)->placement, start);
    EXPECT_EQ(changedFlags(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(c->movementsFinished, finished + 1);
    EXPECT_FALSE(c->getUndoItem()->enabled.cV());
    EXPECT_TRUE(c->getRedoItem()->enabled.cV());

    t.click(c->getRedoItem());
    EXPECT_EQ(record(0, 1)->placement, moved);
    EXPECT_EQ(c->movementsFinished, finished + 2);

    t.states.busy.setValue(true);
    EXPECT_FALSE(c->getUndoItem()->enabled.cV());
    EXPECT_FALSE(c->getResetItem()->enabled.cV());
    c->onUndo(nullptr);
    EXPECT_EQ(record(0, 1)->placement, moved) << "no command while busy";
    t.states.busy.setValue(false);
}

TEST_F(positionFixture, connectingReplacesOrKeepsTheSelectionAndIgnoresBadIndices)
{
    ASSERT_NE(c, nullptr);
    struct row
    {
        unsigned index, group;
        bool keepOthers;
        std::vector<bool> selected;
    };
    const row rows[] = {
        {0, 0, false, {true, false, false}}, {0, 1, true, {true, false, true}}, {1, 0, false, {false, true, false}},
        {2, 0, true, {false, true, false}},  {0, 2, false, {false, true, false}}, {0, 1, true, {false, true, true}},
    };
    for (const row& r : rows)
    {
        clearFlags();
        c->connectToManipulator(r.index, r.group, r.keepOthers);
        std::vector<bool> selected;
        std::set<objPositionData*> connected;
        c->getSelectedModels(connected);
        for (objPositionData* p : all())
        {
            selected.push_back(p->selected);
            EXPECT_EQ(p->selected, c->isModelSelected(p));
            EXPECT_EQ(p->selected, connected.count(p) == 1);
        }
        const std::string at = std::to_string(r.index) + "," + std::to_string(r.group);
        EXPECT_EQ(selected, r.selected) << at;
    }
    EXPECT_EQ(record(0, 1)->group, 1u);
    bool in0 = false, in1 = false;
    c->getManipulator().findObjGroup01(in0, in1);
    EXPECT_TRUE(in0 && in1);

    c->disconnecFromManipulator(0, 1);
    c->disconnecFromManipulator(7, 0);
    EXPECT_EQ(c->getManipulator().getConnectionsCount(), 1u);
    EXPECT_TRUE(record(1, 0)->userFlags.isFlagSet(objPositionData::PLACEMENT_CHANGED));
}

TEST_F(positionFixture, aGizmoMoveCarriesTheOneConnectedModelButNeverSeveral)
{
    ASSERT_NE(c, nullptr);
    objManipulator& m = c->getManipulator();
    c->connectToManipulator(0, 0, false);
    m.translate(P3(0, 4, 0));
    EXPECT_EQ(record(0, 0)->placement, gizmo()) << "the model follows the gizmo";
    expectNear(record(0, 0)->placement.getCenter(), P3(0, 4, 0));

    c->connectToManipulator(0, 1, true);
    const globalManipulatorState a = record(0, 0)->placement, b = record(0, 1)->placement;
    m.translate(P3(5, 0, 0));
    EXPECT_EQ(record(0, 0)->placement, a);
    EXPECT_EQ(record(0, 1)->placement, b);

    // A drag's end records the movement; undo puts the gizmo back on the single model.
    c->connectToManipulator(0, 0, false);
    c->workDoneDelegate();
    m.translate(P3(1, 0, 0));
    c->workDoneDelegate();
    c->onUndo(nullptr);
    expectNear(record(0, 0)->placement.getCenter(), P3(0, 4, 0));
    expectNear(gizmo().getCenter(), P3(0, 4, 0));
}

TEST_F(positionFixture, theDistanceFromTheResetPositionDecidesOutOfRange)
{
    ASSERT_NE(c, nullptr);
    objPositionData* r = record(1, 0);
    EXPECT_FLOAT_EQ(c->computeDistanceFromResetPosition(1, 0, r->getTra()), 0.0f) << "no record yet";
    c->workDoneDelegate();
    r->maxDistance = 2.5f;
    r->placement.rigidTranslate(P3(0, 3, 4));
    EXPECT_NEAR(c->computeDistanceFromResetPosition(1, 0, r->getTra()), 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(c->computeDistanceFromResetPosition(5, 0, r->getTra()), 0.0f);
    c->updateSelection();
    EXPECT_TRUE(r->outOfRange);
    EXPECT_FALSE(record(0, 0)->outOfRange) << "unmoved, within the largest float";
    r->maxDistance = 6.0f;
    c->updateSelection();
    EXPECT_FALSE(r->outOfRange);
}

TEST_F(positionFixture, resetShowHideAndSplitReachTheirHooks)
{
    ASSERT_NE(c, nullptr);
    t.click(c->getResetItem());
    EXPECT_EQ(c->resets, 1);

    t.click(c->getShowHideManipItem());
    EXPECT_TRUE(c->getShowHideManipItem()->isSelected());
    EXPECT_TRUE(c->getManipulator().visible.cV());
    EXPECT_TRUE(c->getManipulator().enabled.cV());
    c->onShowHideManip(nullptr);
    EXPECT_FALSE(c->getManipulator().visible.cV());
    EXPECT_EQ(c->stepManipulatorShown, (std::vector<bool>{true, false}));

    c->getSplitGroup()->setItemSelect(2, true);
    EXPECT_EQ(c->splits.back(), 2);

    c->gizmoDisplayFlags[3].setValue(false);
    EXPECT_FALSE(c->getManipulator().displayTranslationArrows.cV());
    c->gizmoDisplayFlags[3].setValue(true);
    EXPECT_TRUE(c->getManipulator().displayTranslationArrows.cV());
}

TEST_F(positionFixture, cancelAnsweredYesEmptiesTheToolAndGoesToStateZero)
{
    ASSERT_NE(c, nullptr);
    c->connectToManipulator(0, 0, false);
    c->workDoneDelegate();
    t.states.changes.clear();
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDNO});
    t.click(c->getCancel());
    EXPECT_TRUE(t.states.changes.empty());
    EXPECT_EQ(c->getModelsCount(0), 2u);

    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    t.click(c->getCancel());
    EXPECT_EQ(t.states.changes, std::vector<unsigned long>{0ul});
    EXPECT_EQ(c->getModelsCount(0), 0u);
    EXPECT_EQ(c->getModelsCount(1), 0u);
    EXPECT_EQ(c->getUndoStack().getUndoSize(), 0u);
    EXPECT_EQ(c->getManipulator().getConnectionsCount(), 0u);
}
