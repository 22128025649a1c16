#include "renderCacheFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using roveze_test::buildGrid;
using roveze_test::cacheMesh;
using roveze_test::chunk;
using roveze_test::editMesh;
using roveze_test::heldContext;

namespace
{

using Faces = std::vector<std::vector<unsigned>>;

void build(editMesh& m, unsigned vertices, const Faces& faces)
{
    for (unsigned i = 0; i < vertices; ++i)
        m.addVertex(float(i), float((i * i) % 7), 0.0f);
    for (const std::vector<unsigned>& f : faces)
        m.addPolyFace(f, false);
    m.computeEVEF();
    m.computeVE(true);
}

struct partitionCase
{
    const char* name;
    unsigned vertices;
    Faces faces;
    editMesh::chunkPartition smooth;
    editMesh::chunkPartition flat;
};

} // namespace

// Surface partitions of small meshes: slots are shared vertices (smooth) or corners (flat).
TEST(editMeshRenderChunks, surfacePartitionTable)
{
    const std::vector<partitionCase> cases = {
        {"one triangle", 3, {{0, 1, 2}}, {1, 3, 3}, {1, 3, 3}},
        {"two triangles sharing an edge", 4, {{0, 1, 2}, {2, 1, 3}}, {1, 4, 4}, {2, 3, 4}},
        {"two quads sharing an edge", 6, {{0, 1, 4, 3}, {1, 2, 5, 4}}, {1, 6, 6}, {2, 4, 6}},
        {"quad repeating a vertex: fits shared, left out flat", 3, {{0, 1, 2, 0}}, {1, 3, 3}, {1, 0, 3}},
        {"no vertex", 0, {}, {0, 0, 0}, {1, 0, 0}},
    };
    for (const partitionCase& c : cases)
    {
        editMesh m;
        build(m, c.vertices, c.faces);
        m.makeChunks();
        EXPECT_EQ(m.getChunkPartition(editMesh::RCK_SURFACE), c.smooth) << c.name;
        m.makeFlatChunks();
        EXPECT_EQ(m.getChunkPartition(editMesh::RCK_SURFACE), c.flat) << c.name;
    }
}

// A face with more corners than a flat chunk holds gets no chunk; the build still succeeds and
// draws nothing of it, and marks on it fall on nothing. Shared slots hold it.
TEST(editMeshRenderChunks, faceLargerThanAChunkIsLeftOut)
{
    cacheMesh m;
    build(m, 3, {{0, 1, 2, 0}, {0, 1, 2}});
    heldContext held;
    ASSERT_TRUE(m.cacheChunks(&held.ctx));
    EXPECT_EQ(m.F(0).chunkId, 0);
    EXPECT_EQ(roveze_test::indicesOf(*m.getRenderChunks(editMesh::RCK_SURFACE)[0]).size(), 9u);
    ASSERT_TRUE(m.cacheFlatChunks(&held.ctx));
    EXPECT_EQ(m.F(0).chunkId, editMesh::NO_RENDER_CHUNK);
    EXPECT_EQ(m.F(1).chunkId, 0);
    const std::vector<chunk*>& list = m.getRenderChunks(editMesh::RCK_SURFACE);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->vertexCount, 3u);
    EXPECT_EQ(list[0]->indices.getIndexNumber(), 3u);
    m.updateFaces(std::vector<unsigned>{0}, true, true, true);
    m.updateFacesByIdx({0});
    m.updateFace(0);
    EXPECT_EQ(list[0]->vertexFlags.size(), 3u);
}

// 50,000 vertices: every chunk holds at most 20000 slots, every index addresses a slot of its chunk,
// and every live triangle is drawn once.
TEST(editMeshRenderChunks, largeMeshStaysWithinTheChunkLimit)
{
    cacheMesh m;
    buildGrid(m, 249, 199, true);
    ASSERT_GE(m.vn(), 50000u);
    heldContext held;
    ASSERT_TRUE(m.cacheChunks(&held.ctx));
    const editMesh::chunkPartition p = m.getChunkPartition(editMesh::RCK_SURFACE);
    EXPECT_EQ(p.capacity, 20000u);
    unsigned triangles = 0;
    for (const chunk* c : m.getRenderChunks(editMesh::RCK_SURFACE))
    {
        ASSERT_NE(c, nullptr);
        EXPECT_LE(c->vertexCount, 20000u);
        const std::vector<std::uint16_t> idx = roveze_test::indicesOf(*c);
        EXPECT_LT(*std::max_element(idx.begin(), idx.end()), c->vertexCount);
        triangles += unsigned(idx.size() / 3);
    }
    EXPECT_EQ(triangles, m.fn());
    EXPECT_GT(p.count, 2u);
}

// Vertex chunks: runs of 20000 live vertices; vertex v is in chunk v / 20000 at slot v mod 20000,
// and with deleted vertices the slot maps say where each live vertex went.
TEST(editMeshRenderChunks, vertexChunkTable)
{
    struct vertexCase
    {
        unsigned vertices;
        std::vector<unsigned> sizes;
    };
    for (const vertexCase& c : std::vector<vertexCase>{{45000, {20000, 20000, 5000}}, {40001, {20000, 20000, 1}}})
    {
        cacheMesh m;
        build(m, c.vertices, {});
        m.makeVertChunks();
        EXPECT_EQ(m.getChunkPartition(editMesh::RCK_VERTEX),
                  (editMesh::chunkPartition{unsigned(c.sizes.size()), c.sizes.back(), 20000}));
        heldContext held;
        m.setPointDrawing(true);
        m.renderChunks(&held.ctx);
        const std::vector<chunk*>& list = m.getRenderChunks(editMesh::RCK_VERTEX);
        ASSERT_EQ(list.size(), c.sizes.size());
        for (std::size_t k = 0; k < list.size(); ++k)
        {
            EXPECT_EQ(list[k]->vertexCount, c.sizes[k]) << c.vertices;
            EXPECT_EQ(list[k]->firstElement, 20000 * k);
        }
        ASSERT_EQ(held.render.draws.size(), c.sizes.size());
        EXPECT_EQ(held.render.draws.back().count, c.sizes.back());
        EXPECT_EQ(held.render.draws.back().mode, RIR::RENDERING::renderer::DM_POINTS);
        m.invalidateSelectedVertFlags(c.vertices - 1, true, false);
        EXPECT_EQ(list.back()->vertexFlags[(c.vertices - 1) % 20000], chunk::RVS_NEEDS_UPDATE);
        EXPECT_TRUE(list.back()->positionDirty);
    }

    cacheMesh m;
    build(m, 45000, {});
    m.deleteVertex(5);
    m.selectVert(6);
    heldContext held;
    m.setPointDrawing(true);
    m.renderChunks(&held.ctx);
    m.invalidateSelectedVertFlags(6, false, true);
    const chunk& first = *m.getRenderChunks(editMesh::RCK_VERTEX)[0];
    EXPECT_EQ(first.vertexFlags[5], chunk::RVS_NEEDS_UPDATE | chunk::RVS_SELECTED);
    EXPECT_EQ(first.vertexFlags[6], 0);
    EXPECT_EQ(m.getRenderChunks(editMesh::RCK_VERTEX)[2]->vertexCount, 4999u);
}

// Edge capacity is the vertex count rounded down to even; one vertex gives no edge chunk.
TEST(editMeshRenderChunks, edgeCapacity)
{
    cacheMesh m;
    build(m, 7, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}, {0, 5, 6}});
    m.makeEdgeChunks();
    ASSERT_EQ(m.en(), 11u);
    EXPECT_EQ(m.getChunkPartition(editMesh::RCK_EDGE), (editMesh::chunkPartition{4, 4, 6}));

    cacheMesh one;
    build(one, 1, {});
    one.addEdge(0, 0);
    heldContext held;
    EXPECT_FALSE(one.cacheEdgeChunks(&held.ctx));
    EXPECT_EQ(one.getChunkPartition(editMesh::RCK_EDGE).capacity, 0u);
    EXPECT_TRUE(one.getRenderChunks(editMesh::RCK_EDGE).empty());
}

// Region partitions leave the chunk ids of faces outside the region as they were.
TEST(editMeshRenderChunks, regionPartitionLeavesOtherFacesAlone)
{
    editMesh m;
    build(m, 4, {{0, 1, 2}, {2, 1, 3}});
    m.F(0).chunkId = 77;
    m.F(1).chunkId = 77;
    m.selectFace(1);
    m.computeSelectedRegionRenderData();
    EXPECT_EQ(m.F(0).chunkId, 77);
    EXPECT_EQ(m.F(1).chunkId, 0);
    m.computeDeselectedRegionRenderData();
    EXPECT_EQ(m.F(0).chunkId, 0);
}

// Deleting chunks happens only on request, and then the valid flags go with the chunks.
TEST(editMeshRenderChunks, deleteServesOnlyARequest)
{
    cacheMesh m;
    build(m, 4, {{0, 1, 2}, {2, 1, 3}});
    heldContext held;
    ASSERT_TRUE(m.cacheChunks(&held.ctx));
    m.deleteRenderChunks();
    EXPECT_EQ(m.getRenderChunks(editMesh::RCK_SURFACE).size(), 1u);
    EXPECT_TRUE(m.isSmoothFaceRenderStateValid());
    m.lockRenderChunks.setValue(true);
    m.needDeleteRenderChunks();
    m.deleteRenderChunks();
    EXPECT_EQ(m.getRenderChunks(editMesh::RCK_SURFACE).size(), 1u);
    m.lockRenderChunks.setValue(false);
    m.needDeleteRenderChunks();
    m.deleteRenderChunks();
    EXPECT_TRUE(m.getRenderChunks(editMesh::RCK_SURFACE).empty());
    EXPECT_FALSE(m.isSmoothFaceRenderStateValid());
}

// Selected-face chunks close as soon as another face of the same size would not fit.
TEST(editMeshRenderChunks, selectedChunksLookAhead)
{
    cacheMesh m;
    buildGrid(m, 120, 120, true);
    m.selectAllFaces();
    heldContext held;
    ASSERT_TRUE(m.cacheSelectedChunks(&held.ctx));
    const std::vector<chunk*>& list = m.getRenderChunks(editMesh::RCK_SELECTED);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0]->vertexCount, 19998u);
    unsigned corners = 0;
    for (const chunk* c : list)
        corners += c->vertexCount;
    EXPECT_EQ(corners, 3 * m.fn());
}
