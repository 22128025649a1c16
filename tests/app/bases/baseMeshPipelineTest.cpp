#include "app/bases/baseMeshPipeline.h"

#include "engine/meshnode/editMeshNode.h"
#include "tests/app/bases/liveFaces.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace RIR::ORTHOENGINE;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::liveFaces;
using Points = std::vector<point3<float>>;

namespace
{

// The square of the given half side about the origin, counter-clockwise from (h, h), at height z.
Points square(float half, float z = 0.0f)
{
    return {{half, half, z}, {-half, half, z}, {-half, -half, z}, {half, -half, z}};
}

} // namespace

// The hull is scaled about the mean of the hull points, not of every inner point, and is walked in order.
TEST(baseMeshPipeline, clearanceHullScalesTheWalkedHullAboutItsOwnCentre)
{
    Points inner = square(10.0f, 3.0f);
    inner.insert(inner.begin() + 1, {{5, 5, 0}, {6, 6, 0}, {7, 7, 0}});
    Points hull;
    clearanceHull(inner, hull);
    ASSERT_EQ(hull.size(), 4u);
    for (std::size_t i = 0; i < hull.size(); ++i)
    {
        EXPECT_FLOAT_EQ(std::fabs(hull[i].x), 11.5f) << i;
        EXPECT_FLOAT_EQ(std::fabs(hull[i].y), 11.5f) << i;
        EXPECT_EQ(hull[i].z, 0.0f);
        // Consecutive hull points are neighbouring corners of the square, never opposite ones.
        const point3<float>& next = hull[(i + 1) % hull.size()];
        EXPECT_TRUE((hull[i].x == next.x) != (hull[i].y == next.y)) << i;
    }
}

// The rim grows by 1.02 per round while a point is inside the hull (at most 100 rounds), is smoothed
// once with 0.33 and pushed 5 outwards; "smooth" is printed.
TEST(baseMeshPipeline, outerOutlineGrowsSmoothsAndPushesTheRim)
{
    struct outlineCase
    {
        const char* name;
        float rimHalf;
        int rounds;
    };
    const outlineCase cases[] = {
        {"rim clear of the hull", 20.0f, 0},
        {"rim just inside", 10.0f, 8},
        {"rim far inside: the rounds run out", 1.0f, 100},
    };
    const Points hull = square(11.5f);
    for (const outlineCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        float grown = c.rimHalf;
        for (int r = 0; r < c.rounds; ++r)
            grown *= 1.02f;
        // On a square, a point plus its two neighbours sums to (h, h) in the point's own quadrant.
        const float expected = 0.33f * grown + 5.0f / std::sqrt(2.0f);
        Points outer;
        testing::internal::CaptureStdout();
        outerRingOutline(square(c.rimHalf, 4.0f), hull, outer);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "smooth\n");
        ASSERT_EQ(outer.size(), 4u);
        for (const point3<float>& p : outer)
        {
            EXPECT_NEAR(std::fabs(p.x), expected, 1e-3f * expected);
            EXPECT_NEAR(std::fabs(p.y), expected, 1e-3f * expected);
            EXPECT_EQ(p.z, 0.0f);
        }
    }
}

// Only ring faces go: one on an edge the arch's two faces already share, one meeting the arch at a
// lone vertex; a base face on the same non-manifold edge stays. Their free vertices are dropped.
TEST(baseMeshPipeline, weldCleanUpDeletesRingFacesOnly)
{
    editMesh m;
    //  arch: 0-1-2, 2-1-3; base: 1-2-4 (non-manifold with the arch on 1-2)
    //  ring: 2-1-5 (a fourth face on 1-2), 3-6-7 (touching the arch at vertex 3 only)
    roveze_test::build(m, 8, {{0, 1, 2}, {2, 1, 3}, {1, 2, 4}, {2, 1, 5}, {3, 6, 7}});
    m.computeEdges(false);
    m.computeVE(true);
    std::vector<unsigned> oldToNew;
    cleanWeld(m, 3, oldToNew);
    EXPECT_EQ(liveFaces(m), 3u);
    for (unsigned f = 0; f < 3; ++f)
        EXPECT_FALSE(m.isFaceDeleted(f)) << f;
    EXPECT_TRUE(m.isFaceDeleted(3));
    EXPECT_TRUE(m.isFaceDeleted(4));
    EXPECT_EQ(m.vn(), 5u);
    ASSERT_EQ(oldToNew.size(), 8u);
    EXPECT_EQ(oldToNew[4], 4u);
    for (unsigned v = 5; v < 8; ++v)
        EXPECT_GE(oldToNew[v], m.vn()) << v;
}

// The copy reads back the shape's vertices and faces; the shape itself is not touched.
TEST(baseMeshPipeline, shapeCopiedThroughObjTextLeavesTheShape)
{
    editMeshNode shape;
    roveze_test::box(shape, 2.0f);
    const editMesh before = shape.getEditMesh();
    editMeshNode copy;
    ASSERT_TRUE(copyThroughObjText(shape, copy));
    EXPECT_TRUE(roveze_test::sameMesh(shape.getEditMesh(), before));
    const editMesh& m = copy.getEditMesh();
    ASSERT_EQ(m.vn(), before.vn());
    ASSERT_EQ(m.fn(), before.fn());
    for (unsigned v = 0; v < m.vn(); ++v)
        EXPECT_EQ(m.vPos(v), before.vPos(v)) << v;
    for (unsigned f = 0; f < m.fn(); ++f)
        EXPECT_EQ(roveze_test::cornersOf(m, f), roveze_test::cornersOf(before, f)) << f;
}
