// The partition of the mesh into render chunks of at most chunkVertexLimit slots (16-bit indices),
// and the cache builders that fill each chunk's buffers through the renderer.
//
// A face that no chunk can hold (more corners than a flat, selected-face or, on meshes larger than
// one chunk, shared chunk holds; or a corner naming a missing vertex in a shared chunk) is left
// out: its chunk id is NO_RENDER_CHUNK, so it is not drawn and marks on it fall on nothing.
#include "engine/mesh/editMesh.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"

#include <algorithm>

namespace RIR
{
namespace MESH
{

using VC = RENDERING::vertexDeclaration::VERTEX_COMPONENTS;

namespace
{

constexpr int surfaceMask = RENDERING::vertexDeclaration::VC_POS3F | RENDERING::vertexDeclaration::VC_NOR3F |
                            RENDERING::vertexDeclaration::VC_COL4B;
constexpr int plainMask = RENDERING::vertexDeclaration::VC_POS3F | RENDERING::vertexDeclaration::VC_COL4B;
// Slots stay below this, so every slot fits a 16-bit index and NO_RENDER_CHUNK is never a slot.
constexpr std::uint32_t slotLimit = 0xFFFF;

// Fan triangles over the slots of a face's corners, in corner order.
void appendFan(std::vector<std::uint16_t>& out, const std::uint16_t* slots, unsigned k)
{
    for (unsigned j = 2; j < k; ++j)
        out.insert(out.end(), {slots[0], slots[j - 1], slots[j]});
}

} // namespace

std::uint32_t editMesh::chunkCapacityFor(std::uint64_t n) const
{
    return std::uint32_t(std::min<std::uint64_t>({n, chunkVertexLimit, slotLimit}));
}

// ---- partition

template <class Take> void editMesh::partitionShared(Take take, bool zeroOnEmpty)
{
    const unsigned V = vn();
    if (V == 0 && zeroOnEmpty)
    {
        surfaceChunkCount = lastSurfaceChunkSize = surfaceChunkCapacity = 0;
        return;
    }
    checkMeshState();
    const std::uint32_t a = chunkCapacityFor(V);
    // Slot of each vertex in the current chunk plus one (0: not in it).
    std::vector<std::uint32_t> slotOf(V, 0);
    std::vector<unsigned> inChunk;
    // When every vertex fits one chunk, one chunk holds the whole mesh; otherwise a chunk is
    // closed on the corner count, so it never exceeds a slots.
    const bool oneChunk = V <= a;
    std::uint32_t n = 0, i = 0;
    for (unsigned f = 0; f < fn(); ++f)
    {
        if (!take(f))
            continue;
        const unsigned k = faces[f].cornerCount;
        bool missingVertex = false;
        for (unsigned j = 0; j < k && !missingVertex; ++j)
            missingVertex = corners[faces[f].firstCorner + j].vertex >= V;
        if (missingVertex || (!oneChunk && (k > a || (i + k > a && n + 1 >= NO_RENDER_CHUNK))))
        {
            faces[f].chunkId = NO_RENDER_CHUNK;
            continue;
        }
        if (!oneChunk && i + k > a)
        {
            for (unsigned v : inChunk)
                slotOf[v] = 0;
            inChunk.clear();
            i = 0;
            ++n;
        }
        faces[f].chunkId = std::uint16_t(n);
        for (unsigned j = 0; j < k; ++j)
        {
            faceWEdgeRecord& corner = corners[faces[f].firstCorner + j];
            const unsigned v = corner.vertex;
            if (!slotOf[v])
            {
                slotOf[v] = ++i;
                inChunk.push_back(v);
            }
            corner.chunkSlot = std::uint16_t(slotOf[v] - 1);
        }
    }
    surfaceChunkCount = n + 1;
    lastSurfaceChunkSize = i;
    surfaceChunkCapacity = a;
}

void editMesh::makeChunks()
{
    partitionShared([this](unsigned f) { return !isFaceDeleted(f); }, true);
}

void editMesh::makeChunksWithAABBTree()
{
    checkMeshState();
    partitionShared([](unsigned) { return true; }, true);
}

void editMesh::computeSelectedRegionRenderData()
{
    partitionShared([this](unsigned f) { return isFaceSelected(f) != 0; }, true);
}

void editMesh::computeDeselectedRegionRenderData()
{
    partitionShared([this](unsigned f) { return isFaceSelected(f) == 0; }, true);
}

void editMesh::makeFlatChunks()
{
    checkMeshState();
    const std::uint32_t b = chunkCapacityFor(vn());
    std::uint32_t n = 0, k = 0;
    for (unsigned f = 0; f < fn(); ++f)
    {
        if (isFaceDeleted(f))
            continue;
        const unsigned c = faces[f].cornerCount;
        if (c > b || (k + c > b && n + 1 >= NO_RENDER_CHUNK))
        {
            faces[f].chunkId = NO_RENDER_CHUNK;
            continue;
        }
        if (k + c > b)
        {
            ++n;
            k = 0;
        }
        faces[f].chunkId = std::uint16_t(n);
        for (unsigned j = 0; j < c; ++j)
            corners[faces[f].firstCorner + j].chunkSlot = std::uint16_t(k++);
    }
    surfaceChunkCount = n + 1;
    lastSurfaceChunkSize = k;
    surfaceChunkCapacity = b;
}

void editMesh::makeVertChunks()
{
    const unsigned V = vn();
    if (V == 0)
        return;
    const std::uint32_t b = chunkCapacityFor(V);
    std::uint32_t live = 0;
    for (unsigned v = 0; v < V; ++v)
        live += isVertDeleted(v) ? 0 : 1;
    vertexChunkCount = (live + b - 1) / b;
    lastVertexChunkSize = vertexChunkCount ? live - (vertexChunkCount - 1) * b : 0;
    vertexChunkCapacity = b;
}

void editMesh::makeEdgeChunks()
{
    const unsigned V = vn();
    if (V == 0)
        return;
    checkMeshState();
    const std::uint32_t b = chunkCapacityFor(V & ~1u) & ~1u;
    if (b == 0)
    {
        edgeChunkCapacity = 0;
        return;
    }
    std::uint32_t k = 0, s = 0;
    for (unsigned e = 0; e < en(); ++e)
    {
        if (isEdgeDeleted(e))
            continue;
        if (k + 2 > b)
        {
            ++s;
            k = 2;
        }
        else
            k += 2;
    }
    edgeChunkCount = s + 1;
    lastEdgeChunkSize = k;
    edgeChunkCapacity = b;
}

void editMesh::makeSelectedChunks()
{
    checkMeshState();
    const std::uint32_t a = selFvn;
    const std::uint32_t b = chunkCapacityFor(std::max(a, selVn));
    selectedChunkCapacity = b;
    lastSelectedChunkSize = b ? a % b : 0;
    selectedChunkCount = b ? (a + b - 1) / b : 0;
}

void editMesh::deleteRenderChunks()
{
    if (!needDelete)
        return;
    // With no chunk left nothing is cached, so the valid flags go too.
    releaseRenderCache();
    needDelete = false;
}

void editMesh::discardSelectedFacesChunks(RENDERING::renderingContext* ctx)
{
    RENDERING::renderer* r = ctx ? ctx->renderer : nullptr;
    if (selectedChunks.empty() || !r)
        return;
    for (renderChunk* c : selectedChunks)
        if (c)
        {
            r->discardIndexBuffer(&c->indices);
            r->discardVertexBuffer(&c->vertices);
            r->discardVertexDeclaration(&c->declaration);
            delete c;
        }
    selectedChunks.clear();
}

// ---- builders

void editMesh::resetChunkList(RENDERING::renderer* r, std::vector<renderChunk*>& list, std::uint32_t count)
{
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        renderChunk* c = list[i];
        if (!c)
            continue;
        r->discardIndexBuffer(&c->indices);
        r->discardVertexBuffer(&c->vertices);
        r->discardVertexDeclaration(&c->declaration);
        c->cached = false;
        if (i >= count)
        {
            delete c;
            list[i] = nullptr;
        }
    }
    list.resize(count, nullptr);
}

// A chunk without slots (a partition that took no face) is cached with nothing to draw.
bool editMesh::uploadChunk(RENDERING::renderer* r, renderChunk*& c, int mask, std::uint32_t slots,
                           const std::vector<MATH::point3<float>>& positions,
                           const std::vector<MATH::point3<float>>* normals, const std::vector<CORE::color>& colors,
                           const std::vector<std::uint16_t>& indexList)
{
    if (!c)
        c = new renderChunk;
    c->cached = false;
    if (!c->declaration.setMaskComponent(mask) || !c->vertices.setMaskComponent(mask) ||
        !r->cacheVertexDeclaration(&c->declaration))
        return false;
    c->vertexFlags.assign(slots, 0);
    if (slots)
    {
        if (!r->cacheVertexBufferElement(&c->vertices, RENDERING::vertexDeclaration::VC_POS3F, positions.data(),
                                         slots) ||
            (normals && !r->cacheVertexBufferElement(&c->vertices, RENDERING::vertexDeclaration::VC_NOR3F,
                                                     normals->data(), slots)) ||
            !r->cacheVertexBufferElement(&c->vertices, RENDERING::vertexDeclaration::VC_COL4B, colors.data(),
                                         slots))
            return false;
    }
    if (!indexList.empty() && !r->cacheIndexBuffer(&c->indices, indexList.data(), unsigned(indexList.size())))
        return false;
    c->cached = true;
    return true;
}

template <class Take> bool editMesh::cacheSurface(RENDERING::renderingContext* ctx, bool flat, Take take)
{
    RENDERING::renderer* r = ctx ? ctx->renderer : nullptr;
    if (!r)
        return false;
    resetChunkList(r, surfaceChunks, surfaceChunkCount);
    const std::uint32_t cap = surfaceChunkCapacity;
    std::vector<unsigned char> seen(cap, 0);
    std::vector<MATH::point3<float>> positions(cap), normals(cap);
    std::vector<CORE::color> colors(cap);
    std::vector<std::uint32_t> cornerOf(cap, getMaxValue());
    std::vector<std::uint16_t> indexList, faceSlots;
    checkMeshState();
    unsigned f = 0;
    for (std::uint32_t n = 0; n < surfaceChunkCount; ++n)
    {
        std::fill(seen.begin(), seen.end(), 0);
        indexList.clear();
        std::uint32_t used = 0;
        for (; f < fn(); ++f)
        {
            if (isFaceDeleted(f) || !take(f) || faces[f].chunkId == NO_RENDER_CHUNK)
                continue;
            if (faces[f].chunkId > n)
                break;
            if (faces[f].chunkId < n)
                continue;
            const unsigned k = faces[f].cornerCount;
            faceSlots.clear();
            for (unsigned j = 0; j < k; ++j)
                faceSlots.push_back(corners[faces[f].firstCorner + j].chunkSlot);
            if (std::any_of(faceSlots.begin(), faceSlots.end(), [cap](std::uint16_t s) { return s >= cap; }))
                continue;
            for (unsigned j = 0; j < k; ++j)
            {
                const unsigned corner = faces[f].firstCorner + j;
                const std::uint16_t s = faceSlots[j];
                if (seen[s])
                    continue;
                seen[s] = 1;
                used = std::max<std::uint32_t>(used, s + 1u);
                cornerOf[s] = corner;
                const unsigned v = corners[corner].vertex;
                const bool real = v < vn();
                positions[s] = real ? verts[v].position : MATH::point3<float>(0, 0, 0);
                normals[s] = flat ? faces[f].normal : real ? verts[v].normal : MATH::point3<float>(0, 0, 0);
                colors[s] = flat ? flatSlotColor(f, v) : real ? verts[v].col : CORE::color();
            }
            appendFan(indexList, faceSlots.data(), k);
        }
        // Slots no walked face reached (deleted or skipped faces) hold zeros, not the previous chunk's data.
        for (std::uint32_t s = 0; s < used; ++s)
            if (!seen[s])
            {
                positions[s] = normals[s] = MATH::point3<float>(0, 0, 0);
                colors[s] = CORE::color();
                cornerOf[s] = getMaxValue();
            }
        if (!uploadChunk(r, surfaceChunks[n], surfaceMask, used, positions, &normals, colors, indexList))
            return false;
        surfaceChunks[n]->cornerOfSlot.assign(cornerOf.begin(), cornerOf.begin() + used);
        surfaceChunks[n]->vertexCount = used;
    }
    return true;
}

CORE::color editMesh::flatSlotColor(unsigned f, unsigned v) const
{
    if (colorDisplayState == COLOR_DISPLAY_FACE && fCol.size() == fn() && f < fn())
        return fCol[f];
    return v < vn() ? verts[v].col : CORE::color();
}

bool editMesh::cacheChunks(RENDERING::renderingContext* ctx)
{
    if (smoothFaceRenderStateValid)
        return true;
    makeChunks();
    smoothFaceRenderStateValid = cacheSurface(ctx, false, [](unsigned) { return true; });
    return smoothFaceRenderStateValid;
}

bool editMesh::cacheSelectedRegion(RENDERING::renderingContext* ctx)
{
    if (smoothFaceRenderStateValid)
        return true;
    computeSelectedRegionRenderData();
    smoothFaceRenderStateValid = cacheSurface(ctx, false, [this](unsigned f) { return isFaceSelected(f) != 0; });
    return smoothFaceRenderStateValid;
}

bool editMesh::cacheDeselectedRegion(RENDERING::renderingContext* ctx)
{
    if (smoothFaceRenderStateValid)
        return true;
    computeDeselectedRegionRenderData();
    smoothFaceRenderStateValid = cacheSurface(ctx, false, [this](unsigned f) { return isFaceSelected(f) == 0; });
    return smoothFaceRenderStateValid;
}

bool editMesh::cacheFlatChunks(RENDERING::renderingContext* ctx)
{
    if (flatFaceRenderStateValid)
        return true;
    makeFlatChunks();
    flatFaceRenderStateValid = cacheSurface(ctx, true, [](unsigned) { return true; });
    return flatFaceRenderStateValid;
}

bool editMesh::cacheSelectedChunks(RENDERING::renderingContext* ctx)
{
    if (selectedFaceRenderStateValid)
        return true;
    RENDERING::renderer* r = ctx ? ctx->renderer : nullptr;
    if (!r)
        return false;
    makeSelectedChunks();
    resetChunkList(r, selectedChunks, selectedChunkCount);
    const std::uint32_t cap = selectedChunkCapacity;
    std::vector<MATH::point3<float>> positions(cap);
    const std::vector<CORE::color> colors(cap, colSelectedFace);
    std::vector<std::uint32_t> cornerOf(cap, getMaxValue());
    std::vector<std::uint16_t> indexList, faceSlots;
    checkMeshState();
    std::uint32_t used = 0, chunk = 0;
    auto close = [&]()
    {
        if (used == 0)
            return true;
        if (chunk >= selectedChunks.size())
            selectedChunks.resize(chunk + 1, nullptr);
        if (!uploadChunk(r, selectedChunks[chunk], plainMask, used, positions, nullptr, colors, indexList))
            return false;
        selectedChunks[chunk]->vertexCount = used;
        selectedChunks[chunk]->cornerOfSlot.assign(cornerOf.begin(), cornerOf.begin() + used);
        ++chunk;
        used = 0;
        indexList.clear();
        return true;
    };
    for (unsigned f = 0; f < fn(); ++f)
    {
        const unsigned k = faces[f].cornerCount;
        if (!isFaceSelected(f) || k == 0 || k > cap)
            continue;
        if (used + k > cap && !close())
            return false;
        faceSlots.clear();
        for (unsigned j = 0; j < k; ++j)
        {
            const unsigned corner = faces[f].firstCorner + j;
            const unsigned v = corners[corner].vertex;
            positions[used + j] = v < vn() ? verts[v].position : MATH::point3<float>(0, 0, 0);
            cornerOf[used + j] = corner;
            faceSlots.push_back(std::uint16_t(used + j));
        }
        appendFan(indexList, faceSlots.data(), k);
        used += k;
        if (used + k > cap && !close())
            return false;
    }
    if (!close())
        return false;
    // Planned chunks the walk did not fill are not kept (their buffers were released above).
    for (std::size_t i = chunk; i < selectedChunks.size(); ++i)
        delete selectedChunks[i];
    selectedChunks.resize(chunk);
    selectedFaceRenderStateValid = true;
    return true;
}

// The colour an edge is built with: selected edges the selected colour, else its own colour when
// there is one per edge and they are in use, else the current edge colour.
CORE::color editMesh::edgeDrawColor(unsigned e, bool selected) const
{
    if (selected)
        return colSelectedEdge;
    if (useEdgeColors && eCol.size() == en())
        return eCol[e];
    return currentEdgeColor;
}

bool editMesh::cacheEdgeChunks(RENDERING::renderingContext* ctx)
{
    if (edgeRenderStateValid)
        return true;
    RENDERING::renderer* r = ctx ? ctx->renderer : nullptr;
    if (!r || en() == 0)
        return false;
    makeEdgeChunks();
    if (edgeChunkCapacity == 0)
        return false;
    resetChunkList(r, edgeChunks, edgeChunkCount);
    if (eFlags.size() < en())
        eFlags.resize(en(), 0);
    bool deleted = false;
    for (unsigned e = 0; e < en() && !deleted; ++e)
        deleted = isEdgeDeleted(e);
    edgeSlotOfEdge.clear();
    edgeChunkOfEdge.clear();
    if (deleted)
    {
        edgeSlotOfEdge.assign(en(), 0xFFFFFFFFu);
        edgeChunkOfEdge.assign(en(), 0xFFFF);
    }
    const std::uint32_t cap = edgeChunkCapacity;
    std::vector<MATH::point3<float>> positions(cap);
    std::vector<CORE::color> colors(cap);
    std::vector<std::uint16_t> indexList;
    unsigned e = 0;
    for (std::uint32_t k = 0; k < edgeChunkCount; ++k)
    {
        const unsigned first = e;
        std::uint32_t used = 0;
        indexList.clear();
        for (; e < en(); ++e)
        {
            if (isEdgeDeleted(e))
                continue;
            if (used + 2 > cap)
                break;
            const CORE::color c = edgeDrawColor(e, isEdgeSelected(e) != 0);
            for (unsigned i = 0; i < 2; ++i)
            {
                const unsigned v = edges[e].v[i];
                positions[used + i] = v < vn() ? verts[v].position : MATH::point3<float>(0, 0, 0);
                colors[used + i] = c;
                indexList.push_back(std::uint16_t(used + i));
            }
            if (deleted)
            {
                edgeSlotOfEdge[e] = used;
                edgeChunkOfEdge[e] = std::uint16_t(k);
            }
            used += 2;
        }
        if (!uploadChunk(r, edgeChunks[k], plainMask, used, positions, nullptr, colors, indexList))
            return false;
        edgeChunks[k]->vertexCount = used;
        edgeChunks[k]->firstElement = first;
    }
    edgeRenderStateValid = true;
    return true;
}

bool editMesh::cacheVertChunks(RENDERING::renderingContext* ctx)
{
    if (vertexRenderStateValid)
        return true;
    RENDERING::renderer* r = ctx ? ctx->renderer : nullptr;
    if (!r)
        return false;
    makeVertChunks();
    resetChunkList(r, vertexChunks, vertexChunkCount);
    bool deleted = false;
    for (unsigned v = 0; v < vn() && !deleted; ++v)
        deleted = isVertDeleted(v);
    vertexSlotOfVertex.clear();
    vertexChunkOfVertex.clear();
    if (deleted)
    {
        vertexSlotOfVertex.assign(vn(), 0xFFFFFFFFu);
        vertexChunkOfVertex.assign(vn(), 0xFFFF);
    }
    const std::uint32_t cap = vertexChunkCapacity;
    std::vector<MATH::point3<float>> positions(cap);
    std::vector<CORE::color> colors(cap);
    std::vector<std::uint16_t> indexList;
    unsigned v = 0;
    for (std::uint32_t k = 0; k < vertexChunkCount; ++k)
    {
        std::uint32_t used = 0;
        unsigned first = vn();
        indexList.clear();
        for (; v < vn() && used < cap; ++v)
        {
            if (isVertDeleted(v))
                continue;
            first = std::min(first, v);
            positions[used] = verts[v].position;
            colors[used] = isVertSelected(v) ? colSelectedVertex : colVertex;
            indexList.push_back(std::uint16_t(used));
            if (deleted)
            {
                vertexSlotOfVertex[v] = used;
                vertexChunkOfVertex[v] = std::uint16_t(k);
            }
            ++used;
        }
        if (!uploadChunk(r, vertexChunks[k], plainMask, used, positions, nullptr, colors, indexList))
            return false;
        vertexChunks[k]->firstElement = first;
        vertexChunks[k]->vertexCount = used;
    }
    vertexRenderStateValid = true;
    return true;
}

} // namespace MESH
} // namespace RIR
