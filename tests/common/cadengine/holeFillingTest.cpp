#include "common/cadengine/holeFilling.h"

#include "closingChecks.h"

#include <gtest/gtest.h>

using namespace RIR::CADENGINE;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MATH::point3;

namespace
{

// A sphere with the cap faces round both poles deleted: two holes.
void makeTwoHoles(editMeshNode& node)
{
    roveze_test::makeSphere(node, 1.0f, 12, 6);
    roveze_test::cutFacesWhere(node.getEditMesh(), [](const point3<float>& p) { return p.y > 0.9f || p.y < -0.9f; });
    node.getEditMesh().deselectAllVertices();
}

// The two-hole sphere with its hole loops taken.
class cadTwoHoles : public testing::Test
{
protected:
    void SetUp() override
    {
        makeTwoHoles(node);
        ASSERT_EQ(trivialHoleFilling(node, loops), HOLE_FILLING_OK);
    }
    editMeshNode node;
    editMesh& m = node.getEditMesh();
    loopList loops;
};

} // namespace

TEST(cadHoleLoops, closedMeshHasNoLoops)
{
    editMeshNode node;
    roveze_test::makeSphere(node, 1.0f, 8, 4);
    loopList loops(3, vertexLoop{1, 2});
    EXPECT_EQ(trivialHoleFilling(node, loops), HOLE_FILLING_OK);
    EXPECT_TRUE(loops.empty());
}

TEST_F(cadTwoHoles, loopsCloseTheSurfaceConsistently)
{
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(m.fn(), 72u);
    for (const vertexLoop& loop : loops)
    {
        EXPECT_EQ(loop.size(), 12u);
        m.addPolyFace(loop, true);
    }
    EXPECT_TRUE(roveze_test::isClosedAndOriented(m));
}

TEST_F(cadTwoHoles, orientationCheckReversesWholeLoopsAndRefusesBadOnes)
{
    vertexLoop along(loops[0].rbegin(), loops[0].rend());
    vertexLoop turned = along;
    EXPECT_EQ(checkStartingLoopOrientation(node, turned), HOLE_FILLING_OK);
    EXPECT_EQ(turned, loops[0]);
    vertexLoop again = loops[0];
    EXPECT_EQ(checkStartingLoopOrientation(m, again), HOLE_FILLING_OK);
    EXPECT_EQ(again, loops[0]);

    const vertexLoop bad[] = {{loops[0][0]}, {loops[0][0], loops[1][0], loops[0][1]}, {}};
    for (const vertexLoop& b : bad)
    {
        vertexLoop copy = b;
        EXPECT_EQ(checkStartingLoopOrientation(m, copy), HOLE_FILLING_LOOP_INVALID);
        EXPECT_EQ(copy, b);
    }
}

TEST(cadHoleLoops, fanAndRingCountsAndWinding)
{
    struct Case
    {
        unsigned n, triangles, newVertices;
    } cases[] = {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {9, 9, 1}, {10, 20, 6}, {20, 50, 16}};
    for (const Case& c : cases)
    {
        vertexLoop loop;
        for (unsigned i = 0; i < c.n; ++i)
            loop.push_back(i);
        unsigned counter = 100;
        triangleList triangles{point3<int>(7, 7, 7)};
        triangulateFan(loop, counter, triangles);
        EXPECT_EQ(triangles.size(), c.triangles + 1) << c.n;
        EXPECT_EQ(counter, 100 + c.newVertices) << c.n;
        EXPECT_EQ(triangles[0], point3<int>(7, 7, 7)) << c.n;
        // Each boundary step L[k] -> L[k+1] appears in some triangle in the loop's direction.
        for (unsigned k = 0; c.n >= 3 && k < c.n; ++k)
        {
            const int a = int(k), b = int((k + 1) % c.n);
            bool found = false;
            for (const point3<int>& t : triangles)
                found = found || (t.x == a && t.y == b) || (t.y == a && t.z == b) || (t.z == a && t.x == b);
            EXPECT_TRUE(found) << c.n << " step " << k;
        }
        // The rings: the same triangles, one list per level.
        unsigned ringCounter = 100;
        std::vector<triangleList> levels;
        triangulateLoopInRings(loop, ringCounter, levels);
        triangleList flat{point3<int>(7, 7, 7)};
        for (const triangleList& level : levels)
            flat.insert(flat.end(), level.begin(), level.end());
        EXPECT_EQ(flat, triangles) << c.n;
        EXPECT_EQ(ringCounter, counter) << c.n;
        EXPECT_EQ(levels.size(), c.n >= 10 ? (c.n >= 20 ? 3u : 2u) : 1u) << c.n;
    }
    unsigned counter = 100;
    triangleList three;
    triangulateFan({4, 5, 6}, counter, three);
    EXPECT_EQ(three, (triangleList{point3<int>(4, 5, 100), point3<int>(5, 6, 100), point3<int>(6, 4, 100)}));
}

TEST_F(cadTwoHoles, fansCloseTheHolesConsistently)
{
    for (const vertexLoop& loop : loops)
    {
        unsigned counter = m.vn();
        triangleList triangles;
        triangulateFan(loop, counter, triangles);
        while (m.vn() < counter)
            m.addVertex(0, 0, 0);
        for (const point3<int>& t : triangles)
            m.addTriFace(unsigned(t.x), unsigned(t.y), unsigned(t.z), true);
    }
    EXPECT_TRUE(roveze_test::isClosedAndOriented(m));
}

TEST_F(cadTwoHoles, loopsOnCurrentEdgesAreTheRebuiltOnes)
{
    // The fixture's walk rebuilt the edges: walking them as they are gives the same loops.
    loopList again{{7}};
    ASSERT_EQ(holeLoops(node, again), HOLE_FILLING_OK);
    EXPECT_EQ(again, loops);
}
