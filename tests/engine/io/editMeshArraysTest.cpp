#include "engine/mesh/editMesh.h"

#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

using RIR::CORE::color;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using roveze_test::cornersOf;

namespace
{

using P = point3<float>;

const std::vector<P> FOUR = {P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)};

} // namespace

TEST(editMeshArrays, trianglesFromIndexedPositions)
{
    editMesh m;
    ASSERT_TRUE(m.loadMeshFromVerticesAndTriangles(FOUR, {0, 1, 2, 0, 2, 3, 1}, false, false, false));
    EXPECT_EQ(m.vn(), 4u);
    EXPECT_EQ(m.fn(), 2u);
    EXPECT_EQ(cornersOf(m, 1), (std::vector<unsigned>{0, 2, 3}));
    EXPECT_EQ(m.en(), 0u);
    EXPECT_EQ(m.vCol(0), color(0, 0, 0, 0));

    editMesh coloured;
    ASSERT_TRUE(coloured.loadMeshFromVerticesAndTriangles(FOUR, {color(1, 2, 3, 4), color(5, 6, 7, 8)},
                                                          {0, 1, 2}, true, true, false));
    EXPECT_EQ(coloured.vCol(1), color(5, 6, 7, 8));
    EXPECT_EQ(coloured.vCol(2), color(0, 0, 0, 0));
    EXPECT_EQ(coloured.en(), 3u);
    EXPECT_EQ(coloured.V2ENUM(0), 2u);
    EXPECT_EQ(coloured.getVertexSpatial(), nullptr);
    ASSERT_TRUE(coloured.loadMeshFromVerticesAndTriangles({}, {}, false, false, true));
    EXPECT_NE(coloured.getVertexSpatial(), nullptr);
    EXPECT_FALSE(coloured.isBBoxStale());

    // Indices are ids of the whole vertex array: appending refers to what is there.
    ASSERT_TRUE(m.loadMeshFromVerticesAndTriangles({P(5, 5, 5)}, {0, 3, 4}, false, false, false));
    EXPECT_EQ(m.vn(), 5u);
    EXPECT_EQ(cornersOf(m, 2), (std::vector<unsigned>{0, 3, 4}));
    // An index beyond them fails and changes nothing; a partial last triangle is ignored.
    EXPECT_FALSE(m.loadMeshFromVerticesAndTriangles(FOUR, {0, 1, 9}, false, false, false));
    EXPECT_TRUE(m.loadMeshFromVerticesAndTriangles({}, {0, 1, 2, 99}, false, false, false));
    EXPECT_EQ(m.vn(), 5u);
    EXPECT_EQ(m.fn(), 4u);
}

TEST(editMeshArrays, polygonsReplaceTheMesh)
{
    editMesh m = roveze_test::twoTriangleMesh();
    m.addAuxFloatData("gone");
    ASSERT_TRUE(m.loadMeshFromPointsAndPolygons(FOUR, {{0, 1, 2, 3}, {}, {3, 2, 1}}));
    EXPECT_EQ(m.vn(), 4u);
    EXPECT_EQ(m.fn(), 2u);
    EXPECT_EQ(cornersOf(m, 1), (std::vector<unsigned>{3, 2, 1}));
    EXPECT_EQ(m.en(), 5u);
    EXPECT_EQ(m.auxFloatDataNum(), 0u);
    EXPECT_EQ(m.faceFlagArray().size(), 2u);
    EXPECT_FALSE(m.isBBoxStale());
    EXPECT_NE(m.getVertexSpatial(), nullptr);
    EXPECT_FALSE(m.isVertexTreeStale());

    EXPECT_FALSE(m.loadMeshFromPointsAndPolygons(FOUR, {{0, 1, 4}}));
    EXPECT_EQ(m.fn(), 2u);
}
