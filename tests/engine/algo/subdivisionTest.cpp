#include "algoFixtures.h"

#include "engine/algo/remeshing.h"
#include "engine/algo/triangleWorkMesh.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MESH::ALGO::triangleWorkMesh;
using RIR::MESH::ALGO::REMESHING::computeSubdivLoop;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::P3;

namespace
{
void expectNear(const P3& a, const P3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

triangleWorkMesh fromShape(const roveze_test::shape& s)
{
    triangleWorkMesh m;
    m.vertices = s.points;
    for (const auto& t : s.triangles)
        m.faces.push_back({{std::int32_t(t[0]), std::int32_t(t[1]), std::int32_t(t[2])}});
    return m;
}

triangleWorkMesh oneTriangle()
{
    triangleWorkMesh m;
    m.vertices = {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)};
    m.faces = {{{0, 1, 2}}};
    return m;
}

// A closed n x n torus grid, every vertex of valence 6.
triangleWorkMesh torus(int n)
{
    triangleWorkMesh m;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            const float a = 6.2831853f * float(i) / float(n), b = 6.2831853f * float(j) / float(n);
            m.vertices.emplace_back((3.0f + std::cos(b)) * std::cos(a), (3.0f + std::cos(b)) * std::sin(a), std::sin(b));
        }
    const auto id = [n](int i, int j) { return std::int32_t(((i + n) % n) * n + (j + n) % n); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            m.faces.push_back({{id(i, j), id(i + 1, j), id(i + 1, j + 1)}});
            m.faces.push_back({{id(i, j), id(i + 1, j + 1), id(i, j + 1)}});
        }
    return m;
}
} // namespace

TEST(loopSubdivision, oneTriangleGetsEdgeMidpointsAndMovesItsCornersInOrder)
{
    triangleWorkMesh m = oneTriangle();
    m.vertices.emplace_back(5, 5, 5); // used by no face
    m.subdivide(1);
    ASSERT_EQ(m.vertices.size(), 7u);
    // Slot e holds the edge opposite corner e.
    expectNear(m.vertices[4], P3(0.5f, 0.5f, 0), "edge 1-2");
    expectNear(m.vertices[5], P3(0, 0.5f, 0), "edge 2-0");
    expectNear(m.vertices[6], P3(0.5f, 0, 0), "edge 0-1");
    const P3 p0(0.125f, 0.125f, 0);
    expectNear(m.vertices[0], p0, "vertex 0");
    expectNear(m.vertices[1], P3(1, 0, 0) * 0.75f + (p0 + P3(0, 1, 0)) * 0.125f, "vertex 1 reads the moved vertex 0");
    expectNear(m.vertices[3], P3(5, 5, 5), "unused vertex");
    const std::vector<std::array<std::int32_t, 3>> faces = {{4, 5, 6}, {0, 6, 5}, {1, 4, 6}, {2, 5, 4}};
    ASSERT_EQ(m.faces.size(), 4u);
    for (std::size_t f = 0; f < 4; ++f)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(m.faces[f][k], faces[f][std::size_t(k)]) << f << " " << k;
}

TEST(loopSubdivision, regularClosedMeshUsesFiveEighthsAndSharesEdgeVertices)
{
    triangleWorkMesh m = torus(6);
    const triangleWorkMesh before = m;
    m.subdivide(1);
    // 36 vertices, 108 edges, 72 faces.
    EXPECT_EQ(m.vertices.size(), 36u + 108u);
    EXPECT_EQ(m.faces.size(), 4u * 72u);
    P3 ring(0, 0, 0);
    for (std::int32_t n : {1, 5, 6, 30, 7, 35})
        ring += before.vertices[std::size_t(n)];
    expectNear(m.vertices[0], before.vertices[0] * 0.625f + ring / 6.0f * 0.375f, "vertex 0");
}

TEST(loopSubdivision, interpolatingSchemesKeepOldVerticesAndFlatMeshesFlat)
{
    for (int scheme : {0, 4, 5})
    {
        triangleWorkMesh m = torus(6);
        const triangleWorkMesh before = m;
        m.subdivide(scheme);
        for (std::size_t v = 0; v < before.vertices.size(); ++v)
            EXPECT_EQ(m.vertices[v], before.vertices[v]) << scheme << " " << v;
        triangleWorkMesh flat = fromShape(roveze_test::gridShape(4, 4));
        flat.subdivide(scheme);
        ASSERT_EQ(flat.vertices.size(), 25u + 56u);
        for (const P3& p : flat.vertices)
            EXPECT_EQ(p.z, 0.0f) << scheme;
    }
}

TEST(loopSubdivision, schemeWeightsAndUndefinedSchemes)
{
    EXPECT_FLOAT_EQ(triangleWorkMesh::evenVertexWeight(1, 3), 0.3438f);
    EXPECT_FLOAT_EQ(triangleWorkMesh::evenVertexWeight(2, 4), 0.515625f);
    EXPECT_FLOAT_EQ(triangleWorkMesh::evenVertexWeight(3, 6), 0.625f);
    const double a = 0.375 + 0.25 * std::cos(2.0 * 3.14159265358979 / 7.0);
    EXPECT_FLOAT_EQ(triangleWorkMesh::evenVertexWeight(2, 7), float(0.375 + a * a));
    EXPECT_FLOAT_EQ(triangleWorkMesh::evenVertexWeight(3, 0), 1.0f);
    for (int scheme : {-1, 6})
    {
        triangleWorkMesh m = oneTriangle();
        m.subdivide(scheme);
        EXPECT_EQ(m.vertices.size(), 3u);
        EXPECT_EQ(m.faces.size(), 1u);
    }
}

TEST(loopSubdivision, extraordinaryStencilsOnACube)
{
    // Every cube vertex has valence 4 or 5: schemes 3 and 5 take the stencils; the result stays
    // symmetric, so every new vertex keeps its distance class from the centre.
    for (int scheme : {3, 5})
    {
        triangleWorkMesh m = fromShape(roveze_test::cubeShape());
        m.subdivide(scheme);
        ASSERT_EQ(m.vertices.size(), 8u + 18u);
        for (const P3& p : m.vertices)
        {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << scheme;
            EXPECT_LT((p - P3(0.5f, 0.5f, 0.5f)).length(), 1.0f) << scheme;
        }
    }
}

TEST(loopSubdivision, throughTheMeshInterface)
{
    editMeshNode source, target;
    roveze_test::addShape(source, roveze_test::gridShape(2, 1));
    computeSubdivLoop(&source, &target);
    EXPECT_EQ(target.vn(), 6u + 9u);
    EXPECT_EQ(target.fn(), 16u);
    EXPECT_EQ(target.getEditMesh().getSelFn(), 0u);
    computeSubdivLoop(nullptr, &target);
    EXPECT_EQ(target.vn(), 0u);
    computeSubdivLoop(&source, nullptr);
    EXPECT_EQ(source.vn(), 6u);
}
