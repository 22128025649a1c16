// Drawing the render cache once per frame: requests first, then the surface, the selected-face
// overlay, the vertices and the edges, each brought up to date by a full build when its valid flag
// is clear or by rewriting only the marked slots of its chunks in place.
#include "engine/mesh/editMesh.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"

namespace RIR
{
namespace MESH
{

using RENDERING::renderer;
using RENDERING::vertexDeclaration;
using namespace RENDERING::RENDERSTATE;

namespace
{

// Writes source(slot, element) into every slot carrying needs-update of the locked component; a
// component that cannot be locked is left as it is.
template <class T, class Source>
void patchSlots(renderer* r, editMesh::renderChunk& c, vertexDeclaration::VERTEX_COMPONENTS component,
                Source&& source)
{
    void* data = nullptr;
    if (!r->lockVertexBufferElement(&c.vertices, component, data))
        return;
    T* out = static_cast<T*>(data);
    if (out)
        for (std::size_t s = 0; s < c.vertexFlags.size(); ++s)
            if (c.vertexFlags[s] & editMesh::renderChunk::RVS_NEEDS_UPDATE)
                source(s, out[s]);
    r->unlockVertexBufferElement(&c.vertices, component);
}

void clearMarks(editMesh::renderChunk& c)
{
    for (std::uint8_t& bits : c.vertexFlags)
        bits &= static_cast<std::uint8_t>(~editMesh::renderChunk::RVS_NEEDS_UPDATE);
    c.positionDirty = c.normalDirty = c.colorDirty = false;
}

// The element (vertex, or edge for a pair of slots) of each unit of a vertex or edge chunk: from
// firstElement on, skipping deleted ones when the chunk was built over deleted elements.
template <class Deleted>
std::vector<unsigned> elementsOf(const editMesh::renderChunk& c, std::size_t units, bool skipDeleted,
                                 unsigned count, Deleted&& deleted)
{
    std::vector<unsigned> out(units);
    unsigned e = c.firstElement;
    for (std::size_t u = 0; u < units; ++u, ++e)
    {
        while (skipDeleted && e < count && deleted(e))
            ++e;
        out[u] = e;
    }
    return out;
}

} // namespace

void editMesh::drawChunk(renderer* r, const renderChunk& c, int mode, unsigned count)
{
    if (c.cached && count)
        r->renderIndexedGeometry(&c.declaration, &c.vertices, &c.indices, renderer::DRAW_MODE(mode), count);
}

void editMesh::updateSurfaceChunk(renderer* r, renderChunk& c)
{
    auto vertexOf = [&](std::size_t s)
    {
        const unsigned k = s < c.cornerOfSlot.size() ? c.cornerOfSlot[s] : getMaxValue();
        return k < fvn() ? corners[k].vertex : getMaxValue();
    };
    if (c.positionDirty)
        patchSlots<MATH::point3<float>>(r, c, vertexDeclaration::VC_POS3F,
                                        [&](std::size_t s, MATH::point3<float>& out)
                                        {
                                            const unsigned v = vertexOf(s);
                                            if (v < vn())
                                                out = verts[v].position;
                                        });
    if (c.normalDirty)
        patchSlots<MATH::point3<float>>(r, c, vertexDeclaration::VC_NOR3F,
                                        [&](std::size_t s, MATH::point3<float>& out)
                                        {
                                            const unsigned v = vertexOf(s);
                                            const unsigned k = c.cornerOfSlot[s];
                                            if (smoothShadingDrawing && v < vn())
                                                out = verts[v].normal;
                                            else if (!smoothShadingDrawing && k < fvn() && corners[k].face < fn())
                                                out = faces[corners[k].face].normal;
                                        });
    if (c.colorDirty)
        patchSlots<CORE::color>(r, c, vertexDeclaration::VC_COL4B,
                                [&](std::size_t s, CORE::color& out)
                                {
                                    const unsigned v = vertexOf(s);
                                    const unsigned k = c.cornerOfSlot[s];
                                    if (!smoothShadingDrawing && k < fvn())
                                        out = flatSlotColor(corners[k].face, v);
                                    else if (v < vn())
                                        out = verts[v].col;
                                });
}

void editMesh::updateSelectedChunkPositions(renderer* r, renderChunk& c)
{
    void* data = nullptr;
    if (!r->lockVertexBufferElement(&c.vertices, vertexDeclaration::VC_POS3F, data))
        return;
    MATH::point3<float>* out = static_cast<MATH::point3<float>*>(data);
    for (std::size_t s = 0; out && s < c.vertexCount && s < c.cornerOfSlot.size(); ++s)
    {
        const unsigned k = c.cornerOfSlot[s];
        if (k < fvn() && corners[k].vertex < vn())
            out[s] = verts[corners[k].vertex].position;
    }
    r->unlockVertexBufferElement(&c.vertices, vertexDeclaration::VC_POS3F);
}

void editMesh::updateVertexChunk(renderer* r, renderChunk& c)
{
    const std::vector<unsigned> vertexOf =
        elementsOf(c, c.vertexFlags.size(), !vertexSlotOfVertex.empty(), vn(),
                   [this](unsigned v) { return isVertDeleted(v); });
    if (c.positionDirty)
        patchSlots<MATH::point3<float>>(r, c, vertexDeclaration::VC_POS3F,
                                        [&](std::size_t s, MATH::point3<float>& out)
                                        {
                                            if (vertexOf[s] < vn())
                                                out = verts[vertexOf[s]].position;
                                        });
    if (c.colorDirty)
        patchSlots<CORE::color>(r, c, vertexDeclaration::VC_COL4B, [&](std::size_t s, CORE::color& out)
                                { out = (c.vertexFlags[s] & renderChunk::RVS_SELECTED) ? colSelectedVertex : colVertex; });
    c.positionDirty = c.colorDirty = false;
}

void editMesh::updateEdgeChunk(renderer* r, renderChunk& c)
{
    const std::vector<unsigned> edgeOf =
        elementsOf(c, c.vertexFlags.size() / 2, !edgeSlotOfEdge.empty(), en(),
                   [this](unsigned e) { return isEdgeDeleted(e); });
    if (c.positionDirty)
        patchSlots<MATH::point3<float>>(r, c, vertexDeclaration::VC_POS3F,
                                        [&](std::size_t s, MATH::point3<float>& out)
                                        {
                                            const unsigned e = s / 2 < edgeOf.size() ? edgeOf[s / 2] : en();
                                            const unsigned v = e < en() ? edges[e].v[s % 2] : vn();
                                            if (v < vn())
                                                out = verts[v].position;
                                        });
    if (c.colorDirty)
        patchSlots<CORE::color>(r, c, vertexDeclaration::VC_COL4B,
                                [&](std::size_t s, CORE::color& out)
                                {
                                    const unsigned e = s / 2 < edgeOf.size() ? edgeOf[s / 2] : en();
                                    out = edgeDrawColor(e < en() ? e : 0,
                                                        (c.vertexFlags[s] & renderChunk::RVS_SELECTED) != 0);
                                });
    c.positionDirty = c.colorDirty = false;
}

// Marks the selected bit of the slots of every selected edge, then rewrites every edge colour.
void editMesh::checkEdgeColorBuffer(RENDERING::renderingContext* ctx)
{
    renderer* r = ctx ? ctx->renderer : nullptr;
    if (!edgeColorDirty || !r)
        return;
    for (renderChunk* c : edgeChunks)
    {
        if (!c)
            continue;
        c->colorDirty = false;
        const std::vector<unsigned> edgeOf =
            elementsOf(*c, c->vertexFlags.size() / 2, !edgeSlotOfEdge.empty(), en(),
                       [this](unsigned e) { return isEdgeDeleted(e); });
        for (std::size_t u = 0; u < edgeOf.size(); ++u)
            if (edgeOf[u] < en() && isEdgeSelected(edgeOf[u]))
                for (std::size_t s : {2 * u, 2 * u + 1})
                    c->vertexFlags[s] |= renderChunk::RVS_SELECTED;
        void* data = nullptr;
        if (!r->lockVertexBufferElement(&c->vertices, vertexDeclaration::VC_COL4B, data))
            continue;
        CORE::color* out = static_cast<CORE::color*>(data);
        for (std::size_t s = 0; out && s < c->vertexFlags.size(); ++s)
            out[s] = (c->vertexFlags[s] & renderChunk::RVS_SELECTED) ? colSelectedEdge : currentEdgeColor;
        r->unlockVertexBufferElement(&c->vertices, vertexDeclaration::VC_COL4B);
    }
    edgeColorDirty = false;
}

void editMesh::renderChunks(RENDERING::renderingContext* ctx)
{
    renderer* r = ctx ? ctx->renderer : nullptr;
    if (!renderEnabled || !r)
        return;
    if (!lockRenderChunks.cV())
    {
        discardRenderChunks(r);
        deleteRenderChunks();
    }
    if (vn() == 0)
        return;
    renderStateStack& states = *ctx->renderStateStack;

    if (surfaceDrawing)
    {
        const bool built = !smoothShadingDrawing ? cacheFlatChunks(ctx)
                           : unselectedFacesHidden ? cacheSelectedRegion(ctx)
                           : !selectedFacesHidden  ? cacheChunks(ctx)
                                                   : cacheDeselectedRegion(ctx);
        if (!built)
            return;
        // Two-sided lighting as a front and a back pass where the renderer can (the same picture, much
        // less work for a software rasteriser); the back pass draws the chunks in the front pass's order.
        const bool apart = r->beginFrontSides();
        std::vector<renderChunk*> drawnOrder;
        for (renderChunk* c : surfaceChunks)
            if (c && c->isClean())
            {
                drawChunk(r, *c, renderer::DM_TRIANGLES, c->indices.getIndexNumber());
                drawnOrder.push_back(c);
            }
        // All patches before the first draw of a patched chunk: a lock after a draw may make the
        // driver finish the frame so far.
        std::vector<renderChunk*> patched;
        for (renderChunk* c : surfaceChunks)
            if (c && !c->isClean())
            {
                updateSurfaceChunk(r, *c);
                patched.push_back(c);
            }
        for (renderChunk* c : patched)
        {
            drawChunk(r, *c, renderer::DM_TRIANGLES, c->indices.getIndexNumber());
            clearMarks(*c);
            drawnOrder.push_back(c);
        }
        if (apart)
        {
            r->beginBackSides();
            for (renderChunk* c : drawnOrder)
                drawChunk(r, *c, renderer::DM_TRIANGLES, c->indices.getIndexNumber());
            r->endSides();
        }
    }

    drawSelectionThisFrame = selectedFacesDrawing;
    if (!selectedFacesDrawing || selFn == 0)
    {
        discardSelectedFacesChunks(ctx);
        drawSelectionThisFrame = false;
    }
    bool selectionOk = true;
    if (drawSelectionThisFrame)
    {
        selectionOk = cacheSelectedChunks(ctx);
        if (selectionOk && faceSelectionUpdate)
        {
            for (renderChunk* c : selectedChunks)
                if (c)
                    updateSelectedChunkPositions(r, *c);
            faceSelectionUpdate = false;
        }
    }
    if (drawSelectionThisFrame && selectionOk)
    {
        colorMaterialstate colorMaterial(colorMaterialstate::CM_AMBIENT_AND_DIFFUSE,
                                         colorMaterialstate::FM_FRONT_AND_BACK);
        materialstate material;
        const CORE::color emissive(0, 0, 0, 50), ambient(150, 150, 150, 50), diffuse(150, 150, 150, 127),
            specular(0, 0, 0, 127);
        material.set(emissive, ambient, diffuse, specular, 0.0f, emissive, ambient, diffuse, specular, 0.0f);
        alphastate alpha(true, alphastate::AF_GEQUAL, 0.2f);
        blendstate blend(true, blendstate::SB_SRC_ALPHA, blendstate::DB_ONE_MINUS_SRC_ALPHA);
        lightingstate unlit(false, false);
        states.pushState(34, &colorMaterial, true);
        states.pushState(35, &material, true);
        states.pushState(0, &alpha, true);
        states.pushState(1, &blend, true);
        states.pushState(3, &unlit, true);
        if (faceSelectionAlwaysOnTop)
        {
            cullstate cull(true, cullstate::FF_CCW);
            zbufferstate noDepth(false, zbufferstate::DF_NEVER, false, false);
            states.pushState(2, &cull, true);
            states.pushState(74, &noDepth, true);
            for (renderChunk* c : selectedChunks)
                if (c)
                    drawChunk(r, *c, renderer::DM_TRIANGLES, c->indices.getIndexNumber());
            states.popState(74, true);
            states.popState(2, true);
        }
        else
            for (renderChunk* c : selectedChunks)
                if (c)
                    drawChunk(r, *c, renderer::DM_TRIANGLES, c->indices.getIndexNumber());
        states.popState(3, true);
        states.popState(1, true);
        states.popState(0, true);
        states.popState(35, true);
        states.popState(34, true);
    }

    if (!pointDrawing)
    {
        vertexSlotOfVertex.clear();
        vertexSlotOfVertex.shrink_to_fit();
        vertexChunkOfVertex.clear();
        vertexChunkOfVertex.shrink_to_fit();
    }
    else
    {
        if (!cacheVertChunks(ctx))
            return;
        // Chunks whose marks are consumed this frame (the update rules clear their states).
        std::vector<renderChunk*> marked;
        for (renderChunk* c : vertexChunks)
            if (c && !c->isClean())
                marked.push_back(c);
        if (vertexSelectionChanged)
        {
            vertexSelectionChanged = false;
            for (renderChunk* c : vertexChunks)
                if (c)
                    updateVertexChunk(r, *c);
        }
        for (renderChunk* c : marked)
            clearMarks(*c);
        lightingstate unlit(false, false);
        wireframestate points(wireframestate::FILL_POINTS);
        states.pushState(3, &unlit, true);
        states.pushState(77, &points, true);
        for (renderChunk* c : vertexChunks)
            if (c)
                drawChunk(r, *c, renderer::DM_POINTS, c->vertexCount);
        states.popState(77, true);
        states.popState(3, true);
    }

    if (!wireframeDrawing)
    {
        edgeSlotOfEdge.clear();
        edgeSlotOfEdge.shrink_to_fit();
        edgeChunkOfEdge.clear();
        edgeChunkOfEdge.shrink_to_fit();
    }
    else if (en() > 0 && cacheEdgeChunks(ctx))
    {
        checkEdgeColorBuffer(ctx);
        wireframestate lines(wireframestate::FILL_LINES);
        lightingstate unlit(false, false);
        states.pushState(77, &lines, true);
        states.pushState(3, &unlit, true);
        std::vector<renderChunk*> marked;
        for (renderChunk* c : edgeChunks)
        {
            if (!c)
                continue;
            if (!c->isClean())
            {
                marked.push_back(c);
                edgeSelectionChanged = false;
                updateEdgeChunk(r, *c);
            }
            drawChunk(r, *c, renderer::DM_LINES, c->indices.getIndexNumber());
        }
        for (renderChunk* c : marked)
            clearMarks(*c);
        states.popState(3, true);
        states.popState(77, true);
    }
}

void editMesh::renderUnshaded(RENDERING::renderingContext* ctx, CORE::color)
{
    renderer* r = ctx ? ctx->renderer : nullptr;
    if (!r || vn() == 0 || !surfaceDrawing)
        return;
    if (!(smoothShadingDrawing ? cacheChunks(ctx) : cacheFlatChunks(ctx)))
        return;
    for (renderChunk* c : surfaceChunks)
        if (c && c->isClean())
            drawChunk(r, *c, renderer::DM_TRIANGLES, c->indices.getIndexNumber());
}

} // namespace MESH
} // namespace RIR
