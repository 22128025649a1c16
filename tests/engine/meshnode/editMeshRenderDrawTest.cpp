#include "renderCacheFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using RIR::CORE::color;
using RIR::RENDERING::vertexDeclaration;
using roveze_test::buildGrid;
using roveze_test::cacheMesh;
using roveze_test::chunk;
using roveze_test::editMesh;
using roveze_test::heldContext;

namespace
{

const std::vector<std::string> geometryCalls = {
    "cacheVertexDeclaration", "discardVertexDeclaration", "cacheVertexBufferElement", "lockVertexBufferElement",
    "unlockVertexBufferElement", "discardVertexBuffer", "cacheIndexBuffer", "discardIndexBuffer",
    "addVertexDeclarationToDiscardList", "addVertexBufferToDiscardList", "addIndexBufferToDiscardList"};

int geometryCallCount(const heldContext& held)
{
    int n = 0;
    for (const std::string& call : geometryCalls)
        n += held.render.count(call);
    return n;
}

int chunkCount(const editMesh& m)
{
    int n = 0;
    for (auto kind : {editMesh::RCK_SURFACE, editMesh::RCK_EDGE, editMesh::RCK_VERTEX, editMesh::RCK_SELECTED})
        n += int(m.getRenderChunks(kind).size());
    return n;
}

// Every drawing mode on, faces selected: all seven builders have something to build.
void everythingOn(cacheMesh& m)
{
    m.setPointDrawing(true);
    m.setWireframeDrawing(true);
    m.selectFace(3);
}

// The bytes of every chunk of a kind: positions, normals, colours and indices.
std::vector<std::vector<std::uint8_t>> contents(const editMesh& m, editMesh::RENDER_CHUNK_KIND kind)
{
    std::vector<std::vector<std::uint8_t>> out;
    for (const chunk* c : m.getRenderChunks(kind))
    {
        out.push_back(roveze_test::component(*c, vertexDeclaration::VC_POS3F));
        out.push_back(roveze_test::component(*c, vertexDeclaration::VC_NOR3F));
        out.push_back(roveze_test::component(*c, vertexDeclaration::VC_COL4B));
        const std::vector<std::uint16_t> idx = roveze_test::indicesOf(*c);
        out.emplace_back(reinterpret_cast<const std::uint8_t*>(idx.data()),
                         reinterpret_cast<const std::uint8_t*>(idx.data() + idx.size()));
    }
    return out;
}

} // namespace

// A build whose valid flag is set calls no renderer operation, and a frame of a clean cache only
// draws.
TEST(editMeshRenderDraw, validFlagMeansNoRendererCall)
{
    cacheMesh m;
    buildGrid(m, 3, 3, true);
    everythingOn(m);
    heldContext held;
    m.renderChunks(&held.ctx);
    ASSERT_TRUE(m.isSmoothFaceRenderStateValid() && m.isEdgeRenderStateValid() && m.isVertexRenderStateValid() &&
                m.isSelectedFaceRenderStateValid());
    held.reset();
    EXPECT_TRUE(m.cacheChunks(&held.ctx));
    EXPECT_TRUE(m.cacheEdgeChunks(&held.ctx));
    EXPECT_TRUE(m.cacheVertChunks(&held.ctx));
    EXPECT_TRUE(m.cacheSelectedChunks(&held.ctx));
    EXPECT_TRUE(held.render.calls().empty());
    m.renderChunks(&held.ctx);
    EXPECT_EQ(geometryCallCount(held), 0);
    EXPECT_EQ(held.render.count("renderIndexedGeometry"), chunkCount(m));
    m.setSmoothShadingDrawing(false);
    m.renderChunks(&held.ctx);
    held.reset();
    EXPECT_TRUE(m.cacheFlatChunks(&held.ctx));
    EXPECT_TRUE(held.render.calls().empty());
}

// Flat drawing takes per-face colours only in face-colour mode with exactly one colour per face.
TEST(editMeshRenderDraw, faceColoursOnlyWhenSizesMatch)
{
    struct colourCase
    {
        editMesh::MESH_COLOR_DISPLAY_STATE state;
        int missing;
        bool faceColours;
    };
    for (const colourCase& c : std::vector<colourCase>{{editMesh::COLOR_DISPLAY_FACE, 0, true},
                                                       {editMesh::COLOR_DISPLAY_FACE, 1, false},
                                                       {editMesh::COLOR_DISPLAY_FACE, -1, false},
                                                       {editMesh::COLOR_DISPLAY_VERTEX, 0, false}})
    {
        cacheMesh m;
        buildGrid(m, 2, 2, true);
        m.fCol.assign(m.fn() - c.missing, color(1, 2, 3, 4));
        m.setColorDisplayState(c.state);
        m.setSmoothShadingDrawing(false);
        heldContext held;
        m.renderChunks(&held.ctx);
        const chunk& surface = *m.getRenderChunks(editMesh::RCK_SURFACE)[0];
        const std::vector<std::uint8_t> colours = roveze_test::component(surface, vertexDeclaration::VC_COL4B);
        ASSERT_EQ(colours.size(), 4 * surface.vertexCount);
        const color first = m.vCol(m.F2V(0, 0));
        const std::vector<std::uint8_t> expected =
            c.faceColours ? std::vector<std::uint8_t>{1, 2, 3, 4} : std::vector<std::uint8_t>{first.r, first.g, first.b, first.a};
        EXPECT_EQ(std::vector<std::uint8_t>(colours.begin(), colours.begin() + 4), expected) << c.missing;
        // A colour patch keeps to the same rule.
        m.updateFaces(std::vector<unsigned>{0}, false, false, true);
        m.renderChunks(&held.ctx);
        const std::vector<std::uint8_t> patched = roveze_test::component(surface, vertexDeclaration::VC_COL4B);
        EXPECT_EQ(std::vector<std::uint8_t>(patched.begin(), patched.begin() + 4), expected) << c.missing;
    }
}

// Discarding hands every chunk's GPU objects to the discard lists (surface, selected, vertex, edge)
// and nothing else; with the chunks held nothing happens.
TEST(editMeshRenderDraw, discardGoesThroughTheDiscardLists)
{
    cacheMesh m;
    buildGrid(m, 3, 3, true);
    everythingOn(m);
    heldContext held;
    m.renderChunks(&held.ctx);
    held.reset();
    m.lockRenderChunks.setValue(true);
    m.needDiscardRenderChunks();
    m.discardRenderChunks(&held.render);
    EXPECT_TRUE(held.render.calls().empty());
    m.lockRenderChunks.setValue(false);
    m.needDiscardRenderChunks();
    m.discardRenderChunks(&held.render);
    const std::vector<std::string> one = {"addVertexBufferToDiscardList", "addVertexDeclarationToDiscardList",
                                          "addIndexBufferToDiscardList"};
    std::vector<std::string> expected;
    const int chunks = chunkCount(m);
    ASSERT_GE(chunks, 4);
    for (int k = 0; k < chunks; ++k)
        expected.insert(expected.end(), one.begin(), one.end());
    EXPECT_EQ(held.render.calls(), expected);
    EXPECT_FALSE(m.isSmoothFaceRenderStateValid() || m.isEdgeRenderStateValid() || m.isVertexRenderStateValid() ||
                 m.isSelectedFaceRenderStateValid());
    // The next frame builds everything again; a delete request frees the chunk objects.
    m.renderChunks(&held.ctx);
    EXPECT_TRUE(m.isSmoothFaceRenderStateValid());
    m.needDiscardRenderChunks();
    m.needDeleteRenderChunks();
    held.reset();
    m.setPointDrawing(false);
    m.setWireframeDrawing(false);
    m.setSelectedFacesDrawing(false);
    m.setSurfaceDrawing(false);
    m.renderChunks(&held.ctx);
    EXPECT_EQ(held.render.count("addVertexBufferToDiscardList"), chunks);
    EXPECT_EQ(held.render.count("discardVertexBuffer"), 0);
    for (auto kind : {editMesh::RCK_SURFACE, editMesh::RCK_EDGE, editMesh::RCK_VERTEX, editMesh::RCK_SELECTED})
        EXPECT_TRUE(m.getRenderChunks(kind).empty());
}

// The selected-face overlay pushes its states in order around its draw, and deselecting every face
// drops its chunks on the next frame.
TEST(editMeshRenderDraw, selectedOverlay)
{
    cacheMesh m;
    buildGrid(m, 2, 2, true);
    m.selectFace(1);
    heldContext held;
    m.setFaceSelectionAlwaysOnTop(true);
    m.renderChunks(&held.ctx);
    const std::vector<std::string>& log = held.render.calls();
    std::vector<std::string> states;
    for (const std::string& call : log)
        if (call.rfind("set", 0) == 0 || call == "renderIndexedGeometry")
            states.push_back(call);
    const std::vector<std::string> expected = {"renderIndexedGeometry", "setColorMaterialState", "setMaterialState",
                                               "setAlphaState", "setBlendState", "setLightingState",
                                               "setCullState", "setZbufferState", "renderIndexedGeometry",
                                               "setZbufferState", "setCullState", "setLightingState",
                                               "setBlendState", "setAlphaState", "setMaterialState",
                                               "setColorMaterialState"};
    EXPECT_EQ(states, expected);
    ASSERT_EQ(m.getRenderChunks(editMesh::RCK_SELECTED).size(), 1u);
    EXPECT_EQ(held.render.draws.back().count, 3u);
    m.deselectAllFaces();
    m.renderChunks(&held.ctx);
    EXPECT_TRUE(m.getRenderChunks(editMesh::RCK_SELECTED).empty());
}

// A renderer that holds no geometry makes the surface build fail: nothing is drawn, not even the
// overlays, and the build is retried on the next frame.
TEST(editMeshRenderDraw, failedSurfaceBuildDrawsNothing)
{
    cacheMesh m;
    buildGrid(m, 2, 2, true);
    everythingOn(m);
    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext ctx(&render, nullptr);
    m.renderChunks(&ctx);
    EXPECT_FALSE(m.isSmoothFaceRenderStateValid());
    EXPECT_EQ(render.count("setAlphaState"), 0);
    EXPECT_EQ(render.count("setWireFrameState"), 0);
    render.holdGeometry = true;
    m.renderChunks(&ctx);
    EXPECT_TRUE(m.isSmoothFaceRenderStateValid());
    EXPECT_EQ(render.count("renderIndexedGeometry"), chunkCount(m));
}

// Patched buffers equal a full rebuild: random vertices move and change colour, marked through the
// edit marks, over several frames, in each drawing mode, across chunk borders.
TEST(editMeshRenderDraw, patchedBuffersEqualAFullRebuild)
{
    struct modeCase
    {
        const char* name;
        bool smooth;
        bool faceColours;
    };
    for (const modeCase& mode : std::vector<modeCase>{{"smooth", true, false}, {"flat", false, false},
                                                      {"flat, face colours", false, true}})
    {
        cacheMesh m;
        buildGrid(m, 150, 140, true);
        m.fCol.assign(m.fn(), color(9, 8, 7, 255));
        m.setColorDisplayState(mode.faceColours ? editMesh::COLOR_DISPLAY_FACE : editMesh::COLOR_DISPLAY_VERTEX);
        m.setSmoothShadingDrawing(mode.smooth);
        m.setPointDrawing(true);
        m.setWireframeDrawing(true);
        heldContext held;
        m.renderChunks(&held.ctx);
        ASSERT_GE(m.getRenderChunks(editMesh::RCK_SURFACE).size(), 2u);
        std::mt19937 random(7);
        std::uniform_int_distribution<unsigned> vertex(0, m.vn() - 1);
        std::uniform_real_distribution<float> shift(-0.01f, 0.01f);
        for (int frame = 0; frame < 4; ++frame)
        {
            std::vector<unsigned> moved;
            for (int i = 0; i < 40; ++i)
            {
                const unsigned v = vertex(random);
                m.vPos(v) += RIR::MATH::point3<float>(shift(random), shift(random), shift(random));
                m.setVertFlag(v, editMesh::VERT_SCRATCH);
                moved.push_back(v);
            }
            m.markForRenderingUpdateVerticesWith(moved, editMesh::VERT_SCRATCH);
            for (unsigned v : moved)
                m.unsetVertFlag(v, editMesh::VERT_SCRATCH);
            const unsigned recoloured = vertex(random);
            m.vCol(recoloured) = color(std::uint8_t(frame), 255, 0, 255);
            std::vector<unsigned> around;
            m.getFaceStar(recoloured, around);
            m.updateFaces(around, false, false, true);
            held.reset();
            m.renderChunks(&held.ctx);
            EXPECT_EQ(held.render.count("cacheVertexBufferElement"), 0) << mode.name;
            EXPECT_GT(held.render.count("lockVertexBufferElement"), 0) << mode.name;
        }
        cacheMesh rebuilt(m);
        heldContext fresh;
        rebuilt.renderChunks(&fresh.ctx);
        for (auto kind : {editMesh::RCK_SURFACE, editMesh::RCK_EDGE, editMesh::RCK_VERTEX})
            EXPECT_TRUE(contents(m, kind) == contents(rebuilt, kind)) << mode.name << " kind " << kind;
    }
}
