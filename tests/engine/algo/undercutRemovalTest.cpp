#include "algoFixtures.h"

#include "engine/algo/undercutRemoval.h"
#include "engine/math/quaternion.h"
#include "engine/mesh/editMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using RIR::MESH::editMesh;
using RIR::MESH::ALGO::computeUndercutRemoval;
using RIR::MESH::ALGO::REMESHING::projectGridOnMesh;
using RIR::MESH::ALGO::REMESHING::undercutGridLayout;
using RIR::MESH::ALGO::REMESHING::undercutGridSizing;
using RIR::MESH::EDITING::editMeshNode;
using Box = RIR::MATH::axisAlignedBox3<float>;
using roveze_test::P3;

namespace
{
const P3 up(0.0f, 1.0f, 0.0f);

// A unit cube moved by (x, y, z), its vertices turned by q.
void cubeModel(editMeshNode& n, float y, const RIR::MATH::quaternion<float>& q = RIR::MATH::quaternion<float>::IDENTITY())
{
    roveze_test::addCube(n, 0.0f, y, 0.0f);
    for (unsigned v = 0; v < n.vn(); ++v)
        n.getEditMesh().vPos(v) = q.rotate(n.getEditMesh().vPos(v));
    n.checkState();
}

unsigned selectedCount(const editMesh& m)
{
    unsigned count = 0;
    for (unsigned v = 0; v < m.vn(); ++v)
        count += m.isVertSelected(v);
    return count;
}
} // namespace

TEST(undercutRemoval, sizingOfASixtyUnitModelAtTheSetUpStep)
{
    undercutGridLayout layout;
    ASSERT_TRUE(undercutGridSizing(Box(P3(0, 0, 0), P3(60, 10, 40)), 0.03f, layout));
    EXPECT_NEAR(layout.side, 61.44, 1e-4);
    EXPECT_NEAR(layout.halfSide, 33.792f, 1e-4f);
    EXPECT_EQ(layout.refinements, 11u);
    EXPECT_NEAR(2.0f * layout.halfSide / 2048.0f, 0.033f, 1e-5f);
    EXPECT_FLOAT_EQ(layout.top, 20.0f);
}

TEST(undercutRemoval, sizingOfAStepCoveringTheModelAndOfBadInput)
{
    undercutGridLayout layout;
    ASSERT_TRUE(undercutGridSizing(Box(P3(0, 0, 0), P3(1, 1, 1)), 2.0f, layout));
    EXPECT_DOUBLE_EQ(layout.side, 2.0);
    EXPECT_FLOAT_EQ(layout.halfSide, 1.1f);
    EXPECT_EQ(layout.refinements, 0u);
    for (float step : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(undercutGridSizing(Box(P3(0, 0, 0), P3(1, 1, 1)), step, layout)) << step;
    EXPECT_FALSE(undercutGridSizing(Box(), 0.1f, layout));
}

TEST(undercutRemoval, cubeAtACoarseStepGivesItsTopAndAOneCellSkirt)
{
    editMeshNode model, out;
    cubeModel(model, 0.0f);
    roveze_test::progressLog progress;
    computeUndercutRemoval(model, up, 0.25f, out, &progress);
    const editMesh& g = out.getEditMesh();
    // A 4 x 4 grid of cells 0.275 wide over [-0.05, 1.05]^2 without its four far corners.
    ASSERT_EQ(g.vn(), 21u);
    ASSERT_EQ(g.fn(), 12u);
    unsigned top = 0;
    for (unsigned v = 0; v < g.vn(); ++v)
    {
        const P3& p = g.vPos(v);
        const bool inside = p.x > 0.0f && p.x < 1.0f && p.z > 0.0f && p.z < 1.0f;
        EXPECT_FLOAT_EQ(p.y, inside ? 1.0f : 0.0f) << v;
        EXPECT_EQ(g.isVertSelected(v), inside ? 0 : 1) << v;
        top += inside;
    }
    EXPECT_EQ(top, 9u);
    // Every face looks up, towards the direction.
    for (unsigned f = 0; f < g.fn(); ++f)
    {
        const P3 a = g.vPos(g.F2V(f, 0)), b = g.vPos(g.F2V(f, 1)), c = g.vPos(g.F2V(f, 2));
        EXPECT_GT((b - a).cross(c - a).y, 0.0f) << f;
    }
    ASSERT_FALSE(progress.values.empty());
    EXPECT_EQ(progress.values.front(), 1.0f);
    EXPECT_EQ(progress.values.back(), 100.0f);
    EXPECT_NE(std::find(progress.values.begin(), progress.values.end(), 95.0f), progress.values.end());
    EXPECT_NE(std::find(progress.values.begin(), progress.values.end(), 2.0f), progress.values.end());
}

TEST(undercutRemoval, hitsAtTheLowestLevelAreSelectedWithTheRim)
{
    editMeshNode model, out;
    roveze_test::addShape(model.getEditMesh(), roveze_test::gridShape(1, 1));
    // The unit square turned into the plane y = 0.5.
    editMesh& m = model.getEditMesh();
    for (unsigned v = 0; v < m.vn(); ++v)
        m.vPos(v) = P3(m.vPos(v).x, 0.5f, m.vPos(v).y);
    computeUndercutRemoval(model, up, 0.25f, out, nullptr);
    ASSERT_EQ(out.getEditMesh().vn(), 21u);
    EXPECT_EQ(selectedCount(out.getEditMesh()), 21u);
}

TEST(undercutRemoval, stepCoveringTheModelLeavesOnlyAQuadWhoseCornersAllMiss)
{
    editMeshNode model, out;
    cubeModel(model, 0.0f);
    computeUndercutRemoval(model, up, 2.0f, out, nullptr);
    // The single quad's corners lie 0.55 steps from the centre, outside the model: none is hit, so
    // none keeps a hit neighbour and all four go.
    EXPECT_EQ(out.getEditMesh().vn(), 0u);
    EXPECT_EQ(out.getEditMesh().fn(), 0u);
}

TEST(undercutRemoval, turningModelAndDirectionTurnsTheGrid)
{
    editMeshNode model, turnedModel, out, turnedOut;
    RIR::MATH::quaternion<float> q;
    q.align(up, P3(1.0f, 0.0f, 0.0f));
    cubeModel(model, 0.0f);
    cubeModel(turnedModel, 0.0f, q);
    computeUndercutRemoval(model, up, 0.25f, out, nullptr);
    computeUndercutRemoval(turnedModel, P3(1.0f, 0.0f, 0.0f), 0.25f, turnedOut, nullptr);
    const editMesh &a = out.getEditMesh(), &b = turnedOut.getEditMesh();
    ASSERT_EQ(a.vn(), b.vn());
    ASSERT_EQ(a.fn(), b.fn());
    for (unsigned v = 0; v < a.vn(); ++v)
    {
        const P3 expected = q.rotate(a.vPos(v));
        EXPECT_NEAR(b.vPos(v).x, expected.x, 1e-4f) << v;
        EXPECT_NEAR(b.vPos(v).y, expected.y, 1e-4f) << v;
        EXPECT_NEAR(b.vPos(v).z, expected.z, 1e-4f) << v;
    }
}

TEST(undercutRemoval, modelBelowTheOriginGetsTheGridAboveIt)
{
    editMeshNode model, out;
    cubeModel(model, -3.0f);
    computeUndercutRemoval(model, up, 0.25f, out, nullptr);
    const editMesh& g = out.getEditMesh();
    ASSERT_EQ(g.vn(), 21u);
    unsigned top = 0;
    for (unsigned v = 0; v < g.vn(); ++v)
    {
        const float y = g.vPos(v).y;
        EXPECT_TRUE(y == -2.0f || y == -3.0f) << v << " " << y;
        top += y == -2.0f;
    }
    EXPECT_EQ(top, 9u);
    EXPECT_EQ(selectedCount(g), 12u);
}

TEST(undercutRemoval, directionDownTurnsTheModelUnderTheOrigin)
{
    // Seen from below, a cube over y = 2 shows its bottom at 2; the skirt hangs to its top at 3.
    editMeshNode model, out;
    cubeModel(model, 2.0f);
    computeUndercutRemoval(model, P3(0, -1, 0), 0.25f, out, nullptr);
    const editMesh& g = out.getEditMesh();
    ASSERT_EQ(g.vn(), 21u);
    unsigned bottom = 0;
    for (unsigned v = 0; v < g.vn(); ++v)
    {
        const float y = g.vPos(v).y;
        EXPECT_TRUE(std::fabs(y - 2.0f) < 1e-5f || std::fabs(y - 3.0f) < 1e-5f) << v << " " << y;
        bottom += std::fabs(y - 2.0f) < 1e-5f;
    }
    EXPECT_EQ(bottom, 9u);
    EXPECT_EQ(selectedCount(g), 12u);
}

TEST(undercutRemoval, badInputLeavesTheOutputAndEmptyModelsGiveNothing)
{
    editMeshNode model, out, empty;
    cubeModel(model, 0.0f);
    for (float step : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()})
    {
        EXPECT_FALSE(projectGridOnMesh(model, up, step, out, nullptr)) << step;
        EXPECT_EQ(out.getEditMesh().vn(), 0u);
    }
    EXPECT_FALSE(projectGridOnMesh(model, P3(0, 0, 0), 0.25f, out, nullptr));
    EXPECT_EQ(out.getEditMesh().vn(), 0u);
    EXPECT_TRUE(projectGridOnMesh(empty, up, 0.25f, out, nullptr));
    EXPECT_EQ(out.getEditMesh().vn(), 0u);
}
