// The bilateral smoothing of the mesh algorithms: the filter of the triangle work mesh and the
// whole run over a mesh interface.
#include "algoFixtures.h"

#include "engine/algo/bilateralSmoothing.h"
#include "engine/algo/triangleWorkMesh.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MESH::ALGO::computeBilateralSmooth;
using RIR::MESH::ALGO::triangleWorkMesh;
using roveze_test::editMeshNode;
using roveze_test::P3;
using roveze_test::positionsOf;
using roveze_test::shape;

namespace
{

shape rotated(shape s)
{
    const float c = std::cos(0.6f), d = std::sin(0.6f);
    for (P3& p : s.points)
        p = P3(p.x, c * p.y - d * p.z, d * p.y + c * p.z) + P3(0.5f, -2.0f, 3.0f);
    return s;
}

// An irregular flat patch: a grid whose vertices are pushed about in the plane z = 0.
shape jittered(shape s)
{
    for (std::size_t i = 0; i < s.points.size(); ++i)
        s.points[i] = s.points[i] + P3(0.3f * float(i % 3) - 0.3f, 0.2f * float(i % 5) - 0.4f, 0.0f);
    return s;
}

// A strip of two rows folded back on itself: along x from 0 to 6 in z = 0, up to z = 0.5, back
// to x = 0; both legs lie near each other but meet only at x = 6.
triangleWorkMesh hairpin()
{
    const shape strip = roveze_test::gridShape(13, 1);
    triangleWorkMesh m;
    for (const P3& p : strip.points)
    {
        const float t = p.x;
        m.vertices.push_back(t <= 6.0f ? P3(t, p.y, 0.0f) : P3(13.0f - t, p.y, 0.5f));
    }
    m.vertices[7] = P3(6.0f, 0.0f, 0.5f);
    m.vertices[21] = P3(6.0f, 1.0f, 0.5f);
    for (const auto& t : strip.triangles)
        m.faces.push_back({{std::int32_t(t[0]), std::int32_t(t[1]), std::int32_t(t[2])}});
    return m;
}

} // namespace

TEST(bilateralSmoothing, flatMeshesStayWhereTheyAre)
{
    const shape grid = roveze_test::gridShape(7, 5);
    for (const shape& s : {grid, rotated(grid), jittered(grid)})
    {
        editMeshNode n;
        addShape(n, s);
        std::vector<P3> result;
        computeBilateralSmooth(n, 2.0f, 0.5f, result, nullptr);
        ASSERT_EQ(result.size(), s.points.size());
        for (std::size_t v = 0; v < result.size(); ++v)
        {
            EXPECT_NEAR(result[v].x, s.points[v].x, 2e-5f) << v;
            EXPECT_NEAR(result[v].y, s.points[v].y, 2e-5f) << v;
            EXPECT_NEAR(result[v].z, s.points[v].z, 2e-5f) << v;
        }
    }
}

// A noisy grid with one deleted vertex and one vertex no face uses: one position per vertex, the
// two unused ones where they were, the noise damped, the source untouched.
TEST(bilateralSmoothing, returnsOnePositionPerVertexAndLeavesTheSourceAlone)
{
    shape s = roveze_test::gridShape(10, 10);
    for (std::size_t i = 0; i < s.points.size(); ++i)
        s.points[i].z = 0.08f * float(int((i * 7) % 5) - 2);
    editMeshNode n;
    addShape(n, s);
    n.addVertex(P3(20, 20, 20));
    n.getEditMesh().deleteVertex(60);
    const std::vector<P3> before = positionsOf(n);

    std::vector<P3> result(3, P3(1, 1, 1));
    computeBilateralSmooth(n, 3.0f, 1.0f, result, nullptr);

    ASSERT_EQ(result.size(), n.vn());
    EXPECT_EQ(positionsOf(n), before);
    EXPECT_EQ(result[60], before[60]);
    EXPECT_EQ(result.back(), before.back());
    float noiseBefore = 0, noiseAfter = 0;
    for (unsigned v = 0; v < s.points.size(); ++v)
    {
        noiseBefore += std::fabs(before[v].z);
        noiseAfter += std::fabs(result[v].z);
        EXPECT_NEAR(result[v].x, before[v].x, 0.5f) << v;
        EXPECT_NEAR(result[v].y, before[v].y, 0.5f) << v;
    }
    EXPECT_LT(noiseAfter, 0.5f * noiseBefore);
}

// Without a usable window (no faces, edges of length 0, a zero spatial width) every vertex keeps
// its position, finite.
TEST(bilateralSmoothing, positionsStayWithoutAWindow)
{
    const shape grid = roveze_test::gridShape(3, 3);
    shape points = grid, collapsed = grid;
    points.triangles.clear();
    for (P3& p : collapsed.points)
        p = P3(1, 2, 3);
    const struct
    {
        shape s;
        float a;
    } cases[] = {{points, 2.0f}, {collapsed, 2.0f}, {grid, 0.0f}};
    for (const auto& c : cases)
    {
        editMeshNode n;
        addShape(n, c.s);
        std::vector<P3> result;
        computeBilateralSmooth(n, c.a, 1.0f, result, nullptr);
        EXPECT_EQ(result, c.s.points);
    }
}

TEST(bilateralSmoothing, mollifyingFloodStopsAtTheSpatialWindow)
{
    triangleWorkMesh m = hairpin();
    std::vector<P3> temp(m.vertices.size());
    m.filterVertex(0, 1.0f, 0.0f, true, temp);
    EXPECT_EQ(temp[0].z, 0.0f);
    EXPECT_GT(temp[0].x, 0.0f);
    EXPECT_LT(temp[0].x, 2.0f);
    m.filterVertex(0, 0.001f, 0.0f, true, temp);
    EXPECT_GT(temp[0].z, 0.1f);
}

// One triangle (0,0,0), (3,0,0), (0,3,0), centroid (1,1,0), filtered at vertex 0: the mollified
// position is the centroid; the second pass projects the vertex onto the plane through the
// centroid with the normal of the temporary positions ((1,0,0) when they span no area), unless
// the move leaves the range window.
TEST(bilateralSmoothing, vertexMovesToTheWeightedProjections)
{
    const std::vector<P3> triangle{P3(0, 0, 0), P3(3, 0, 0), P3(0, 3, 0)};
    const std::vector<P3> planeX{P3(0, 0, 0), P3(0, 1, 0), P3(0, 0, 1)}, point(3, P3(4, 4, 4));
    const struct
    {
        bool mollify;
        std::vector<P3> temp;
        float rangeFactor;
        P3 expected;
    } cases[] = {
        {true, point, 0.0f, P3(1, 1, 0)},         {false, planeX, 0.0f, P3(1, 0, 0)},
        {false, point, 0.0f, P3(1, 0, 0)},        {false, planeX, 1.0f, P3(1, 0, 0)},
        {false, triangle, 1.0f, P3(0, 0, 0)},     {false, planeX, 10.0f, P3(0, 0, 0)},
    };
    for (const auto& c : cases)
    {
        triangleWorkMesh m;
        m.vertices = triangle;
        m.faces = {{{0, 1, 2}}};
        std::vector<P3> temp = c.temp;
        m.filterVertex(0, 0.01f, c.rangeFactor, c.mollify, temp);
        const P3 got = c.mollify ? temp[0] : m.vertices[0];
        EXPECT_NEAR(got.x, c.expected.x, 1e-6f) << c.rangeFactor;
        EXPECT_NEAR(got.y, c.expected.y, 1e-6f) << c.rangeFactor;
        EXPECT_NEAR(got.z, c.expected.z, 1e-6f) << c.rangeFactor;
        EXPECT_EQ(m.vertices[0], c.mollify ? triangle[0] : got);
    }
}
