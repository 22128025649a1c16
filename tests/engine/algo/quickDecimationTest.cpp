#include "algoFixtures.h"

#include "engine/algo/remeshing.h"

#include <gtest/gtest.h>

#include <limits>

using RIR::MESH::ALGO::REMESHING::computeQuickDecimate;
using roveze_test::P3;

TEST(quickDecimation, oneVoxelGivesOneVertexAndNoTriangle)
{
    const roveze_test::shape s = roveze_test::gridShape(2, 2, 0.25f);
    std::vector<unsigned> indices;
    for (const auto& t : s.triangles)
        indices.insert(indices.end(), t.begin(), t.end());
    std::vector<P3> out;
    std::vector<unsigned> outIndices = {1, 2, 3};
    EXPECT_EQ(computeQuickDecimate(s.points, indices, 10.0f, out, outIndices), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].x, 0.25f, 1e-6f);
    EXPECT_NEAR(out[0].y, 0.25f, 1e-6f);
    EXPECT_TRUE(outIndices.empty());

    // Every vertex in a voxel of its own: the mesh comes back as it was, even in place.
    std::vector<P3> same = s.points;
    EXPECT_EQ(computeQuickDecimate(same, indices, 0.1f, same, outIndices), 0);
    EXPECT_EQ(same, s.points);
    EXPECT_EQ(outIndices, indices);
}

TEST(quickDecimation, floorKeysFirstReachedOrderAndDuplicateTriangles)
{
    // Voxels (s = 1): B = (0, 0, 0), A = (-1, 0, 0), C = (0, 1, 0); first met B, A, B, C, A, C.
    const std::vector<P3> points = {P3(0.1f, 0, 0), P3(-0.1f, 0, 0), P3(0.3f, 0, 0),
                                    P3(0.5f, 1.5f, 0), P3(-0.5f, 0, 0), P3(0.5f, 1.7f, 0)};
    const std::vector<unsigned> indices = {0, 1, 3, 2, 4, 5, 0, 2, 3};
    std::vector<P3> out;
    std::vector<unsigned> outIndices;
    EXPECT_EQ(computeQuickDecimate(points, indices, 1.0f, out, outIndices), 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR(out[0].x, 0.2f, 1e-6f);
    EXPECT_NEAR(out[1].x, -0.3f, 1e-6f);
    EXPECT_NEAR(out[2].y, 1.6f, 1e-6f);
    // The first two triangles both map to (B, A, C); the third collapses onto an edge.
    EXPECT_EQ(outIndices, (std::vector<unsigned>{0, 1, 2, 0, 1, 2}));
}

TEST(quickDecimation, badInputLeavesTheOutputs)
{
    const std::vector<P3> points = {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)};
    for (float s : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        std::vector<P3> out = {P3(7, 7, 7)};
        std::vector<unsigned> outIndices = {9};
        EXPECT_EQ(computeQuickDecimate(points, {0, 1, 2}, s, out, outIndices), -1) << s;
        EXPECT_EQ(out.size(), 1u);
        EXPECT_EQ(outIndices, std::vector<unsigned>{9});
    }
    std::vector<P3> out;
    std::vector<unsigned> outIndices;
    EXPECT_EQ(computeQuickDecimate(points, {0, 1, 3}, 1.0f, out, outIndices), -1);
    EXPECT_EQ(computeQuickDecimate({}, {}, 1.0f, out, outIndices), 0);
    EXPECT_TRUE(out.empty());
}
