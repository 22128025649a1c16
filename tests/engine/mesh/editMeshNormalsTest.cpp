#include "engine/geometry/axisAlignedBox3.h"
#include "engine/mesh/editMesh.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MATH::maxDifference;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using namespace roveze_test;
using P3 = point3<float>;

namespace
{

void addVertices(editMesh& m, const std::vector<P3>& positions)
{
    for (const P3& p : positions)
        m.addVertex(p);
}

// The corner (0,0,0) of the box [0,2] x [0,1] x [0,3] with its three faces, wound outwards.
void buildBoxCorner(editMesh& m)
{
    addVertices(m,
                {P3(0, 0, 0), P3(2, 0, 0), P3(0, 1, 0), P3(0, 0, 3), P3(2, 1, 0), P3(0, 1, 3), P3(2, 0, 3)});
    m.addQuadFace(0, 2, 4, 1, true); // z = 0, normal -z, area 2
    m.addQuadFace(0, 3, 5, 2, true); // x = 0, normal -x, area 3
    m.addQuadFace(0, 1, 6, 3, true); // y = 0, normal -y, area 6
}

} // namespace

TEST(editMeshNormals, faceNormalsAreTwiceTheVectorArea)
{
    struct Case
    {
        const char* name;
        std::vector<P3> corners;
        P3 expected;
    } cases[] = {
        {"triangle", {P3(0, 0, 0), P3(2, 0, 0), P3(0, 3, 0)}, P3(0, 0, 6)},
        {"flat quad", {P3(0, 0, 1), P3(2, 0, 1), P3(2, 3, 1), P3(0, 3, 1)}, P3(0, 0, 12)},
        {"clockwise quad", {P3(0, 0, 1), P3(0, 3, 1), P3(2, 3, 1), P3(2, 0, 1)}, P3(0, 0, -12)},
        // An L whose first corners turn the other way: the whole area still faces +z.
        {"concave hexagon",
         {P3(2, 1, 0), P3(1, 1, 0), P3(1, 2, 0), P3(0, 2, 0), P3(0, 0, 0), P3(2, 0, 0)},
         P3(0, 0, 6)},
        {"degenerate triangle", {P3(0, 0, 0), P3(1, 1, 1), P3(2, 2, 2)}, P3(0, 0, 0)},
        {"repeated corner", {P3(1, 2, 3), P3(1, 2, 3), P3(4, 0, 1)}, P3(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        editMesh m;
        addVertices(m, c.corners);
        std::vector<unsigned> ids;
        for (unsigned i = 0; i < c.corners.size(); ++i)
            ids.push_back(i);
        m.addPolyFace(ids, true);
        m.computeFaceNormals();
        EXPECT_EQ(m.fNor(0), c.expected) << c.name;
        EXPECT_EQ(m.faceFlagArray().size(), 1u) << c.name;

        m.computeNormalizedFaceNormals();
        P3 unit = c.expected;
        unit.normalize();
        EXPECT_LT(maxDifference(m.fNor(0), unit), 1e-7) << c.name;
    }
}

TEST(editMeshNormals, faceNormalsSkipDeletedAndBrokenFaces)
{
    editMesh m;
    build(m, 4, {{0, 1, 2}, {0, 1, 3}, {0, 1}, {0, 1, 9}});
    for (unsigned f = 0; f < 4; ++f)
        m.fNor(f) = P3(7, 7, 7);
    m.setFaceFlag(1, editMesh::FACE_DELETED);
    m.computeNormalizedFaceNormals();
    EXPECT_NE(m.fNor(0), P3(7, 7, 7));
    for (unsigned f = 1; f < 4; ++f)
        EXPECT_EQ(m.fNor(f), P3(7, 7, 7)) << f;

    m.computeNormalizedFaceNormal(1);
    EXPECT_LT(maxDifference(m.fNor(1), P3(0, 0, -1)), 1e-7);
}

TEST(editMeshNormals, flatQuadVerticesTakeTheQuadNormal)
{
    editMesh m;
    addVertices(m, {P3(-1, 0, -1), P3(-1, 0, 1), P3(1, 0, 1), P3(1, 0, -1)});
    m.addQuadFace(0, 1, 2, 3, true);
    m.computeNormalizedNormals();
    EXPECT_EQ(m.fNor(0), P3(0, 1, 0));
    for (unsigned v = 0; v < 4; ++v)
        EXPECT_EQ(m.vNor(v), P3(0, 1, 0)) << v;
}

TEST(editMeshNormals, cornerVertexNormalWeighsItsFacesByArea)
{
    editMesh m;
    buildBoxCorner(m);
    m.computeFaceNormals();
    EXPECT_EQ(m.fNor(0), P3(0, 0, -4));
    EXPECT_EQ(m.fNor(1), P3(-6, 0, 0));
    EXPECT_EQ(m.fNor(2), P3(0, -12, 0));

    // Area-weighted from the stored, unnormalised face normals.
    m.computeVertexNormals();
    EXPECT_EQ(m.vNor(0), P3(-6, -12, -4));
    EXPECT_EQ(m.vNor(6), P3(0, -12, 0));
    m.computeNormalizedVertexNormals();
    P3 expected(-6, -12, -4);
    expected.normalize();
    EXPECT_LT(maxDifference(m.vNor(0), expected), 1e-7);

    // From unit face normals every face counts alike.
    m.computeNormalizedNormals();
    const float third = float(1 / std::sqrt(3.0));
    EXPECT_LT(maxDifference(m.vNor(0), P3(-third, -third, -third)), 1e-7);
    EXPECT_LT(maxDifference(m.vNor(2), P3(-1, 0, -1) * float(1 / std::sqrt(2.0))), 1e-7);
}

TEST(editMeshNormals, vertexNormalsCountEachLiveFaceOnce)
{
    editMesh m;
    addVertices(m, {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(5, 5, 5)});
    m.addTriFace(0, 1, 2, true);
    m.addPolyFace({0, 1, 0, 2}, true); // names vertex 0 twice
    m.addTriFace(0, 2, 1, true);
    m.setFaceFlag(2, editMesh::FACE_DELETED);
    m.fNor(0) = P3(0, 0, 1);
    m.fNor(1) = P3(1, 0, 0);
    m.fNor(2) = P3(0, 0, -100);
    m.vNor(3) = P3(9, 9, 9);
    m.computeVertexNormals();
    EXPECT_EQ(m.vNor(0), P3(1, 0, 1));
    EXPECT_EQ(m.vNor(1), P3(1, 0, 1));
    EXPECT_EQ(m.vNor(3), P3(0, 0, 0));
}

TEST(editMeshNormals, degenerateFaceGivesZeroNormals)
{
    editMesh m;
    addVertices(m, {P3(0, 0, 0), P3(1, 1, 0), P3(2, 2, 0)});
    m.addTriFace(0, 1, 2, true);
    m.computeNormalizedNormals();
    EXPECT_EQ(m.fNor(0), P3(0, 0, 0));
    for (unsigned v = 0; v < 3; ++v)
        EXPECT_EQ(m.vNor(v), P3(0, 0, 0)) << v;
    m.computeNormalizedVertexNormal(1);
    EXPECT_EQ(m.vNor(1), P3(0, 0, 0));
}

TEST(editMeshNormals, oneVertexNormalFromItsFaceStar)
{
    editMesh m;
    buildBoxCorner(m);
    m.computeFaceNormals(); // stale edges are rebuilt by the call below
    m.computeNormalizedVertexNormal(0);
    P3 expected(-6, -12, -4);
    expected.normalize();
    EXPECT_LT(maxDifference(m.vNor(0), expected), 1e-7);
    EXPECT_FALSE(m.getNeedUpdateEVEF());
    m.computeNormalizedVertexNormal(99); // does not exist: nothing happens
}

TEST(editMeshNormals, smoothedNormalsAverageTheEdgeNeighbours)
{
    editMesh m;
    build(m, 4, {{0, 1, 2}, {2, 1, 3}});
    m.computeEVEF();
    m.computeVE(true);
    m.vNor(0) = P3(1, 0, 0);
    m.vNor(1) = P3(0, 1, 0);
    m.vNor(2) = P3(0, 0, 1);
    m.vNor(3) = P3(0, 0, 1);
    std::vector<P3> out;
    m.smoothVertexNormals(0, false, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], P3(1, 0, 0));

    m.smoothVertexNormals(1, false, out);
    const float third = float(1 / std::sqrt(3.0));
    EXPECT_LT(maxDifference(out[0], P3(third, third, third)), 1e-7);
    // Vertex 3 sees 1 and 2 as they were before the pass.
    P3 v3(0, 1, 2);
    v3.normalize();
    EXPECT_LT(maxDifference(out[3], v3), 1e-7);
    EXPECT_EQ(m.vNor(3), out[3]);

    // Only selected vertices move with selectedOnly.
    m.setVertFlag(0, editMesh::VERT_SELECTED);
    const P3 before1 = m.vNor(1);
    m.smoothVertexNormals(2, true, out);
    EXPECT_EQ(m.vNor(1), before1);
    EXPECT_NE(out[0], P3(third, third, third));
}

TEST(editMeshNormals, flippingNegatesWithoutNegativeZeros)
{
    editMesh m;
    m.addVertex(0, 0, 0).normal = P3(0, 1, -2);
    m.addTriFace(0, 0, 0, true).normal = P3(3, 0, 0);
    m.flipVertexNormals();
    m.flipFaceNormals();
    EXPECT_EQ(m.vNor(0), P3(0, -1, 2));
    EXPECT_EQ(m.fNor(0), P3(-3, 0, 0));
}

TEST(editMeshNormals, boxIsAlwaysRecomputedFromTheLiveVertices)
{
    editMesh m;
    m.computeBBox();
    EXPECT_TRUE(m.getBBox().isNull());
    EXPECT_FALSE(m.isBBoxStale());
    m.addVertex(1, -2, 3);
    m.addVertex(-1, 5, 0);
    m.addVertex(100, 100, 100);
    m.setVertFlag(2, editMesh::VERT_DELETED);
    // Not marked stale, yet recomputed.
    m.computeBBox();
    EXPECT_EQ(m.getBBox().min, P3(-1, -2, 0));
    EXPECT_EQ(m.getBBox().max, P3(1, 5, 3));
    m.vPos(0) = P3(4, 4, 4);
    m.computeBBox();
    EXPECT_EQ(m.getBBox().max, P3(4, 5, 4));
}

// The box grown in one pass over the list equals the box grown by its add, point by point, NaN
// coordinates and deleted first and last vertices included.
TEST(editMeshNormals, boxEqualsTheBoxGrownPointByPoint)
{
    const float nan = std::nanf("");
    const P3 points[] = {P3(100, 100, 100), P3(1, nan, 3), P3(-1, 5, 0), P3(2, -7, 1), P3(-50, 0, 0)};
    editMesh m;
    for (const P3& p : points)
        m.addVertex(p.x, p.y, p.z);
    m.setVertFlag(0, editMesh::VERT_DELETED);
    m.setVertFlag(4, editMesh::VERT_DELETED);
    m.computeBBox();
    RIR::MATH::axisAlignedBox3<float> grown;
    for (unsigned v = 1; v < 4; ++v)
        grown.add(points[v]);
    EXPECT_EQ(m.getBBox().min, grown.min); // raw bytes: the NaN where the box's add keeps it
    EXPECT_EQ(m.getBBox().max, grown.max);
    EXPECT_EQ(m.getBBox().min.x, -1.0f);
    EXPECT_EQ(m.getBBox().max.z, 3.0f);
}

// Every writer of vertex normals keeps the selected-normal sum equal to a recount.
TEST(editMeshNormals, vertexNormalWritersKeepTheSelectedNormalSum)
{
    const std::vector<std::pair<const char*, void (*)(editMesh&)>> writers = {
        {"computeVertexNormals", [](editMesh& m) { m.computeVertexNormals(); }},
        {"computeNormalizedVertexNormals", [](editMesh& m) { m.computeNormalizedVertexNormals(); }},
        {"computeNormalizedVertexNormal", [](editMesh& m) { m.computeNormalizedVertexNormal(0); }},
        {"computeNormalizedNormals", [](editMesh& m) { m.computeNormalizedNormals(); }},
        {"smoothVertexNormals",
         [](editMesh& m)
         {
             std::vector<P3> out;
             m.smoothVertexNormals(2, false, out);
         }},
        {"flipVertexNormals", [](editMesh& m) { m.flipVertexNormals(); }},
    };
    for (const auto& writer : writers)
    {
        editMesh m;
        buildBoxCorner(m);
        m.computeFaceNormals();
        for (unsigned v = 0; v < m.vn(); ++v)
            m.vNor(v) = P3(0.5f, 0.25f, 1.0f);
        m.selectAllVertices();
        writer.second(m);
        P3 recount(0, 0, 0);
        for (unsigned v = 0; v < m.vn(); ++v)
            recount += m.vNor(v);
        EXPECT_EQ(m.getSelNormalSum(), recount) << writer.first;
    }
}
