#include "common/tools/objManipulator.h"

#include "engine/meshnode/editMeshNode.h"

#include "tests/common/tools/pointChecks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using RIR::CORE::color;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MANIPULATOR::globalManipulatorState;
using roveze_test::expectNear;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

struct counter
{
    void hit() { ++count; }
    int count = 0;
};

// Records over meshes of their own, in the given groups, the i-th moved by (10 i, 0, 0).
struct records
{
    explicit records(std::vector<std::uint64_t> groups)
    {
        for (std::size_t i = 0; i < groups.size(); ++i)
        {
            meshes.push_back(std::make_unique<editMeshNode>());
            list.push_back(std::make_unique<objPositionData>(true));
            list.back()->mesh = meshes.back().get();
            list.back()->group = groups[i];
            list.back()->index = i;
            list.back()->placement.rigidTranslate(P3(10.0f * float(i), 0.0f, 0.0f));
        }
    }
    objPositionData* operator[](std::size_t i) const { return list[i].get(); }
    std::vector<std::unique_ptr<editMeshNode>> meshes;
    std::vector<std::unique_ptr<objPositionData>> list;
};

globalManipulatorState gizmoState(const objManipulator& m)
{
    globalManipulatorState s;
    m.getState(s);
    return s;
}

// The gizmo with a change-selection listener and a listener on its transform field.
struct manipFixture : ::testing::Test
{
    manipFixture()
    {
        m.registerChangeSelectionDelegate(RIR::SYSTEM::makeSharedDelegate<&counter::hit>(&selectionChanges));
        m.RIR::MESH::EDITING::MANIPULATOR::manipulator::transform.registerEventOnChangeValue(
            RIR::SYSTEM::makeSharedDelegate<&counter::hit>(&matrixChanges));
    }
    objManipulator m;
    counter selectionChanges;
    counter matrixChanges;
};

} // namespace

TEST(objManipulatorRecords, startWithoutGroupAndWithTheirFlagsSet)
{
    objPositionData r(true);
    EXPECT_EQ(r.group, ~std::uint64_t(0));
    EXPECT_EQ(r.index, ~std::uint64_t(0));
    EXPECT_TRUE(r.localBox.isNull());
    EXPECT_EQ(r.localBox.min, P3(1, 1, 1));
    EXPECT_EQ(r.localBox.max, P3(-1, -1, -1));
    EXPECT_EQ(r.localOrigoState, globalManipulatorState());
    EXPECT_TRUE(r.outOfRange);
    EXPECT_TRUE(r.selected);
    EXPECT_EQ(r.maxDistance, std::numeric_limits<float>::max());
    EXPECT_EQ(r.minDistance, std::numeric_limits<float>::max());
    EXPECT_EQ(r.intersectionDepth, 0.0f);
}

TEST_F(manipFixture, colouredGreenRedBlueWithTheRingsCopyingThreeAxes)
{
    const color g(0, 198, 0, 255), r(255, 0, 0, 255), b(0, 0, 255, 255);
    const color heads[6] = {g, r, b, r, b, g};
    for (int f = 0; f < 6; ++f)
    {
        EXPECT_EQ(m.translationArrowHeadColors[f].cV(), heads[f]) << f;
        EXPECT_EQ(m.translationArrowBodyColors[f].cV(), heads[f]) << f;
    }
    EXPECT_EQ(m.circleColors[0].cV(), b);
    EXPECT_EQ(m.circleColors[1].cV(), g);
    EXPECT_EQ(m.circleColors[2].cV(), r);
}

TEST_F(manipFixture, disconnectingFromNothingAnswersFalseYetResetsAndNotifies)
{
    m.translate(P3(3, 4, 5));
    matrixChanges.count = 0;
    EXPECT_FALSE(m.disconnectFromAll());
    EXPECT_EQ(gizmoState(m), globalManipulatorState());
    EXPECT_EQ(m.RIR::MESH::EDITING::MANIPULATOR::manipulator::transform.cV(), M4::IDENTITY());
    EXPECT_GE(matrixChanges.count, 1) << "the identity placement is announced";
    EXPECT_EQ(selectionChanges.count, 1);

    records rs({0});
    m.connectToObj(rs[0]);
    EXPECT_TRUE(m.disconnectFromAll());
    EXPECT_EQ(m.getConnectionsCount(), 0u);
    EXPECT_TRUE(m.auxMeshes.empty());
}

TEST_F(manipFixture, oneRecordPlacesTheGizmoSilentlyAndFollowsIt)
{
    records rs({0, 1});
    matrixChanges.count = 0;
    m.connectToObj(rs[1]);
    EXPECT_EQ(matrixChanges.count, 0) << "placing from the model does not reach the transform listeners";
    EXPECT_TRUE(m.manipulator::transform.isNotificationEnabled());
    expectNear(gizmoState(m).getCenter(), P3(10, 0, 0));

    m.translate(P3(0, 2, 0));
    EXPECT_GE(matrixChanges.count, 1);
    m.updateObjMatrixFromManipulator();
    EXPECT_EQ(rs[1]->placement, gizmoState(m));
    expectNear(rs[1]->placement.getCenter(), P3(10, 2, 0));
}

TEST_F(manipFixture, aListenerFollowingTheGizmoCannotReenterThePlacement)
{
    // The owner's pattern: every gizmo change is copied to the model, and every model change re-places
    // the gizmo. Without the guard this would recurse through the identity announcement.
    struct follower
    {
        void onMatrix()
        {
            ++calls;
            m->updateObjMatrixFromManipulator();
            m->updateManipulatorMatrixFromObj();
        }
        objManipulator* m;
        int calls = 0;
    } f{&m};
    m.manipulator::transform.registerEventOnChangeValue(RIR::SYSTEM::makeSharedDelegate<&follower::onMatrix>(&f));
    records rs({0});
    m.connectToObj(rs[0]);
    m.disconnectFromObj(rs[0]);
    EXPECT_GE(f.calls, 1);
    EXPECT_EQ(gizmoState(m), globalManipulatorState());
    expectNear(rs[0]->placement.getCenter(), P3(0, 0, 0));
}

TEST_F(manipFixture, connectingTwiceKeepsOneEntryButNotifiesAgain)
{
    records rs({0});
    m.connectToObj(rs[0]);
    m.translate(P3(1, 1, 1));
    m.connectToObj(rs[0]);
    EXPECT_EQ(m.getConnectionsCount(), 1u);
    EXPECT_EQ(m.auxMeshes, std::vector<editMeshNode*>{rs.meshes[0].get()});
    EXPECT_EQ(selectionChanges.count, 2);
    // Re-placed from the model.
    expectNear(gizmoState(m).getCenter(), P3(0, 0, 0));
    m.disconnectFromObj(rs[0]);
    m.disconnectFromObj(rs[0]);
    EXPECT_EQ(selectionChanges.count, 4);
    EXPECT_FALSE(m.findObj(rs[0]));
}

TEST_F(manipFixture, theConnectedMeshesJoinThePickListAndDisconnectingClearsTheHover)
{
    records rs({0, 0, 1});
    m.connectToObj(rs[2]);
    m.connectToObj(rs[0]);
    std::vector<editMeshNode*> expected;
    for (objManipulatorPositionData* r : m.getConnections())
        expected.push_back(r->mesh);
    EXPECT_EQ(m.auxMeshes, expected);
    EXPECT_TRUE(m.findObjInsideAuxMesh(rs[0]));
    EXPECT_FALSE(m.findObjInsideAuxMesh(rs[1]));
    m.highlighted.setValue(true);
    m.disconnectFromObj(rs[2]);
    EXPECT_FALSE(m.highlighted.cV());
    EXPECT_EQ(m.auxMeshes, std::vector<editMeshNode*>{rs.meshes[0].get()});
}

TEST_F(manipFixture, withTwoRecordsTheGizmoRestsAndMovesNeither)
{
    records rs({0, 1});
    m.connectToObj(rs[0]);
    m.connectToObj(rs[1]);
    EXPECT_EQ(gizmoState(m), globalManipulatorState());
    const globalManipulatorState before0 = rs[0]->placement, before1 = rs[1]->placement;
    m.translate(P3(5, 0, 0));
    m.updateObjMatrixFromManipulator();
    EXPECT_EQ(rs[0]->placement, before0);
    EXPECT_EQ(rs[1]->placement, before1);
}

TEST_F(manipFixture, translationsAreMeasuredFromTheLastBackup)
{
    records rs({0, 1});
    m.connectToObj(rs[0]);
    m.connectToObj(rs[1]);
    m.backupManipState();
    std::vector<P3> offsets;
    for (objManipulatorPositionData* r : m.getConnections())
        offsets.push_back(r == rs[0] ? P3(0, 1, 0) : P3(0, 0, 2));
    m.preMulTranslationMatrix(offsets);
    const globalManipulatorState once0 = rs[0]->placement, once1 = rs[1]->placement;
    m.preMulTranslationMatrix(offsets);
    EXPECT_EQ(rs[0]->placement, once0);
    EXPECT_EQ(rs[1]->placement, once1);
    expectNear(rs[0]->placement.getCenter(), P3(0, 1, 0));
    expectNear(rs[1]->placement.getCenter(), P3(10, 0, 2));

    m.backupManipState();
    m.preMulTranslationMatrix(offsets);
    expectNear(rs[0]->placement.getCenter(), P3(0, 2, 0));
}

TEST_F(manipFixture, rotationsTurnEachModelAboutItsOwnBoxCentre)
{
    records rs({0, 1});
    rs[0]->localBox = RIR::MATH::axisAlignedBox3<float>(P3(1, 1, 1), P3(3, 3, 3));
    m.connectToObj(rs[0]);
    m.connectToObj(rs[1]);
    m.backupManipState();
    const M4 halfTurn = M4().setRotateDeg(180.0f, 0.0f, 0.0f, 1.0f);
    m.preMulRotationMatrix(halfTurn);
    const globalManipulatorState once = rs[0]->placement;
    m.preMulRotationMatrix(halfTurn);
    EXPECT_EQ(rs[0]->placement, once) << "measured from the backup, not from the previous call";
    // Box centre (2, 2, 2) stays; the cube centre (0, 0, 0) turns half a turn about it.
    expectNear(rs[0]->placement.getCenter(), P3(4, 4, 0));
    // No box: about the placement's origin, (10, 0, 0) here.
    expectNear(rs[1]->placement.getCenter(), P3(10, 0, 0));
    P3 x, y, z;
    rs[1]->placement.getNormalizedShapeAxes(x, y, z);
    expectNear(x, P3(-1, 0, 0));
}

TEST(objManipulatorGroups, findObjGroup01)
{
    struct row
    {
        std::vector<std::uint64_t> groups;
        bool in0, in1;
    };
    const row rows[] = {{{}, false, false}, {{0}, true, false}, {{1, 1}, false, true}, {{1, 0, 2}, true, true},
                        {{2, objManipulatorPositionData::NONE}, false, false}};
    for (const row& r : rows)
    {
        objManipulator m;
        records rs(r.groups);
        for (std::size_t i = 0; i < r.groups.size(); ++i)
            m.connectToObj(rs[i]);
        bool in0 = true, in1 = true;
        m.findObjGroup01(in0, in1);
        EXPECT_EQ(in0, r.in0) << r.groups.size();
        EXPECT_EQ(in1, r.in1) << r.groups.size();
    }
}

TEST(objManipulatorVisibility, allConnectedModelsMustBeVisible)
{
    objManipulator m;
    records rs({0, 1});
    EXPECT_FALSE(m.allModelsConnectedAreVisible()) << "nothing connected";
    m.connectToObj(rs[0]);
    m.connectToObj(rs[1]);
    EXPECT_TRUE(m.allModelsConnectedAreVisible());
    rs.meshes[1]->visible.setValue(false);
    EXPECT_FALSE(m.allModelsConnectedAreVisible());
    rs[1]->mesh = nullptr;
    rs.meshes[1]->visible.setValue(true);
    EXPECT_FALSE(m.allModelsConnectedAreVisible()) << "a record without a mesh";
}
