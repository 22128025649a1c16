#include "engine/mesh/editMesh.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

using RIR::MATH::point3;
using RIR::MESH::editMesh;
using namespace roveze_test;
using P3 = point3<float>;

namespace
{

// How current the adjacency is when the selection changes.
enum class Adjacency
{
    none,    // never built
    current, // edges and vertex-edge lists built
    stale    // built, then a face added
};

void prepare(editMesh& m, Adjacency a)
{
    if (a == Adjacency::none)
        return;
    m.computeEVEF();
    m.computeVE(true);
    if (a == Adjacency::stale)
    {
        const unsigned v = m.vn();
        m.addVertex(9, 9, 9);
        m.addTriFace(v, 0, 3, false);
    }
}

const Adjacency allStates[] = {Adjacency::none, Adjacency::current, Adjacency::stale};

} // namespace

TEST(editMeshSelection, selectFaceSelectsCornersAndCounts)
{
    editMesh m;
    build(m, 5, {{0, 1, 2}, {2, 1, 3, 4}});
    m.vNor(1) = P3(0, 0, 1);
    m.selectFace(1);
    EXPECT_EQ(m.getSelFn(), 1u);
    EXPECT_EQ(m.getSelFvn(), 4u);
    EXPECT_EQ(m.getSelVn(), 4u);
    EXPECT_EQ(m.getSelFaceMaxCorners(), 4u);
    EXPECT_TRUE(m.getFaceSelectionChanged());
    EXPECT_EQ(m.getSelNormalSum(), P3(0, 0, 1));
    m.selectFace(1); // already selected: nothing
    m.selectFace(0);
    EXPECT_EQ(m.getSelVn(), 5u);
    expectSelectionMatchesFlags(m);
}

TEST(editMeshSelection, deselectingOneOfTwoFacesKeepsTheSharedCorners)
{
    for (Adjacency a : allStates)
    {
        SCOPED_TRACE(int(a));
        editMesh m;
        build(m, 4, twoTriangles());
        prepare(m, a);
        m.selectFace(0);
        m.selectFace(1);
        m.deselectFace(0);
        EXPECT_EQ(m.isVertSelected(0), 0);
        EXPECT_EQ(m.isVertSelected(1), 1);
        EXPECT_EQ(m.isVertSelected(2), 1);
        EXPECT_EQ(m.isVertSelected(3), 1);
        EXPECT_TRUE(m.getFaceSelectionChanged());
        expectSelectionMatchesFlags(m);
        m.deselectFace(1);
        EXPECT_EQ(m.getSelVn(), 0u);
        EXPECT_FALSE(m.getFaceSelectionChanged());
        expectSelectionMatchesFlags(m);
    }
}

TEST(editMeshSelection, edgesKeepTheirEndsSelected)
{
    for (Adjacency a : allStates)
    {
        SCOPED_TRACE(int(a));
        editMesh m;
        build(m, 4, twoTriangles());
        m.computeEVEF();
        const unsigned e = m.findSharedEdgeFromVertices(0, 2);
        if (a != Adjacency::current)
            m.setNeedUpdateEVEF(true);
        m.selectFace(0);
        m.selectEdge(e);
        EXPECT_EQ(m.getSelEn(), 1u);
        m.deselectFace(0);
        EXPECT_EQ(m.isVertSelected(0), 1);
        EXPECT_EQ(m.isVertSelected(1), 0);
        EXPECT_EQ(m.isVertSelected(2), 1);
        expectSelectionMatchesFlags(m);
        m.deselectEdge(e);
        EXPECT_EQ(m.getSelVn(), 0u);
        expectSelectionMatchesFlags(m);
    }
}

TEST(editMeshSelection, deletedElementsAreNeverSelected)
{
    editMesh m;
    build(m, 4, twoTriangles());
    m.computeEVEF();
    m.checkMeshState();
    m.setFaceFlag(0, editMesh::FACE_DELETED);
    m.setVertFlag(3, editMesh::VERT_DELETED);
    m.setEdgeFlag(0, editMesh::EDGE_DELETED);
    m.selectFace(0);
    m.selectVert(3);
    m.selectEdge(0);
    EXPECT_EQ(m.getSelFn() + m.getSelVn() + m.getSelEn(), 0u);
    m.selectFace(1); // its deleted corner 3 stays unselected
    EXPECT_EQ(m.getSelVn(), 2u);
    expectSelectionMatchesFlags(m);
}

TEST(editMeshSelection, selectAllFacesCountsWhatItSelected)
{
    editMesh m;
    build(m, 7, grid(2, 1)); // faces 0 and 1 over vertices 0..5; vertex 6 is alone
    m.checkMeshState();
    m.setFaceFlag(1, editMesh::FACE_DELETED);
    m.selectAllFaces();
    EXPECT_EQ(m.getSelFn(), 1u);
    EXPECT_EQ(m.getSelFvn(), 4u);
    EXPECT_EQ(m.getSelVn(), 4u);
    EXPECT_EQ(m.isFaceSelected(1), 0);
    EXPECT_EQ(m.isVertSelected(2), 0);
    EXPECT_EQ(m.isVertSelected(6), 0);
    expectSelectionMatchesFlags(m);
}

TEST(editMeshSelection, deselectAllFacesKeepsVerticesSelectedOnTheirOwn)
{
    editMesh m;
    build(m, 5, twoTriangles());
    m.computeEVEF();
    m.selectFace(0);
    m.selectVert(4);
    m.selectEdge(4);
    m.deselectAllFaces();
    EXPECT_EQ(m.getSelFn(), 0u);
    EXPECT_EQ(m.getSelEn(), 0u);
    EXPECT_EQ(m.getSelVn(), 1u);
    EXPECT_EQ(m.isVertSelected(4), 1);
    expectSelectionMatchesFlags(m);

    m.selectFace(1);
    m.deselectAllVertices();
    EXPECT_EQ(m.getSelFn() + m.getSelVn() + m.getSelEn() + m.getSelFvn(), 0u);
    expectSelectionMatchesFlags(m);
}

TEST(editMeshSelection, invertSelections)
{
    editMesh m;
    build(m, 5, {{0, 1, 2}, {2, 1, 3}, {3, 1, 4}});
    m.addVertex(5, 5, 5);
    m.checkMeshState();
    m.setVertFlag(5, editMesh::VERT_DELETED);
    m.setFaceFlag(2, editMesh::FACE_DELETED);

    m.selectFace(0);
    m.invertFaceSelection();
    EXPECT_EQ(m.isFaceSelected(0), 0);
    EXPECT_EQ(m.isFaceSelected(1), 1);
    EXPECT_EQ(m.isFaceSelected(2), 0) << "deleted";
    EXPECT_EQ(m.isVertSelected(0), 0);
    EXPECT_EQ(m.getSelVn(), 3u);
    expectSelectionMatchesFlags(m);

    m.invertVertexSelection(); // vertices 0, 4 (live, unselected) and the lone 5 (deleted)
    EXPECT_EQ(m.getSelFn(), 0u);
    EXPECT_EQ(m.isVertSelected(0), 1);
    EXPECT_EQ(m.isVertSelected(4), 1);
    EXPECT_EQ(m.isVertSelected(5), 0);
    EXPECT_EQ(m.getSelVn(), 2u);
    expectSelectionMatchesFlags(m);
}

TEST(editMeshSelection, selectAllAndDeselectAllOfOneKind)
{
    editMesh m;
    build(m, 4, twoTriangles());
    m.computeEVEF();
    m.checkMeshState();
    m.setEdgeFlag(2, editMesh::EDGE_DELETED);
    m.setVertFlag(0, editMesh::VERT_DELETED);
    m.selectAllEdges();
    EXPECT_EQ(m.getSelEn(), 4u);
    m.selectAllVertices();
    EXPECT_EQ(m.getSelVn(), 3u);
    expectSelectionMatchesFlags(m);
    m.deselectAllEdges();
    EXPECT_EQ(m.getSelEn(), 0u);
    EXPECT_EQ(m.getSelVn(), 3u);
    expectSelectionMatchesFlags(m);
}

TEST(editMeshSelection, oneRingGrowsByExactlyOneRing)
{
    editMesh m;
    build(m, 16, grid(3, 3));
    m.computeEVEF();
    m.selectVert(5);
    m.selectVertexOneRing();
    EXPECT_EQ(m.getSelVn(), 5u);
    for (unsigned v : {1u, 4u, 6u, 9u})
        EXPECT_EQ(m.isVertSelected(v), 1) << v;
    expectSelectionMatchesFlags(m);

    m.deselectAllVertices();
    m.selectFace(0);
    m.selectRegionOneRing();
    EXPECT_EQ(m.getSelFn(), 4u);
    for (unsigned f : {0u, 1u, 3u, 4u})
        EXPECT_EQ(m.isFaceSelected(f), 1) << f;
    m.selectAdiacentFaces();
    EXPECT_EQ(m.getSelFn(), 9u);
    expectSelectionMatchesFlags(m);
}

TEST(editMeshSelection, deletingASelectedFaceDropsItFromTheSelection)
{
    editMesh m;
    build(m, 4, twoTriangles());
    m.computeEVEF();
    m.selectFace(0);
    m.selectFace(1);
    m.deleteFace(0);
    EXPECT_EQ(m.getSelFn(), 1u);
    EXPECT_EQ(m.isVertSelected(0), 0);
    EXPECT_EQ(m.getSelVn(), 3u);
    expectSelectionMatchesFlags(m);
    m.deleteFaces(true, false);
    EXPECT_EQ(m.getSelFn() + m.getSelVn(), 0u);
    EXPECT_EQ(m.getDelFn(), 2u);
    expectSelectionMatchesFlags(m);
}
