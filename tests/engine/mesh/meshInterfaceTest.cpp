#include "engine/mesh/meshInterface.h"
#include "editMeshInterface.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/recordingRenderer.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using RIR::CORE::color;
using RIR::MATH::matrix4;
using RIR::MATH::point3;
using RIR::MESH::meshInterface;
using namespace roveze_test;
using P3 = point3<float>;
using Bytes = std::vector<unsigned char>;

namespace
{

// n vertices at (i, i*i mod 7, 0) and the faces as given.
template <class M> void buildInterface(M& m, unsigned n, const Faces& faces)
{
    build(m.mesh, n, faces);
}

// The closed tetrahedron over vertices 0 to 3, wound outwards.
Faces tetrahedron()
{
    return {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
}

// Four triangles around vertex 4 in the given order of the fan's faces.
Faces umbrella(const std::vector<unsigned>& order)
{
    const Faces fan = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    Faces out;
    for (unsigned i : order)
        out.push_back(fan[i]);
    return out;
}

} // namespace

TEST(meshInterface, constructionSetsTheDisplayDefaults)
{
    roveze_test::recordingRenderer renderer;
    triangleMeshInterface plain;
    triangleMeshInterface withRenderer(&renderer);
    EXPECT_EQ(plain.getRender(), nullptr);
    EXPECT_EQ(withRenderer.getRender(), &renderer);

    const meshInterface* meshes[] = {&plain, &withRenderer};
    for (const meshInterface* m : meshes)
    {
        EXPECT_EQ(m->shading.cV(), 1ul);
        EXPECT_EQ(m->renderFlags.cV().getMask(), meshInterface::RENDER_FACES);
        EXPECT_EQ(m->wireframeColor.cV(), color(100, 100, 100, 255));
        EXPECT_EQ(m->pointColor.cV(), color(255, 255, 0, 255));
        EXPECT_EQ(m->material.frontEmissive.cV(), color(0, 0, 0, 0));
        EXPECT_EQ(m->material.frontAmbient.cV(), color(50, 50, 50, 50));
        EXPECT_EQ(m->material.frontDiffuse.cV(), color(86, 220, 255, 255));
        EXPECT_EQ(m->material.frontSpecular.cV(), color(32, 32, 32, 255));
        EXPECT_EQ(m->material.frontShininess.cV(), 1.0f);
        EXPECT_EQ(m->material.backEmissive.cV(), color(0, 0, 0, 0));
        EXPECT_EQ(m->material.backAmbient.cV(), color(50, 50, 50, 50));
        EXPECT_EQ(m->material.backDiffuse.cV(), color(255, 255, 175, 255));
        EXPECT_EQ(m->material.backSpecular.cV(), color(32, 32, 32, 255));
        EXPECT_EQ(m->material.backShininess.cV(), 1.0f);
        EXPECT_FALSE(m->blendState.enable);
        EXPECT_EQ(m->blendState.src, RIR::RENDERING::RENDERSTATE::blendstate::SB_SRC_ALPHA);
        EXPECT_EQ(m->blendState.dst, RIR::RENDERING::RENDERSTATE::blendstate::DB_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(m->pointSizeState.size.cV(), 1.0f);
        EXPECT_EQ(m->pointSize.cV(), 1.0f);
        EXPECT_EQ(m->renderData.cV(), 1);
        EXPECT_EQ(m->world(), matrix4<float>());
        EXPECT_TRUE(m->boxRef.cV().isNull());
        EXPECT_TRUE(m->boxVert.cV().isNull());
        EXPECT_FALSE(m->hasBBRef());
        EXPECT_FALSE(m->hasBBVert());
        EXPECT_FALSE(m->getTransformState().isInitWorld());
        EXPECT_FALSE(m->getCameraState().isInitView());
    }
}

TEST(meshInterface, copiesCarryEveryMemberAndStayUnlinked)
{
    roveze_test::recordingRenderer renderer;
    triangleMeshInterface source(&renderer);
    source.shading.setValue(0ul);
    source.renderFlags.V().setFlag(meshInterface::RENDER_POINTS);
    source.pointColor.setValue(color(1, 2, 3, 4));
    source.material.frontDiffuse.setValue(color(9, 8, 7, 6));
    source.cullState.enable.setValue(true);
    source.boxRef.V().add(P3(1, 2, 3));
    source.world()(3, 0) = 5.0f;
    source.getTransformState().initWorldMatrix(source.world());

    triangleMeshInterface copy(source);
    triangleMeshInterface assigned;
    assigned = source;
    for (const triangleMeshInterface* m : {&copy, &assigned})
    {
        EXPECT_EQ(m->getRender(), &renderer);
        EXPECT_EQ(m->shading.cV(), 0ul);
        EXPECT_EQ(m->renderFlags.cV().getMask(), meshInterface::RENDER_FACES | meshInterface::RENDER_POINTS);
        EXPECT_EQ(m->pointColor.cV(), color(1, 2, 3, 4));
        EXPECT_EQ(m->material.frontDiffuse.cV(), color(9, 8, 7, 6));
        EXPECT_TRUE(m->cullState.enable.cV());
        EXPECT_TRUE(m->hasBBRef());
        EXPECT_FALSE(m->hasBBVert());
        EXPECT_EQ(m->world()(3, 0), 5.0f);
        EXPECT_EQ(m->getTransformState().world().cV()(3, 0), 5.0f);
    }
    // A later change of the source reaches neither copy.
    source.shading.setValue(1ul);
    EXPECT_EQ(copy.shading.cV(), 0ul);
    EXPECT_EQ(assigned.shading.cV(), 0ul);
}

// The defaults a mesh kind without edge records, deletion or vertex selection keeps: they answer
// fixed values and change nothing, whatever the mesh behind holds.
TEST(meshInterface, defaultsAnswerFixedValuesAndChangeNothing)
{
    triangleMeshInterface m;
    buildInterface(m, 4, twoTriangles());
    m.mesh.computeEVEF();
    m.mesh.computeVE(true);
    m.mesh.selectFace(0);
    m.mesh.deleteFace(1);
    const RIR::MESH::editMesh before(m.mesh);

    struct Case
    {
        const char* name;
        std::function<bool(triangleMeshInterface&)> answers;
    } cases[] = {
        {"getvPos leaves its outputs",
         [](triangleMeshInterface& i)
         {
             float x = 7, y = 8, z = 9;
             i.getvPos(1, x, y, z);
             return x == 7 && y == 8 && z == 9;
         }},
        {"setvPos", [](triangleMeshInterface& i) { return i.setvPos(1, 5, 5, 5), true; }},
        {"vENum", [](triangleMeshInterface& i) { return i.vENum(1) == 0; }},
        {"eF", [](triangleMeshInterface& i) { return i.eF(0, 0) == 0; }},
        {"eFNum", [](triangleMeshInterface& i) { return i.eFNum(0) == 0; }},
        {"getSelFn", [](triangleMeshInterface& i) { return i.getSelFn() == 0; }},
        {"getSelVn", [](triangleMeshInterface& i) { return i.getSelVn() == 0; }},
        {"f2vNum", [](triangleMeshInterface& i) { return i.f2vNum(0) == 3; }},
        {"hasVertFlags", [](triangleMeshInterface& i) { return i.hasVertFlags(); }},
        {"hasEdgeFlags", [](triangleMeshInterface& i) { return i.hasEdgeFlags(); }},
        {"isFaceDeleted", [](triangleMeshInterface& i) { return !i.isFaceDeleted(1); }},
        {"isVertexSelected", [](triangleMeshInterface& i) { return !i.isVertexSelected(0); }},
        {"isVertexDeleted", [](triangleMeshInterface& i) { return !i.isVertexDeleted(0); }},
        {"selectVert", [](triangleMeshInterface& i) { return i.selectVert(3), true; }},
        {"deselectVert", [](triangleMeshInterface& i) { return i.deselectVert(0), true; }},
        {"deselectAllVertices", [](triangleMeshInterface& i) { return i.deselectAllVertices(), true; }},
        {"invertVertexSelection", [](triangleMeshInterface& i) { return i.invertVertexSelection(), true; }},
        {"resizeFvData", [](triangleMeshInterface& i) { return i.resizeFvData(100), true; }},
        {"resizeVertFlags", [](triangleMeshInterface& i) { return i.resizeVertFlags(100), true; }},
        {"computeVertexFlags", [](triangleMeshInterface& i) { return i.computeVertexFlags(), true; }},
        {"computeEdgeFlags", [](triangleMeshInterface& i) { return i.computeEdgeFlags(), true; }},
        {"vertexNormalResize", [](triangleMeshInterface& i) { return i.vertexNormalResize(100), true; }},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(c.answers(m)) << c.name;
        EXPECT_TRUE(sameMesh(m.mesh, before)) << c.name;
        EXPECT_EQ(m.mesh.vPos(1), before.vPos(1)) << c.name;
    }
}

// Without edge records vE and eV hand out a scratch value of their own mesh; what a caller writes
// through it is gone by the next call and never reaches another mesh.
TEST(meshInterface, edgeRecordDefaultsHandOutAScratchValuePerMesh)
{
    triangleMeshInterface a, b;
    const triangleMeshInterface& constA = a;
    a.vE(0, 0) = 42;
    EXPECT_EQ(a.vE(3, 1), meshInterface::NO_EDGE_RECORD);
    a.eV(0, 1) = 43;
    EXPECT_EQ(constA.eV(2, 0), meshInterface::NO_EDGE_RECORD);
    EXPECT_EQ(constA.vE(0, 0), meshInterface::NO_EDGE_RECORD);
    EXPECT_NE(&a.vE(0, 0), &b.vE(0, 0));
    b.eV(0, 0) = 44;
    EXPECT_EQ(a.eV(0, 0), meshInterface::NO_EDGE_RECORD);
}

TEST(meshInterface, boxDefaultsAndTheColourBytesForm)
{
    triangleMeshInterface m;
    buildInterface(m, 3, {{0, 1, 2}});
    m.boxRef.V().add(P3(1, 1, 1));
    m.boxVert.V().add(P3(2, 2, 2));
    EXPECT_TRUE(m.hasBBRef());
    EXPECT_TRUE(m.hasBBVert());
    m.clearAxisAlignedBoundingBoxRef();
    EXPECT_FALSE(m.hasBBRef());
    EXPECT_TRUE(m.hasBBVert());
    m.clearAxisAlignedBoundingBoxVert();
    EXPECT_FALSE(m.hasBBVert());

    m.setVertexColor(10, 20, 30, 40);
    ASSERT_EQ(m.colorsPainted.size(), 1u);
    EXPECT_EQ(m.colorsPainted[0], color(10, 20, 30, 40));
    EXPECT_EQ(m.vCol(2), color(10, 20, 30, 40));
}

// Each side's first meeting sets both end bytes to 1, later ones add 1, so a byte depends on the
// order in which the faces reach its vertex.
TEST(meshInterface, boundaryBytesFollowTheWalkAsWritten)
{
    Faces copies(129, std::vector<unsigned>{0, 1, 2});
    struct Case
    {
        const char* name;
        unsigned vertices;
        Faces faces;
        std::vector<unsigned> deleted;
        Bytes expected;
    } cases[] = {
        {"two triangles", 4, twoTriangles(), {}, {1, 1, 1, 1}},
        {"unused vertex", 5, twoTriangles(), {}, {1, 1, 1, 1, 0}},
        {"umbrella, faces in fan order", 5, umbrella({0, 1, 2, 3}), {}, {2, 2, 2, 2, 4}},
        {"umbrella, faces reordered", 5, umbrella({0, 2, 1, 3}), {}, {2, 2, 2, 2, 5}},
        {"deleted face left out", 4, twoTriangles(), {0}, {0, 1, 1, 1}},
        {"quad, shared side met last", 5, {{0, 1, 2, 3}, {2, 4, 3}}, {}, {1, 1, 2, 2, 1}},
        // 1 + 128 * 2 would wrap round to exactly 1; the bytes stop at 255.
        {"129 copies of a triangle", 3, copies, {}, {255, 255, 255}},
    };
    for (const Case& c : cases)
    {
        polygonMeshInterface m;
        buildInterface(m, c.vertices, c.faces);
        for (unsigned f : c.deleted)
            m.mesh.deleteFace(f);
        Bytes bytes(2, 9);
        m.markBoundaryVertex(bytes);
        EXPECT_EQ(bytes, c.expected) << c.name;
    }
}

TEST(meshInterface, borderVerticesEndSidesThatOneLiveFaceUses)
{
    struct Case
    {
        const char* name;
        unsigned vertices;
        Faces faces;
        std::vector<unsigned> deleted;
        std::vector<bool> expected;
    } cases[] = {
        {"two triangles", 4, twoTriangles(), {}, {true, true, true, true}},
        {"closed tetrahedron", 4, tetrahedron(), {}, {false, false, false, false}},
        {"tetrahedron, one face deleted", 4, tetrahedron(), {0}, {true, true, true, false}},
        {"unused vertex", 5, tetrahedron(), {}, {false, false, false, false, false}},
        {"2 x 2 quads", 9, grid(2, 2), {}, {true, true, true, true, false, true, true, true, true}},
        // Sides count in either direction, so a face turned the wrong way still closes the mesh.
        {"tetrahedron, one face turned",
         4,
         {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}},
         {},
         {false, false, false, false}},
        {"no live face", 3, {{0, 1, 2}}, {0}, {false, false, false}},
    };
    for (const Case& c : cases)
    {
        polygonMeshInterface m;
        buildInterface(m, c.vertices, c.faces);
        for (unsigned f : c.deleted)
            m.mesh.deleteFace(f);
        std::vector<bool> border(1, true);
        m.markBorderVertex(border);
        EXPECT_EQ(border, c.expected) << c.name;
    }
}

TEST(meshInterface, selectBorderVerdexSelectsTheBorderVertices)
{
    polygonMeshInterface m;
    buildInterface(m, 9, grid(2, 2));
    EXPECT_EQ(m.selectBorderVerdex(), 8u);
    for (unsigned v = 0; v < 9; ++v)
        EXPECT_EQ(m.isVertexSelected(v), v != 4) << v;
    EXPECT_EQ(m.getSelVn(), 8u);

    // A mesh kind without vertex selection selects nothing, but still counts the border.
    triangleMeshInterface t;
    buildInterface(t, 4, twoTriangles());
    EXPECT_EQ(t.selectBorderVerdex(), 4u);
    EXPECT_EQ(t.mesh.getSelVn(), 0u);
}

TEST(meshInterface, averageSideLengthOfTheLiveFaces)
{
    polygonMeshInterface m;
    EXPECT_EQ(m.computeAverageLengthEdge(), 0.0f);
    m.mesh.addVertex(0, 0, 0);
    m.mesh.addVertex(2, 0, 0);
    m.mesh.addVertex(2, 2, 0);
    m.mesh.addVertex(0, 2, 0);
    m.mesh.addVertex(0, 0, 8);
    m.mesh.addQuadFace(0, 1, 2, 3, true);
    m.mesh.addTriFace(0, 1, 4, true);
    // Square sides 2, 2, 2, 2; triangle sides 2, sqrt(68), 8.
    EXPECT_NEAR(m.computeAverageLengthEdge(), (10.0 + std::sqrt(68.0) + 8.0) / 7.0, 1e-5);
    m.mesh.deleteFace(1);
    EXPECT_FLOAT_EQ(m.computeAverageLengthEdge(), 2.0f);
}

TEST(meshInterface, inflateMovesLiveVerticesAlongTheirUnitNormals)
{
    polygonMeshInterface m;
    m.mesh.makeQuad(P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0));
    m.mesh.addVertex(5, 5, 5);
    m.mesh.vNor(4) = P3(0, 3, 0);
    m.mesh.deleteVertex(4);
    m.boxVert.V().add(P3(0, 0, 0));
    EXPECT_TRUE(m.inflate(0.5f));
    for (unsigned v = 0; v < 4; ++v)
        EXPECT_FLOAT_EQ(m.vPos(v).z, 0.5f) << v;
    EXPECT_EQ(m.vPos(4), P3(5, 5, 5));
    EXPECT_FALSE(m.hasBBVert());
    EXPECT_FALSE(m.hasVN());

    // The normals are computed first when missing; a mesh without vertices has none.
    EXPECT_TRUE(m.inflate(-0.5f));
    EXPECT_NEAR(m.vPos(2).z, 0.0f, 1e-6);
    polygonMeshInterface empty;
    EXPECT_FALSE(empty.inflate(1.0f));
}

TEST(meshInterface, plainTextWritersListPositionsAndLiveFaces)
{
    roveze_test::tempFolder folder;
    polygonMeshInterface m;
    m.mesh.addVertex(0, 0, 0);
    m.mesh.addVertex(1.5f, 0, 0);
    m.mesh.addVertex(1, 1, 0);
    m.mesh.addVertex(0, 1, -2);
    m.mesh.addQuadFace(0, 1, 2, 3, true);
    m.mesh.addTriFace(0, 2, 3, true);
    m.mesh.addTriFace(0, 1, 7, true); // names a missing vertex
    m.mesh.deleteFace(1);
    ASSERT_TRUE(m.writeObjToFile(folder.file("m.obj")));
    EXPECT_EQ(roveze_test::readBytes(folder.file("m.obj")),
              "v 0 0 0\nv 1.5 0 0\nv 1 1 0\nv 0 1 -2\nf 1 2 3 4\n");

    ASSERT_TRUE(m.writeBnptsToFile(folder.file("a.pts")));
    EXPECT_EQ(roveze_test::readBytes(folder.file("a.pts")), "0 0 0\n1.5 0 0\n1 1 0\n0 1 -2\n");

    // With vertex normals every live vertex gets its normal.
    polygonMeshInterface q;
    q.mesh.makeQuad(P3(0, 0, 0), P3(2, 0, 0), P3(2, 2, 0), P3(0, 2, 0));
    q.computeVertexFaceNormalizedNormals(true);
    q.mesh.deleteVertex(1);
    ASSERT_TRUE(q.writeBnptsToFile(folder.file("b.pts")));
    EXPECT_EQ(roveze_test::readBytes(folder.file("b.pts")), "0 0 0 0 0 1\n2 2 0 0 0 1\n0 2 0 0 0 1\n");

    EXPECT_FALSE(m.writeObjToFile(folder.file("missing/m.obj")));
    EXPECT_FALSE(m.writeBnptsToFile(folder.file("missing/a.pts")));
}

TEST(meshInterface, printStatsWritesTheCounts)
{
    RIR::MESH::editMesh m;
    build(m, 4, twoTriangles());
    m.selectFace(0);
    m.deleteFace(1);
    testing::internal::CaptureStdout();
    m.printStats();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("4 vertices"), std::string::npos) << out;
    EXPECT_NE(out.find("2 faces (1 deleted, 1 selected)"), std::string::npos) << out;
    EXPECT_NE(out.find("6 corners"), std::string::npos) << out;
}
