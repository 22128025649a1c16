#include "algoFixtures.h"
#include "tests/engine/io/progressLog.h"

#include "engine/algo/measurementDistance.h"

#include <gtest/gtest.h>

using RIR::MESH::ALGO::MEASUREMENT::distance;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::P3;

namespace
{
// A closed sphere of radius 5, facing outward, normals computed on the node.
void sphereTarget(editMeshNode& target)
{
    roveze_test::addShape(target, roveze_test::sphereShape(5.0f, 2));
    target.computeVertexFaceNormalizedNormals(true);
}

void addPoints(editMeshNode& n, const std::vector<P3>& points)
{
    for (const P3& p : points)
        n.addVertex(p);
    n.checkState();
}
} // namespace

TEST(meshDistance, signedDistancesAndTheirStartValues)
{
    editMeshNode target;
    sphereTarget(target);
    const P3 onVertex = target.vPos(7);
    const P3 dir = onVertex * (1.0f / 5.0f);
    editMeshNode from;
    addPoints(from, {onVertex, dir * 3.0f, dir * 6.0f});

    std::vector<float> d;
    std::vector<P3> closest;
    std::vector<std::uint32_t> faces;
    ASSERT_TRUE(distance::computeSignedDistance(&from, &target, false, 5.0f, d, closest, faces, nullptr));
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0], 0.0f);
    EXPECT_FALSE(std::signbit(d[0]));
    // The faces around the vertex lie a little below it.
    EXPECT_NEAR(d[1], -2.0f, 0.05f);
    EXPECT_NEAR(d[2], 1.0f, 0.02f);
    EXPECT_NEAR((closest[1] - dir * 3.0f).length(), -d[1], 1e-5f);
    const float inside = d[1];
    const unsigned f = faces[1];
    ASSERT_LT(f, target.fn());
    EXPECT_TRUE(target.fV(f, 0) == 7 || target.fV(f, 1) == 7 || target.fV(f, 2) == 7);

    // Within 1 nothing is found 2 inside: the start values stay.
    ASSERT_TRUE(distance::computeSignedDistance(&from, &target, false, 1.0f, d, closest, faces, nullptr));
    EXPECT_EQ(d[1], 1.0f);
    EXPECT_EQ(closest[1], P3(0, 0, 0));
    EXPECT_EQ(faces[1], 0u);

    // The point-list form measures the same.
    std::vector<float> fromPoints;
    ASSERT_TRUE(distance::computeSignedDistance(std::vector<P3>{dir * 3.0f}, &target, 5.0f, fromPoints, nullptr));
    ASSERT_EQ(fromPoints.size(), 1u);
    EXPECT_EQ(fromPoints[0], inside);
}

TEST(meshDistance, selectedVerticesOnlyAndMissingNormals)
{
    editMeshNode target;
    roveze_test::addShape(target, roveze_test::gridShape(4, 4));
    ASSERT_FALSE(target.hasVN());
    editMeshNode from;
    for (unsigned i = 0; i < 10; ++i)
        from.addVertex(0.3f * float(i), 1.0f, i < 5 ? 0.5f : -0.5f);
    from.checkState();
    for (unsigned v : {2u, 5u, 9u})
        from.getEditMesh().selectVert(v);
    std::vector<float> d;
    ASSERT_TRUE(distance::computeSignedDistance(&from, &target, true, 10.0f, d, nullptr));
    // The grid faces +z: the first selected vertex lies in front, the other two behind.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_NEAR(d[0], 0.5f, 1e-5f);
    EXPECT_NEAR(d[1], -0.5f, 1e-5f);
    EXPECT_NEAR(d[2], -0.5f, 1e-5f);
    EXPECT_TRUE(target.hasVN());
    EXPECT_NEAR(target.vNor(12).z, 1.0f, 1e-5f);
}

TEST(meshDistance, unsignedFormsClosestPointsAndBadInput)
{
    editMeshNode target;
    roveze_test::addShape(target, roveze_test::gridShape(2, 2));
    editMeshNode from;
    addPoints(from, {P3(1, 1, 3), P3(0.9f, 0.1f, -0.25f), P3(40, 40, 40)});
    std::vector<float> d = {9};
    ASSERT_TRUE(distance::computeDistance(&from, &target, 5.0f, d, nullptr));
    ASSERT_EQ(d.size(), 3u);
    EXPECT_FLOAT_EQ(d[0], 3.0f);
    EXPECT_FLOAT_EQ(d[1], 0.25f);
    EXPECT_EQ(d[2], 5.0f);
    std::vector<P3> closest;
    ASSERT_TRUE(distance::computeClosestPoint(&from, &target, 0.5f, closest, nullptr));
    ASSERT_EQ(closest.size(), 3u);
    EXPECT_EQ(closest[0], P3(0.5f, 0.5f, 0.5f));
    EXPECT_NEAR((closest[1] - P3(0.9f, 0.1f, 0.0f)).length(), 0.0f, 1e-6f);
    EXPECT_EQ(closest[2], P3(0.5f, 0.5f, 0.5f));

    roveze_test::progressLog progress;
    std::vector<float> untouched = {7};
    EXPECT_FALSE(distance::computeDistance(nullptr, &target, 1.0f, untouched, &progress));
    EXPECT_FALSE(distance::computeSignedDistance(&from, nullptr, false, 1.0f, untouched, &progress));
    EXPECT_FALSE(distance::computeSignedDistance(std::vector<P3>{}, &target, 1.0f, untouched, &progress));
    EXPECT_EQ(untouched, std::vector<float>{7});
    EXPECT_TRUE(progress.values.empty());
}

TEST(meshDistance, progressEveryPointSignedEvery5000thUnsigned)
{
    editMeshNode target;
    roveze_test::addShape(target, roveze_test::gridShape(2, 2));
    editMeshNode from;
    addPoints(from, {P3(0, 0, 1), P3(1, 0, 1), P3(2, 0, 1), P3(0, 1, 1)});
    std::vector<float> d;
    roveze_test::progressLog signedProgress, plainProgress;
    ASSERT_TRUE(distance::computeSignedDistance(&from, &target, false, 5.0f, d, &signedProgress));
    EXPECT_EQ(signedProgress.values, (std::vector<float>{1, 0, 25, 50, 75, 100}));
    ASSERT_TRUE(distance::computeDistance(&from, &target, 5.0f, d, &plainProgress));
    EXPECT_EQ(plainProgress.values, (std::vector<float>{1, 0, 100}));
}

TEST(meshDistance, closestPointsOfDegenerateFacesSmallTargetsAndMissingCorners)
{
    struct closestCase
    {
        const char* name;
        std::vector<P3> points;
        roveze_test::Tris triangles;
        P3 query;
        float maxDistance;
        P3 closest;
    };
    const closestCase cases[] = {
        // A face without area answers its first corner, not the nearest point of its sides.
        {"collinear face", {P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0)}, {{0, 1, 2}}, P3(0.9f, 0.5f, 0), 5.0f, P3(0, 0, 0)},
        {"collinear face, other order", {P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0)}, {{2, 1, 0}}, P3(0.9f, 0.5f, 0), 5.0f,
         P3(2, 0, 0)},
        // A target of at most seven vertices is one leaf: a limit of 0 admits every vertex.
        {"limit 0 on a small target", {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}}, P3(0.2f, 0.2f, 5), 0.0f,
         P3(0.2f, 0.2f, 0)},
        // A face naming a vertex that does not exist is left out; its corners stand alone.
        {"face beyond the vertices", {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 7}}, P3(0.9f, 0.2f, 1), 5.0f,
         P3(1, 0, 0)},
    };
    for (const closestCase& c : cases)
    {
        editMeshNode target;
        roveze_test::addTriangles(target, c.points, c.triangles);
        editMeshNode from;
        addPoints(from, {c.query});
        std::vector<P3> closest;
        std::vector<float> d;
        ASSERT_TRUE(distance::computeClosestPoint(&from, &target, c.maxDistance, closest, nullptr)) << c.name;
        ASSERT_TRUE(distance::computeDistance(&from, &target, c.maxDistance, d, nullptr)) << c.name;
        ASSERT_EQ(closest.size(), 1u) << c.name;
        EXPECT_NEAR((closest[0] - c.closest).length(), 0.0f, 1e-6f) << c.name;
        EXPECT_NEAR(d[0], (c.query - c.closest).length(), 1e-6f) << c.name;
    }
}
