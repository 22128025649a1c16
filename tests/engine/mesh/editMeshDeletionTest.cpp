#include "engine/mesh/editMesh.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

using RIR::MESH::editMesh;
using namespace roveze_test;

namespace
{

// Three triangles on the edge 0-1 (edge 0): the non-manifold case.
void threeOnOneEdge(editMesh& m)
{
    build(m, 5, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
    m.computeEVEF();
    m.computeVE(true);
}

} // namespace

TEST(editMeshDeletion, deleteFaceAgainstDeleteFaceUpdatingEdges)
{
    editMesh plain;
    build(plain, 4, twoTriangles());
    plain.computeEVEF();
    editMesh updating(plain);

    plain.deleteFace(0);
    EXPECT_TRUE(plain.isFaceDeleted(0));
    EXPECT_EQ(plain.getDelFn(), 1u);
    EXPECT_EQ(plain.getDelFvn(), 3u);
    EXPECT_EQ(plain.F2V(0, 2), 2u) << "corners stay readable";
    EXPECT_EQ(edgeMap(plain), edgeMap(updating)) << "no edge changes";
    plain.deleteFace(0);
    EXPECT_EQ(plain.getDelFn(), 1u);

    updating.deleteFaceUpdatingEdges(0);
    EXPECT_EQ(updating.getDelFn(), 1u);
    EXPECT_EQ(updating.getDelFvn(), 3u);
    const EdgeMap expected = {
        {{0, 1}, {}}, {{1, 2}, {{1, 1}}}, {{0, 2}, {}}, {{1, 3}, {{1, 2}}}, {{2, 3}, {{1, 0}}}};
    EXPECT_EQ(edgeMap(updating), expected);
    EXPECT_EQ(updating.E(1).efBase(), plain.E(1).efBase()) << "bases stay";
    expectDeletionMatchesFlags(updating);
}

TEST(editMeshDeletion, nonManifoldEdgeLosingAFace)
{
    editMesh m;
    threeOnOneEdge(m);
    m.deleteFaceUpdatingEdges(1);
    ASSERT_EQ(m.E2FNUM(0), 2u);
    EXPECT_EQ(m.E2F(0, 0).faceId(), 0u);
    EXPECT_EQ(m.E2F(0, 1).faceId(), 2u);
    EXPECT_EQ(m.E2F(0, 1).cornerPosition(), 1u);
    EXPECT_EQ(m.E(0).efBase(), 0u);
    EXPECT_EQ(m.E2FNUM(m.findSharedEdgeFromVertices(0, 3)), 0u);
    EXPECT_EQ(m.E2FNUM(m.findSharedEdgeFromVertices(1, 3)), 0u);
    EXPECT_FALSE(m.isEdgeDeleted(0));
}

TEST(editMeshDeletion, deleteEdgeDeletesEachOfItsFacesOnce)
{
    editMesh m;
    build(m, 5, {{0, 1, 2}, {1, 0, 3}, {0, 1, 0, 1}, {2, 1, 4}});
    m.computeEVEF();
    ASSERT_EQ(m.E2FNUM(0), 6u) << "the degenerate quad lies on edge 0 four times";
    m.deleteEdge(0);
    EXPECT_TRUE(m.isEdgeDeleted(0));
    EXPECT_EQ(m.getDelEn(), 1u);
    EXPECT_EQ(m.getDelFn(), 3u);
    EXPECT_EQ(m.getDelFvn(), 10u);
    EXPECT_FALSE(m.isFaceDeleted(3));
    EXPECT_EQ(m.E2FNUM(0), 6u) << "the deleted edge's own list is left as it was";
    const unsigned e12 = m.findSharedEdgeFromVertices(1, 2);
    ASSERT_EQ(m.E2FNUM(e12), 1u);
    EXPECT_EQ(m.E2F(e12, 0).faceId(), 3u);
    m.deleteEdge(0);
    EXPECT_EQ(m.getDelEn(), 1u);
    expectDeletionMatchesFlags(m);
}

TEST(editMeshDeletion, deleteVertexDeletesItsEdgesAndFaces)
{
    for (bool edgesBuilt : {true, false})
    {
        SCOPED_TRACE(edgesBuilt);
        editMesh m;
        build(m, 10, grid(2, 2)); // 3 x 3 vertices and a lone vertex 9
        if (edgesBuilt)
            m.computeEVEF();
        m.selectVert(4);
        m.selectVert(9);
        m.deleteVertex(4);
        EXPECT_TRUE(m.isVertDeleted(4));
        EXPECT_EQ(m.isVertSelected(4), 0);
        EXPECT_EQ(m.getDelVn(), 1u);
        EXPECT_EQ(m.getDelFn(), 4u) << "every face on the vertex";
        EXPECT_EQ(m.getDelEn(), edgesBuilt ? 4u : 0u);
        expectDeletionMatchesFlags(m);
        expectSelectionMatchesFlags(m);
    }
}

TEST(editMeshDeletion, deleteVertexFindsFacesAddedAfterTheLastEdgeRebuild)
{
    editMesh m;
    build(m, 5, twoTriangles());
    m.computeEVEF();
    m.addTriFace(3, 1, 4, false);
    m.deleteVertex(4);
    EXPECT_TRUE(m.isFaceDeleted(2));
    EXPECT_FALSE(m.isFaceDeleted(1));
}

TEST(editMeshDeletion, deleteFacesKeepingWireEdges)
{
    editMesh m;
    build(m, 5, twoTriangles());
    m.computeEVEF();
    m.addEdge(3, 4);
    m.selectFace(0);
    m.deleteFaces(true, true);
    EXPECT_TRUE(m.isFaceDeleted(0));
    EXPECT_FALSE(m.isFaceDeleted(1));
    const EdgeMap expected = {{{1, 2}, {{1, 1}}}, {{1, 3}, {{1, 2}}}, {{2, 3}, {{1, 0}}}, {{3, 4}, {}}};
    EXPECT_EQ(edgeMap(m), expected);
    expectSelectionMatchesFlags(m);

    m.deleteFaces(false, false);
    EXPECT_EQ(m.getDelFn(), 2u);
    EXPECT_EQ(m.getDelFvn(), 6u);
    EXPECT_EQ(m.en(), 4u) << "without the flag no edge is rebuilt";
    expectDeletionMatchesFlags(m);
}

TEST(editMeshDeletion, deleteWireEdges)
{
    editMesh m;
    build(m, 5, twoTriangles());
    m.computeEVEF();
    m.addEdge(3, 4);
    m.addEdge(0, 4);
    m.deleteFaceUpdatingEdges(1);
    // Edges 1-3 and 2-3 lost their only face; 1-2 keeps face 0.
    EXPECT_EQ(m.deleteWireEdges(), 4u);
    EXPECT_EQ(m.getDelEn(), 4u);
    EXPECT_FALSE(m.isEdgeDeleted(m.findSharedEdgeFromVertices(1, 2)));
    EXPECT_EQ(m.deleteWireEdges(), 0u);
}
