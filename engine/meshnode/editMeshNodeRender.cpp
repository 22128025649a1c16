// The per-frame pass of the edit-mesh node: display flags brought in line, the states pushed, the
// mesh drawn under the node's mutex (or a copy sorted back to front), the snapshots kept for picking,
// the GPU data released, and the box drawing of the spatial trees.
#include "engine/meshnode/editMeshNode.h"

#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "engine/spatial/aabbtreeEditMesh.h"

#include <algorithm>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

using namespace RENDERING::RENDERSTATE;

void editMeshNode::render(RENDERING::renderingContext* ctx)
{
    if (!ctx)
    {
        node::render(ctx);
        return;
    }
    if (!rendererRef)
        rendererRef = ctx->renderer;
    // Held over every read and write of the mesh in the pass, the flag checks included, so a worker
    // that holds it while editing never races with the frame.
    lockRender();
    if (!mesh.lockRenderChunks.cV() && !mesh.lockRenderFlags.cV())
    {
        checkDisplayMode();
        checkRenderFlags();
    }
    updateRenderMatrix(ctx);
    ctx->transformStack->pushTransformState(transformSnapshot, true);
    if (!renderCallBack && isVisible() && renderFlags.cV().getMask() != 0)
    {
        renderStateStack& states = *ctx->renderStateStack;
        states.pushState(34, &colorMaterial, true);
        states.pushState(35, &material, true);
        states.pushState(0, &alphaState, true);
        states.pushState(1, &blendState, true);
        states.pushState(2, &cullState, true);
        states.pushState(36, &pointSizeState, true);
        drawn.store(true);
        if (renderFlags.cV().isFlagSet(RENDER_DEPTH_SORTED))
        {
            editMeshNode sorted(ctx->renderer);
            meshDepthOrdering(ctx, sorted);
            sorted.checkDisplayMode();
            sorted.checkRenderFlags();
            sorted.mesh.checkMeshState();
            sorted.mesh.renderChunks(ctx);
            sorted.mesh.needDiscardRenderChunks();
            sorted.mesh.discardRenderChunks(ctx->renderer);
        }
        else
        {
            mesh.renderChunks(ctx);
            if (renderFlags.cV().isFlagSet(RENDER_EDGES) && !mesh.isEdgeRenderStateValid())
                renderWireFrame(ctx);
        }
        states.popState(35, true);
        states.popState(34, true);
        states.popState(0, true);
        states.popState(1, true);
        states.popState(2, true);
        states.popState(36, true);
    }
    unlockRender();
    node::render(ctx);
    ctx->transformStack->popTransformState(true);
}

void editMeshNode::checkDisplayMode()
{
    switch (displayMode)
    {
    case OBJECT_MODE:
        mesh.edgeColor() = wireframeColor.cV();
        mesh.colorEdgesWithDefaultColor();
        mesh.setWireframeDrawing(wireframeInObjectMode);
        break;
    case FACE_MODE:
    case VERTEX_MODE:
    {
        const bool edges = displayMode == FACE_MODE ? wireframeInFaceMode : wireframeInVertexMode;
        if (mesh.isWireframeDrawingEnabled() == edges && mesh.edgesAreColoredWithGhostColor())
            break;
        mesh.setWireframeDrawing(edges);
        if (edges)
            mesh.colorEdgesWithGhostColor();
        break;
    }
    case EDGE_MODE:
        mesh.colorEdgesWithDefaultColor();
        break;
    }
}

void editMeshNode::checkRenderFlags()
{
    const SYSTEM::flags<int> bits = renderFlags.cV();
    mesh.setSurfaceDrawing(bits.isFlagSet(RENDER_FACES) && !transparentMode);
    if (mesh.en() > 0 && !mesh.getNeedUpdateEVEF())
        mesh.setWireframeDrawing(bits.isFlagSet(RENDER_EDGES));
    mesh.setPointDrawing(bits.isFlagSet(RENDER_POINTS));
    mesh.setSelectedFacesDrawing(bits.isFlagSet(RENDER_SELECTED_FACES));
    if (bits.isFlagSet(RENDER_POINTS))
        mesh.vertexColor() = pointColor.cV();
    checkMeshShading();
    const unsigned long s = shading.cV();
    if ((s == FLAT_SHADING || s == SMOOTH_SHADING) && !hasFN() && autoComputeNormals)
        computeVertexFaceNormalizedNormals(false);
}

void editMeshNode::updateRenderMatrix(RENDERING::renderingContext* ctx)
{
    RENDERING::renderer* r = ctx ? ctx->renderer : nullptr;
    if (!r)
        return;
    transformSnapshot.initWorldMatrix(transformMatrix * r->getCurrentTransformState().world().cV());
    cameraSnapshot = r->getCurrentCameraState();
    r->getCurrentViewportState().clone(viewportSnapshot);
}

void editMeshNode::renderWireFrame(RENDERING::renderingContext* ctx)
{
    renderStateStack& states = *ctx->renderStateStack;
    wireframestate lines(wireframestate::FILL_LINES);
    states.pushState(77, &lines, true);
    states.pushState(34, &colorMaterial, true);
    materialstate edges;
    const CORE::color none(0, 0, 0, 0), ambient(50, 50, 50, 50);
    edges.set(none, ambient, wireframeColor.cV(), none, 1.0f, none, ambient, wireframeColor.cV(), none, 1.0f);
    states.pushState(35, &edges, true);
    const bool surface = mesh.isSurfaceDrawingEnabled();
    mesh.setSurfaceDrawing(true);
    mesh.renderUnshaded(ctx, wireframeColor.cV());
    mesh.setSurfaceDrawing(surface);
    states.popState(77, true);
    states.popState(34, true);
    states.popState(35, true);
}

void editMeshNode::meshDepthOrdering(RENDERING::renderingContext* ctx, editMeshNode& target)
{
    MATH::point3<float> eye(0, 0, 0), direction;
    RENDERING::renderer::pickRay(ctx->x.cV(), ctx->y.cV(), viewportSnapshot, cameraSnapshot, transformSnapshot, eye,
                                 direction);
    std::vector<std::pair<float, unsigned>> order(fn());
    for (unsigned f = 0; f < fn(); ++f)
        order[f] = {(mesh.getFaceBarycenter(f) - eye).squaredLength(), f};
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    editMesh& out = target.mesh;
    out.allocateVertexArray(vn());
    out.allocateFaceArray(fn());
    out.allocateFVArray(mesh.fvn());
    for (unsigned v = 0; v < vn(); ++v)
    {
        editMesh::vert& added = out.addVertex(mesh.vPos(v));
        added.normal = mesh.vNor(v);
        added.col = mesh.vCol(v);
    }
    mesh.checkMeshState();
    for (const auto& entry : order)
        if (entry.second < fn() && !mesh.isFaceDeleted(entry.second) &&
            editMesh::cloneFace(out, mesh, entry.second, false))
            out.fNor(out.fn() - 1) = mesh.fNor(entry.second);

    target.faceNormalsAreUpdated = faceNormalsAreUpdated;
    target.vertexNormalsAreUpdated = vertexNormalsAreUpdated;
    SYSTEM::flags<int> bits = renderFlags.cV();
    bits.clearFlag(RENDER_DEPTH_SORTED);
    target.renderFlags.setValue(bits);
    target.shading.setValue(shading.cV());
    material.clone(target.material);
    colorMaterial.clone(target.colorMaterial);
    target.wireframeColor.setValue(wireframeColor.cV());
    target.pointColor.setValue(pointColor.cV());
    alphaState.clone(target.alphaState);
    blendState.clone(target.blendState);
    cullState.clone(target.cullState);
    pointSizeState.clone(target.pointSizeState);
    target.pointSize.setValue(pointSize.cV());
}

bool editMeshNode::discard()
{
    if (!rendererRef || !drawn.load())
        return false;
    lockRender();
    mesh.needDiscardRenderChunks();
    mesh.discardRenderChunks(rendererRef);
    mesh.needDeleteRenderChunks();
    mesh.invalidateAllRenderFlags();
    mesh.invalidateSelectedFaceFlags();
    unlockRender();
    return true;
}

bool editMeshNode::invalidateRenderData()
{
    mesh.invalidateAllRenderFlags();
    mesh.invalidateSelectedFaceFlags();
    return true;
}

void editMeshNode::updateFaces(const std::vector<unsigned>& faces, bool positions, bool normals, bool colors)
{
    mesh.updateFaces(faces, positions, normals, colors);
}

namespace
{

template <class Node> void drawBoxes(RENDERING::renderingContext* ctx, const Node* n)
{
    std::vector<const Node*> stack;
    if (n)
        stack.push_back(n);
    while (!stack.empty())
    {
        const Node* b = stack.back();
        stack.pop_back();
        ctx->renderBox(b->box.min.x, b->box.min.y, b->box.min.z, b->box.max.x, b->box.max.y, b->box.max.z, true);
        if (b->right)
            stack.push_back(b->right);
        if (b->left)
            stack.push_back(b->left);
    }
}

} // namespace

void editMeshNode::drawVABBtree(RENDERING::renderingContext* ctx)
{
    if (ctx && mesh.getVertexTree())
        drawBoxes(ctx, mesh.getVertexTree()->tree.root);
}

void editMeshNode::drawFABBtree(RENDERING::renderingContext* ctx)
{
    if (ctx && mesh.getFaceTree())
        drawBoxes(ctx, mesh.getFaceTree()->tree.root);
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
