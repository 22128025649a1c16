#include "algoFixtures.h"
#include "tests/engine/io/progressLog.h"

#include "engine/algo/measurementDistance.h"
#include "engine/geometry/distance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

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

TEST(meshDistance, closestPointsOfDegenerateFacesLimitZeroAndMissingCorners)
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
        // A face without area is its sides.
        {"collinear face", {P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0)}, {{2, 1, 0}}, P3(0.9f, 0.5f, 0), 5.0f,
         P3(0.9f, 0, 0)},
        // A limit of 0 searches within half the diagonal of the target's box.
        {"limit 0", {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}}, P3(0.2f, 0.2f, 0.5f), 0.0f,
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

namespace
{
// A coarse bumpy surface (a decimated scan in small) and a fine one close above and below it: the
// nearest coarse vertex of a fine vertex is often no corner of the coarse face nearest to it.
roveze_test::shape relief(unsigned cells, float step, float amplitude, float phase)
{
    roveze_test::shape s = roveze_test::gridShape(cells, cells, step);
    for (P3& p : s.points)
        p.z = amplitude * std::sin(2.3f * p.x + phase) * std::cos(1.7f * p.y - phase);
    return s;
}

// The true distance from p to the surface, by trying every face.
float bruteForceDistance(const editMeshNode& target, const P3& p)
{
    float best = std::numeric_limits<float>::max();
    for (unsigned f = 0; f < target.fn(); ++f)
        best = std::min(best, RIR::MATH::distance<float>::squaredPoint3Triangle3(
                                  p, target.vPos(target.fV(f, 0)), target.vPos(target.fV(f, 1)),
                                  target.vPos(target.fV(f, 2))));
    return std::sqrt(best);
}

// Every measurement of from's vertices against target, as unsigned distances (limit where none was
// found), in vertex order.
using measurement = std::vector<float> (*)(editMeshNode& from, editMeshNode& target, float limit);

std::vector<float> lengthsTo(const editMeshNode& from, const std::vector<P3>& closest)
{
    std::vector<float> out;
    for (unsigned v = 0; v < from.vn(); ++v)
        out.push_back((closest[v] - from.vPos(v)).length());
    return out;
}

std::vector<float> objectMap(editMeshNode& from, editMeshNode& target, float limit, bool proximity)
{
    RIR::MESH::ALGO::MEASUREMENT::distance maps;
    maps.rampMin = proximity ? 0.0f : -limit;
    maps.rampMax = proximity ? limit : 0.0f;
    maps.distanceMode = proximity ? 1ul : 0ul;
    maps.addModel(&from);
    maps.addModel(&target);
    maps.updateDistance(&from, &target);
    std::vector<float> out;
    for (float d : *maps.getModelDistPerVert(&from))
        out.push_back(d == std::numeric_limits<float>::max() ? limit : std::fabs(d));
    return out;
}
} // namespace

TEST(meshDistance, everyFormFindsTheTrueClosestPointOfACoarseSurface)
{
    struct form
    {
        const char* name;
        measurement measure;
        bool bounded; // false: the form searches the whole target whatever the limit
    };
    const form forms[] = {
        {"computeDistance",
         [](editMeshNode& from, editMeshNode& target, float limit) {
             std::vector<float> d;
             EXPECT_TRUE(distance::computeDistance(&from, &target, limit, d, nullptr));
             return d;
         },
         true},
        {"computeClosestPoint",
         [](editMeshNode& from, editMeshNode& target, float limit) {
             std::vector<P3> closest;
             EXPECT_TRUE(distance::computeClosestPoint(&from, &target, limit, closest, nullptr));
             std::vector<float> d = lengthsTo(from, closest);
             for (unsigned v = 0; v < from.vn(); ++v)
                 if (closest[v] == P3(limit, limit, limit))
                     d[v] = limit;
             return d;
         },
         true},
        {"computeSignedDistance with closest points and faces",
         [](editMeshNode& from, editMeshNode& target, float limit) {
             std::vector<float> d;
             std::vector<P3> closest;
             std::vector<std::uint32_t> faces;
             EXPECT_TRUE(distance::computeSignedDistance(&from, &target, false, limit, d, closest, faces, nullptr));
             const std::vector<float> lengths = lengthsTo(from, closest);
             for (unsigned v = 0; v < from.vn(); ++v)
             {
                 if (d[v] == limit)
                     continue;
                 const float onFace = std::sqrt(RIR::MATH::distance<float>::squaredPoint3Triangle3(
                     from.vPos(v), target.vPos(target.fV(faces[v], 0)), target.vPos(target.fV(faces[v], 1)),
                     target.vPos(target.fV(faces[v], 2))));
                 EXPECT_NEAR(lengths[v], std::fabs(d[v]), 1e-5f) << v;
                 EXPECT_NEAR(onFace, std::fabs(d[v]), 1e-5f) << v;
                 d[v] = std::fabs(d[v]);
             }
             return d;
         },
         true},
        {"registered models, proximity",
         [](editMeshNode& from, editMeshNode& target, float limit) { return objectMap(from, target, limit, true); },
         true},
        {"registered models, intersection",
         [](editMeshNode& from, editMeshNode& target, float limit) { return objectMap(from, target, limit, false); },
         false},
    };
    editMeshNode coarse, fine;
    roveze_test::addShape(coarse, relief(6, 0.7f, 0.35f, 0.4f));
    roveze_test::addShape(fine, relief(40, 0.105f, 0.3f, 1.3f));
    std::vector<float> truth;
    for (unsigned v = 0; v < fine.vn(); ++v)
        truth.push_back(bruteForceDistance(coarse, fine.vPos(v)));
    // 0.1 lies below many of the true distances; 10 above all of them.
    for (const float limit : {0.1f, 10.0f})
        for (const form& f : forms)
        {
            const std::vector<float> measured = f.measure(fine, coarse, limit);
            ASSERT_EQ(measured.size(), truth.size()) << f.name;
            unsigned wrong = 0;
            for (unsigned v = 0; v < fine.vn(); ++v)
            {
                const float expected = !f.bounded || truth[v] < limit ? truth[v] : limit;
                if (!(std::fabs(measured[v] - expected) <= 1e-5f))
                    ++wrong;
            }
            EXPECT_EQ(wrong, 0u) << f.name << ", limit " << limit;
        }
}

// Many points measured without a progress are searched on a few threads: every form answers point for point
// what the same search on one thread answers (the one a progress keeps on the calling thread).
TEST(meshDistanceThreads, manyPointsSearchedAtOnceAnswerAsOneThreadDoes)
{
    editMeshNode target;
    sphereTarget(target);
    editMeshNode from;
    std::vector<P3> points;
    for (unsigned k = 0; k < 6000; ++k)
    {
        const float t = float(k) * 0.013f, r = 2.0f + 6.0f * float(k % 97) / 96.0f;
        points.emplace_back(r * std::cos(t) * std::sin(0.7f * t), r * std::sin(t) * std::sin(0.7f * t),
                            r * std::cos(0.7f * t));
    }
    addPoints(from, points);
    roveze_test::progressLog oneThread[3];
    std::vector<float> shared, alone;
    std::vector<P3> sharedClosest, aloneClosest;
    std::vector<std::uint32_t> sharedFaces, aloneFaces;
    ASSERT_TRUE(distance::computeSignedDistance(&from, &target, false, 2.5f, shared, sharedClosest, sharedFaces,
                                                nullptr));
    ASSERT_TRUE(distance::computeSignedDistance(&from, &target, false, 2.5f, alone, aloneClosest, aloneFaces,
                                                &oneThread[0]));
    EXPECT_EQ(shared, alone);
    EXPECT_EQ(sharedClosest, aloneClosest);
    EXPECT_EQ(sharedFaces, aloneFaces);
    // Some points lie beyond the limit and keep their start values.
    EXPECT_NE(std::count(shared.begin(), shared.end(), 2.5f), 0);
    ASSERT_TRUE(distance::computeDistance(&from, &target, 2.5f, shared, nullptr));
    ASSERT_TRUE(distance::computeDistance(&from, &target, 2.5f, alone, &oneThread[1]));
    EXPECT_EQ(shared, alone);
    ASSERT_TRUE(distance::computeClosestPoint(&from, &target, 2.5f, sharedClosest, nullptr));
    ASSERT_TRUE(distance::computeClosestPoint(&from, &target, 2.5f, aloneClosest, &oneThread[2]));
    EXPECT_EQ(sharedClosest, aloneClosest);
}

// The closest points alone, and the signed form on given normals, answer as the signed form does: the same
// closest points and faces bit for bit, and the distances the target carrying those normals gives. A target
// whose own normals are zero shows that the given ones are read; too few of them are refused.
TEST(meshDistance, closestPointsAloneAndGivenNormalsAnswerAsTheSignedForm)
{
    editMeshNode target;
    sphereTarget(target);
    std::vector<P3> points;
    for (unsigned k = 0; k < 300; ++k)
    {
        const float a = 0.37f * float(k), b = 0.11f * float(k);
        const float r = 4.0f + 0.01f * float(k % 200);
        points.push_back(P3(r * std::cos(a) * std::cos(b), r * std::sin(a) * std::cos(b), r * std::sin(b)));
    }
    std::vector<float> distances;
    std::vector<P3> closest;
    std::vector<std::uint32_t> faces;
    ASSERT_TRUE(distance::computeSignedDistance(points, &target, FLT_MAX, distances, closest, faces, nullptr));
    std::vector<P3> alone;
    std::vector<std::uint32_t> aloneFaces;
    ASSERT_TRUE(distance::computeClosestPoints(points, &target, FLT_MAX, alone, aloneFaces, nullptr));
    ASSERT_EQ(alone.size(), points.size());
    EXPECT_EQ(std::memcmp(alone.data(), closest.data(), closest.size() * sizeof(P3)), 0);
    EXPECT_EQ(aloneFaces, faces);

    editMeshNode bare;
    bare.clone(&target);
    std::vector<P3> normals(target.vn());
    for (unsigned v = 0; v < target.vn(); ++v)
    {
        normals[v] = target.vNor(v);
        bare.getEditMesh().vNor(v) = P3(0, 0, 0);
    }
    ASSERT_FALSE(bare.hasVN());
    std::vector<float> given;
    std::vector<P3> givenClosest;
    std::vector<std::uint32_t> givenFaces;
    ASSERT_TRUE(distance::computeSignedDistance(points, &bare, normals, FLT_MAX, given, givenClosest, givenFaces,
                                                nullptr));
    EXPECT_FALSE(bare.hasVN()) << "no normals were computed on the target";
    ASSERT_EQ(given.size(), distances.size());
    EXPECT_EQ(std::memcmp(given.data(), distances.data(), distances.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(givenClosest.data(), closest.data(), closest.size() * sizeof(P3)), 0);
    EXPECT_EQ(givenFaces, faces);
    EXPECT_GT(std::count_if(given.begin(), given.end(), [](float d) { return d < 0; }), 50);
    EXPECT_FALSE(distance::computeSignedDistance(points, &bare, std::vector<P3>(3), FLT_MAX, given, givenClosest,
                                                 givenFaces, nullptr));
}
