#include "editMeshInterface.h"
#include "engine/geometry/plane3.h"
#include "engine/mesh/meshInterface.h"
#include "engine/renderer/renderer.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using RIR::CORE::color;
using RIR::MATH::plane3;
using RIR::MATH::point3;
using namespace roveze_test;
using P3 = point3<float>;

namespace
{

// The unit square at z = 0 as the triangles (0, 1, 2) and (0, 2, 3).
void buildSquare(triangleMeshInterface& m)
{
    m.mesh.addVertex(0, 0, 0);
    m.mesh.addVertex(1, 0, 0);
    m.mesh.addVertex(1, 1, 0);
    m.mesh.addVertex(0, 1, 0);
    m.mesh.addTriFace(0, 1, 2, true);
    m.mesh.addTriFace(0, 2, 3, true);
}

float length(const P3& a, const P3& b)
{
    return float(std::sqrt(double((a - b).squaredLength())));
}

} // namespace

TEST(meshInterfaceQueries, closestVertexIsTheNearestCornerOfTheNearestFace)
{
    const P3 above(0.2f, 0.1f, 0.5f), below(0.9f, 0.8f, -0.25f);
    struct Case
    {
        const char* name;
        P3 p;
        float radius;
        bool found;
        unsigned vertex;
    } cases[] = {
        {"above the first triangle", above, 10.0f, true, 0},
        {"below near a far corner", below, 10.0f, true, 2},
        {"no surface point within the radius", above, 0.4f, false, 0},
        // The surface is 0.5 away, the nearest corner sqrt(0.3) = 0.548.
        {"surface within, no corner within", above, 0.52f, false, 0},
        {"largest radius", above, 3.4028235e38f, true, 0},
    };
    for (const Case& c : cases)
    {
        triangleMeshInterface m;
        buildSquare(m);
        float distance = -1.0f;
        P3 position(7, 7, 7);
        unsigned vertex = 99;
        EXPECT_EQ(m.getClosestVertex(c.p, c.radius, distance, position, vertex), c.found) << c.name;
        if (c.found)
        {
            EXPECT_EQ(vertex, c.vertex) << c.name;
            EXPECT_EQ(position, m.vPos(c.vertex)) << c.name;
            EXPECT_FLOAT_EQ(distance, length(c.p, m.vPos(c.vertex))) << c.name;
        }
        else
        {
            EXPECT_EQ(distance, -1.0f) << c.name;
            EXPECT_EQ(position, P3(7, 7, 7)) << c.name;
            EXPECT_EQ(vertex, 99u) << c.name;
        }
        // The face tree was built on demand, once, with leaf size fn() / 16.
        EXPECT_EQ(m.faceTreeBuilds, std::vector<unsigned>{0}) << c.name;
    }
}

TEST(meshInterfaceQueries, closestVertexBuildsTheFaceTreeOnlyWhenNeeded)
{
    triangleMeshInterface m;
    float distance = -1.0f;
    P3 position(7, 7, 7);
    unsigned vertex = 99;
    EXPECT_FALSE(m.getClosestVertex(P3(0, 0, 0), 10.0f, distance, position, vertex));
    m.mesh.addVertex(0, 0, 0);
    EXPECT_FALSE(m.getClosestVertex(P3(0, 0, 0), 10.0f, distance, position, vertex));
    EXPECT_TRUE(m.faceTreeBuilds.empty());
    EXPECT_EQ(vertex, 99u);

    m.clear();
    buildSquare(m);
    for (unsigned i = 0; i < 40; ++i)
        m.mesh.addTriFace(0, 1, 2, true);
    EXPECT_TRUE(m.getClosestVertex(P3(0.9f, 0.1f, 1), 10.0f, distance, position, vertex));
    EXPECT_TRUE(m.getClosestVertex(P3(0.1f, 0.9f, 1), 10.0f, distance, position, vertex));
    EXPECT_EQ(vertex, 3u);
    EXPECT_EQ(m.faceTreeBuilds, std::vector<unsigned>{42 / 16});
}

// The corner comes from the face nearest to the point, even when a vertex of another face is
// nearer.
TEST(meshInterfaceQueries, closestVertexKeepsToTheNearestFace)
{
    triangleMeshInterface m;
    m.mesh.addVertex(0, 0, 0);
    m.mesh.addVertex(10, 0, 0);
    m.mesh.addVertex(0, 10, 0);
    m.mesh.addVertex(3, 3, 1.5f);
    m.mesh.addVertex(3.1f, 3, 1.5f);
    m.mesh.addVertex(3, 3.1f, 1.5f);
    m.mesh.addTriFace(0, 1, 2, true);
    m.mesh.addTriFace(3, 4, 5, true);
    const P3 p(3, 3, 0.1f);
    float distance;
    P3 position;
    unsigned vertex;
    ASSERT_TRUE(m.getClosestVertex(p, 10.0f, distance, position, vertex));
    EXPECT_EQ(vertex, 0u);
    EXPECT_FLOAT_EQ(distance, length(p, P3(0, 0, 0)));
}

TEST(meshInterfaceQueries, importCopiesPositionsAndLiveFacesAsTriangles)
{
    polygonMeshInterface source;
    build(source.mesh, 6, {{0, 1, 2, 3}, {3, 2, 4}, {0, 4, 5}, {1, 2, 5, 4, 0}});
    source.mesh.deleteFace(2);
    source.mesh.vPos(5) = P3(2, 3, 4);

    triangleMeshInterface target;
    build(target.mesh, 2, {{0, 1, 0}});
    ASSERT_TRUE(target.importFromMeshInterface(&source));
    ASSERT_EQ(target.vn(), 6u);
    for (unsigned v = 0; v < 6; ++v)
        EXPECT_EQ(target.vPos(v), source.vPos(v)) << v;
    const Faces expected = {{0, 1, 2}, {0, 2, 3}, {3, 2, 4}, {1, 2, 5}, {1, 5, 4}, {1, 4, 0}};
    ASSERT_EQ(target.fn(), unsigned(expected.size()));
    for (unsigned f = 0; f < target.fn(); ++f)
    {
        ASSERT_EQ(target.mesh.F2VNUM(f), 3u) << f;
        for (unsigned k = 0; k < 3; ++k)
            EXPECT_EQ(target.fV(f, k), expected[f][k]) << f << " " << k;
    }
    // The source had no normals or colours: none are written.
    EXPECT_TRUE(target.colorsPainted.empty());
    EXPECT_EQ(target.vNor(1), P3(0, 0, 0));
}

TEST(meshInterfaceQueries, importBringsNormalsAndColoursWhenTheSourceHasThem)
{
    polygonMeshInterface source;
    source.mesh.makeQuad(P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0));
    source.computeVertexFaceNormalizedNormals(true);
    source.setVertexColor(color(1, 1, 1, 1));
    for (unsigned v = 0; v < 4; ++v)
        source.vCol(v) = color(10, 20, 30, (unsigned char)(v));

    triangleMeshInterface target;
    ASSERT_TRUE(target.importFromMeshInterface(&source));
    ASSERT_EQ(target.vn(), 4u);
    EXPECT_EQ(target.fn(), 2u);
    for (unsigned v = 0; v < 4; ++v)
    {
        EXPECT_EQ(target.vNor(v), P3(0, 0, 1)) << v;
        EXPECT_EQ(target.vCol(v), color(10, 20, 30, (unsigned char)(v))) << v;
    }
    EXPECT_TRUE(target.hasVC());
}

TEST(meshInterfaceQueries, importRefusesANullSourceAndItself)
{
    triangleMeshInterface m;
    buildSquare(m);
    const RIR::MESH::editMesh before(m.mesh);
    EXPECT_FALSE(m.importFromMeshInterface(nullptr));
    EXPECT_FALSE(m.importFromMeshInterface(&m));
    EXPECT_TRUE(sameMesh(m.mesh, before));

    // An empty source empties the target.
    triangleMeshInterface empty;
    EXPECT_TRUE(m.importFromMeshInterface(&empty));
    EXPECT_EQ(m.vn(), 0u);
    EXPECT_EQ(m.fn(), 0u);
}

TEST(meshInterfaceQueries, quadOnAPlaneIsTheSquareAroundThePlanePointNearestTheOrigin)
{
    struct Case
    {
        const char* name;
        plane3<float> plane;
        float s;
        P3 corners[4];
    } cases[] = {
        {"z = 2",
         plane3<float>(P3(0, 0, 1), 2.0f),
         1.0f,
         {P3(-1, -1, 2), P3(1, -1, 2), P3(1, 1, 2), P3(-1, 1, 2)}},
        {"z = 2, normal of length 2",
         plane3<float>(P3(0, 0, 2), 4.0f),
         1.0f,
         {P3(-1, -1, 2), P3(1, -1, 2), P3(1, 1, 2), P3(-1, 1, 2)}},
        {"z = 2 facing down",
         plane3<float>(P3(0, 0, -1), -2.0f),
         1.0f,
         {P3(-1, 1, 2), P3(1, 1, 2), P3(1, -1, 2), P3(-1, -1, 2)}},
        {"x = 3",
         plane3<float>(P3(1, 0, 0), 3.0f),
         0.5f,
         {P3(3, 0.5f, 0.5f), P3(3, -0.5f, 0.5f), P3(3, -0.5f, -0.5f), P3(3, 0.5f, -0.5f)}},
    };
    for (const Case& c : cases)
    {
        polygonMeshInterface m;
        build(m.mesh, 3, {{0, 1, 2}});
        ASSERT_TRUE(m.makeQuad(c.plane, c.s)) << c.name;
        ASSERT_EQ(m.vn(), 4u) << c.name;
        ASSERT_EQ(m.fn(), 1u) << c.name;
        ASSERT_EQ(m.f2vNum(0), 4u) << c.name;
        for (unsigned k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(m.vPos(0, k).x, c.corners[k].x, 1e-6) << c.name << " corner " << k;
            EXPECT_NEAR(m.vPos(0, k).y, c.corners[k].y, 1e-6) << c.name << " corner " << k;
            EXPECT_NEAR(m.vPos(0, k).z, c.corners[k].z, 1e-6) << c.name << " corner " << k;
        }
        // Counter-clockwise seen from the side the normal points to.
        const P3 n = (m.vPos(0, 1) - m.vPos(0, 0)).cross(m.vPos(0, 2) - m.vPos(0, 0));
        EXPECT_GT(n * c.plane.normal, 0.0f) << c.name;
    }
}

TEST(meshInterfaceQueries, quadOnAPlaneRefusesBadInput)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        plane3<float> plane;
        float s;
    } cases[] = {
        {"zero normal", plane3<float>(P3(0, 0, 0), 1.0f), 1.0f},
        {"not-a-number normal", plane3<float>(P3(nan, 0, 1), 1.0f), 1.0f},
        {"not-a-number constant", plane3<float>(P3(0, 0, 1), nan), 1.0f},
        {"infinite size", plane3<float>(P3(0, 0, 1), 1.0f), std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases)
    {
        polygonMeshInterface m;
        build(m.mesh, 3, {{0, 1, 2}});
        const RIR::MESH::editMesh before(m.mesh);
        EXPECT_FALSE(m.makeQuad(c.plane, c.s)) << c.name;
        EXPECT_TRUE(sameMesh(m.mesh, before)) << c.name;
    }
}

// Every mesh kind inherits the Taubin smoothing: the square's corners move, its faces stay.
TEST(meshInterfaceQueries, taubinSmoothingMovesTheVertices)
{
    triangleMeshInterface m;
    buildSquare(m);
    const RIR::MESH::editMesh before(m.mesh);
    EXPECT_TRUE(m.taubinSmoothing(3, 0.5f, -0.53f));
    EXPECT_FALSE(sameMesh(m.mesh, before));
    EXPECT_EQ(m.mesh.fn(), before.fn());
    EXPECT_NE(m.vPos(0), before.vPos(0));
}

TEST(meshInterfaceQueries, pickRayIsTheRenderersRayWithTheSnapshotsOfTheLastDrawing)
{
    using RIR::MATH::matrix4;
    triangleMeshInterface m;
    m.getViewportState().set(10, 20, 200, 100, false,
                             RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
    m.getCameraState().initProjectionMatrix(matrix4<float>().getPerspectiveLHDeg(45.0f, 2.0f, 1.0f, 10.0f));
    m.getCameraState().initViewMatrix(matrix4<float>().setTranslate(0, 0, 4));
    m.getTransformState().initWorldMatrix(matrix4<float>().setRotateDeg(20.0f, 0, 1, 0));
    P3 origin, direction, expectedOrigin, expectedDirection;
    ASSERT_TRUE(m.pickRay(30, 70, origin, direction));
    ASSERT_TRUE(RIR::RENDERING::renderer::pickRay(30, 70, m.getViewportState(), m.getCameraState(),
                                                  m.getTransformState(), expectedOrigin, expectedDirection));
    EXPECT_EQ(origin, expectedOrigin);
    EXPECT_EQ(direction, expectedDirection);

    // Before a minimised window's drawing the snapshot is empty: no ray, the outputs stay.
    m.getViewportState().pixelWidth.setValue(0);
    P3 kept(1, 2, 3), keptToo(4, 5, 6);
    EXPECT_FALSE(m.pickRay(30, 70, kept, keptToo));
    EXPECT_EQ(kept, P3(1, 2, 3));
    EXPECT_EQ(keptToo, P3(4, 5, 6));
}
