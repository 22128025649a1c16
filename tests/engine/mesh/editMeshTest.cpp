#include "engine/mesh/editMesh.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

using RIR::CORE::color;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using namespace roveze_test;
using P3 = point3<float>;

TEST(editMesh, recordsArePlainDataOfFixedSize)
{
    static_assert(std::is_trivially_copyable<editMesh::vert>::value, "");
    EXPECT_EQ(sizeof(editMesh::vert), 36u);
    EXPECT_EQ(sizeof(editMesh::face), 24u);
    EXPECT_EQ(sizeof(editMesh::edge), 12u);
    EXPECT_EQ(sizeof(editMesh::faceWEdgeRecord), 16u);
    EXPECT_EQ(sizeof(editMesh::edgeFaceRecord), 4u);
    // The field order the byte-for-byte formats read.
    EXPECT_EQ(offsetof(editMesh::vert, position), 12u);
    EXPECT_EQ(offsetof(editMesh::vert, col), 24u);
    EXPECT_EQ(offsetof(editMesh::vert, veFirst), 28u);
    EXPECT_EQ(offsetof(editMesh::face, firstCorner), 12u);
    EXPECT_EQ(offsetof(editMesh::face, chunkId), 20u);
    EXPECT_EQ(offsetof(editMesh::faceWEdgeRecord, vertex), 4u);
    EXPECT_EQ(offsetof(editMesh::faceWEdgeRecord, chunkSlot), 12u);
}

TEST(editMesh, packedWordsAreWrittenThroughMasks)
{
    editMesh::edge e{};
    e.set(0x03FFFFFF, 63);
    EXPECT_EQ(e.efBase(), 0x03FFFFFFu);
    EXPECT_EQ(e.faceCount(), 63u);
    e.setFaceCount(64); // does not fit: the base stays
    EXPECT_EQ(e.efBase(), 0x03FFFFFFu);
    e.setFaceCount(5);
    e.setEfBase(0x04000001); // does not fit: the count stays
    EXPECT_EQ(e.faceCount(), 5u);
    EXPECT_EQ(e.efBase(), 1u);

    editMesh::edgeFaceRecord r{};
    r.set(0x04000007, 69);
    EXPECT_EQ(r.faceId(), 7u);
    EXPECT_EQ(r.cornerPosition(), 69u & 0x3F);
    EXPECT_EQ(std::uint32_t(r) & 0x3FFFFFF, 7u);
}

TEST(editMesh, newMeshIsEmptyWithTheDefaultColours)
{
    const editMesh m;
    EXPECT_EQ(m.vn() + m.fn() + m.en() + m.fvn(), 0u);
    EXPECT_EQ(m.getMaxValue(), 16000000u);
    EXPECT_EQ(m.faceColor(), color(255, 255, 255, 255));
    EXPECT_EQ(m.selectedFaceColor(), color(228, 172, 121, 70));
    EXPECT_EQ(m.edgeColor(), color(127, 255, 127, 255));
    EXPECT_EQ(m.selectedEdgeColor(), color(255, 127, 255, 255));
    EXPECT_EQ(m.vertexColor(), color(0, 0, 255, 255));
    EXPECT_EQ(m.selectedVertexColor(), color(255, 255, 127, 255));
    EXPECT_EQ(m.ghostEdgeColor(), color(200, 127, 200, 255));
    EXPECT_EQ(m.getSpatialMode(), 0u);
    EXPECT_TRUE(m.getBBox().isNull());
}

TEST(editMesh, buildingAppendsRecordsInOrder)
{
    editMesh m;
    editMesh::vert* first = &m.addVertex(P3(1, 2, 3));
    EXPECT_EQ(first, &m.V(0));
    m.addVertex(4, 5, 6);
    m.addVertex(7, 8, 9);
    m.addVertex(0, 0, 1);
    EXPECT_EQ(m.vPos(1), P3(4, 5, 6));
    EXPECT_EQ(m.vNor(1), P3(0, 0, 0));
    EXPECT_EQ(m.vCol(1), color(0, 0, 0, 0));
    EXPECT_EQ(m.V2ENUM(1), 0u);

    m.addTriFace(0, 1, 2, true);
    m.addQuadFace(0, 1, 2, 3, false);
    const unsigned poly[5] = {3, 2, 1, 0, 9}; // corner ids are not checked
    m.addFace(poly, 5, true);
    m.addPolyFace({2, 3}, false);
    ASSERT_EQ(m.fn(), 4u);
    EXPECT_EQ(m.fvn(), 14u);
    const unsigned expectedFirst[4] = {0, 3, 7, 12};
    const unsigned expectedCount[4] = {3, 4, 5, 2};
    for (unsigned f = 0; f < 4; ++f)
    {
        EXPECT_EQ(m.F(f).firstCorner, expectedFirst[f]);
        EXPECT_EQ(m.F2VNUM(f), expectedCount[f]);
        EXPECT_EQ(m.fNor(f), P3(0, 0, 0));
        EXPECT_EQ(m.F(f).chunkId, 0u);
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            EXPECT_EQ(m.FV(m.F(f).firstCorner + k).face, f);
    }
    EXPECT_EQ(m.F2V(2, 4), 9u);
    EXPECT_EQ(m.F2V(1, 3), 3u);
    EXPECT_TRUE(m.getNeedUpdateEVEF());
    EXPECT_EQ(m.en(), 0u) << "face insertion touches no edge";
}

TEST(editMesh, emptyPolygonAppendsNothing)
{
    editMesh m;
    editMesh::face& none = m.addPolyFace({}, true);
    EXPECT_EQ(m.fn(), 0u);
    EXPECT_EQ(none.cornerCount, 0u);
    build(m, 3, {{0, 1, 2}});
    EXPECT_EQ(&m.addPolyFace({}, true), &m.F(0));
    EXPECT_EQ(m.fn(), 1u);
}

TEST(editMesh, remakingAFaceLeavesItsOldCornersUnused)
{
    editMesh m;
    build(m, 4, {{0, 1, 2}});
    ASSERT_TRUE(m.makeQuadFace(0, 1, 2, 3, 0, true));
    EXPECT_EQ(m.F(0).firstCorner, 3u);
    EXPECT_EQ(m.F2VNUM(0), 4u);
    EXPECT_EQ(m.fvn(), 7u);
    EXPECT_EQ(m.getDelFvn(), 3u);
    EXPECT_TRUE(m.makeTriFace(3, 2, 1, 0, false));
    EXPECT_EQ(m.getDelFvn(), 7u);
    EXPECT_FALSE(m.makeTriFace(0, 1, 2, 5, false));
    EXPECT_FALSE(m.makePolyFace(nullptr, 3, 0, false));
}

TEST(editMesh, addEdgeAppendsAWireEdge)
{
    editMesh m;
    build(m, 4, twoTriangles());
    m.computeEVEF();
    m.computeVE(true);
    editMesh::edge& e = m.addEdge(3, 0);
    EXPECT_EQ(e.v[0], 3u);
    EXPECT_EQ(e.v[1], 0u);
    EXPECT_EQ(e.faceCount(), 0u);
    EXPECT_EQ(e.efBase(), unsigned(m.edgeFaceArray().size()));
    EXPECT_EQ(m.en(), 6u);
    EXPECT_TRUE(m.getNeedUpdateVE());
}

TEST(editMesh, capacityCallsChangeNoCount)
{
    editMesh m;
    EXPECT_EQ(m.allocateVertexArray(100), 0);
    EXPECT_EQ(m.allocateFaceArray(100), 0);
    EXPECT_EQ(m.allocateFVArray(300), 0);
    EXPECT_EQ(m.allocateEdgeArray(50), 0);
    m.expandVertexArray(10);
    m.expandFaceArray(10);
    m.expandFVArray(10);
    EXPECT_EQ(m.vn() + m.fn() + m.fvn() + m.en(), 0u);
    EXPECT_GE(m.vertArray().capacity(), 100u);
}

// Appending or remaking faces one call at a time with reserve moves the corner array a
// logarithmic number of times, not once per face.
TEST(editMesh, faceByFaceReserveGrowsTheCornerArrayGeometrically)
{
    struct Case
    {
        const char* name;
        std::function<void(editMesh&)> once;
    };
    const Case cases[] = {
        {"addTriFace", [](editMesh& m) { m.addTriFace(0, 0, 0, true); }},
        {"addPolyFace", [](editMesh& m) { m.addPolyFace({0, 0, 0, 0, 0}, true); }},
        {"makeQuadFace", [](editMesh& m) { m.makeQuadFace(0, 0, 0, 0, 0, true); }},
    };
    for (const Case& c : cases)
    {
        editMesh m;
        m.addVertex(0, 0, 0);
        m.addTriFace(0, 0, 0, false);
        unsigned moves = 0;
        const void* last = m.cornerArray().data();
        for (unsigned i = 0; i < 20000; ++i)
        {
            c.once(m);
            if (m.cornerArray().data() != last)
                ++moves;
            last = m.cornerArray().data();
        }
        EXPECT_GE(m.fvn(), 60000u) << c.name;
        EXPECT_LE(moves, 30u) << c.name;
    }
}

TEST(editMesh, resizeVertexData)
{
    editMesh m;
    build(m, 2, {});
    m.resizeVertexData(4);
    ASSERT_EQ(m.vn(), 4u);
    EXPECT_EQ(m.vPos(3), P3(0, 0, 0));
    EXPECT_EQ(m.V(3).veCount, 0u);
    m.checkMeshState();
    m.setVertFlag(3, editMesh::VERT_SELECTED | editMesh::VERT_DELETED);
    m.setSelVn(1);
    m.resizeVertexData(3);
    EXPECT_EQ(m.vn(), 3u);
    EXPECT_EQ(m.vertFlagArray().size(), 3u);
    EXPECT_EQ(m.getSelVn(), 0u);
    EXPECT_EQ(m.getDelVn(), 0u);
}

TEST(editMesh, checkMeshStateGrowsFlagArraysOnly)
{
    editMesh m;
    build(m, 4, twoTriangles());
    m.computeEVEF();
    m.checkMeshState();
    EXPECT_EQ(m.vertFlagArray().size(), 4u);
    EXPECT_EQ(m.faceFlagArray().size(), 2u);
    EXPECT_EQ(m.edgeFlagArray().size(), 5u);
    m.vertFlagArray().assign(10, 7);
    m.checkMeshState();
    EXPECT_EQ(m.vertFlagArray().size(), 10u) << "never shrinks";
    m.addVertex(0, 0, 0);
    m.vertFlagArray().resize(2);
    m.checkMeshState();
    EXPECT_EQ(m.vertFlagArray(), (std::vector<unsigned char>{7, 7, 0, 0, 0})) << "grown with zero bytes";
}

TEST(editMesh, flagTestsAndRawFlagWrites)
{
    editMesh m;
    build(m, 4, twoTriangles());
    // Short flag arrays read as 0.
    EXPECT_FALSE(m.isFaceDeleted(1));
    EXPECT_EQ(m.isFaceSelected(1), 0);
    EXPECT_EQ(m.isVertSelected(3), 0);
    m.setFaceFlag(1, editMesh::FACE_SELECTED);
    EXPECT_EQ(m.isFaceSelected(1), 1);
    EXPECT_EQ(m.getSelFn(), 0u) << "a raw bit write keeps no counter";
    m.setFaceFlag(7, editMesh::FACE_SELECTED); // no such face
    EXPECT_EQ(m.faceFlagArray().size(), 2u);
    m.setVertFlag(2, editMesh::VERT_SELECTED);
    EXPECT_EQ(m.isVertSelected(2), 1);
    EXPECT_FALSE(m.isVertDeleted(2));
    m.setVertFlag(2, editMesh::VERT_DELETED);
    EXPECT_TRUE(m.isVertDeleted(2));
    m.unsetVertFlag(2, editMesh::VERT_SELECTED);
    EXPECT_EQ(m.isVertSelected(2), 0);
    EXPECT_TRUE(m.getVertFlag(2, editMesh::VERT_DELETED));
    m.unsetFaceFlag(1, editMesh::FACE_SELECTED);
    EXPECT_EQ(m.isFaceSelected(1), 0);
}

TEST(editMesh, replaceAndCloneFaceFlags)
{
    editMesh m;
    build(m, 5, {{0, 1, 2}, {2, 1, 3}, {1, 3, 4, 0}});
    const unsigned char bytes[3] = {editMesh::FACE_SELECTED, editMesh::FACE_DELETED, editMesh::FACE_SELECTED};
    ASSERT_TRUE(m.replaceAllFaceFlags(3, bytes));
    EXPECT_EQ(m.getSelFn(), 2u);
    EXPECT_EQ(m.getSelFvn(), 7u);
    EXPECT_EQ(m.getDelFn(), 1u);
    unsigned char out[3] = {9, 9, 9};
    ASSERT_TRUE(m.cloneFaceFlags(out, 0, 3));
    EXPECT_EQ(0, std::memcmp(out, bytes, 3));
    EXPECT_FALSE(m.cloneFaceFlags(out, 2, 2));
    EXPECT_FALSE(m.replaceAllFaceFlags(2, nullptr));
    ASSERT_TRUE(m.replaceAllFaceFlags(1, bytes)); // shorter than the faces: grown later
    EXPECT_EQ(m.faceFlagArray().size(), 1u);
    m.checkMeshState();
    EXPECT_EQ(m.faceFlagArray().size(), 3u);
}

TEST(editMesh, clearingFlagsNeverBringsADeletedElementBack)
{
    editMesh m;
    build(m, 4, twoTriangles());
    m.computeEVEF();
    m.checkMeshState();
    m.setFaceFlag(0, editMesh::FACE_DELETED | editMesh::FACE_MARK);
    m.setFaceFlag(1, editMesh::FACE_SELECTED);
    m.setSelFn(1);
    m.setVertFlag(3, editMesh::VERT_DELETED | editMesh::VERT_SELECTED);
    m.setSelVn(1);
    m.setEdgeFlag(4, editMesh::EDGE_DELETED | editMesh::EDGE_PINNED);
    m.clearAllFlags(true);
    EXPECT_TRUE(m.isFaceDeleted(0));
    EXPECT_FALSE(m.getFaceFlag(0, editMesh::FACE_MARK));
    EXPECT_EQ(m.isFaceSelected(1), 0);
    EXPECT_TRUE(m.isVertDeleted(3));
    EXPECT_EQ(m.isVertSelected(3), 0);
    EXPECT_TRUE(m.isEdgeDeleted(4));
    EXPECT_FALSE(m.getEdgeFlag(4, editMesh::EDGE_PINNED));
    EXPECT_EQ(m.getSelFn() + m.getSelVn() + m.getSelEn(), 0u);

    // Without deleted elements the bytes are dropped.
    editMesh clean;
    build(clean, 3, {{0, 1, 2}});
    clean.checkMeshState();
    clean.setFaceFlag(0, editMesh::FACE_SELECTED);
    clean.clearFaceFlags(true);
    EXPECT_TRUE(clean.faceFlagArray().empty());
}

TEST(editMesh, channels)
{
    editMesh m;
    m.addAuxFloatData("matrix").data.assign(16, 1.5f);
    m.addAuxUIntData("ids").data = {7, 8};
    m.addAuxUCharData("marks").data = {1};
    EXPECT_EQ(m.auxFloatDataNum(), 1u);
    EXPECT_EQ(m.auxFloatDataName(0), "matrix");
    EXPECT_EQ(m.auxFloatData(0).size(), 16u);
    EXPECT_EQ(m.auxUIntData(0), (std::vector<unsigned>{7, 8}));
    EXPECT_EQ(m.auxUCharDataName(0), "marks");
    // Missing slots read as an empty name and no values.
    EXPECT_EQ(m.auxFloatDataName(3), "");
    EXPECT_TRUE(m.auxFloatData(3).empty());
    EXPECT_EQ(m.auxFloatChannel(3), nullptr);
}

namespace
{

// Two triangles with edges, a selected face, face colours, a channel and render settings.
void buildFilledMesh(editMesh& a)
{
    build(a, 4, twoTriangles());
    a.computeEVEF();
    a.computeVE(true);
    a.checkMeshState();
    a.setFaceFlag(1, editMesh::FACE_SELECTED);
    a.setSelFn(1);
    a.fCol.assign(2, color(1, 2, 3, 4));
    a.addAuxFloatData("matrix").data.assign(16, 2.0f);
    a.lockRenderFlags.setValue(true);
    a.setWireframeDrawing(true);
}

} // namespace

TEST(editMesh, copiesOwnTheirArraysAndChannels)
{
    editMesh a;
    buildFilledMesh(a);

    editMesh b(a);
    EXPECT_TRUE(b.lockRenderFlags.cV()) << "render holds and switches come across";
    EXPECT_FALSE(b.lockRenderChunks.cV());
    EXPECT_TRUE(b.isWireframeDrawingEnabled());
    EXPECT_EQ(b.vn(), 4u);
    EXPECT_EQ(b.en(), 5u);
    EXPECT_EQ(b.vertEdgeArray(), a.vertEdgeArray());
    EXPECT_EQ(b.isFaceSelected(1), 1);
    EXPECT_EQ(b.getSelFn(), 1u);
    EXPECT_EQ(b.fCol, a.fCol);
    ASSERT_EQ(b.auxFloatDataNum(), 1u);
    EXPECT_NE(b.auxFloatChannel(0), a.auxFloatChannel(0));
    b.auxFloatChannel(0)->data[0] = 9.0f;
    b.vPos(0) = P3(5, 5, 5);
    EXPECT_EQ(a.auxFloatData(0)[0], 2.0f);
    EXPECT_NE(a.vPos(0), P3(5, 5, 5));
    EXPECT_TRUE(b.isVertexTreeStale());

    editMesh c;
    c.addAuxUCharData("old");
    c = a;
    c = c;
    EXPECT_EQ(c.auxUCharDataNum(), 0u);
    EXPECT_EQ(c.auxFloatDataNum(), 1u);
    EXPECT_NE(c.auxFloatChannel(0), a.auxFloatChannel(0));
    EXPECT_EQ(c.fn(), 2u);
}

TEST(editMesh, aMovedMeshIsTheCopyAndLeavesItsSourceEmpty)
{
    editMesh a;
    buildFilledMesh(a);
    const editMesh copy(a);
    const editMesh::memAuxData<float>* channel = a.auxFloatChannel(0);

    editMesh b;
    b.addAuxUCharData("old");
    build(b, 3, {{0, 1, 2}});
    b = std::move(a);
    EXPECT_TRUE(sameMesh(b, copy));
    EXPECT_EQ(b.getSelFn(), 1u);
    EXPECT_TRUE(b.isWireframeDrawingEnabled());
    EXPECT_EQ(b.auxUCharDataNum(), 0u);
    ASSERT_EQ(b.auxFloatDataNum(), 1u);
    EXPECT_EQ(b.auxFloatChannel(0), channel) << "the channel itself comes across";
    EXPECT_EQ(b.auxFloatData(0), std::vector<float>(16, 2.0f));
    EXPECT_TRUE(b.isVertexTreeStale());
    EXPECT_EQ(a.vn() + a.fn() + a.en() + a.fvn(), 0u);
    EXPECT_EQ(a.auxFloatDataNum(), 0u);
    EXPECT_EQ(a.getSelFn(), 0u);
}

TEST(editMesh, cloneAndClear)
{
    editMesh a;
    build(a, 4, twoTriangles());
    a.addAuxFloatData("x");
    editMesh b;
    b.addAuxUIntData("gone");
    EXPECT_FALSE(b.clone(nullptr));
    EXPECT_TRUE(b.clone(a));
    EXPECT_EQ(b.fn(), 2u);
    EXPECT_EQ(b.auxUIntDataNum(), 0u);
    EXPECT_EQ(b.auxFloatDataNum(), 1u);
    EXPECT_TRUE(b.clone(&b));
    EXPECT_EQ(b.fn(), 2u);

    b.computeEVEF();
    b.computeVE(true);
    b.clear(true);
    EXPECT_EQ(b.vn() + b.fn() + b.en() + b.fvn(), 0u);
    EXPECT_TRUE(b.vertEdgeArray().empty());
    EXPECT_TRUE(b.edgeFaceArray().empty());
    EXPECT_TRUE(b.faceFlagArray().empty());
    EXPECT_EQ(b.auxFloatDataNum(), 0u);
    EXPECT_FALSE(b.getNeedUpdateEVEF());
}

TEST(editMesh, subsetCopiesFacesWithTheirVerticesInOrderOfFirstUse)
{
    editMesh src;
    build(src, 5, {{0, 1, 2}, {4, 2, 1}, {1, 3, 4}});
    src.checkMeshState();
    src.setFaceFlag(1, editMesh::FACE_SELECTED);
    src.setFaceFlag(2, editMesh::FACE_SELECTED);
    src.setVertFlag(4, editMesh::VERT_SELECTED);
    src.fNor(2) = P3(0, 0, 1);

    editMesh m;
    m.addAuxFloatData("replaced");
    ASSERT_TRUE(m.subset(src, {1, 2}));
    ASSERT_EQ(m.fn(), 2u);
    ASSERT_EQ(m.vn(), 4u);
    const unsigned expected[2][3] = {{0, 1, 2}, {2, 3, 0}};
    for (unsigned f = 0; f < 2; ++f)
        for (unsigned k = 0; k < 3; ++k)
            EXPECT_EQ(m.F2V(f, k), expected[f][k]);
    EXPECT_EQ(m.vPos(0), src.vPos(4));
    EXPECT_EQ(m.vPos(3), src.vPos(3));
    EXPECT_EQ(m.fNor(1), P3(0, 0, 1));
    EXPECT_EQ(m.getSelFn(), 2u);
    EXPECT_EQ(m.getSelFvn(), 6u);
    EXPECT_EQ(m.getSelVn(), 1u);
    EXPECT_EQ(m.isVertSelected(0), 1);
    EXPECT_EQ(m.auxFloatDataNum(), 0u);

    ASSERT_TRUE(m.subset(src, {0}));
    EXPECT_EQ(m.fn(), 1u);
    EXPECT_EQ(m.getSelFn(), 0u);
    EXPECT_FALSE(m.subset(src, {3}));
    EXPECT_EQ(m.fn(), 1u) << "a failed subset leaves the mesh as it was";
    EXPECT_FALSE(m.subset(m, {0}));

    ASSERT_TRUE(m.subset(src, {})) << "an empty list is a valid request";
    EXPECT_EQ(m.vn() + m.fn() + m.fvn(), 0u) << "an empty list gives an empty mesh, not the selection";
    EXPECT_EQ(m.getSelFn() + m.getSelVn(), 0u);
}

TEST(editMesh, cloneFaceAppendsTheSameCorners)
{
    editMesh src;
    build(src, 4, {{0, 1, 2}, {3, 2, 1, 0}});
    editMesh target;
    ASSERT_TRUE(editMesh::cloneFace(target, src, 1, false));
    ASSERT_EQ(target.fn(), 1u);
    EXPECT_EQ(target.F2VNUM(0), 4u);
    EXPECT_EQ(target.F2V(0, 0), 3u);
    EXPECT_FALSE(editMesh::cloneFace(target, src, 2, false));
    ASSERT_TRUE(editMesh::cloneFace(src, src, 1, true));
    EXPECT_EQ(src.F2V(2, 3), 0u);
}

TEST(editMesh, differentMeshesEditedOnDifferentThreads)
{
    auto work = [](editMesh& m)
    {
        build(m, 31 * 31, grid(30, 30));
        m.computeEVEF();
        m.computeVE(true);
        for (unsigned f = 0; f < m.fn(); f += 7)
            m.selectFace(f);
        for (unsigned v = 40; v < m.vn(); v += 97)
            m.deleteVertex(v);
        m.deleteWireEdges();
        m.compactEdges();
        m.compactFaces();
        m.compactVertices();
        m.removeUnreferencedVertices(false);
        m.computeEdges(false);
        m.computeVE(true);
    };
    editMesh serial;
    work(serial);
    std::vector<editMesh> meshes(4);
    std::vector<std::thread> threads;
    for (editMesh& m : meshes)
        threads.emplace_back(work, std::ref(m));
    for (std::thread& t : threads)
        t.join();
    for (const editMesh& m : meshes)
        EXPECT_TRUE(sameMesh(m, serial));
}

// A copy without adjacency holds the vertices, faces, corners and flags of a full copy and no edges (marked
// stale): the normals computed on it, its midpoint triangulation and the edges built on it again are a full
// copy's, byte for byte. Fitting a mesh's room changes none of its records.
TEST(editMesh, aCopyWithoutAdjacencyAnswersAsAFullCopy)
{
    editMesh source;
    build(source, 20, grid(4, 3));
    source.addPolyFace({0, 6, 11, 5}, true);
    source.computeEdges(false);
    source.computeVE(true);
    source.deleteFace(2);
    ASSERT_GT(source.en(), 0u);
    editMesh full, light;
    full.clone(source);
    ASSERT_TRUE(light.cloneWithoutAdjacency(source));
    EXPECT_EQ(light.en(), 0u);
    EXPECT_TRUE(light.getNeedUpdateEVEF());
    EXPECT_TRUE(sameBytes(light.vertArray(), full.vertArray()));
    EXPECT_TRUE(sameBytes(light.faceArray(), full.faceArray()));
    EXPECT_TRUE(sameBytes(light.cornerArray(), full.cornerArray()));
    EXPECT_EQ(light.faceFlagArray(), full.faceFlagArray());
    EXPECT_EQ(light.getDelFn(), full.getDelFn());
    for (editMesh* m : {&full, &light})
    {
        m->computeFaceNormals();
        m->computeNormalizedVertexNormals();
        m->midpointTriangulate(false, false);
    }
    EXPECT_TRUE(sameBytes(light.vertArray(), full.vertArray()));
    EXPECT_TRUE(sameBytes(light.faceArray(), full.faceArray()));
    EXPECT_TRUE(sameBytes(light.cornerArray(), full.cornerArray()));
    full.computeEdges(false);
    light.computeEdges(false);
    EXPECT_TRUE(sameBytes(light.edgeArray(), full.edgeArray()));
    EXPECT_TRUE(sameBytes(light.edgeFaceArray(), full.edgeFaceArray()));

    editMesh fitted;
    fitted.clone(full);
    fitted.expandVertexArray(1000);
    fitted.expandFVArray(1000);
    fitted.fitCapacity();
    EXPECT_TRUE(sameMesh(fitted, full));
    EXPECT_EQ(fitted.vertArray().capacity(), fitted.vertArray().size());
}
