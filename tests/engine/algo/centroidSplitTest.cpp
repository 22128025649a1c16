#include "algoFixtures.h"

#include "engine/algo/remeshing.h"
#include "engine/mesh/editMesh.h"

#include <gtest/gtest.h>

using RIR::MESH::editMesh;
using RIR::MESH::ALGO::REMESHING::computeSubdiv;
using RIR::MESH::ALGO::REMESHING::midpointTriangulate;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::P3;

namespace
{
// One triangle whose edge 0-1 (length 2) is its only edge longer than 1.5.
void longEdgeTriangle(editMeshNode& n)
{
    roveze_test::addTriangles(n, {P3(0, 0, 0), P3(2, 0, 0), P3(1, 0.3f, 0)}, {{0, 1, 2}});
    n.checkState();
}

// Triangles A (0, 1, 2) and B (1, 3, 2) with short edges, C (1, 4, 3) with two long ones.
void strip(editMesh& m)
{
    for (const P3& p : {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 1, 0), P3(5, 0, 0)})
        m.addVertex(p);
    m.addTriFace(0, 1, 2, false);
    m.addTriFace(1, 3, 2, false);
    m.addTriFace(1, 4, 3, false);
    m.checkMeshState();
    m.computeEVEF();
}
} // namespace

TEST(centroidSplit, computeSubdivSplitsFacesWithALongEdge)
{
    struct row
    {
        float limit;
        bool selectedOnly, selected;
        unsigned faces;
    };
    for (const row& r : {row{5.0f, false, false, 1}, row{1.5f, false, false, 3}, row{1.5f, true, false, 1},
                         row{1.5f, true, true, 3}})
    {
        editMeshNode source, target;
        longEdgeTriangle(source);
        if (r.selected)
            source.selectFace(0);
        std::vector<unsigned> made = {7};
        EXPECT_EQ(computeSubdiv(&source, &target, r.limit, r.selectedOnly, made), r.faces == 3) << r.limit;
        ASSERT_EQ(target.fn(), r.faces);
        ASSERT_EQ(target.vn(), r.faces == 3 ? 4u : 3u);
        if (r.faces == 3)
        {
            EXPECT_EQ(made, (std::vector<unsigned>{0, 1, 2}));
            EXPECT_NEAR(target.vPos(3).x, 1.0f, 1e-6f);
            EXPECT_NEAR(target.vPos(3).y, 0.1f, 1e-6f);
            EXPECT_EQ(target.fV(0, 0), 0u);
            EXPECT_EQ(target.fV(0, 2), 3u);
        }
        else
            EXPECT_TRUE(made.empty());
    }
}

TEST(centroidSplit, computeSubdivLeavesOutDeletedFacesAndRenumbersLiveVertices)
{
    editMeshNode source, target;
    roveze_test::addTriangles(source, {P3(9, 9, 9), P3(0, 0, 0), P3(2, 0, 0), P3(1, 0.3f, 0), P3(0, 5, 0)},
                              {{1, 2, 4}, {1, 2, 3}});
    source.checkState();
    source.getEditMesh().deleteFace(0);
    source.getEditMesh().deleteVertex(0);
    source.getEditMesh().deleteVertex(4);
    std::vector<unsigned> made;
    EXPECT_TRUE(computeSubdiv(&source, &target, 1.5f, false, made));
    ASSERT_EQ(target.vn(), 4u);
    ASSERT_EQ(target.fn(), 3u);
    EXPECT_EQ(target.vPos(0), P3(0, 0, 0));
    EXPECT_EQ(target.fV(0, 0), 0u);
    EXPECT_EQ(target.fV(0, 1), 1u);
    editMeshNode empty;
    EXPECT_FALSE(computeSubdiv(&empty, &target, 1.0f, false, made));
    EXPECT_EQ(target.vn(), 0u);
}

TEST(centroidSplit, midpointTriangulateFansQuadsAndFacesOnLongEdges)
{
    editMesh quad, out;
    for (const P3& p : {P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)})
        quad.addVertex(p);
    quad.addQuadFace(0, 1, 2, 3, false);
    quad.checkMeshState();
    quad.computeEVEF();
    midpointTriangulate(quad, 10.0f, out, false);
    ASSERT_EQ(out.fn(), 4u);
    EXPECT_EQ(out.vPos(4), P3(0.5f, 0.5f, 0));
    EXPECT_EQ(out.F2V(3, 0), 3u);
    EXPECT_EQ(out.F2V(3, 1), 0u);
    EXPECT_EQ(out.F2V(3, 2), 4u);

    // Only C holds the long edges; with selectedOnly it is split only when selected itself.
    for (int selectedOnly = 0; selectedOnly < 3; ++selectedOnly)
    {
        editMesh m, t;
        strip(m);
        m.selectVert(2);
        if (selectedOnly == 2)
            m.selectFace(2);
        midpointTriangulate(m, 2.0f, t, selectedOnly != 0);
        const bool split = selectedOnly != 1;
        EXPECT_EQ(t.fn(), split ? 5u : 3u);
        EXPECT_EQ(t.vn(), split ? 6u : 5u);
        EXPECT_EQ(t.F2V(1, 0), 1u);
        EXPECT_EQ(t.F2V(1, 1), 3u);
        EXPECT_TRUE(t.isVertSelected(2));
        EXPECT_EQ(t.getSelVn(), selectedOnly == 2 ? 4u : 1u);
    }
}
