#include "renderCacheFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using roveze_test::buildGrid;
using roveze_test::cacheMesh;
using roveze_test::chunk;
using roveze_test::editMesh;
using roveze_test::heldContext;

namespace
{

// A mesh of one polygon with n corners whose surface and vertex chunks are built.
void buildPolygon(cacheMesh& m, heldContext& held, unsigned n)
{
    std::vector<unsigned> ids;
    for (unsigned i = 0; i < n; ++i)
    {
        m.addVertex(float(i), float((i * i) % 7), 0.0f);
        ids.push_back(i);
    }
    m.addPolyFace(ids, false);
    m.computeEVEF();
    m.computeVE(true);
    ASSERT_TRUE(m.cacheFlatChunks(&held.ctx));
}

std::vector<unsigned> markedSlots(const chunk& c)
{
    std::vector<unsigned> out;
    for (unsigned s = 0; s < c.vertexFlags.size(); ++s)
        if (c.vertexFlags[s] & chunk::RVS_NEEDS_UPDATE)
            out.push_back(s);
    return out;
}

} // namespace

// The face around an edge of corner position 0: that corner and both cyclic neighbours.
TEST(editMeshRenderMarks, faceAroundEdgeMarksCornerAndNeighbours)
{
    struct polygonCase
    {
        unsigned corners;
        std::vector<unsigned> marked;
    };
    for (const polygonCase& c : std::vector<polygonCase>{{3, {0, 1, 2}}, {5, {0, 1, 4}}})
    {
        cacheMesh m;
        heldContext held;
        buildPolygon(m, held, c.corners);
        editMesh::edgeFaceRecord r;
        r.set(0, 0);
        m.markFaceAroundEdge(r);
        const chunk& surface = *m.getRenderChunks(editMesh::RCK_SURFACE)[0];
        EXPECT_EQ(markedSlots(surface), c.marked) << c.corners;
        EXPECT_TRUE(surface.positionDirty && surface.normalDirty);
        EXPECT_FALSE(surface.colorDirty);
    }
}

// With the render flags held, the members that clear valid flags or mark vertices change nothing
// but the stored switch.
TEST(editMeshRenderMarks, heldFlagsStayAsTheyAre)
{
    cacheMesh m;
    buildGrid(m, 2, 2, true);
    heldContext held;
    m.setPointDrawing(true);
    m.renderChunks(&held.ctx);
    ASSERT_TRUE(m.isSmoothFaceRenderStateValid() && m.isVertexRenderStateValid());
    m.lockRenderFlags.setValue(true);
    m.invalidateAllRenderFlags();
    m.hideSelectedFaces();
    m.invalidateSelectedVertFlags(4, true, true);
    EXPECT_TRUE(m.isSmoothFaceRenderStateValid() && m.isVertexRenderStateValid());
    EXPECT_EQ(markedSlots(*m.getRenderChunks(editMesh::RCK_VERTEX)[0]).size(), 0u);
    m.lockRenderFlags.setValue(false);
    m.showAllFaces();
    EXPECT_FALSE(m.isSmoothFaceRenderStateValid() || m.isVertexRenderStateValid());
}

// Switches clear the valid flag of what they turn on, and only on a change.
TEST(editMeshRenderMarks, switchesClearTheirKind)
{
    cacheMesh m;
    buildGrid(m, 2, 2, false);
    heldContext held;
    m.setWireframeDrawing(true);
    m.renderChunks(&held.ctx);
    ASSERT_TRUE(m.isEdgeRenderStateValid());
    m.setWireframeDrawing(true);
    EXPECT_TRUE(m.isEdgeRenderStateValid());
    m.setSmoothShadingDrawing(false);
    m.renderChunks(&held.ctx);
    EXPECT_TRUE(m.isFlatFaceRenderStateValid());
    EXPECT_TRUE(m.isSmoothFaceRenderStateValid());
    m.setSmoothShadingDrawing(true);
    EXPECT_FALSE(m.isSmoothFaceRenderStateValid());
    EXPECT_TRUE(m.isFlatFaceRenderStateValid());
    m.setSmoothShadingDrawing(false);
    EXPECT_FALSE(m.isFlatFaceRenderStateValid());

    m.colorEdgesWithGhostColor();
    EXPECT_TRUE(m.edgesAreColoredWithGhostColor());
    m.renderChunks(&held.ctx);
    held.reset();
    m.colorEdgesWithGhostColor();
    m.renderChunks(&held.ctx);
    EXPECT_EQ(held.render.count("lockVertexBufferElement"), 0);
    m.colorEdgesWithDefaultColor();
    EXPECT_TRUE(m.edgesAreColoredWithDefaultColor());
}

// Edge marks: nothing for a deleted edge; both slots of a live selected edge carry the selected bit.
TEST(editMeshRenderMarks, edgeMarks)
{
    cacheMesh m;
    buildGrid(m, 2, 1, false);
    heldContext held;
    m.setWireframeDrawing(true);
    m.renderChunks(&held.ctx);
    const chunk& edges = *m.getRenderChunks(editMesh::RCK_EDGE)[0];
    m.selectEdge(1);
    m.invalidateSelectedEdgeFlags(1, true, true);
    EXPECT_EQ(edges.vertexFlags[2], chunk::RVS_NEEDS_UPDATE | chunk::RVS_SELECTED);
    EXPECT_EQ(edges.vertexFlags[3], chunk::RVS_NEEDS_UPDATE | chunk::RVS_SELECTED);
    m.renderChunks(&held.ctx);
    EXPECT_EQ(markedSlots(edges).size(), 0u);
    m.deleteEdge(2);
    m.invalidateSelectedEdgeFlags(2, true, true);
    EXPECT_EQ(markedSlots(edges).size(), 0u);
    EXPECT_FALSE(edges.positionDirty);
}

// Collecting the slots an edit of the selection touches: one entry per surface chunk, copied only
// for touched chunks; the face flags come back unchanged.
TEST(editMeshRenderMarks, accumulateRenderDataToUpdate)
{
    cacheMesh m;
    buildGrid(m, 4, 4, true);
    heldContext held;
    m.renderChunks(&held.ctx);
    std::vector<std::vector<unsigned char>> out(3, std::vector<unsigned char>(2, 9));
    testing::internal::CaptureStdout();
    m.accumulateRenderDataToUpdate(out);
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].empty());
    EXPECT_NE(printed.find("fposadj computed in"), std::string::npos);
    EXPECT_NE(printed.find("elapsed seconds for mesh render  update 1/3 "), std::string::npos);
    EXPECT_NE(printed.find(", numUpd(0)"), std::string::npos);
    EXPECT_NE(printed.find("update 3/3 "), std::string::npos);

    const std::vector<unsigned char> flagsBefore = m.faceFlagArray();
    m.selectVert(12);
    testing::internal::CaptureStdout();
    m.accumulateRenderDataToUpdate(out);
    printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m.faceFlagArray(), flagsBefore);
    ASSERT_EQ(out.size(), 1u);
    const chunk& surface = *m.getRenderChunks(editMesh::RCK_SURFACE)[0];
    EXPECT_EQ(out[0], surface.vertexFlags);
    EXPECT_GT(markedSlots(surface).size(), 6u);
    for (unsigned k = 0; k < m.fvn(); ++k)
        if (m.FV(k).vertex == 12)
        {
            EXPECT_EQ(surface.vertexFlags[m.FV(k).chunkSlot], chunk::RVS_NEEDS_UPDATE);
        }
    EXPECT_EQ(printed.find(", numUpd(0)"), std::string::npos);
}

// Marks on a cache whose chunk ids and slots belong to an older topology fall on nothing (the
// sanitizers would catch a write out of range).
TEST(editMeshRenderMarks, staleChunkIdsAndSlotsAreIgnored)
{
    cacheMesh m;
    buildGrid(m, 3, 3, true);
    heldContext held;
    m.setPointDrawing(true);
    m.setWireframeDrawing(true);
    m.renderChunks(&held.ctx);
    for (unsigned f = 0; f < m.fn(); f += 2)
        m.F(f).chunkId = 7;
    for (unsigned k = 0; k < m.fvn(); k += 3)
        m.FV(k).chunkSlot = 40000;
    for (unsigned i = 0; i < 20; ++i)
        m.addVertex(5.0f + float(i), 0.0f, 0.0f);
    m.addTriFace(16, 17, 18, false);
    m.addTriFace(19, 20, 21, false);
    m.computeEVEF();
    m.computeVE(true);
    m.selectAllVertices();
    const std::vector<unsigned> all = {0, 5, 17, 18, 19, 35};
    m.updateFaces(all, true, true, true);
    m.updateFacesByIdx(all);
    m.updateFacesByFlag(std::vector<unsigned char>(m.fn(), 1));
    m.updateFace(18);
    m.invokeSelVertRenderUpdate();
    m.invokeSelVertRenderUpdate({0, 30, 99});
    m.markForRenderingUpdateVerticesWith(editMesh::VERT_SELECTED);
    m.updateSelVertPosAndNorm(true);
    m.updateVertexNormalAndRenderState(35, true);
    m.invalidateSurfaceRenderFlags(true, true, true);
    m.invalidateVertSurfaceRenderFlags(30, true, true, true);
    for (unsigned v = 0; v < m.vn(); ++v)
        m.invalidateSelectedVertFlags(v, true, true);
    for (unsigned e = 0; e < m.en(); ++e)
        m.invalidateSelectedEdgeFlags(e, true, true);
    m.setVertRenderFlag(9, 0, chunk::RVS_NEEDS_UPDATE);
    m.setVertRenderFlag(0, 99999, chunk::RVS_NEEDS_UPDATE);
    EXPECT_FALSE(m.getVertRenderFlag(0, 99999, chunk::RVS_NEEDS_UPDATE));
    std::vector<std::vector<unsigned char>> out;
    testing::internal::CaptureStdout();
    m.accumulateRenderDataToUpdate(out);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m.getRenderChunks(editMesh::RCK_SURFACE)[0]->vertexFlags.size(), 16u);
    EXPECT_EQ(m.getRenderChunks(editMesh::RCK_VERTEX)[0]->vertexFlags.size(), 16u);
    // The next frame draws the rebuilt cache once the owner asks for it.
    m.invalidateAllRenderFlags();
    m.renderChunks(&held.ctx);
    EXPECT_EQ(m.getRenderChunks(editMesh::RCK_VERTEX)[0]->vertexFlags.size(), 36u);
}
