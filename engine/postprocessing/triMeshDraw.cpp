// Drawing of the scan triangle mesh from its own GPU buffers: smooth shading shares the vertices
// through an index buffer, flat shading repeats every corner with its face's normal.
#include "engine/postprocessing/triMesh.h"

#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"

#include <type_traits>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

using RENDERING::renderer;
using RENDERING::vertexDeclaration;
using namespace RENDERING::RENDERSTATE;

static_assert(std::is_same<unsigned, std::uint32_t>::value, "face indices are uploaded as 32-bit indices");

namespace
{

constexpr int DRAWN_PASSES =
    meshInterface::RENDER_FACES | meshInterface::RENDER_EDGES | meshInterface::RENDER_POINTS;

// Ids of the render-state slots the passes use.
enum : int
{
    SLOT_ALPHA = 0,
    SLOT_BLEND = 1,
    SLOT_CULL = 2,
    SLOT_COLOR_MATERIAL = 34,
    SLOT_MATERIAL = 35,
    SLOT_POINT_SIZE = 36,
    SLOT_FILL = 77
};

// The same material on both sides: diffuse as given, a grey ambient, no emission or highlight.
materialstate overlayMaterial(const CORE::color& diffuse)
{
    const CORE::color none(0, 0, 0, 0), ambient(50, 50, 50, 50);
    materialstate m;
    m.set(none, ambient, diffuse, none, 1.0f, none, ambient, diffuse, none, 1.0f);
    return m;
}

} // namespace

bool triMesh::showsVertexColors() const
{
    return renderFlags.cV().isFlagSet(RENDER_VERTEX_COLORS) && hasVC();
}

bool triMesh::upload(RENDERING::vertexBuffer& buffer, std::uint32_t component, const void* data,
                     unsigned count, int& mask)
{
    const auto c = static_cast<vertexDeclaration::VERTEX_COMPONENTS>(component);
    if (!buffer.setMaskComponent(int(component)) ||
        !rendererRef->cacheVertexBufferElement(&buffer, c, data, count))
        return false;
    mask |= int(component);
    return true;
}

bool triMesh::cache(RENDERING::renderingContext*)
{
    if (!rendererRef || !(renderFlags.cV().getMask() & DRAWN_PASSES) || vn() == 0)
        return false;
    discard();
    cachedShading = std::uint32_t(shading.cV());
    cachedCorners = cachedVertices = 0;
    int mask = 0;
    bool uploaded = true;
    if (shading.cV() == SMOOTH_SHADING)
    {
        uploaded = upload(positionBuffer, vertexDeclaration::VC_POS3F, positions.data(), vn(), mask);
        if (uploaded && !hasVN())
            computeVertexFaceNormalizedNormals(false);
        if (uploaded && hasVN())
            uploaded = upload(normalBuffer, vertexDeclaration::VC_NOR3F, vertexNormals.data(), vn(), mask);
        if (uploaded && showsVertexColors())
            uploaded = upload(colorBuffer, vertexDeclaration::VC_COL4B, vertexColors.data(), vn(), mask);
        if (uploaded && !faceIndices.empty())
            uploaded = rendererRef->cacheIndexBuffer(&faceIndexBuffer, faceIndices.data(),
                                                     unsigned(faceIndices.size()));
        cachedCorners = unsigned(faceIndices.size());
        cachedVertices = vn();
    }
    else if (shading.cV() == FLAT_SHADING)
    {
        if (!hasFN())
            computeVertexFaceNormalizedNormals(false);
        const bool withNormals = hasFN(), withColours = showsVertexColors();
        std::vector<point> corners, normals;
        std::vector<CORE::color> colours;
        std::vector<bool> used(vn(), false);
        corners.reserve(faceIndices.size());
        normals.reserve(withNormals ? faceIndices.size() : 0);
        colours.reserve(withColours ? faceIndices.size() : 0);
        for (unsigned f = 0; f < fn(); ++f)
            for (unsigned k = 0; k < 3; ++k)
            {
                used[fV(f, k)] = true;
                corners.push_back(vPos(f, k));
                if (withNormals)
                    normals.push_back(faceNormals[f]);
                if (withColours)
                    colours.push_back(vCol(f, k));
            }
        for (unsigned v = 0; v < vn(); ++v)
            if (!used[v])
            {
                corners.push_back(positions[v]);
                normals.push_back(point(0.0f, 0.0f, 0.0f));
                if (withColours)
                    colours.push_back(CORE::color(0, 0, 0, 255));
            }
        const unsigned n = unsigned(corners.size());
        uploaded = upload(positionBuffer, vertexDeclaration::VC_POS3F, corners.data(), n, mask);
        if (uploaded && !normals.empty())
            uploaded = upload(normalBuffer, vertexDeclaration::VC_NOR3F, normals.data(),
                              unsigned(normals.size()), mask);
        if (uploaded && !colours.empty())
            uploaded = upload(colorBuffer, vertexDeclaration::VC_COL4B, colours.data(),
                              unsigned(colours.size()), mask);
        cachedCorners = unsigned(faceIndices.size());
        cachedVertices = n;
    }
    if (!uploaded || !declaration.setMaskComponent(mask) ||
        !rendererRef->cacheVertexDeclaration(&declaration))
    {
        discard();
        cachedCorners = cachedVertices = 0;
        return false;
    }
    return true;
}

void triMesh::render(RENDERING::renderingContext* ctx)
{
    updateRenderMatrix(ctx);
    const int passes = renderFlags.cV().getMask();
    if (ctx && ctx->renderStateStack && rendererRef && (passes & DRAWN_PASSES) && vn() > 0 &&
        (isCached() || cache(ctx)))
    {
        renderStateStack& states = *ctx->renderStateStack;
        states.pushState(SLOT_ALPHA, &alphaState, true);
        states.pushState(SLOT_BLEND, &blendState, true);
        states.pushState(SLOT_CULL, &cullState, true);
        states.pushState(SLOT_POINT_SIZE, &pointSizeState, true);
        if (passes & RENDER_FACES)
            renderTriangles(ctx);
        if (passes & RENDER_EDGES)
            renderWireFrame(ctx);
        if (passes & RENDER_POINTS)
            renderPoints(ctx);
        states.popState(SLOT_POINT_SIZE, true);
        states.popState(SLOT_CULL, true);
        states.popState(SLOT_BLEND, true);
        states.popState(SLOT_ALPHA, true);
    }
    SG::node::render(ctx);
}

bool triMesh::bindBuffers()
{
    renderer& r = *rendererRef;
    if (!r.setVertexDeclaration(&declaration) || !r.setVertexBuffer(&positionBuffer))
        return false;
    if (declaration.isVertexComponent(vertexDeclaration::VC_NOR3F) && !r.setVertexBuffer(&normalBuffer))
        return false;
    return !declaration.isVertexComponent(vertexDeclaration::VC_COL4B) || r.setVertexBuffer(&colorBuffer);
}

// The face triangles as cached: indexed in smooth shading, the repeated corners in flat shading.
void triMesh::drawCachedFaces()
{
    if (cachedCorners == 0 || !bindBuffers())
        return;
    if (cachedShading == std::uint32_t(SMOOTH_SHADING))
        rendererRef->setIndexBuffer(&faceIndexBuffer, renderer::DM_TRIANGLES, cachedVertices, cachedCorners);
    else
        rendererRef->draw(renderer::DM_TRIANGLES, 0, cachedCorners);
}

void triMesh::renderTriangles(RENDERING::renderingContext* ctx)
{
    renderStateStack& states = *ctx->renderStateStack;
    states.pushState(SLOT_COLOR_MATERIAL, &colorMaterial, true);
    states.pushState(SLOT_MATERIAL, &material, true);
    drawCachedFaces();
    states.popState(SLOT_COLOR_MATERIAL, true);
    states.popState(SLOT_MATERIAL, true);
}

void triMesh::renderWireFrame(RENDERING::renderingContext* ctx)
{
    renderOverlay(ctx, wireframestate::FILL_LINES, wireframeColor.cV());
}

void triMesh::renderPoints(RENDERING::renderingContext* ctx)
{
    renderOverlay(ctx, wireframestate::FILL_POINTS, pointColor.cV());
}

// The faces as lines, or every cached vertex as a point, in one diffuse colour.
void triMesh::renderOverlay(RENDERING::renderingContext* ctx, int fillMode, const CORE::color& diffuse)
{
    renderStateStack& states = *ctx->renderStateStack;
    wireframestate fill(static_cast<wireframestate::FILL_MODE>(fillMode));
    materialstate overlay = overlayMaterial(diffuse);
    states.pushState(SLOT_FILL, &fill, true);
    states.pushState(SLOT_COLOR_MATERIAL, &colorMaterial, true);
    states.pushState(SLOT_MATERIAL, &overlay, true);
    if (fillMode == wireframestate::FILL_LINES)
        drawCachedFaces();
    else if (cachedVertices > 0 && bindBuffers())
        rendererRef->draw(renderer::DM_POINTS, 0, cachedVertices);
    states.popState(SLOT_FILL, true);
    states.popState(SLOT_COLOR_MATERIAL, true);
    states.popState(SLOT_MATERIAL, true);
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
