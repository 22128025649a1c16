// The marks editing code leaves in the render cache: single vertices, edges and faces whose chunk
// slots the next draw rewrites in place. Every chunk, slot, edge and face index read here is
// range-checked, so marks on a cache from an older topology fall on nothing.
#include "engine/mesh/editMesh.h"
#include "engine/system/timer.h"

#include <algorithm>
#include <iostream>

namespace RIR
{
namespace MESH
{

namespace
{

// The edges of v from its vertex-edge slice (deleted ones included; ids are not checked).
template <class Visit> void forEachEdgeOf(const editMesh& m, unsigned v, Visit&& visit)
{
    if (v >= m.vn())
        return;
    const std::size_t first = m.V(v).veFirst;
    const std::size_t n = m.V2ENUM(v);
    const std::vector<std::uint32_t>& list = m.vertEdgeArray();
    for (std::size_t k = 0; k < n && first + k < list.size(); ++k)
        visit(list[first + k]);
}

// The edge-face records of e whose face exists (deleted faces included).
template <class Visit> void forEachFaceOf(const editMesh& m, unsigned e, Visit&& visit)
{
    if (e >= m.en())
        return;
    const std::size_t base = m.E(e).efBase();
    const std::size_t n = m.E2FNUM(e);
    const std::vector<editMesh::edgeFaceRecord>& list = m.edgeFaceArray();
    for (std::size_t k = 0; k < n && base + k < list.size(); ++k)
        if (list[base + k].faceId() < m.fn())
            visit(list[base + k]);
}

// The corners of face f that exist.
template <class Visit> void forEachCornerOf(const editMesh& m, unsigned f, Visit&& visit)
{
    const std::size_t first = m.F(f).firstCorner;
    for (std::size_t k = 0; k < m.F2VNUM(f) && first + k < m.fvn(); ++k)
        visit(unsigned(first + k));
}

// (edge, edge-face record) of every face on every edge of v; with live only the edges and faces
// whose deleted bit is clear.
template <class Visit> void forEachFaceAt(const editMesh& m, unsigned v, bool live, Visit&& visit)
{
    forEachEdgeOf(m, v,
                  [&](unsigned e)
                  {
                      if (e >= m.en() || (live && m.isEdgeDeleted(e)))
                          return;
                      forEachFaceOf(m, e,
                                    [&](const editMesh::edgeFaceRecord& r)
                                    {
                                        if (!live || !m.isFaceDeleted(r.faceId()))
                                            visit(e, r);
                                    });
                  });
}

void sortUnique(std::vector<unsigned>& v)
{
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

// Marks only ever add dirty states: a mark never cancels what an earlier mark asked for.
void orStates(editMesh::renderChunk& c, bool position, bool normal, bool color)
{
    c.positionDirty = c.positionDirty || position;
    c.normalDirty = c.normalDirty || normal;
    c.colorDirty = c.colorDirty || color;
}

} // namespace

unsigned editMesh::cornerAtEdge(unsigned e, const edgeFaceRecord& record) const
{
    const unsigned f = record.faceId();
    const unsigned n = faces[f].cornerCount;
    const unsigned stored = record.cornerPosition();
    // Positions of faces of more than 64 corners are stored cut to 6 bits.
    if (n <= HIGH6_MASK + 1 || e >= en())
        return n ? stored % n : 0;
    const unsigned a = edges[e].v[0], b = edges[e].v[1];
    for (unsigned k = 0; k < n; ++k)
    {
        const unsigned u = F2V(f, (k + n - 1) % n), w = F2V(f, k);
        if ((u == a && w == b) || (u == b && w == a))
            return k;
    }
    return stored % n;
}

void editMesh::markFaceAroundEdge(const edgeFaceRecord& record)
{
    markFaceAtEdge(en(), record, true, true, false);
}

void editMesh::markFaceAtEdge(unsigned e, const edgeFaceRecord& record, bool position, bool normal, bool color)
{
    const unsigned f = record.faceId();
    renderChunk* c = surfaceChunkOf(f);
    const unsigned n = f < fn() ? faces[f].cornerCount : 0;
    if (!c || n == 0)
        return;
    orStates(*c, position, normal, color);
    const unsigned p = cornerAtEdge(e, record), first = faces[f].firstCorner;
    markCornerSlot(c, first + p);
    markCornerSlot(c, first + (p + 1) % n);
    markCornerSlot(c, first + (p + n - 1) % n);
}

void editMesh::invalidateSelectedVertFlags(unsigned v, bool position, bool color)
{
    if (lockRenderFlags.cV() || vertexChunks.empty())
        return;
    vertexSelectionChanged = true;
    renderChunk* c = nullptr;
    std::uint32_t slot = 0;
    if (!findVertexSlot(v, c, slot))
        return;
    orStates(*c, position, false, color);
    std::uint8_t& bits = c->vertexFlags[slot];
    bits |= renderChunk::RVS_NEEDS_UPDATE;
    if (isVertSelected(v))
        bits |= renderChunk::RVS_SELECTED;
    else
        bits &= static_cast<std::uint8_t>(~renderChunk::RVS_SELECTED);
}

void editMesh::invalidateSelectedEdgeFlags(unsigned e, bool position, bool color)
{
    if (lockRenderFlags.cV() || edgeChunks.empty() || e >= en() || isEdgeDeleted(e))
        return;
    edgeSelectionChanged = true;
    renderChunk* c = nullptr;
    std::uint32_t slot = 0;
    if (!findEdgeSlot(e, c, slot))
        return;
    orStates(*c, position, false, color);
    for (std::uint32_t s : {slot, slot + 1})
    {
        std::uint8_t& bits = c->vertexFlags[s];
        bits |= renderChunk::RVS_NEEDS_UPDATE;
        if (isEdgeSelected(e))
            bits |= renderChunk::RVS_SELECTED;
        else
            bits &= static_cast<std::uint8_t>(~renderChunk::RVS_SELECTED);
    }
}

void editMesh::invalidateSurfaceRenderFlags(bool position, bool normal, bool color)
{
    if (!smoothFaceRenderStateValid && !flatFaceRenderStateValid)
        return;
    for (unsigned f = 0; f < fn(); ++f)
    {
        renderChunk* c = isFaceDeleted(f) ? nullptr : surfaceChunkOf(f);
        if (!c || faces[f].cornerCount == 0)
            continue;
        orStates(*c, position, normal, color);
        forEachCornerOf(*this, f, [&](unsigned k) { markCornerSlot(c, k); });
    }
}


void editMesh::invalidateVertSurfaceRenderFlags(unsigned v, bool position, bool normal, bool color)
{
    if (smoothFaceRenderStateValid)
        markTwoRings({v}, true, false, position, normal, color);
}

// The first ring: markFaceAtEdge on the faces of the edges of the vertices. The second: the faces
// on the edges of every corner vertex of those faces, each face once with all of its corners
// (what markFaceAtEdge from each of its edges would mark on a triangle; rewriting more slots of a
// polygon is harmless and saves visiting a face once per edge of each of its vertices).
void editMesh::markTwoRings(const std::vector<unsigned>& vertices, bool live, bool skipDeletedCorners,
                            bool position, bool normal, bool color)
{
    std::vector<unsigned> ring, second;
    for (unsigned v : vertices)
        forEachFaceAt(*this, v, live,
                      [&](unsigned e, const edgeFaceRecord& r)
                      {
                          markFaceAtEdge(e, r, position, normal, color);
                          forEachCornerOf(*this, r.faceId(),
                                          [&](unsigned k)
                                          {
                                              const unsigned u = corners[k].vertex;
                                              if (!skipDeletedCorners || !isVertDeleted(u))
                                                  ring.push_back(u);
                                          });
                      });
    sortUnique(ring);
    for (unsigned u : ring)
        forEachFaceAt(*this, u, live, [&](unsigned, const edgeFaceRecord& r) { second.push_back(r.faceId()); });
    sortUnique(second);
    for (unsigned f : second)
        if (renderChunk* c = surfaceChunkOf(f))
        {
            orStates(*c, position, normal, color);
            forEachCornerOf(*this, f, [&](unsigned k) { markCornerSlot(c, k); });
        }
}

void editMesh::updateFaces(const std::vector<unsigned>& faceList, bool position, bool normal, bool color)
{
    for (unsigned f : faceList)
    {
        renderChunk* c = surfaceChunkOf(f);
        if (!c || faces[f].cornerCount == 0)
            continue;
        forEachCornerOf(*this, f,
                        [&](unsigned k)
                        {
                            orStates(*c, position, normal, color);
                            if (corners[k].face != f)
                                corners[k].face = f;
                            forEachFaceAt(*this, corners[k].vertex, false,
                                          [&](unsigned e, const edgeFaceRecord& r)
                                          {
                                              if (edgeRenderStateValid)
                                                  invalidateSelectedEdgeFlags(e, true, false);
                                              const unsigned g = r.faceId(), n = faces[g].cornerCount;
                                              const unsigned p = cornerAtEdge(e, r), first = faces[g].firstCorner;
                                              for (unsigned j : {p, (p + 1) % (n ? n : 1), (p + n - 1) % (n ? n : 1)})
                                                  if (n && first + j < fvn() && corners[first + j].face != g)
                                                      corners[first + j].face = g;
                                              markFaceAtEdge(e, r, position, normal, color);
                                          });
                            markCornerSlot(c, k);
                        });
    }
}

void editMesh::updateFaces(const std::vector<unsigned char>& mask, bool position, bool normal, bool color)
{
    std::vector<unsigned> faceList;
    for (unsigned f = 0; f < mask.size() && f < fn(); ++f)
        if (mask[f])
            faceList.push_back(f);
    updateFaces(faceList, position, normal, color);
}

void editMesh::updateFace(unsigned f)
{
    if (f >= fn() || isFaceDeleted(f))
        return;
    renderChunk* c = surfaceChunkOf(f);
    if (c)
        c->positionDirty = c->normalDirty = true;
    forEachCornerOf(*this, f,
                    [&](unsigned k)
                    {
                        if (corners[k].face != f)
                            corners[k].face = f;
                        forEachFaceAt(*this, corners[k].vertex, true,
                                      [&](unsigned e, const edgeFaceRecord& r)
                                      {
                                          if (wireframeDrawing)
                                              invalidateSelectedEdgeFlags(e, true, false);
                                          markFaceAtEdge(e, r, true, true, false);
                                      });
                        markCornerSlot(c, k);
                    });
}

void editMesh::updateFacesByFlag(const std::vector<unsigned char>& mask)
{
    for (unsigned f = 0; f < mask.size() && f < fn(); ++f)
    {
        if (!mask[f])
            continue;
        renderChunk* c = surfaceChunkOf(f);
        if (c)
            c->positionDirty = c->normalDirty = true;
        forEachCornerOf(*this, f,
                        [&](unsigned k)
                        {
                            markCornerSlot(c, k);
                            if (!wireframeDrawing)
                                return;
                            forEachFaceAt(*this, corners[k].vertex, true,
                                          [&](unsigned e, const edgeFaceRecord& r)
                                          {
                                              invalidateSelectedEdgeFlags(e, true, false);
                                              markFaceAtEdge(e, r, true, true, false);
                                          });
                        });
    }
}

void editMesh::updateFacesByIdx(const std::vector<unsigned>& faceList)
{
    for (unsigned f : faceList)
    {
        if (f >= fn())
            continue;
        renderChunk* c = surfaceChunkOf(f);
        forEachCornerOf(*this, f,
                        [&](unsigned k)
                        {
                            if (c)
                                c->positionDirty = c->normalDirty = true;
                            forEachEdgeOf(*this, corners[k].vertex,
                                          [&](unsigned e)
                                          {
                                              invalidateSelectedEdgeFlags(e, true, false);
                                              forEachFaceOf(*this, e, [&](const edgeFaceRecord& r)
                                                            { markFaceAtEdge(e, r, true, true, false); });
                                          });
                            markCornerSlot(c, k);
                        });
    }
}

void editMesh::markVertexAndItsEdges(unsigned v, bool points, bool lines)
{
    if (points)
        invalidateSelectedVertFlags(v, true, false);
    if (lines)
        forEachEdgeOf(*this, v, [&](unsigned e) { invalidateSelectedEdgeFlags(e, true, false); });
}

void editMesh::invokeSelVertRenderUpdate(const std::vector<unsigned>& vertexList)
{
    std::vector<unsigned> selected;
    for (unsigned v : vertexList)
        if (v < vn() && isVertSelected(v))
        {
            selected.push_back(v);
            markVertexAndItsEdges(v, pointDrawing, wireframeDrawing);
        }
    markTwoRings(selected, true, false, true, true, false);
}

// The vertex and edge marks of each selected vertex, each only while its chunks cover the mesh.
void editMesh::invokeSelVertRenderUpdate()
{
    if (selVn == 0)
        return;
    const bool points = pointDrawing && checkVertRenderChunks();
    const bool lines = wireframeDrawing && checkEdgeRenderChunks();
    std::vector<unsigned> selected;
    for (unsigned v = 0; v < vn(); ++v)
        if (isVertSelected(v))
        {
            selected.push_back(v);
            markVertexAndItsEdges(v, points, lines);
        }
    markTwoRings(selected, true, false, true, true, false);
}

// The face normals around the vertices (with liveOnly the live faces on live edges, else every
// face on every edge), then the vertex normals of the vertices and of every corner of the live
// faces around them, each once; the selection sums are recounted once at the end.
void editMesh::recomputeNormalsAround(const std::vector<unsigned>& vertices, bool liveOnly)
{
    std::vector<unsigned> around, normals(vertices);
    for (unsigned v : vertices)
        forEachFaceAt(*this, v, liveOnly, [&](unsigned, const edgeFaceRecord& r) { around.push_back(r.faceId()); });
    sortUnique(around);
    for (unsigned f : around)
    {
        computeNormalizedFaceNormal(f);
        if (!isFaceDeleted(f))
            forEachCornerOf(*this, f, [&](unsigned k) { normals.push_back(corners[k].vertex); });
    }
    sortUnique(normals);
    std::vector<unsigned> star;
    for (unsigned v : normals)
        if (v < vn())
            setNormalizedVertexNormalQuietly(v, star);
    recountVertexSelection();
}

void editMesh::markForRenderingUpdateVerticesWith(VERT_STATE_T mask)
{
    std::vector<unsigned> vertexList;
    for (unsigned v = 0; v < vn(); ++v)
        vertexList.push_back(v);
    markForRenderingUpdateVerticesWith(vertexList, mask);
}

// Marks around each listed vertex carrying a mask bit: the faces on its edges and the faces on the
// edges of their corners (deleted ones included); then the normals around the marked vertices.
void editMesh::markForRenderingUpdateVerticesWith(const std::vector<unsigned>& vertexList, VERT_STATE_T mask)
{
    const bool points = pointDrawing && checkVertRenderChunks();
    const bool lines = wireframeDrawing && checkEdgeRenderChunks();
    std::vector<unsigned> marked;
    for (unsigned v : vertexList)
        if (v < vn() && getVertFlag(v, mask))
        {
            marked.push_back(v);
            markVertexAndItsEdges(v, points, lines);
        }
    markTwoRings(marked, false, false, true, true, false);
    recomputeNormalsAround(marked, false);
    faceSelectionUpdate = true;
}

void editMesh::updateSelVertPosAndNorm(bool render)
{
    if (selVn == 0)
        return;
    std::vector<unsigned> selected;
    for (unsigned v = 0; v < vn(); ++v)
        if (isVertSelected(v) && !isVertDeleted(v))
        {
            selected.push_back(v);
            if (render)
                markVertexAndItsEdges(v, pointDrawing, wireframeDrawing);
        }
    if (render)
        markTwoRings(selected, true, false, true, true, false);
    recomputeNormalsAround(selected, true);
    faceSelectionUpdate = true;
}

void editMesh::updateVertexNormalAndRenderState(unsigned v, bool render)
{
    if (v >= vn() || isVertDeleted(v))
        return;
    if (render)
    {
        markVertexAndItsEdges(v, pointDrawing, wireframeDrawing);
        markTwoRings({v}, true, true, true, true, false);
    }
    recomputeNormalsAround({v}, true);
}

// Corner neighbours are computed ((i + 1) mod n, (i + n - 1) mod n) rather than looked up in a
// table, so every corner count is covered and nothing is shared between threads.
void editMesh::accumulateRenderDataToUpdate(std::vector<std::vector<unsigned char>>& out)
{
    SYSTEM::timer clock;
    std::cout << "fposadj computed in" << clock.elapsed() << " msecs" << std::endl;
    clock.start();
    checkMeshState();
    std::vector<unsigned char> touched(surfaceChunks.size(), 0);
    std::vector<unsigned char> visited(en(), 0);
    const std::vector<unsigned char> savedFaceFlags = fFlags;
    unsigned updates = 0;
    auto setSlotsAround = [&](unsigned e, const edgeFaceRecord& r)
    {
        const unsigned f = r.faceId();
        renderChunk* c = surfaceChunkOf(f);
        const unsigned n = faces[f].cornerCount;
        if (!c || n == 0)
            return;
        touched[faces[f].chunkId] = 1;
        const unsigned p = cornerAtEdge(e, r), first = faces[f].firstCorner;
        for (unsigned j : {p, (p + 1) % n, (p + n - 1) % n})
            if (first + j < fvn() && corners[first + j].chunkSlot < c->vertexFlags.size())
                c->vertexFlags[corners[first + j].chunkSlot] = renderChunk::RVS_NEEDS_UPDATE;
    };
    auto liveUnvisitedEdges = [&](unsigned v, auto&& visit)
    {
        forEachEdgeOf(*this, v,
                      [&](unsigned e)
                      {
                          if (e >= en() || isEdgeDeleted(e) || visited[e])
                              return;
                          visited[e] = 1;
                          visit(e);
                      });
    };
    for (unsigned v = 0; v < vn(); ++v)
    {
        if (!isVertSelected(v) || isVertDeleted(v))
            continue;
        liveUnvisitedEdges(v,
                           [&](unsigned e)
                           {
                               forEachFaceOf(*this, e,
                                             [&](const edgeFaceRecord& r)
                                             {
                                                 const unsigned f = r.faceId();
                                                 if (isFaceDeleted(f) || (fFlags[f] & FACE_SCRATCH))
                                                     return;
                                                 fFlags[f] |= FACE_SCRATCH;
                                                 setSlotsAround(e, r);
                                                 forEachCornerOf(
                                                     *this, f,
                                                     [&](unsigned k)
                                                     {
                                                         liveUnvisitedEdges(
                                                             corners[k].vertex,
                                                             [&](unsigned e2)
                                                             {
                                                                 forEachFaceOf(*this, e2,
                                                                               [&](const edgeFaceRecord& r2)
                                                                               {
                                                                                   if (isFaceDeleted(r2.faceId()))
                                                                                       return;
                                                                                   setSlotsAround(e2, r2);
                                                                                   ++updates;
                                                                               });
                                                             });
                                                     });
                                             });
                           });
    }
    std::cout << "elapsed seconds for mesh render  update 1/3 " << clock.elapsed() << ", numUpd(" << updates
              << ")" << std::endl;
    fFlags = savedFaceFlags;
    std::cout << "elapsed seconds for mesh render  update 2/3 " << clock.elapsed() << std::endl;
    for (std::vector<unsigned char>& entry : out)
        entry.clear();
    out.resize(surfaceChunks.size());
    for (std::size_t i = 0; i < surfaceChunks.size(); ++i)
        if (touched[i] && surfaceChunks[i])
            out[i] = surfaceChunks[i]->vertexFlags;
    std::cout << "elapsed seconds for mesh render  update 3/3 " << clock.elapsed() << std::endl;
}

} // namespace MESH
} // namespace RIR
