#include "nodeFixtures.h"

#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "engine/system/delegate.h"
#include "tests/engine/renderer/sceneLog.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using RIR::MESH::meshInterface;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::loggingNode;
using roveze_test::recordingRenderer;
using roveze_test::sceneLog;
using roveze_test::triangleGrid;
using roveze_test::unitSquare;
using P3 = RIR::MATH::point3<float>;

namespace
{

// One log for the renderer and the logging children.
struct scene
{
    scene() { render.holdGeometry = true; }
    sceneLog log;
    recordingRenderer render{&log};
    RIR::RENDERING::renderingContext ctx{&render, nullptr};

    // The log entries that name one of the given calls, in order.
    sceneLog only(const std::vector<std::string>& names) const
    {
        sceneLog out;
        for (const std::string& e : log)
            if (std::find(names.begin(), names.end(), e) != names.end() || e.rfind("r:", 0) == 0)
                out.push_back(e);
        return out;
    }
};

const std::vector<std::string> nodeStates = {"setTransformState", "setColorMaterialState", "setMaterialState",
                                             "setAlphaState",     "setBlendState",         "setCullState",
                                             "setPointSizeState", "renderIndexedGeometry"};

// Opens the back-to-front copy to the tests.
struct sortingNode : editMeshNode
{
    using editMeshNode::meshDepthOrdering;
};

struct callbackTarget
{
    void onRender(RIR::RENDERING::renderingContext*) { log->push_back("callback"); }
    sceneLog* log;
};

} // namespace

TEST(editMeshNodeRender, pushesAndPopsInOrderAroundTheDrawing)
{
    scene s;
    editMeshNode n;
    unitSquare(n);
    loggingNode child(&s.log, "child");
    child.connect(&n, false);
    n.render(&s.ctx);
    const sceneLog got = s.only(nodeStates);
    const sceneLog expected = {"setTransformState", "setColorMaterialState", "setMaterialState", "setAlphaState",
                               "setBlendState",     "setCullState",          "setPointSizeState",
                               "renderIndexedGeometry",
                               // pops: material, colour material, alpha, blend, cull, point size
                               "setMaterialState", "setColorMaterialState", "setAlphaState", "setBlendState",
                               "setCullState", "setPointSizeState", "r:child", "setTransformState"};
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(n.wasDrawn());
    EXPECT_EQ(s.ctx.transformStack->size(), 1u);
}

TEST(editMeshNodeRender, invisibleOrFlaglessNodesStillRenderTheirChildrenInTheirTransform)
{
    for (int variant = 0; variant < 2; ++variant)
    {
        scene s;
        editMeshNode n;
        unitSquare(n);
        RIR::MATH::matrix4<float> t;
        t(3, 0) = 5;
        n.setTransformMatrix(t);
        if (variant == 0)
            n.setVisible(false);
        else
            n.renderFlags.setValue(RIR::SYSTEM::flags<int>(0));
        loggingNode child(&s.log, "child");
        RIR::MATH::matrix4<float> seen(true);
        child.action = [&] { s.ctx.transformStack->getCurrentTransformState(seen); };
        child.connect(&n, false);
        n.render(&s.ctx);
        EXPECT_EQ(s.only(nodeStates), (sceneLog{"setTransformState", "r:child", "setTransformState"})) << variant;
        EXPECT_EQ(seen(3, 0), 5.0f) << "the child is drawn inside the node's transform";
        EXPECT_FALSE(n.wasDrawn());
        EXPECT_FALSE(n.discard()) << "never drawn";
    }
}

TEST(editMeshNodeRender, aRenderCallbackSuppressesTheMesh)
{
    scene s;
    editMeshNode n;
    unitSquare(n);
    callbackTarget target{&s.log};
    n.renderCallBack = RIR::SYSTEM::makeSharedDelegate<&callbackTarget::onRender>(&target);
    loggingNode child(&s.log, "child");
    child.connect(&n, false);
    n.render(&s.ctx);
    sceneLog got = s.only(nodeStates);
    EXPECT_EQ(s.render.count("renderIndexedGeometry"), 0);
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "callback"), 1);
    EXPECT_EQ(got, (sceneLog{"setTransformState", "r:child", "setTransformState"}));
}

TEST(editMeshNodeRender, depthSortedDrawingSkipsDeletedFacesFarthestFirst)
{
    scene s;
    editMeshNode n;
    // Three triangles one behind the other along z, the middle one deleted.
    for (int i = 0; i < 3; ++i)
    {
        const unsigned b = n.vn();
        n.addVertex(0, 0, float(-i));
        n.addVertex(1, 0, float(-i));
        n.addVertex(1, 1, float(-i));
        n.addTriFace(b, b + 1, b + 2);
    }
    n.checkState();
    n.computeNormals();
    n.deleteFace(1);
    using RIR::RENDERING::RENDERSTATE::viewportstate;
    viewportstate vp(0, 0, 100, 100, false, viewportstate::VIEWPORT_AS_DEFINED);
    vp.computeSize(vp);
    s.render.setViewportState(vp);
    n.renderFlags.setValue(RIR::SYSTEM::flags<int>(meshInterface::RENDER_FACES | meshInterface::RENDER_DEPTH_SORTED));
    n.render(&s.ctx); // the first frame takes the snapshots
    s.render.draws.clear();
    const std::size_t discardsBefore = std::size_t(s.render.count("addVertexBufferToDiscardList"));
    n.render(&s.ctx);
    ASSERT_EQ(s.render.draws.size(), 1u);
    EXPECT_EQ(s.render.draws[0].count, 6u) << "two live triangles";
    const RIR::RENDERING::vertexBuffer* b = s.render.draws[0].buffer;
    ASSERT_NE(b, nullptr);
    // The copy's buffers went to the discard list within the frame.
    EXPECT_GT(std::size_t(s.render.count("addVertexBufferToDiscardList")), discardsBefore);
    EXPECT_EQ(n.fn(), 3u);
    EXPECT_EQ(n.fV0(0), 0u) << "the node's own mesh keeps its order";
}

TEST(editMeshNodeRender, discardQueuesTheCacheOnceDrawn)
{
    scene s;
    editMeshNode n(&s.render);
    triangleGrid(n, 3, 3);
    EXPECT_FALSE(n.discard());
    n.render(&s.ctx);
    const int before = s.render.count("addVertexBufferToDiscardList");
    EXPECT_TRUE(n.discard());
    EXPECT_GT(s.render.count("addVertexBufferToDiscardList"), before);
    s.render.draws.clear();
    n.render(&s.ctx);
    EXPECT_EQ(s.render.draws.size(), 1u) << "the next frame builds the cache again";
    EXPECT_TRUE(n.invalidateRenderData());
}

TEST(editMeshNodeRender, edgesWithoutEdgeRecordsAreDrawnAsTheSurfaceInLineMode)
{
    scene s;
    editMeshNode n;
    unitSquare(n);
    n.render(&s.ctx);
    const std::size_t surfaceOnly = s.render.draws.size();
    EXPECT_EQ(s.render.count("setWireFrameState"), 0);
    s.render.draws.clear();
    n.setDisplayMode(3);
    n.render(&s.ctx);
    EXPECT_EQ(s.render.draws.size(), 2 * surfaceOnly) << "the surface, then its outline";
    EXPECT_EQ(s.render.count("setWireFrameState"), 2) << "line mode pushed and popped";
}

TEST(editMeshNodeRender, updateTakesTheTransformAndSendsTheTopAgain)
{
    scene s;
    RIR::MESH::EDITING::editableObject o;
    RIR::MATH::matrix4<float> t;
    t(3, 1) = 2;
    o.setTransformMatrix(t);
    loggingNode child(&s.log, "child");
    RIR::MATH::matrix4<float> seen(true);
    child.action = [] {};
    child.connect(&o, false);
    o.update(&s.ctx, nullptr);
    EXPECT_EQ(s.render.count("setTransformState"), 1) << "only the top, after the children";
    EXPECT_EQ(s.ctx.transformStack->size(), 1u);
    s.log.clear();
    o.render(&s.ctx);
    EXPECT_EQ(s.only(nodeStates), (sceneLog{"setTransformState", "r:child", "setTransformState"}));
}

TEST(renderingContextBox, drawsFortyEightUnlitVerticesOrNothing)
{
    scene s;
    s.ctx.renderBox(0, 0, 0, 1, 2, 3, false);
    EXPECT_TRUE(s.log.empty()) << "no call at all";
    RIR::RENDERING::RENDERSTATE::lightingstate lit(true, false);
    s.render.setLightingState(lit);
    s.log.clear();
    s.ctx.renderBox(1, 1, 1, 1, 1, 1, true);
    ASSERT_EQ(s.render.draws.size(), 1u);
    EXPECT_EQ(s.render.draws[0].mode, RIR::RENDERING::renderer::DM_LINES);
    EXPECT_EQ(s.render.draws[0].count, 48u);
    EXPECT_EQ(s.render.count("setLightingState"), 2) << "unlit, then the previous lighting again";
    EXPECT_TRUE(s.render.getCurrentLightingState().enable.cV());

    recordingRenderer refusing;
    RIR::RENDERING::renderingContext ctx(&refusing, nullptr);
    ctx.renderBox(0, 0, 0, 1, 1, 1, true);
    EXPECT_EQ(refusing.count("renderIndexedGeometry"), 0) << "a refused buffer draws nothing";
}

TEST(editMeshNodeRender, treeBoxesAreDrawnDepthFirst)
{
    scene s;
    editMeshNode n;
    n.drawFABBtree(&s.ctx);
    EXPECT_TRUE(s.render.draws.empty()) << "no tree, nothing drawn";
    triangleGrid(n, 4, 4);
    n.computeFABBTree(4);
    n.computeVABBTree(4);
    n.drawFABBtree(&s.ctx);
    EXPECT_GE(s.render.draws.size(), 3u);
    const std::size_t faces = s.render.draws.size();
    n.drawVABBtree(&s.ctx);
    EXPECT_GT(s.render.draws.size(), faces);
}

TEST(editMeshNodeRender, theDepthSortedCopyListsLiveFacesFarthestFirst)
{
    scene s;
    sortingNode n;
    // Triangles at z = 0, -1 and -3. With the identity snapshots, the eye (the near point of the ray
    // under the context's corner) lies at (-1, -1, -1): farthest is z = -3, then z = 0, then z = -1.
    const float depth[3] = {0, -1, -3};
    for (float z : depth)
    {
        const unsigned b = n.vn();
        n.addVertex(0, 0, z);
        n.addVertex(1, 0, z);
        n.addVertex(1, 1, z);
        n.addTriFace(b, b + 1, b + 2);
    }
    n.checkState();
    n.computeNormals();
    using RIR::RENDERING::RENDERSTATE::viewportstate;
    viewportstate vp(0, 0, 100, 100, false, viewportstate::VIEWPORT_AS_DEFINED);
    vp.computeSize(vp);
    vp.clone(n.getViewportState());
    n.renderFlags.setValue(RIR::SYSTEM::flags<int>(meshInterface::RENDER_FACES | meshInterface::RENDER_DEPTH_SORTED));
    editMeshNode all, live;
    n.meshDepthOrdering(&s.ctx, all);
    ASSERT_EQ(all.fn(), 3u);
    EXPECT_EQ(all.fV0(0), 6u);
    EXPECT_EQ(all.fV0(1), 0u);
    EXPECT_EQ(all.fV0(2), 3u);
    EXPECT_FALSE(all.renderFlags.cV().isFlagSet(meshInterface::RENDER_DEPTH_SORTED));
    EXPECT_EQ(all.vn(), 9u);
    n.deleteFace(0);
    n.meshDepthOrdering(&s.ctx, live);
    ASSERT_EQ(live.fn(), 2u);
    EXPECT_EQ(live.fV0(0), 6u);
    EXPECT_EQ(live.fV0(1), 3u);
    EXPECT_EQ(n.fV0(0), 0u) << "the node's own mesh keeps its order";
}
