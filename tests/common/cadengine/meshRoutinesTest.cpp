#include "common/cadengine/meshRoutines.h"

#include "bumpyArch.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RIR::CADENGINE;
using roveze_test::bumpyArch;
using RIR::MATH::point3;
using RIR::MESH::editMesh;

namespace
{

void expectNear(const point3<float>& a, const point3<float>& b)
{
    EXPECT_LT((a - b).length(), 1e-6f) << a.x << " " << a.y << " " << a.z;
}

} // namespace

TEST(cadMeshRoutines, faceAreaAndSnaps)
{
    bumpyArch grid(1, 1, 2.0f, {});
    editMesh& m = grid.node.getEditMesh();
    EXPECT_FLOAT_EQ(faceDoubleAreaSquared(m, 0), 16.0f);
    EXPECT_EQ(faceDoubleAreaSquared(m, 2), 0.0f);
    EXPECT_EQ(snapPointToFaceCorner(m, {2.05f, 0.0f, 0.0f}, 0, 0.1f), 1u);
    EXPECT_EQ(snapPointToFaceCorner(m, {1.0f, 0.0f, 0.0f}, 0, 0.1f), 4u);
    EXPECT_EQ(snapPointToFaceSide(m, {1.0f, 1.5f, 0.0f}, 0, 0.1f), 4u);
    EXPECT_EQ(m.vn(), 4u);
    EXPECT_EQ(snapPointToFaceSide(m, {1.0f, 0.05f, 0.0f}, 0, 0.1f), 4u);
    ASSERT_EQ(m.vn(), 5u);
    expectNear(m.vPos(4), {1.0f, 0.05f, 0.0f});
    EXPECT_EQ(m.F2VNUM(0), 4u);
    m.deleteFace(0);
    EXPECT_EQ(faceDoubleAreaSquared(m, 0), 0.0f);
}

TEST(cadMeshRoutines, selectionAndCounts)
{
    bumpyArch grid(2, 2, 1.0f, {});
    editMesh& m = grid.node.getEditMesh();
    m.addQuadFace(0, 1, 4, 3, true);
    m.addQuadFace(1, 2, 5, 4, true);
    m.checkMeshState();
    m.deleteFace(9);
    EXPECT_EQ(countNonTriangleFaces(grid.node), 1u);
    EXPECT_EQ(selectFacesFrom(grid.node, 6), 3u);
    EXPECT_EQ(m.getSelFn(), 3u);
    EXPECT_EQ(selectFacesFrom(grid.node, 10), 0u);
    m.deselectAllFaces();
    EXPECT_EQ(selectFirstFaces(grid.node, 3), 3u);
    EXPECT_EQ(m.getSelFn(), 3u);
    EXPECT_TRUE(m.isFaceSelected(2) && !m.isFaceSelected(3));
    EXPECT_EQ(selectFirstFaces(grid.node, 100), 10u);
    EXPECT_EQ(m.getSelFn(), 9u);
}

TEST(cadMeshRoutines, smoothingHoldsBordersToTheirEdges)
{
    bumpyArch grid(2, 2, 1.0f, {});
    editMesh& m = grid.node.getEditMesh();
    m.vPos(4).z = 1.0f;
    std::vector<point3<float>> sums;
    std::vector<unsigned> counts;
    accumulateNeighbourPositions(grid.node, sums, counts);
    EXPECT_EQ(counts[4], 6u);
    EXPECT_EQ(counts[0], 1u);
    expectNear(sums[4], {6.0f, 6.0f, 0.0f});

    laplacianSmoothWithBorder(&grid.node, 0, false);
    laplacianSmoothWithBorder(nullptr, 1, false);
    EXPECT_EQ(m.vPos(4).z, 1.0f);
    m.checkMeshState();
    m.selectVert(0);
    laplacianSmoothWithBorder(&grid.node, 1, true);
    expectNear(m.vPos(0), {0.25f, 0.25f, 0.0f});
    expectNear(m.vPos(4), {1.0f, 1.0f, 1.0f});
    laplacianSmoothWithBorder(&grid.node, 1, false);
    // Vertex 0 moved in the pass before.
    expectNear(m.vPos(4), {7.25f / 7.0f, 7.25f / 7.0f, 1.0f / 7.0f});
    expectNear(m.vPos(1), {(1.0f + 1.0f + 0.25f + 2.0f) / 4.0f, 0.25f / 4.0f, 0.0f});
}
