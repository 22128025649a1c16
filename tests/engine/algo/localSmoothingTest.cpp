#include "algoFixtures.h"

#include "engine/algo/localSmoothing.h"

#include <gtest/gtest.h>

using RIR::MESH::editMesh;
using RIR::MESH::ALGO::REMESHING::localSmoothing;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::P3;

TEST(localSmoothing, symmetricNeighbourhoodStaysAndFarVerticesAreUntouched)
{
    editMesh m;
    roveze_test::addShape(m, roveze_test::gridShape(6, 6));
    const editMesh before(m);
    std::vector<unsigned char> touched = {9};
    localSmoothing(m, {24}, 0.5f, touched);
    ASSERT_EQ(touched.size(), m.vn());
    EXPECT_EQ(touched[0], 9);
    EXPECT_EQ(touched[24], 1);
    EXPECT_EQ(m.vPos(24), before.vPos(24));
    // The neighbours lie at distance 1, beyond the radius.
    for (unsigned v : {23u, 25u, 17u, 31u})
    {
        EXPECT_EQ(touched[v], 0) << v;
        EXPECT_EQ(m.vPos(v), before.vPos(v)) << v;
    }
}

TEST(localSmoothing, aVertexListedTwiceIsSmoothedTwice)
{
    editMesh once;
    roveze_test::addShape(once, roveze_test::gridShape(6, 6));
    once.vPos(24).z = 1.0f;
    editMesh twice(once);
    localSmoothing(once, {24}, 2.5f);
    localSmoothing(twice, {24, 24}, 2.5f);
    EXPECT_LT(once.vPos(24).z, 1.0f);
    EXPECT_GT(once.vPos(17).z, 0.0f);
    EXPECT_NE(once.vPos(17).z, twice.vPos(17).z);
    // A radius of 0, an empty list or a vertex that does not exist move nothing.
    const editMesh kept(twice);
    std::vector<unsigned char> touched;
    localSmoothing(twice, {24}, 0.0f, touched);
    localSmoothing(twice, {}, 1.0f, touched);
    localSmoothing(twice, {4000}, 1.0f, touched);
    EXPECT_EQ(touched, std::vector<unsigned char>(twice.vn(), 0));
    for (unsigned v = 0; v < twice.vn(); ++v)
        EXPECT_EQ(twice.vPos(v), kept.vPos(v));
}

TEST(intersectionsRemoval, onlyVerticesClearlyOutsideMoveOntoTheSurface)
{
    editMeshNode other;
    roveze_test::addShape(other, roveze_test::sphereShape(5.0f, 2));
    const P3 dir = other.vPos(3) * (1.0f / 5.0f);
    editMeshNode reference;
    for (float radius : {5.0004f, 5.001f, 4.0f})
        reference.addVertex(dir * radius);
    reference.checkState();
    editMeshNode output;
    EXPECT_EQ(RIR::MESH::ALGO::REMESHING::intersectionsRemoval(reference, other, output), 0u);
    ASSERT_EQ(output.vn(), 3u);
    EXPECT_EQ(output.vPos(0), reference.vPos(0));
    EXPECT_NEAR((output.vPos(1) - other.vPos(3)).length(), 0.0f, 1e-5f);
    EXPECT_EQ(output.vPos(2), reference.vPos(2));
    // The other node's normals were missing; it is left as it was.
    EXPECT_FALSE(other.hasVN());
}
