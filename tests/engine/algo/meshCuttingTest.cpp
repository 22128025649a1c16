#include "algoFixtures.h"

#include "engine/algo/meshCutting.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MESH::ALGO::PARTITIONING::meshCutting;
using RIR::MESH::ALGO::SURFACE::curvatureDescriptor;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::P3;

namespace
{
curvatureDescriptor flat(unsigned n)
{
    curvatureDescriptor c;
    c.resize(n);
    for (P3& d : c.principalDirection1)
        d = P3(1, 0, 0);
    return c;
}
} // namespace

TEST(meshCutting, seedListsDecideTheRegionFaces)
{
    struct seedCase
    {
        const char* name;
        std::vector<unsigned> seeds1, seeds2;
        unsigned expectedFaces; // of the 8 x 2 grid's 32
    };
    const seedCase cases[] = {
        {"region 1 seeds alone reach everything", {0}, {}, 32},
        {"region 2 seeds alone give no face", {}, {0}, 0},
        {"a vertex in both lists seeds region 1", {0}, {0}, 32},
        {"two ends split the strip", {0, 9, 18}, {8, 17, 26}, 0},
    };
    for (const seedCase& c : cases)
    {
        editMeshNode n;
        roveze_test::addShape(n, roveze_test::gridShape(8, 2));
        std::vector<unsigned> faces = {99};
        RIR::MESH::ALGO::computeCutting(&n, flat(n.vn()), c.seeds1, c.seeds2, faces, 5.0f, 5.0f);
        if (c.expectedFaces > 0)
            EXPECT_EQ(faces.size(), c.expectedFaces) << c.name;
        else if (c.seeds1.empty())
            EXPECT_TRUE(faces.empty()) << c.name;
        else
        {
            // The left faces, none of the right, ascending.
            ASSERT_FALSE(faces.empty()) << c.name;
            EXPECT_LT(faces.size(), 32u) << c.name;
            EXPECT_EQ(faces.front(), 0u) << c.name;
            EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end())) << c.name;
            for (unsigned f : faces)
                EXPECT_LT(n.vPos(n.fV(f, 0)).x, 7.0f) << c.name;
        }
    }
}

TEST(meshCutting, emptySeedListsChangeNothing)
{
    editMeshNode n;
    roveze_test::addShape(n, roveze_test::gridShape(2, 2));
    n.getEditMesh().vNor(4) = P3(7, 7, 7);
    std::vector<unsigned> faces = {3, 1};
    RIR::MESH::ALGO::computeCutting(&n, flat(n.vn()), {}, {}, faces, 5.0f, 5.0f);
    EXPECT_EQ(faces, (std::vector<unsigned>{3, 1}));
    EXPECT_EQ(n.getEditMesh().vNor(4), P3(7, 7, 7));
    // A seed that is no vertex, or a short descriptor, change nothing either.
    RIR::MESH::ALGO::computeCutting(&n, flat(n.vn()), {100}, {}, faces, 5.0f, 5.0f);
    RIR::MESH::ALGO::computeCutting(&n, flat(3), {0}, {}, faces, 5.0f, 5.0f);
    RIR::MESH::ALGO::computeCutting(nullptr, flat(3), {0}, {}, faces, 5.0f, 5.0f);
    EXPECT_EQ(faces, (std::vector<unsigned>{3, 1}));
}

TEST(meshCutting, edgeCostRaisesNegativeCurvatureSteeply)
{
    editMeshNode n;
    roveze_test::addShape(n, roveze_test::gridShape(2, 2));
    meshCutting cutting(n.getEditMesh());
    curvatureDescriptor c = flat(n.vn());
    struct kappaCase
    {
        float k1, k2, expectedTerm;
    };
    const kappaCase cases[] = {{-4.0f, -4.0f, 2.7182817f * 2.7182817f - 1.0f}, {0.7f, 0.7f, 0.7f}, {0, 0, 0}};
    for (const kappaCase& k : cases)
    {
        c.principalCurvature1[4] = k.k1;
        c.principalCurvature2[4] = k.k2;
        // Flat: equal normals; the step 4 -> 5 is one long.
        EXPECT_NEAR(cutting.computeCurvatureEdgeWeight(4, 5, c), 1.0f + 5.0f * k.expectedTerm, 1e-4f) << k.k1;
    }
    // The tangent step along the first direction weighs the first curvature.
    c.principalCurvature1[4] = 2.0f;
    c.principalCurvature2[4] = 0.5f;
    EXPECT_NEAR(cutting.computeCurvatureEdgeWeight(4, 5, c), 1.0f + 5.0f * 2.0f, 1e-4f);
    EXPECT_NEAR(cutting.computeCurvatureEdgeWeight(4, 7, c), 1.0f + 5.0f * 0.5f, 1e-4f);
}

TEST(meshCutting, subsetCopiesTheListedFacesWithTheirVertices)
{
    editMeshNode source;
    for (unsigned i = 0; i < 10; ++i)
        source.addVertex(float(i), float(i * i % 5), 0.0f);
    for (unsigned f = 0; f < 5; ++f)
        source.addTriFace(f, f + 1, f + 2);
    source.addTriFace(7, 3, 9);
    source.checkState();
    editMeshNode target;
    RIR::MESH::ALGO::computeSubset(&source, {5}, &target);
    ASSERT_EQ(target.vn(), 3u);
    ASSERT_EQ(target.fn(), 1u);
    EXPECT_EQ(target.vPos(0), source.vPos(7));
    EXPECT_EQ(target.vPos(1), source.vPos(3));
    EXPECT_EQ(target.vPos(2), source.vPos(9));
    EXPECT_EQ(target.fV(0, 0), 0u);
    EXPECT_EQ(target.fV(0, 1), 1u);
    EXPECT_EQ(target.fV(0, 2), 2u);

    RIR::MESH::ALGO::computeSubset(&source, {0, 1}, &target);
    EXPECT_EQ(target.vn(), 4u);
    EXPECT_EQ(target.fn(), 2u);
    // An empty list or a face that does not exist leave the target as it is.
    RIR::MESH::ALGO::computeSubset(&source, {}, &target);
    RIR::MESH::ALGO::computeSubset(&source, {0, 6}, &target);
    EXPECT_EQ(target.fn(), 2u);
}
