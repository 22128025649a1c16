// The decimation driver and the scan mesh's decimation members.
#include "triMeshFixtures.h"

#include "engine/postprocessing/editing.h"

#include <algorithm>
#include <cmath>
#include <set>

using RIR::MATH::matrix4;
using RIR::MESH::POSTPROCESSING::editing;
using namespace roveze_test;

namespace
{

void expectProgressRuns(const progressLog& log)
{
    ASSERT_GE(log.values.size(), 2u);
    EXPECT_EQ(log.values.front(), 1.0f);
    EXPECT_EQ(log.values.back(), 100.0f);
    for (std::size_t i = 1; i < log.values.size(); ++i)
    {
        EXPECT_LE(log.values[i - 1], log.values[i]);
        EXPECT_EQ(log.values[i], std::floor(log.values[i]));
    }
}

TEST(editingDecimate, targetAtOrAboveTheFaceCountKeepsEveryFaceOverTheUsedVertices)
{
    // Vertices 1 and 4 are used by no face.
    const triMesh input = indexed(6, {{0, 2, 3}, {3, 2, 5}, {5, 0, 3}});
    for (unsigned target : {3u, 4u, 1000u})
    {
        triMesh out = indexed(2, {{0, 1, 1}});
        progressLog log;
        ASSERT_TRUE(editing::decimate(input, target, out, &log)) << target;
        EXPECT_EQ(faceList(out), (std::vector<unsigned>{0, 1, 2, 2, 1, 3, 3, 0, 2})) << target;
        ASSERT_EQ(out.vn(), 4u);
        const unsigned kept[] = {0, 2, 3, 5};
        for (unsigned v = 0; v < 4; ++v)
            EXPECT_EQ(out.vPos(v), input.vPos(kept[v]));
        EXPECT_EQ(log.values, (std::vector<float>{1.0f, 100.0f}));
    }
}

TEST(editingDecimate, smallMeshesReachTheirTargets)
{
    triMesh out;
    ASSERT_TRUE(editing::decimate(indexed(3, {{0, 1, 2}}), 0, out, nullptr));
    EXPECT_EQ(out.fn(), 0u);
    EXPECT_EQ(out.vn(), 0u);

    // The tetrahedron loses the two faces on the collapsed edge; the other two fold onto each other.
    ASSERT_TRUE(editing::decimate(tetrahedron(), 2, out, nullptr));
    ASSERT_EQ(out.fn(), 2u);
    ASSERT_EQ(out.vn(), 3u);
    const std::vector<unsigned> f = faceList(out);
    EXPECT_EQ(std::set<unsigned>(f.begin(), f.begin() + 3), std::set<unsigned>(f.begin() + 3, f.end()));
    const P3 n0 = (out.vPos(f[1]) - out.vPos(f[0])).cross(out.vPos(f[2]) - out.vPos(f[0]));
    const P3 n1 = (out.vPos(f[4]) - out.vPos(f[3])).cross(out.vPos(f[5]) - out.vPos(f[3]));
    EXPECT_LT(n0.dot(n1), 0.0f);
    EXPECT_NEAR((n0 + n1).length(), 0.0f, 1e-5f);
}

// Interior collapses are free; the border vertices stay on the square's outline.
TEST(editingDecimate, flatPatchKeepsItsOutline)
{
    const triMesh input = flatGrid(6);
    triMesh out;
    ASSERT_TRUE(editing::decimate(input, 20, out, nullptr));
    EXPECT_LE(out.fn(), 20u);
    std::set<std::pair<float, float>> inputPoints;
    for (unsigned v = 0; v < input.vn(); ++v)
        inputPoints.insert({input.vPos(v).x, input.vPos(v).y});
    for (unsigned v = 0; v < out.vn(); ++v)
    {
        const P3& p = out.vPos(v);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_GE(std::min(p.x, p.y), -1e-4f);
        EXPECT_LE(std::max(p.x, p.y), 6.0f + 1e-4f);
    }
    // The four corners survive exactly.
    for (const P3& corner : {P3(0, 0, 0), P3(6, 0, 0), P3(0, 6, 0), P3(6, 6, 0)})
    {
        bool found = false;
        for (unsigned v = 0; v < out.vn(); ++v)
            found = found || (out.vPos(v) - corner).length() < 1e-3f;
        EXPECT_TRUE(found) << corner.x << " " << corner.y;
    }
    // Area is kept: the patch still covers the square.
    double area = 0.0;
    const std::vector<unsigned> f = faceList(out);
    for (std::size_t i = 0; i < f.size(); i += 3)
        area += 0.5 * double((out.vPos(f[i + 1]) - out.vPos(f[i])).cross(out.vPos(f[i + 2]) - out.vPos(f[i])).z);
    EXPECT_NEAR(area, 36.0, 1e-3);
}

// A face on one vertex has no edge to collapse: the candidates run out before the target.
TEST(editingDecimate, runningOutOfCandidatesLeavesTheOutputAlone)
{
    const triMesh input = indexed(4, {{0, 0, 0}, {1, 2, 3}});
    triMesh out = tetrahedron();
    progressLog log;
    EXPECT_FALSE(editing::decimate(input, 0, out, &log));
    EXPECT_EQ(faceList(out), faceList(tetrahedron()));
    EXPECT_EQ(out.getVertexPositionVector(), tetrahedron().getVertexPositionVector());
    expectProgressRuns(log);

    // A face naming a vertex the mesh lacks is refused the same way.
    log.values.clear();
    EXPECT_FALSE(editing::decimate(indexed(3, {{0, 1, 2}, {1, 2, 7}}), 0, out, &log));
    EXPECT_EQ(faceList(out), faceList(tetrahedron()));
    EXPECT_EQ(log.values, (std::vector<float>{1.0f, 100.0f}));

    triMesh inPlace = input;
    inPlace.world().setTranslate(1, 2, 3);
    EXPECT_FALSE(inPlace.decimate(0, nullptr));
    EXPECT_EQ(faceList(inPlace), faceList(input));
    EXPECT_EQ(inPlace.world().getTranslateVector(), P3(1, 2, 3));
}

TEST(editingDecimate, progressRisesFromOneToAHundred)
{
    triMesh out;
    progressLog log;
    const triMesh input = noisySphere(24, 16, 0.02f);
    ASSERT_TRUE(editing::decimate(input, input.fn() / 4, out, &log));
    EXPECT_LE(out.fn(), input.fn() / 4);
    EXPECT_GT(log.values.size(), 10u);
    expectProgressRuns(log);
}

TEST(editingDecimate, inPlaceDecimationRebuildsWithTheIdentityMatrix)
{
    triMesh m = noisySphere(24, 16, 0.02f);
    m.world().setTranslate(5, 0, 0);
    m.computeVertexFaceNormalizedNormals(true);
    triMesh expected;
    ASSERT_TRUE(m.decimate(100, expected, nullptr));
    ASSERT_TRUE(m.decimate(100, nullptr));
    EXPECT_EQ(m.world(), matrix4<float>());
    EXPECT_EQ(faceList(m), faceList(expected));
    EXPECT_EQ(m.getVertexPositionVector(), expected.getVertexPositionVector());
    EXPECT_LE(m.fn(), 100u);
    // The surface stays near the unit-diameter sphere in the mesh's own frame.
    for (unsigned v = 0; v < m.vn(); ++v)
        EXPECT_NEAR(m.vPos(v).length(), 0.5f, 0.05f);
}

// Poles of 300 faces: the vertex lists grow well past their room in place.
TEST(editingDecimate, highValencePolesDecimate)
{
    triMesh sphere;
    sphere.makeSphere(300, 40);
    triMesh out;
    ASSERT_TRUE(editing::decimate(sphere, 2000, out, nullptr));
    EXPECT_LE(out.fn(), 2000u);
    for (unsigned v = 0; v < out.vn(); ++v)
        EXPECT_NEAR(out.vPos(v).length(), 0.5f, 0.05f);
}

} // namespace
