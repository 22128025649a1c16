#include "nodeFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::gridWithHoles;
using roveze_test::unitSquare;

namespace
{


// The corner counts of the live faces from first on.
std::vector<unsigned> liveCornerCounts(const editMeshNode& n, unsigned first)
{
    std::vector<unsigned> out;
    for (unsigned f = first; f < n.fn(); ++f)
        if (!n.isFaceDeleted(f))
            out.push_back(n.f2vNum(f));
    std::sort(out.begin(), out.end());
    return out;
}

// Whether every side a -> b of face f is met as b -> a by another live face.
bool orientedLikeItsNeighbours(const editMeshNode& n, unsigned f)
{
    const unsigned c = n.f2vNum(f);
    for (unsigned k = 0; k < c; ++k)
    {
        const unsigned a = n.fV(f, k), b = n.fV(f, (k + 1) % c);
        bool met = false;
        for (unsigned g = 0; g < n.fn() && !met; ++g)
            if (g != f && !n.isFaceDeleted(g))
                for (unsigned j = 0; j < n.f2vNum(g); ++j)
                    met = met || (n.fV(g, j) == b && n.fV(g, (j + 1) % n.f2vNum(g)) == a);
        if (!met)
            return false;
    }
    return true;
}

} // namespace

TEST(editMeshNodeHoles, aSingleTriangleStaysOpen)
{
    editMeshNode n;
    n.addVertex(0, 0, 0);
    n.addVertex(1, 0, 0);
    n.addVertex(0, 1, 0);
    n.addTriFace(0, 1, 2);
    n.checkState();
    EXPECT_EQ(n.holeFilling(10), 0u) << "the walk's limit of 3 steps collects 2 vertices";
    EXPECT_EQ(n.fn(), 1u);
}

TEST(editMeshNodeHoles, aSquareGetsAQuadOrientedLikeItsTriangles)
{
    for (unsigned limit : {4u, 3u, 0u})
    {
        editMeshNode n;
        unitSquare(n);
        EXPECT_EQ(n.holeFilling(limit), limit >= 4 ? 1u : 0u) << limit;
        ASSERT_EQ(n.fn(), 3u);
        EXPECT_EQ(n.f2vNum(2), 4u);
        EXPECT_EQ(n.isFaceDeleted(2), limit < 4) << limit;
        std::vector<unsigned> corners;
        for (unsigned k = 0; k < 4; ++k)
            corners.push_back(n.fV(2, k));
        EXPECT_EQ(std::set<unsigned>(corners.begin(), corners.end()), (std::set<unsigned>{0, 1, 2, 3}));
        if (limit >= 4)
        {
            EXPECT_TRUE(orientedLikeItsNeighbours(n, 2));
        }
    }
}

// Holes of 5 and 50 border vertices (the grid's outer border is a hole of 100): with a limit of
// 20 all are covered, the two large ones uncovered again.
TEST(editMeshNodeHoles, onlyHolesUpToTheLimitStayClosed)
{
    editMeshNode n;
    gridWithHoles(n, 30, 20, [](unsigned x, unsigned y, unsigned half) {
        const bool big = x >= 2 && x < 14 && y >= 2 && y < 15; // 12 x 13 cells: 50 border vertices
        const bool small = (x == 20 && y == 5) || (x == 21 && y == 5 && half == 1);
        return big || small;
    });
    const unsigned before = n.fn();
    EXPECT_EQ(n.holeFilling(20), 1u);
    ASSERT_EQ(n.fn(), before + 3);
    EXPECT_EQ(liveCornerCounts(n, before), std::vector<unsigned>{5});
    std::vector<unsigned> deletedCounts;
    for (unsigned f = before; f < n.fn(); ++f)
        if (n.isFaceDeleted(f))
            deletedCounts.push_back(n.f2vNum(f));
    std::sort(deletedCounts.begin(), deletedCounts.end());
    EXPECT_EQ(deletedCounts, (std::vector<unsigned>{50, 100}));
    for (unsigned f = before; f < n.fn(); ++f)
        if (!n.isFaceDeleted(f))
        {
            EXPECT_TRUE(orientedLikeItsNeighbours(n, f));
        }
    EXPECT_EQ(n.getEditMesh().getDelFn(), 2u);
}

// Two square holes sharing one vertex: each gets its own quad, no face spans both.
TEST(editMeshNodeHoles, holesSharingAVertexAreClosedApart)
{
    editMeshNode n;
    gridWithHoles(n, 4, 4, [](unsigned x, unsigned y, unsigned) { return (x == 1 && y == 1) || (x == 2 && y == 2); });
    const unsigned before = n.fn();
    EXPECT_EQ(n.holeFilling(4), 2u);
    EXPECT_EQ(liveCornerCounts(n, before), (std::vector<unsigned>{4, 4}));
    for (unsigned f = before; f < n.fn(); ++f)
        if (!n.isFaceDeleted(f))
        {
            EXPECT_TRUE(orientedLikeItsNeighbours(n, f)) << f;
        }
}

TEST(editMeshNodeHoles, aClosedMeshIsLeftAlone)
{
    editMeshNode n;
    unitSquare(n);
    ASSERT_EQ(n.holeFilling(4), 1u);
    const unsigned faces = n.fn();
    EXPECT_EQ(n.holeFilling(4), 0u);
    EXPECT_EQ(n.fn(), faces);
}

// Three triangles on edge (0, 1); two of them are joined by a fourth over vertex 0. The loop
// 2, 1, 3 closes and is covered. Then the fin's border (1, 4), (4, 0) is an open chain: at vertex 1
// the walk finds no further border edge, stops with the one vertex it has, and that loop of
// fewer than 3 vertices ends the operation with the fin left open.
TEST(editMeshNodeHoles, anOpenChainEndsTheOperation)
{
    editMeshNode n;
    n.addVertex(0, 0, 0);     // 0
    n.addVertex(1, 0, 0);     // 1
    n.addVertex(0.5f, 1, 0);  // 2
    n.addVertex(0.5f, -1, 0); // 3
    n.addVertex(0.5f, 0, 1);  // 4
    n.addTriFace(0, 1, 2);
    n.addTriFace(1, 0, 3);
    n.addTriFace(0, 1, 4); // the fin
    n.addTriFace(0, 2, 3);
    n.checkState();
    EXPECT_EQ(n.holeFilling(10), 1u);
    ASSERT_EQ(n.fn(), 5u);
    ASSERT_EQ(n.f2vNum(4), 3u);
    EXPECT_EQ(n.fV(4, 0), 2u);
    EXPECT_EQ(n.fV(4, 1), 1u);
    EXPECT_EQ(n.fV(4, 2), 3u);
    EXPECT_TRUE(orientedLikeItsNeighbours(n, 4));
    editMesh& m = n.getEditMesh();
    EXPECT_EQ(m.E2FNUM(m.findSharedEdgeFromVertices(1, 4)), 1u) << "the fin stays open";
    EXPECT_EQ(m.E2FNUM(m.findSharedEdgeFromVertices(4, 0)), 1u);
    EXPECT_EQ(m.getDelFn(), 0u);
}
