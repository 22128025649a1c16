#include "engine/geometry/ray3.h"
#include "engine/mesh/editMesh.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

using RIR::MATH::point3;
using RIR::MATH::ray3;
using RIR::MESH::editMesh;
using namespace roveze_test;
using P3 = point3<float>;
using Ids = std::vector<unsigned>;

namespace
{

// One face over the given corner positions (vertex i = corner i).
void buildFace(editMesh& m, const std::vector<P3>& corners)
{
    Ids ids;
    for (const P3& p : corners)
    {
        ids.push_back(m.vn());
        m.addVertex(p);
    }
    m.addPolyFace(ids, true);
}

// The unit square [0,1]^2 at height z, wound counter-clockwise seen from +z.
void addSquareAt(editMesh& m, float z)
{
    const unsigned b = m.vn();
    m.addVertex(0, 0, z);
    m.addVertex(1, 0, z);
    m.addVertex(1, 1, z);
    m.addVertex(0, 1, z);
    m.addQuadFace(b, b + 1, b + 2, b + 3, true);
}

} // namespace

TEST(editMeshQueries, faceTrianglesFollowTheCornerCountAndTheShorterQuadDiagonal)
{
    struct Case
    {
        const char* name;
        std::vector<P3> corners;
        Ids expected;
    } cases[] = {
        {"point pair", {P3(0, 0, 0), P3(1, 0, 0)}, {}},
        {"triangle", {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {0, 1, 2}},
        {"quad, 0-2 shorter", {P3(0, 0, 0), P3(2, -1, 0), P3(1, 0, 0), P3(2, 1, 0)}, {0, 1, 2, 0, 2, 3}},
        {"quad, 1-3 shorter", {P3(0, 0, 0), P3(1, 0, 0), P3(3, 1, 0), P3(0, 1, 0)}, {1, 2, 3, 1, 3, 0}},
        {"square, equal diagonals", {P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)}, {1, 2, 3, 1, 3, 0}},
        {"pentagon",
         {P3(0, 0, 0), P3(1, 0, 0), P3(2, 1, 0), P3(1, 2, 0), P3(0, 1, 0)},
         {0, 1, 2, 0, 2, 3, 0, 3, 4}},
    };
    for (const Case& c : cases)
    {
        editMesh m;
        buildFace(m, c.corners);
        Ids out{99};
        m.getFaceTriangleIds(0, out);
        Ids expected{99};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(out, expected) << c.name;
    }
}

TEST(editMeshQueries, faceTrianglesIgnoreDeletionAndMissingFaces)
{
    editMesh m;
    build(m, 3, {{0, 1, 2}});
    m.setFaceFlag(0, editMesh::FACE_DELETED);
    Ids out;
    m.getFaceTriangleIds(0, out);
    EXPECT_EQ(out, (Ids{0, 1, 2}));
    m.getFaceTriangleIds(1, out);
    EXPECT_EQ(out.size(), 3u);
}

TEST(editMeshQueries, quadWithAMissingCornerTakesTheSecondSplit)
{
    editMesh m;
    build(m, 3, {{0, 1, 2, 7}});
    Ids out;
    m.getFaceTriangleIds(0, out);
    EXPECT_EQ(out, (Ids{1, 2, 7, 1, 7, 0}));
}

TEST(editMeshQueries, triangleCountSkipsDeletedAndShortFaces)
{
    editMesh m;
    build(m, 6, {{0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}, {0, 1}, {3, 4, 5}});
    EXPECT_EQ(m.countNumTriangles(), 1u + 2u + 4u + 1u);
    m.setFaceFlag(2, editMesh::FACE_DELETED);
    EXPECT_EQ(m.countNumTriangles(), 4u);
}

TEST(editMeshQueries, faceBarycentreAndBox)
{
    editMesh m;
    buildFace(m, {P3(0, 0, 0), P3(3, 0, 1), P3(0, 6, -1)});
    m.addFace(nullptr, 0, false);
    EXPECT_EQ(m.getFaceBarycenter(0), P3(1, 2, 0));
    const float big = 3.4028235e38f;
    EXPECT_EQ(m.getFaceBarycenter(1), P3(big, big, big));
    EXPECT_EQ(m.getFaceBarycenter(5), P3(big, big, big));

    const RIR::MATH::axisAlignedBox3<float> box = m.getFaceBBox(0);
    EXPECT_EQ(box.min, P3(0, 0, -1));
    EXPECT_EQ(box.max, P3(3, 6, 1));
    EXPECT_TRUE(m.getFaceBBox(1).isNull());
}

TEST(editMeshQueries, barycentreOfTheLiveVertices)
{
    editMesh m;
    P3 c(7, 7, 7);
    m.getBarycenter(c);
    EXPECT_EQ(c, P3(0, 0, 0));
    m.addVertex(0, 0, 0);
    m.addVertex(2, 4, 6);
    m.addVertex(100, 100, 100);
    m.setVertFlag(2, editMesh::VERT_DELETED);
    m.getBarycenter(c);
    EXPECT_EQ(c, P3(1, 2, 3));
}

TEST(editMeshQueries, nearestCornerOrTheInvalidIndex)
{
    editMesh m;
    buildFace(m, {P3(0, 0, 0), P3(2, 0, 0), P3(2, 2, 0), P3(0, 2, 0)});
    m.addFace(nullptr, 0, false);
    EXPECT_EQ(m.getNearestVert(P3(1.9f, 1.8f, 3), 0), 2u);
    // Equally near corners: the first one.
    EXPECT_EQ(m.getNearestVert(P3(1, 1, 0), 0), 0u);
    EXPECT_EQ(m.getNearestVert(P3(1, -1, 0), 0), 0u);
    EXPECT_EQ(m.getNearestVert(P3(2, 1, 0), 0), 1u);
    // A face without corners, or no face at all, is not answered with vertex 0.
    EXPECT_EQ(m.getNearestVert(P3(0, 0, 0), 1), m.getMaxValue());
    EXPECT_EQ(m.getNearestVert(P3(0, 0, 0), 2), m.getMaxValue());
}

TEST(editMeshQueries, intersectGivesTheNearestFrontFaceHit)
{
    editMesh m;
    addSquareAt(m, 0);
    addSquareAt(m, 1);
    addSquareAt(m, 3);
    P3 hit(9, 9, 9);
    unsigned face = 99;

    EXPECT_TRUE(m.intersect(ray3<float>(P3(0.25f, 0.75f, 1.8f), P3(0, 0, -1)), hit, face));
    EXPECT_EQ(face, 1u);
    EXPECT_EQ(hit, P3(0.25f, 0.75f, 1));

    // Hits behind the origin count; the nearest one by distance wins.
    EXPECT_TRUE(m.intersect(ray3<float>(P3(0.5f, 0.5f, 2.5f), P3(0, 0, -1)), hit, face));
    EXPECT_EQ(face, 2u);

    // The bottom faces are never met from behind; a deleted face is not hit.
    m.setFaceFlag(2, editMesh::FACE_DELETED);
    EXPECT_TRUE(m.intersect(ray3<float>(P3(0.5f, 0.5f, 2.5f), P3(0, 0, -1)), hit, face));
    EXPECT_EQ(face, 1u);

    hit = P3(9, 9, 9);
    face = 99;
    EXPECT_FALSE(m.intersect(ray3<float>(P3(0.5f, 0.5f, -1), P3(0, 0, 1)), hit, face));
    EXPECT_FALSE(m.intersect(ray3<float>(P3(5, 5, 5), P3(0, 0, -1)), hit, face));
    EXPECT_EQ(hit, P3(9, 9, 9));
    EXPECT_EQ(face, 99u);
}

TEST(editMeshQueries, intersectOptMeetsFacesFromEitherSide)
{
    editMesh m;
    addSquareAt(m, 0);
    addSquareAt(m, 1);
    P3 hit;
    unsigned face = 99;
    EXPECT_TRUE(m.intersectOpt(ray3<float>(P3(0.5f, 0.5f, -1), P3(0, 0, 1)), hit, face));
    EXPECT_EQ(face, 0u);
    EXPECT_EQ(hit, P3(0.5f, 0.5f, 0));
    EXPECT_TRUE(m.intersectOpt(ray3<float>(P3(0.5f, 0.5f, 0.9f), P3(0, 0, 1)), hit, face));
    EXPECT_EQ(face, 1u);
    EXPECT_FALSE(m.intersectOpt(ray3<float>(P3(0.5f, 0.5f, -1), P3(1, 0, 0)), hit, face));
}

// Const reads of one mesh from two threads at once write nothing: the face flags stay as short as
// they were (a read that grew them would race the other reader's), and both counts are right.
TEST(editMeshConcurrency, twoThreadsCountingTrianglesOfOneMeshWriteNothing)
{
    for (int round = 0; round < 200; ++round)
    {
        editMesh m;
        build(m, 36, grid(5, 5));
        ASSERT_LT(m.faceFlagArray().size(), m.fn());
        const std::size_t flags = m.faceFlagArray().size();
        const editMesh& reader = m;
        std::atomic<int> ready{0};
        auto count = [&] {
            ++ready;
            while (ready.load() < 2)
            {
            }
            return reader.countNumTriangles();
        };
        unsigned counted = 0;
        std::thread other([&] { counted = count(); });
        EXPECT_EQ(count(), 50u);
        other.join();
        EXPECT_EQ(counted, 50u);
        ASSERT_EQ(m.faceFlagArray().size(), flags);
    }
}
