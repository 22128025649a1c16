#include "common/cadengine/pointInsertion.h"

#include "engine/mesh/editMesh.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace RIR::CADENGINE;
using RIR::MATH::point3;
using RIR::MESH::editMesh;

namespace
{

const std::uint32_t NEW_VERTEX = 0xFFFFFFFEu;

// Two equilateral triangles of side 1 sharing the side 0-1: face 0 (0, 1, 2) above it, face 1
// (1, 0, 3) below; edges built.
editMesh unitDiamond()
{
    editMesh m;
    const float h = std::sqrt(3.0f) / 2.0f;
    m.addVertex(0.0f, 0.0f, 0.0f);
    m.addVertex(1.0f, 0.0f, 0.0f);
    m.addVertex(0.5f, h, 0.0f);
    m.addVertex(0.5f, -h, 0.0f);
    m.addTriFace(0, 1, 2, true);
    m.addTriFace(1, 0, 3, true);
    m.computeEdges(false);
    m.computeVE(true);
    m.checkMeshState();
    return m;
}

// z of the normal of the triangle of face f.
float windingOf(const editMesh& m, unsigned f)
{
    const point3<float> a = m.vPos(m.F2V(f, 0)), b = m.vPos(m.F2V(f, 1)), c = m.vPos(m.F2V(f, 2));
    return (b - a).cross(c - a).z;
}

} // namespace

TEST(cadPointInsertion, placementsAtTolerance001)
{
    const float h = std::sqrt(3.0f) / 2.0f;
    struct row
    {
        point3<float> p;
        std::uint8_t placement;
        std::uint32_t vertex;
        point3<float> at;
        std::vector<std::uint32_t> newFaces;
        std::vector<unsigned> deleted;
    };
    const std::vector<row> rows = {
        {{0.003f, 0.004f, 0.0f}, POINT_ON_CORNER, 0, {0, 0, 0}, {}, {}},
        {{0.5f, 0.005f, 0.0f}, POINT_ON_SIDE, NEW_VERTEX, {0.5f, 0, 0}, {2, 3, 4, 5}, {0, 1}},
        {{0.5f, h / 3.0f, 0.0f}, POINT_IN_FACE, NEW_VERTEX, {0.5f, h / 3.0f, 0}, {2, 3, 4}, {0}},
    };
    for (const row& r : rows)
    {
        editMesh m = unitDiamond();
        std::vector<std::uint32_t> newFaces;
        std::uint8_t placement = 9;
        const std::uint32_t v = insertPointInFace(m, r.p, 0, newFaces, 0.01f, placement);
        EXPECT_EQ(placement, r.placement);
        EXPECT_EQ(v, r.vertex == NEW_VERTEX ? 4u : r.vertex);
        EXPECT_EQ(m.vn(), r.vertex == NEW_VERTEX ? 5u : 4u);
        EXPECT_LT((m.vPos(v) - r.at).length(), 1e-6f);
        EXPECT_EQ(newFaces, r.newFaces);
        EXPECT_EQ(m.fn(), 2 + r.newFaces.size());
        for (unsigned f = 0; f < m.fn(); ++f)
        {
            const bool gone = std::find(r.deleted.begin(), r.deleted.end(), f) != r.deleted.end();
            EXPECT_EQ(m.isFaceDeleted(f), gone) << "face " << f;
        }
        for (std::uint32_t f : newFaces)
        {
            EXPECT_GT(windingOf(m, f), 0.0f) << "face " << f;
            bool usesNew = false;
            for (unsigned k = 0; k < 3; ++k)
                usesNew = usesNew || m.F2V(f, k) == v;
            EXPECT_TRUE(usesNew) << "face " << f;
        }
    }
}

TEST(cadPointInsertion, sliverSnapsToItsNearestCorner)
{
    // Faces added after the last edge rebuild have no edge records, so no side can be split.
    editMesh m;
    m.addVertex(0.0f, 0.0f, 0.0f);
    m.addVertex(0.012f, 0.0f, 0.0f);
    m.addVertex(0.006f, 1.0f, 0.0f);
    m.addTriFace(0, 1, 2, true);
    std::vector<std::uint32_t> newFaces;
    std::uint8_t placement = 9;
    EXPECT_EQ(insertPointInFace(m, {0.0075f, 0.02f, 0.0f}, 0, newFaces, 0.01f, placement), 1u);
    EXPECT_EQ(placement, POINT_SNAPPED);
    EXPECT_TRUE(newFaces.empty());
    EXPECT_EQ(m.vn(), 3u);
    EXPECT_EQ(m.fn(), 1u);
}

TEST(cadPointInsertion, missingFacesAndForeignSidesChangeNothing)
{
    editMesh m = unitDiamond();
    m.deleteFace(1);
    std::vector<std::uint32_t> newFaces;
    std::uint8_t placement = 9;
    for (std::uint32_t f : {1u, 2u, 0xFFFFFFFFu})
        EXPECT_EQ(insertPointInFace(m, {0.5f, -0.3f, 0.0f}, f, newFaces, 0.01f, placement), 0xFFFFFFFFu);
    EXPECT_EQ(placement, 9);
    EXPECT_EQ(m.vn(), 4u);
    EXPECT_EQ(m.fn(), 2u);
    // Face 1 is deleted, 2 is not a corner pair of face 0 with 1, face 5 does not exist.
    EXPECT_EQ(splitTriangleAtSideVertex(m, 1, 0, 3, 1), 0u);
    EXPECT_EQ(splitTriangleAtSideVertex(m, 0, 0, 3, 0), 0u);
    EXPECT_EQ(splitTriangleAtSideVertex(m, 5, 0, 3, 1), 0u);
    EXPECT_EQ(m.fn(), 2u);
    EXPECT_EQ(splitTriangleAtSideVertex(m, 0, 2, 3, 1), 2u);
    EXPECT_TRUE(m.isFaceDeleted(0));
    ASSERT_EQ(m.fn(), 4u);
    // The side runs 1 -> 2 in face 0, so both halves keep that direction.
    EXPECT_EQ(roveze_test::cornersOf(m, 2), (std::vector<unsigned>{1, 3, 0}));
    EXPECT_EQ(roveze_test::cornersOf(m, 3), (std::vector<unsigned>{3, 2, 0}));
}
