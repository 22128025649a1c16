// Decimation and Taubin smoothing of the edit-mesh node.
#include "nodeFixtures.h"

#include "tests/engine/io/progressLog.h"

#include <gtest/gtest.h>

#include <vector>

using namespace roveze_test;
using P3 = RIR::MATH::point3<float>;

namespace
{

TEST(editMeshNodeDecimate, quadsAreTriangulatedAndDeletedElementsLeftOut)
{
    editMeshNode n;
    for (unsigned i = 0; i < 7; ++i)
        n.addVertex(float(i % 3), float(i / 3), 0.0f);
    n.getEditMesh().addQuadFace(0, 1, 4, 3, false);
    n.getEditMesh().addQuadFace(1, 2, 5, 4, false);
    n.addTriFace(3, 4, 6);
    n.getEditMesh().deleteFace(2);
    n.getEditMesh().deleteVertex(6);
    n.checkState();
    progressLog log;
    ASSERT_TRUE(n.decimate(100, &log));
    const RIR::MESH::editMesh& m = n.getEditMesh();
    EXPECT_EQ(m.vn(), 6u);
    ASSERT_EQ(m.fn(), 4u);
    for (unsigned f = 0; f < m.fn(); ++f)
        EXPECT_EQ(m.F2VNUM(f), 3u);
    EXPECT_EQ(std::vector<unsigned>({m.F2V(0, 0), m.F2V(0, 1), m.F2V(0, 2)}), std::vector<unsigned>({0, 1, 4}));
    EXPECT_EQ(std::vector<unsigned>({m.F2V(1, 0), m.F2V(1, 1), m.F2V(1, 2)}), std::vector<unsigned>({0, 4, 3}));
    EXPECT_EQ(m.vPos(5), P3(2, 1, 0));
    EXPECT_GT(m.en(), 0u);
    EXPECT_EQ(log.values.front(), 1.0f);
    EXPECT_EQ(log.values.back(), 100.0f);
}

TEST(editMeshNodeDecimate, reducesTheMeshToTheTarget)
{
    editMeshNode n;
    triangleGrid(n, 8, 8);
    ASSERT_TRUE(n.decimate(30, nullptr));
    EXPECT_LE(n.fn(), 30u);
    EXPECT_GT(n.fn(), 0u);
    for (unsigned v = 0; v < n.vn(); ++v)
        EXPECT_EQ(n.vPos(v).z, 0.0f);
}

// A face on one vertex cannot be collapsed: the node keeps its mesh, flags included.
TEST(editMeshNodeDecimate, aFailedDecimationLeavesTheMeshAsItWas)
{
    editMeshNode n;
    unitSquare(n);
    n.addVertex(5, 5, 5);
    n.addTriFace(4, 4, 4);
    n.selectFace(0);
    const RIR::MESH::editMesh before(n.getEditMesh());
    progressLog log;
    EXPECT_FALSE(n.decimate(0, &log));
    EXPECT_EQ(n.fn(), before.fn());
    EXPECT_EQ(n.vn(), before.vn());
    EXPECT_TRUE(n.isFaceSelected(0));
    for (unsigned v = 0; v < n.vn(); ++v)
        EXPECT_EQ(n.vPos(v), before.vPos(v));
    EXPECT_EQ(log.values.back(), 100.0f);
}

TEST(editMeshNodeDecimate, taubinSmoothingOfANodeMovesItsVertices)
{
    editMeshNode n;
    triangleGrid(n, 4, 4);
    n.getEditMesh().vPos(12) = P3(2, 2, 1);
    EXPECT_TRUE(n.taubinSmoothing(2, 0.5f, -0.53f));
    EXPECT_LT(n.vPos(12).z, 1.0f);
    EXPECT_GT(n.vPos(7).z, 0.0f);
    EXPECT_EQ(n.vPos(0).z, 0.0f); // a corner averages only with its two border neighbours, both in z = 0
}

} // namespace
