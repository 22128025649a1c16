// What the base profile builders take from the mesh kernel: a split edge's new vertex is the last
// one, the edge keeps its index on the half from its first vertex and the lists stay ready for the
// next split of the same edge; an extrusion keeps the face's index and selection and leaves the
// edge data to be rebuilt.
#include "tests/app/bases/baseProfileFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;

TEST(baseMeshKernelContract, splitEdgeAndExtrudeFacesKeepWhatTheProfileBuildersRelyOn)
{
    editMeshNode node;
    roveze_test::buildOutlinePrism(node, roveze_test::polygonCorners(7, 40), 35, -165);
    editMesh& mesh = node.getEditMesh();
    const unsigned e = mesh.findSharedEdgeFromVertices(7, 8);
    ASSERT_NE(e, mesh.getMaxValue());
    const unsigned first = mesh.E2V(e, 0), second = mesh.E2V(e, 1);
    const unsigned wall = mesh.E2F(e, 0).faceId();

    const unsigned w1 = mesh.splitEdge(e);
    EXPECT_EQ(w1, mesh.vn() - 1);
    EXPECT_EQ(mesh.E2V(e, 0), first);
    EXPECT_EQ(mesh.E2V(e, 1), w1);
    const unsigned w2 = mesh.splitEdge(e);
    EXPECT_EQ(w2, mesh.vn() - 1);
    EXPECT_EQ(mesh.E2V(e, 0), first);
    EXPECT_EQ(mesh.E2V(e, 1), w2);
    EXPECT_EQ(mesh.findSharedEdgeFromVertices(first, w2), e);
    EXPECT_NE(mesh.findSharedEdgeFromVertices(w2, w1), mesh.getMaxValue());
    EXPECT_NE(mesh.findSharedEdgeFromVertices(w1, second), mesh.getMaxValue());
    std::vector<unsigned> corners;
    for (unsigned k = 0; k < mesh.F2VNUM(wall); ++k)
        corners.push_back(mesh.F2V(wall, k));
    const auto at = std::find(corners.begin(), corners.end(), first);
    ASSERT_NE(at, corners.end());
    std::rotate(corners.begin(), at, corners.end());
    // The wall runs first, w2, w1, second or the other way round.
    const bool forward = corners[1] == w2 && corners[2] == w1 && corners[3] == second;
    const bool backward = corners.back() == w2 && corners[corners.size() - 2] == w1 &&
                          corners[corners.size() - 3] == second;
    EXPECT_TRUE(forward || backward);

    mesh.computeEVEF();
    mesh.computeVE(true);
    const unsigned top = mesh.fn() - 1, vertices = mesh.vn();
    mesh.deselectAllFaces();
    mesh.selectFace(top);
    ASSERT_TRUE(mesh.extrudeFaces());
    EXPECT_TRUE(mesh.isFaceSelected(top));
    for (unsigned k = 0; k < mesh.F2VNUM(top); ++k)
        EXPECT_GE(mesh.F2V(top, k), vertices);
    EXPECT_TRUE(mesh.getNeedUpdateEVEF());
    EXPECT_TRUE(mesh.getNeedUpdateVE());
}
