// The render cache of the editable mesh: the chunk record, the display switches, the valid flags
// and the requests to discard or delete chunks, and the checked lookups the marks share.
#include "engine/mesh/editMesh.h"
#include "engine/renderer/renderer.h"

namespace RIR
{
namespace MESH
{

editMesh::renderChunk::renderChunk() {}

editMesh::renderChunk::~renderChunk() {}

void editMesh::setSurfaceDrawing(bool on)
{
    surfaceDrawing = on;
}

void editMesh::setSmoothShadingDrawing(bool on)
{
    if (on && !smoothShadingDrawing)
        smoothFaceRenderStateValid = false;
    else if (!on && smoothShadingDrawing)
        flatFaceRenderStateValid = false;
    smoothShadingDrawing = on;
}

void editMesh::setWireframeDrawing(bool on)
{
    if (on && !wireframeDrawing)
        edgeRenderStateValid = false;
    wireframeDrawing = on;
}

void editMesh::setPointDrawing(bool on)
{
    if (on && !pointDrawing)
        vertexRenderStateValid = false;
    pointDrawing = on;
}

void editMesh::setSelectedFacesDrawing(bool on)
{
    if (on != selectedFacesDrawing && !lockRenderFlags.cV())
        selectedFaceRenderStateValid = false;
    selectedFacesDrawing = on;
}

void editMesh::setFaceSelectionAlwaysOnTop(bool on)
{
    faceSelectionAlwaysOnTop = on;
}

void editMesh::setColorDisplayState(MESH_COLOR_DISPLAY_STATE state)
{
    colorDisplayState = state;
}

void editMesh::showAllFaces()
{
    unselectedFacesHidden = selectedFacesHidden = false;
    invalidateAllRenderFlags();
}

void editMesh::hideUnselectedFaces()
{
    unselectedFacesHidden = true;
    selectedFacesHidden = false;
    invalidateAllRenderFlags();
}

void editMesh::hideSelectedFaces()
{
    unselectedFacesHidden = false;
    selectedFacesHidden = true;
    invalidateAllRenderFlags();
}

void editMesh::colorEdgesWithGhostColor()
{
    if (currentEdgeColor == colGhostEdge)
        return;
    currentEdgeColor = colGhostEdge;
    edgeColorDirty = true;
}

void editMesh::colorEdgesWithDefaultColor()
{
    if (currentEdgeColor == colEdge)
        return;
    currentEdgeColor = colEdge;
    edgeColorDirty = true;
}

bool editMesh::edgesAreColoredWithGhostColor() const
{
    return currentEdgeColor == colGhostEdge;
}

bool editMesh::edgesAreColoredWithDefaultColor() const
{
    return currentEdgeColor == colEdge;
}

unsigned editMesh::getSelEdgeChunkId(unsigned e) const
{
    return edgeChunkCapacity ? e % edgeChunkCapacity : 0;
}

namespace
{

std::uint64_t slotsHeld(const std::vector<editMesh::renderChunk*>& list)
{
    std::uint64_t n = 0;
    for (const editMesh::renderChunk* c : list)
        if (c)
            n += c->vertexFlags.size();
    return n;
}

} // namespace

bool editMesh::checkEdgeRenderChunks() const
{
    return slotsHeld(edgeChunks) >= 2ull * en();
}

bool editMesh::checkVertRenderChunks() const
{
    return slotsHeld(vertexChunks) >= vn();
}

void editMesh::invalidateAllRenderFlags()
{
    if (lockRenderFlags.cV())
        return;
    vertexRenderStateValid = edgeRenderStateValid = false;
    smoothFaceRenderStateValid = flatFaceRenderStateValid = false;
}

void editMesh::invalidateEdgeFlags()
{
    if (!lockRenderFlags.cV())
        edgeRenderStateValid = false;
}

void editMesh::invalidateVertFlags()
{
    if (!lockRenderFlags.cV())
        vertexRenderStateValid = false;
}

void editMesh::invalidateSelectedVertFlags()
{
    if (lockRenderFlags.cV())
        return;
    vertexRenderStateValid = false;
    vertexSelectionChanged = true;
    checkMeshState();
}

void editMesh::invalidateSelectedFaceFlags()
{
    if (!lockRenderFlags.cV())
        selectedFaceRenderStateValid = false;
}

void editMesh::invalidateSelectedEdgeFlags(bool, bool)
{
    if (lockRenderFlags.cV())
        return;
    edgeRenderStateValid = false;
    edgeSelectionChanged = true;
}

void editMesh::updateFaceSelectionRenderState()
{
    faceSelectionUpdate = true;
}

void editMesh::needDiscardRenderChunks()
{
    if (!lockRenderChunks.cV())
        needDiscard = true;
}

void editMesh::needDeleteRenderChunks()
{
    if (!lockRenderChunks.cV())
        needDelete = true;
}

void editMesh::discardRenderChunks(RENDERING::renderer* r)
{
    if (lockRenderChunks.cV() || !needDiscard || !r)
        return;
    for (RENDER_CHUNK_KIND kind : {RCK_SURFACE, RCK_SELECTED, RCK_VERTEX, RCK_EDGE})
        for (renderChunk* c : chunkList(kind))
            if (c)
            {
                r->addVertexBufferToDiscardList(&c->vertices);
                r->addVertexDeclarationToDiscardList(&c->declaration);
                r->addIndexBufferToDiscardList(&c->indices);
                c->cached = false;
            }
    if (!lockRenderFlags.cV())
    {
        vertexRenderStateValid = edgeRenderStateValid = false;
        smoothFaceRenderStateValid = flatFaceRenderStateValid = selectedFaceRenderStateValid = false;
    }
    needDiscard = false;
}

const std::vector<editMesh::renderChunk*>& editMesh::getRenderChunks(RENDER_CHUNK_KIND kind) const
{
    return const_cast<editMesh*>(this)->chunkList(kind);
}

std::vector<editMesh::renderChunk*>& editMesh::chunkList(RENDER_CHUNK_KIND kind)
{
    switch (kind)
    {
    case RCK_EDGE:
        return edgeChunks;
    case RCK_VERTEX:
        return vertexChunks;
    case RCK_SELECTED:
        return selectedChunks;
    default:
        return surfaceChunks;
    }
}

editMesh::chunkPartition editMesh::getChunkPartition(RENDER_CHUNK_KIND kind) const
{
    switch (kind)
    {
    case RCK_EDGE:
        return {edgeChunkCount, lastEdgeChunkSize, edgeChunkCapacity};
    case RCK_VERTEX:
        return {vertexChunkCount, lastVertexChunkSize, vertexChunkCapacity};
    case RCK_SELECTED:
        return {selectedChunkCount, lastSelectedChunkSize, selectedChunkCapacity};
    default:
        return {surfaceChunkCount, lastSurfaceChunkSize, surfaceChunkCapacity};
    }
}

// ---- direct access to one surface chunk (out-of-range chunks and slots are ignored)

namespace
{

editMesh::renderChunk* chunkAt(const std::vector<editMesh::renderChunk*>& list, std::uint16_t chunk)
{
    return chunk < list.size() ? list[chunk] : nullptr;
}

} // namespace

void editMesh::setVertRenderFlag(std::uint16_t chunk, std::uint32_t slot, unsigned char bit)
{
    renderChunk* c = chunkAt(surfaceChunks, chunk);
    if (c && slot < c->vertexFlags.size())
        c->vertexFlags[slot] |= bit;
}

void editMesh::unsetVertRenderFlag(std::uint16_t chunk, std::uint32_t slot, unsigned char bit)
{
    renderChunk* c = chunkAt(surfaceChunks, chunk);
    if (c && slot < c->vertexFlags.size())
        c->vertexFlags[slot] &= static_cast<std::uint8_t>(~bit);
}

bool editMesh::getVertRenderFlag(std::uint16_t chunk, std::uint32_t slot, unsigned char bit) const
{
    const renderChunk* c = chunkAt(surfaceChunks, chunk);
    return c && slot < c->vertexFlags.size() && (c->vertexFlags[slot] & bit) != 0;
}

void editMesh::setPositionBufferState(std::uint16_t chunk, bool dirty)
{
    if (renderChunk* c = chunkAt(surfaceChunks, chunk))
        c->positionDirty = dirty;
}

void editMesh::setNormalBufferState(std::uint16_t chunk, bool dirty)
{
    if (renderChunk* c = chunkAt(surfaceChunks, chunk))
        c->normalDirty = dirty;
}

void editMesh::setColorBufferState(std::uint16_t chunk, bool dirty)
{
    if (renderChunk* c = chunkAt(surfaceChunks, chunk))
        c->colorDirty = dirty;
}

bool editMesh::getPositionBufferState(std::uint16_t chunk) const
{
    const renderChunk* c = chunkAt(surfaceChunks, chunk);
    return c && c->positionDirty;
}

bool editMesh::getNormalBufferState(std::uint16_t chunk) const
{
    const renderChunk* c = chunkAt(surfaceChunks, chunk);
    return c && c->normalDirty;
}

bool editMesh::getColorBufferState(std::uint16_t chunk) const
{
    const renderChunk* c = chunkAt(surfaceChunks, chunk);
    return c && c->colorDirty;
}

void editMesh::updateFaceRenderState(unsigned f)
{
    if (renderChunk* c = surfaceChunkOf(f))
        c->positionDirty = true;
}

// ---- checked lookups

editMesh::renderChunk* editMesh::surfaceChunkOf(unsigned f)
{
    return f < fn() ? chunkAt(surfaceChunks, faces[f].chunkId) : nullptr;
}

void editMesh::markCornerSlot(renderChunk* c, unsigned k)
{
    if (c && k < corners.size() && corners[k].chunkSlot < c->vertexFlags.size())
        c->vertexFlags[corners[k].chunkSlot] |= renderChunk::RVS_NEEDS_UPDATE;
}

bool editMesh::findVertexSlot(unsigned v, renderChunk*& c, std::uint32_t& slot)
{
    std::size_t chunk = 0;
    if (!vertexSlotOfVertex.empty())
    {
        if (v >= vertexSlotOfVertex.size() || v >= vertexChunkOfVertex.size())
            return false;
        chunk = vertexChunkOfVertex[v];
        slot = vertexSlotOfVertex[v];
    }
    else
    {
        if (vertexChunkCapacity == 0)
            return false;
        chunk = v / vertexChunkCapacity;
        slot = v % vertexChunkCapacity;
    }
    c = chunk < vertexChunks.size() ? vertexChunks[chunk] : nullptr;
    return c && slot < c->vertexFlags.size();
}

bool editMesh::findEdgeSlot(unsigned e, renderChunk*& c, std::uint32_t& slot)
{
    std::size_t chunk = 0;
    if (!edgeSlotOfEdge.empty())
    {
        if (e >= edgeSlotOfEdge.size() || e >= edgeChunkOfEdge.size())
            return false;
        chunk = edgeChunkOfEdge[e];
        slot = edgeSlotOfEdge[e];
    }
    else
    {
        if (edgeChunkCapacity == 0)
            return false;
        chunk = 2ull * e / edgeChunkCapacity;
        slot = std::uint32_t(2ull * e % edgeChunkCapacity);
    }
    c = chunk < edgeChunks.size() ? edgeChunks[chunk] : nullptr;
    return c && slot + 1ull < c->vertexFlags.size();
}

// ---- copies and lifetime

// Settings and holds come across; chunks, slot maps and valid flags do not, so the copy
// builds its own cache.
void editMesh::copyRenderSettingsFrom(const editMesh& o)
{
    lockRenderChunks.setValue(o.lockRenderChunks.cV());
    lockRenderFlags.setValue(o.lockRenderFlags.cV());
    renderEnabled = o.renderEnabled;
    useEdgeColors = o.useEdgeColors;
    chunkVertexLimit = o.chunkVertexLimit;
    smoothShadingDrawing = o.smoothShadingDrawing;
    wireframeDrawing = o.wireframeDrawing;
    surfaceDrawing = o.surfaceDrawing;
    unselectedFacesHidden = o.unselectedFacesHidden;
    selectedFacesHidden = o.selectedFacesHidden;
    selectedFacesDrawing = o.selectedFacesDrawing;
    pointDrawing = o.pointDrawing;
    faceSelectionAlwaysOnTop = o.faceSelectionAlwaysOnTop;
    currentEdgeColor = o.currentEdgeColor;
    colorDisplayState = o.colorDisplayState;
    vertexRenderStateValid = edgeRenderStateValid = false;
    smoothFaceRenderStateValid = flatFaceRenderStateValid = selectedFaceRenderStateValid = false;
}

void editMesh::releaseRenderCache()
{
    for (RENDER_CHUNK_KIND kind : {RCK_SURFACE, RCK_SELECTED, RCK_VERTEX, RCK_EDGE})
    {
        std::vector<renderChunk*>& list = chunkList(kind);
        for (renderChunk* c : list)
            delete c;
        list.clear();
        list.shrink_to_fit();
    }
    vertexChunkOfVertex.clear();
    vertexSlotOfVertex.clear();
    edgeChunkOfEdge.clear();
    edgeSlotOfEdge.clear();
    vertexRenderStateValid = edgeRenderStateValid = false;
    smoothFaceRenderStateValid = flatFaceRenderStateValid = selectedFaceRenderStateValid = false;
}

} // namespace MESH
} // namespace RIR
