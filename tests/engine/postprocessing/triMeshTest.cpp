#include "triMeshFixtures.h"

#include "engine/geometry/ray3.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/viewportStates.h"
#include "engine/spatial/spatialIndexingInterface.h"
#include "tests/support/mathPrinters.h"

#include <cmath>

using RIR::CORE::color;
using RIR::MATH::matrix4;
using namespace roveze_test;

namespace
{

void expectNear(const P3& a, const P3& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(triMesh, newMeshIsEmptyWithIdentityWorldAndNothingCached)
{
    triMesh m;
    EXPECT_EQ(m.vn(), 0u);
    EXPECT_EQ(m.fn(), 0u);
    EXPECT_FALSE(m.hasVN() || m.hasFN() || m.hasVC() || m.hasFaceFlags() || m.hasFF());
    EXPECT_FALSE(m.hasBBRef() || m.hasBBVert() || m.hasFaceSpatial() || m.hasVertexSpatial());
    EXPECT_EQ(m.world(), matrix4<float>());
    EXPECT_FALSE(m.isCached());
    EXPECT_EQ(m.getCachedShading(), triMesh::NOT_CACHED);
    EXPECT_EQ(m.addVertex(1, 2, 3), 0u);
    for (int i = 0; i < 9; ++i)
        m.addVertex(0, 0, 0);
    EXPECT_EQ(m.addVertex(P3(4, 5, 6)), 10u);
}

TEST(triMesh, presenceFollowsTheArrayLength)
{
    triMesh m = tetrahedron();
    m.vertexNormalResize(3);
    m.setVertexColor(color(1, 2, 3, 4));
    m.resizeFaceFlags(5);
    EXPECT_FALSE(m.hasVN());
    EXPECT_TRUE(m.hasVC());
    EXPECT_FALSE(m.hasFaceFlags());
    EXPECT_FALSE(m.isFaceSelected(0));
    m.addVertex(9, 9, 9);
    EXPECT_FALSE(m.hasVC());
    m.computeFaceFlags();
    EXPECT_TRUE(m.hasFaceFlags());
}

TEST(triMesh, vertexColours)
{
    triMesh empty;
    empty.setVertexColor(color(9, 9, 9, 9));
    EXPECT_TRUE(empty.getVertexColorVector().empty());
    EXPECT_FALSE(empty.hasVC());

    triMesh m = indexed(5, {{0, 1, 2}, {2, 3, 4}});
    const color base(10, 20, 30, 40), selected(200, 0, 0, 255);
    m.resizeFaceFlags(3); // wrong length: the one-colour form
    m.setVertexColor(base, selected);
    EXPECT_EQ(m.getVertexColorVector(), std::vector<color>(5, base));

    m.resizeFaceFlags(2);
    m.selectFace(1);
    m.setVertexColor(10, 20, 30, 0x1228u, 200, 0, 0, 0x7ffu);
    EXPECT_EQ(m.getVertexColorVector(), (std::vector<color>{base, base, selected, selected, selected}));
}

TEST(triMesh, selectionFlags)
{
    triMesh m = indexed(5, {{0, 1, 2}, {2, 3, 4}});
    m.deselectAllFaces();
    EXPECT_FALSE(m.hasFaceFlags());
    m.invertSelectedFaces(); // no flags: select all
    EXPECT_TRUE(m.isFaceSelected(0) && m.isFaceSelected(1));
    m.fFlags(1).clearFlag(0x01);
    m.invertSelectedFaces();
    EXPECT_FALSE(m.isFaceSelected(0));
    EXPECT_TRUE(m.isFaceSelected(1));
    m.deselectAllFaces();
    EXPECT_FALSE(m.isFaceSelected(1));
}

TEST(triMesh, normalsAreAreaWeightedOrUnitAndRebuildBoxes)
{
    // Face 1 has three coincident corners; vertex 5 is used by no face.
    triMesh m = soup({P3(0, 0, 0), P3(2, 0, 0), P3(0, 2, 0), P3(1, 1, 1), P3(7, 7, 7), P3(-5, 9, 4)},
                     {{0, 1, 2}, {3, 3, 3}});
    m.computeVertexFaceNormals(false);
    ASSERT_TRUE(m.hasFN() && m.hasVN());
    expectNear(m.fNor(0), P3(0, 0, 4));
    expectNear(m.fNor(1), P3(0, 0, 0));
    expectNear(m.vNor(0), P3(0, 0, 4));
    expectNear(m.vNor(3), P3(0, 0, 0));
    expectNear(m.vNor(5), P3(0, 0, 0));
    EXPECT_EQ(m.getBoxVert().min, P3(-5, 0, 0));
    EXPECT_EQ(m.getBoxRef().min, P3(0, 0, 0));
    EXPECT_EQ(m.getBoxRef().max, P3(2, 2, 1));

    // Present and not forced: nothing changes, boxes included.
    m.getBoxRef().setNull();
    m.vPos(1) = P3(4, 0, 0);
    m.computeVertexFaceNormalizedNormals(false);
    expectNear(m.fNor(0), P3(0, 0, 4));
    EXPECT_FALSE(m.hasBBRef());

    m.computeVertexFaceNormalizedNormals(true);
    expectNear(m.fNor(0), P3(0, 0, 1));
    expectNear(m.vNor(1), P3(0, 0, 1));
    EXPECT_EQ(m.getBoxRef().max, P3(4, 2, 1));
}

TEST(triMesh, boxesOnRequest)
{
    triMesh m = soup({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(5, 5, 5)}, {{0, 1, 2}});
    EXPECT_EQ(m.computedBoundingBoxRef(false).max, P3(1, 1, 0));
    EXPECT_EQ(m.computedBoundingBoxVert(false).max, P3(5, 5, 5));
    m.vPos(3) = P3(6, 6, 6);
    EXPECT_EQ(m.computedBoundingBoxVert(false).max, P3(5, 5, 5));
    EXPECT_EQ(m.computedBoundingBoxVert(true).max, P3(6, 6, 6));
    triMesh none;
    EXPECT_TRUE(none.computedBoundingBoxRef(true).isNull());
}

TEST(triMesh, transformMovesPointsTurnsNormalsAndDropsCaches)
{
    triMesh m = tetrahedron();
    m.computeVertexFaceNormalizedNormals(true);
    m.computeVABBTree(1);
    m.computeFABBTree(1);
    const std::vector<P3> vertexNormals = m.getVertexNormalVector(), faceNormals = m.getFaceNormalVector();
    matrix4<float> t;
    t.setTranslate(10, 20, 30);
    m.transform(t);
    EXPECT_EQ(m.vPos(1), P3(11, 20, 30));
    EXPECT_EQ(m.getVertexNormalVector(), vertexNormals);
    EXPECT_EQ(m.getFaceNormalVector(), faceNormals);
    EXPECT_EQ(m.getBoxVert().min, P3(10, 20, 30));
    EXPECT_EQ(m.getBoxVert().max, P3(11, 21, 31));
    EXPECT_FALSE(m.hasBBRef());
    EXPECT_FALSE(m.hasFaceSpatial() || m.hasVertexSpatial());

    matrix4<float> scale;
    scale(0, 0) = 2.0f;
    m.transform(scale);
    EXPECT_EQ(m.vNor(1).x, 2.0f * vertexNormals[1].x); // 3 x 3 part, not normalised
}

TEST(triMesh, reverseFaceOrder)
{
    triMesh m = tetrahedron();
    m.computeVertexFaceNormalizedNormals(true);
    const P3 n0 = m.fNor(0), v0 = m.vNor(0);
    m.reverseFaceOrder(true);
    EXPECT_EQ(faceList(m)[0], 1u);
    EXPECT_EQ(faceList(m)[2], 0u);
    EXPECT_EQ(m.fNor(0), n0 * -1.0f);
    EXPECT_EQ(m.vNor(0), v0 * -1.0f);
    m.reverseFaceOrder(false);
    EXPECT_FALSE(m.hasFN() || m.hasVN());
}

TEST(triMesh, treesAreReplacedOneByOne)
{
    triMesh m = tetrahedron();
    m.computeFABBTree(1);
    auto* faces = m.getFaceSpatial();
    triMesh noFaces;
    noFaces.computeFABBTree(1);
    EXPECT_FALSE(noFaces.hasFaceSpatial());
    m.computeVABBTree(0);
    EXPECT_EQ(m.getFaceSpatial(), faces);
    ASSERT_TRUE(m.hasVertexSpatial());
    float d = 0;
    P3 closest;
    unsigned v = 99;
    EXPECT_TRUE(m.getVertexSpatial()->getClosestPoint(P3(0.9f, 0.1f, 0), 1.0f, d, closest, v));
    EXPECT_EQ(v, 1u);
    m.clearSpatialIndexing();
    EXPECT_FALSE(m.hasFaceSpatial() || m.hasVertexSpatial());
}

TEST(triMesh, copiesOwnNoTreesAndNoGpuObjects)
{
    discardCountingRenderer r;
    triMesh m(&r);
    m.makeCube();
    m.computeFaceFaceTopology();
    m.computeFABBTree(4);
    m.world().setTranslate(1, 2, 3);
    triMesh copy(m);
    EXPECT_EQ(faceList(copy), faceList(m));
    EXPECT_TRUE(copy.hasFF() && copy.hasVN() && copy.hasBBRef());
    EXPECT_EQ(copy.world(), m.world());
    EXPECT_FALSE(copy.hasFaceSpatial());
    EXPECT_EQ(copy.getCachedShading(), triMesh::NOT_CACHED);
    triMesh assigned;
    assigned.makeSphere(4, 3);
    assigned.computeVABBTree(2);
    assigned = m;
    EXPECT_FALSE(assigned.hasVertexSpatial() || assigned.hasFaceSpatial());
    EXPECT_EQ(assigned.vn(), 8u);
    EXPECT_TRUE(m.hasFaceSpatial());
}

TEST(triMesh, clearAndDiscardGoThroughTheDiscardLists)
{
    triMesh none;
    none.makeCube();
    EXPECT_FALSE(none.discard());
    EXPECT_FALSE(none.clear());

    discardCountingRenderer r;
    triMesh m(&r);
    m.makeCube();
    m.computeFaceFaceTopology();
    m.computeFABBTree(2);
    m.world().setTranslate(1, 1, 1);
    m.renderFlags.V().setMask(0x3);
    r.declarations = r.vertexBuffers = r.indexBuffers = 0;
    EXPECT_TRUE(m.clear());
    EXPECT_EQ(r.declarations, 1);
    EXPECT_EQ(r.vertexBuffers, 3);
    EXPECT_EQ(r.indexBuffers, 1);
    EXPECT_EQ(m.vn() + m.fn(), 0u);
    EXPECT_FALSE(m.hasFF() || m.hasFaceSpatial() || m.hasBBRef() || m.hasBBVert());
    EXPECT_EQ(m.world(), matrix4<float>());
    EXPECT_EQ(m.renderFlags.cV().getMask(), 0x3);
    EXPECT_EQ(m.getRender(), &r);
    EXPECT_FALSE(m.isCached());
}

TEST(triMesh, swapExchangesGeometryAndDropsTreesOfBoth)
{
    discardCountingRenderer r;
    triMesh a(&r), b;
    a.makeCube();
    b.makeSphere(4, 3);
    a.computeFABBTree(2);
    b.computeVABBTree(2);
    a.world().setTranslate(5, 0, 0);
    a.renderFlags.V().setMask(0x4);
    r.indexBuffers = 0;
    a.swap(b);
    EXPECT_EQ(a.vn(), 10u);
    EXPECT_EQ(b.vn(), 8u);
    EXPECT_EQ(b.world()(3, 0), 5.0f);
    EXPECT_EQ(a.renderFlags.cV().getMask(), 0x4);
    EXPECT_FALSE(a.hasFaceSpatial() || b.hasVertexSpatial());
    EXPECT_EQ(r.indexBuffers, 1);

    b.computeFABBTree(2);
    b.swap(b);
    EXPECT_EQ(b.vn(), 8u);
    EXPECT_FALSE(b.hasFaceSpatial());
}

struct primitiveCase
{
    const char* name;
    void (*make)(triMesh&);
    unsigned vertices, faces;
};

TEST(triMesh, primitives)
{
    const primitiveCase cases[] = {
        {"sphere 8 4", [](triMesh& m) { m.makeSphere(8, 4); }, 26, 48},
        {"cube", [](triMesh& m) { m.makeCube(); }, 8, 12},
        {"quad",
         [](triMesh& m) { EXPECT_TRUE(m.makeQuad(RIR::MATH::plane3<float>(P3(0, 0, 1), 2.0f), 1.0f)); }, 4,
         2},
        {"cone 4", [](triMesh& m) { m.makeCone(4, 0, 0, 1); }, 6, 8},
        {"cone 0", [](triMesh& m) { m.makeCone(0, 0, 1, 0); }, 2, 0},
        {"cylinder 1 8", [](triMesh& m) { m.makeCylinder(1, 8, 1, 0, 0); }, 18, 32},
    };
    for (const primitiveCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        triMesh m;
        m.addVertex(9, 9, 9);
        c.make(m);
        EXPECT_EQ(m.vn(), c.vertices);
        EXPECT_EQ(m.fn(), c.faces);
        for (unsigned v : faceList(m))
            EXPECT_LT(v, m.vn());
        EXPECT_EQ(m.hasFN(), c.faces > 0);
        for (unsigned f = 0; f < m.fn(); ++f)
        {
            if (c.faces == 0)
                break;
            // Every face of the closed shapes points away from their centre.
            const P3 centre = (m.vPos(f, 0) + m.vPos(f, 1) + m.vPos(f, 2)) * (1.0f / 3.0f);
            if (std::string(c.name) != "quad")
            {
                EXPECT_GT(m.fNor(f) * centre, 0.0f) << "face " << f;
            }
        }
    }
}

TEST(triMesh, primitiveDetails)
{
    triMesh quad;
    quad.makeQuad(RIR::MATH::plane3<float>(P3(0, 0, 1), 2.0f), 1.0f);
    EXPECT_EQ(quad.getVertexPositionVector(),
              (std::vector<P3>{P3(-1, -1, 2), P3(1, -1, 2), P3(1, 1, 2), P3(-1, 1, 2)}));
    EXPECT_EQ(faceList(quad), (std::vector<unsigned>{0, 1, 2, 0, 2, 3}));

    triMesh cube;
    cube.makeCube();
    for (const P3& p : cube.getVertexPositionVector())
        EXPECT_TRUE(std::fabs(p.x) == 0.5f && std::fabs(p.y) == 0.5f && std::fabs(p.z) == 0.5f);

    triMesh sphere;
    sphere.makeSphere(8, 4);
    EXPECT_EQ(sphere.vPos(24), P3(0, 0.5f, 0));
    EXPECT_EQ(sphere.vPos(25), P3(0, -0.5f, 0));
    for (unsigned v = 0; v < 24; ++v)
        EXPECT_NEAR(sphere.vPos(v).length(), 0.5f, 1e-6f);

    triMesh cone;
    cone.makeCone(4, 0, 0, 1);
    EXPECT_NEAR(cone.vPos(4).z - cone.vPos(5).z, 1.0f, 1e-6f); // apex one unit along the axis
    cone.makeCone(3, 0, 0, 0);
    EXPECT_EQ(cone.vn(), 6u); // a zero axis leaves the mesh as it was

    triMesh faces;
    faces.addQuadFace(0, 1, 2, 3);
    EXPECT_EQ(faceList(faces), (std::vector<unsigned>{0, 1, 2, 0, 2, 3}));
}

TEST(triMesh, umbrellaSmoothing)
{
    triMesh m = tetrahedron();
    const std::vector<P3> before = m.getVertexPositionVector();
    m.laplacianSmoothing(1);
    // Closed tetrahedron: every vertex has 3 neighbours, each side counted twice: (p + 2 sum) / 7.
    for (unsigned v = 0; v < 4; ++v)
    {
        P3 sum(0, 0, 0);
        for (unsigned u = 0; u < 4; ++u)
            if (u != v)
                sum += before[u];
        expectNear(m.vPos(v), (before[v] + sum * 2.0f) * (1.0f / 7.0f));
    }

    triMesh z = tetrahedron();
    z.computeVertexFaceNormalizedNormals(true);
    z.computeFABBTree(1);
    z.computeVABBTree(1);
    z.laplacianSmoothing(0);
    EXPECT_EQ(z.getVertexPositionVector(), before);
    EXPECT_FALSE(z.hasBBRef() || z.hasBBVert() || z.hasFN() || z.hasVN() || z.hasFaceSpatial() ||
                 z.hasVertexSpatial());
}

TEST(triMesh, rayPickTakesTheNearestHitAndKeepsTheFirstOfATie)
{
    // Two parallel squares at z = 1 and z = 3 facing +z, and a copy of the upper one.
    triMesh m = soup({P3(-1, -1, 1), P3(1, -1, 1), P3(1, 1, 1), P3(-1, 1, 1), P3(-1, -1, 3), P3(1, -1, 3),
                      P3(1, 1, 3), P3(-1, 1, 3)},
                     {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}, {4, 5, 6}});
    P3 hit;
    unsigned face = 99;
    ASSERT_TRUE(m.getRayIntersect(RIR::MATH::ray3<float>(P3(0.5f, -0.2f, 10), P3(0, 0, -1)), hit, face));
    EXPECT_TRUE(m.hasFaceSpatial());
    expectNear(hit, P3(0.5f, -0.2f, 3));
    EXPECT_EQ(face, 2u);
    EXPECT_FALSE(m.getRayIntersect(RIR::MATH::ray3<float>(P3(5, 5, 10), P3(0, 0, -1)), hit));
    triMesh none;
    EXPECT_FALSE(none.getRayIntersect(RIR::MATH::ray3<float>(P3(0, 0, 10), P3(0, 0, -1)), hit));
    // No viewport: no pick ray.
    none.getViewportState().pixelWidth.V() = 0;
    EXPECT_FALSE(none.getRayIntersect(5, 5, hit));
}

TEST(triMesh, backFaceUnderAKnownCamera)
{
    triMesh m = soup({P3(0, 0, 0), P3(0.5f, 0, 0), P3(0, 0.5f, 0)}, {{0, 1, 2}, {0, 2, 1}});
    RIR::RENDERING::RENDERSTATE::viewportstate viewport(
        0, 0, 200, 100, false, RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
    RIR::RENDERING::cameraState camera;
    RIR::RENDERING::transformState transform;
    EXPECT_FALSE(m.isABackFace(0, viewport, camera, transform)); // counter-clockwise on screen
    EXPECT_TRUE(m.isABackFace(1, viewport, camera, transform));
    matrix4<float> mirror;
    mirror(0, 0) = -1.0f; // seen from behind
    camera.initViewMatrix(mirror);
    EXPECT_TRUE(m.isABackFace(0, viewport, camera, transform));
    EXPECT_FALSE(m.isABackFace(1, viewport, camera, transform));
}

} // namespace
