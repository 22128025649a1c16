// Compactions renumber in order, so every reference can be mapped in place and the three
// compactions give the same mesh in any order.
#include "engine/mesh/editMesh.h"

#include <algorithm>
#include <cstring>

namespace RIR
{
namespace MESH
{

namespace
{

// Keeps the entries whose map value is valid, in order.
template <class T>
void keepMapped(std::vector<T>& items, const std::vector<unsigned>& oldToNew, unsigned invalid)
{
    size_t kept = 0;
    for (size_t i = 0; i < items.size() && i < oldToNew.size(); ++i)
        if (oldToNew[i] != invalid)
            items[kept++] = items[i];
    items.resize(kept);
}

// Map for the elements without the given flag bit; returns the number kept.
unsigned mapSurvivors(const std::vector<unsigned char>& flags, size_t count, unsigned char removedBit,
                      unsigned invalid, std::vector<unsigned>& oldToNew)
{
    oldToNew.assign(count, invalid);
    unsigned next = 0;
    for (size_t i = 0; i < count; ++i)
        if (!(flags[i] & removedBit))
            oldToNew[i] = next++;
    return next;
}

std::vector<unsigned> identity(size_t count)
{
    std::vector<unsigned> map(count);
    for (size_t i = 0; i < count; ++i)
        map[i] = unsigned(i);
    return map;
}

// Lays the edge-face slices of the kept edges out again one after the other, in edge order,
// with each record's face mapped; records of faces that map to nothing are dropped.
void relayEdgeFaces(std::vector<editMesh::edge>& edges, std::vector<editMesh::edgeFaceRecord>& records,
                    const std::vector<unsigned>& edgeMap, const std::vector<unsigned>& faceMap,
                    unsigned invalid)
{
    std::vector<editMesh::edgeFaceRecord> kept;
    kept.reserve(records.size());
    for (size_t e = 0; e < edges.size(); ++e)
    {
        if (edgeMap[e] == invalid)
            continue;
        editMesh::edge& r = edges[e];
        const std::uint32_t first = std::uint32_t(kept.size());
        for (unsigned k = 0; k < r.faceCount() && size_t(r.efBase()) + k < records.size(); ++k)
        {
            const editMesh::edgeFaceRecord old = records[r.efBase() + k];
            const unsigned to = old.faceId() < faceMap.size() ? faceMap[old.faceId()] : invalid;
            if (to == invalid)
                continue;
            kept.push_back(old);
            kept.back().set(to, old.cornerPosition());
        }
        r.set(first, std::uint32_t(kept.size()) - first);
    }
    records.swap(kept);
}

// The same for the vertex-edge slices of the kept vertices; the vertex records stay in place.
void relayVertexEdges(std::vector<editMesh::vert>& verts, std::vector<std::uint32_t>& entries,
                      const std::vector<unsigned>& vertexMap, const std::vector<unsigned>& edgeMap,
                      unsigned invalid)
{
    std::vector<std::uint32_t> kept;
    kept.reserve(entries.size());
    for (size_t v = 0; v < verts.size(); ++v)
    {
        if (vertexMap[v] == invalid)
            continue;
        editMesh::vert& r = verts[v];
        const std::uint32_t first = std::uint32_t(kept.size());
        for (unsigned k = 0; k < r.veCount && size_t(r.veFirst) + k < entries.size(); ++k)
        {
            const std::uint32_t e = entries[r.veFirst + k];
            if (e < edgeMap.size() && edgeMap[e] != invalid)
                kept.push_back(edgeMap[e]);
        }
        r.veFirst = first;
        r.veCount = std::uint32_t(kept.size()) - first;
    }
    entries.swap(kept);
}

} // namespace

void editMesh::renumberVertices(const std::vector<unsigned>& oldToNew)
{
    const unsigned oldCount = vn();
    auto map = [&](std::uint32_t v) { return v < oldCount ? oldToNew[v] : invalidIndex; };
    relayVertexEdges(verts, vertEdges, oldToNew, identity(en()), invalidIndex);
    keepMapped(verts, oldToNew, invalidIndex);
    keepMapped(vFlags, oldToNew, invalidIndex);
    for (faceWEdgeRecord& c : corners)
        c.vertex = map(c.vertex);
    for (unsigned e = 0; e < en(); ++e)
    {
        edge& r = edges[e];
        r.v[0] = map(r.v[0]);
        r.v[1] = map(r.v[1]);
        if ((r.v[0] == invalidIndex || r.v[1] == invalidIndex) && !(eFlags[e] & EDGE_DELETED))
        {
            // An edge does not outlive its ends.
            eFlags[e] = static_cast<unsigned char>((eFlags[e] | EDGE_DELETED) & ~EDGE_SELECTED);
            ++delEn;
        }
    }
    recountVertexSelection();
    recountEdgeSelection();
    delVn = 0;
    for (unsigned char b : vFlags)
        delVn += (b & VERT_DELETED) ? 1 : 0;
    bboxStale = true;
    vertexTreeStale = true;
    invalidateAllRenderFlags();
}

bool editMesh::compactVertices()
{
    checkMeshState();
    auto missing = [&](unsigned v) { return v >= vn() || (vFlags[v] & VERT_DELETED); };
    for (unsigned f = 0; f < fn(); ++f)
        if (!(fFlags[f] & FACE_DELETED))
            for (unsigned k = 0; k < F2VNUM(f); ++k)
                if (missing(F2V(f, k)))
                    return false;
    for (unsigned e = 0; e < en(); ++e)
        if (!(eFlags[e] & EDGE_DELETED) && (missing(edges[e].v[0]) || missing(edges[e].v[1])))
            return false;
    std::vector<unsigned> oldToNew;
    const unsigned kept = mapSurvivors(vFlags, vn(), VERT_DELETED, invalidIndex, oldToNew);
    if (kept < vn())
        renumberVertices(oldToNew);
    delVn = 0;
    return true;
}

bool editMesh::compactFaces()
{
    checkMeshState();
    const unsigned oldCount = fn();
    std::vector<unsigned> oldToNew;
    mapSurvivors(fFlags, oldCount, FACE_DELETED, invalidIndex, oldToNew);

    std::vector<faceWEdgeRecord> keptCorners;
    keptCorners.reserve(corners.size() - std::min<size_t>(corners.size(), delFvn));
    for (unsigned f = 0; f < oldCount; ++f)
    {
        if (oldToNew[f] == invalidIndex)
            continue;
        face& r = faces[f];
        const std::uint32_t first = unsigned(keptCorners.size());
        for (unsigned k = 0; k < r.cornerCount && size_t(r.firstCorner) + k < corners.size(); ++k)
        {
            keptCorners.push_back(corners[r.firstCorner + k]);
            keptCorners.back().face = oldToNew[f];
        }
        r.firstCorner = first;
        r.cornerCount = unsigned(keptCorners.size()) - first;
    }
    corners.swap(keptCorners);

    relayEdgeFaces(edges, edgeFaces, identity(en()), oldToNew, invalidIndex);

    keepMapped(faces, oldToNew, invalidIndex);
    keepMapped(fFlags, oldToNew, invalidIndex);
    keepMapped(fCol, oldToNew, invalidIndex);
    delFn = delFvn = 0;
    recountFaceSelection();
    faceTreeStale = true;
    invalidateAllRenderFlags();
    invalidateSelectedFaceFlags();
    return true;
}

bool editMesh::compactEdges()
{
    checkMeshState();
    const unsigned oldCount = en();
    std::vector<unsigned> oldToNew;
    mapSurvivors(eFlags, oldCount, EDGE_DELETED, invalidIndex, oldToNew);

    relayEdgeFaces(edges, edgeFaces, oldToNew, identity(fn()), invalidIndex);

    relayVertexEdges(verts, vertEdges, identity(vn()), oldToNew, invalidIndex);

    keepMapped(edges, oldToNew, invalidIndex);
    keepMapped(eFlags, oldToNew, invalidIndex);
    keepMapped(eCol, oldToNew, invalidIndex);
    delEn = 0;
    recountEdgeSelection();
    invalidateAllRenderFlags();
    return true;
}

unsigned editMesh::removeUnreferencedVertices(bool keepWireEdges)
{
    std::vector<unsigned> oldToNew;
    return removeUnreferencedVertices(keepWireEdges, oldToNew);
}

unsigned editMesh::removeUnreferencedVertices(bool keepWireEdges, std::vector<unsigned>& oldToNew)
{
    checkMeshState();
    if (!keepWireEdges)
        deleteWireEdges();
    std::vector<unsigned char> used(vn(), 0);
    for (unsigned f = 0; f < fn(); ++f)
        if (!(fFlags[f] & FACE_DELETED))
            for (unsigned k = 0; k < F2VNUM(f); ++k)
                if (F2V(f, k) < vn())
                    used[F2V(f, k)] = 1;
    if (keepWireEdges)
        for (unsigned e = 0; e < en(); ++e)
            if (!(eFlags[e] & EDGE_DELETED))
                for (unsigned v : edges[e].v)
                    if (v < vn())
                        used[v] = 1;
    for (unsigned char& u : used)
        u = u ? 0 : 1; // now: removed
    const unsigned kept = mapSurvivors(used, vn(), 1, invalidIndex, oldToNew);
    const unsigned removed = vn() - kept;
    if (removed)
        renumberVertices(oldToNew);
    needUpdateEVEF = needUpdateVE = true;
    return removed;
}

unsigned editMesh::removeDuplicateVertices()
{
    if (vn() == 0)
        return 0;
    checkMeshState();
    std::vector<unsigned> order;
    for (unsigned v = 0; v < vn(); ++v)
        if (!(vFlags[v] & VERT_DELETED))
            order.push_back(v);
    auto bytesLess = [&](unsigned a, unsigned b)
    {
        const int c = std::memcmp(&verts[a].position, &verts[b].position, sizeof(MATH::point3<float>));
        return c < 0 || (c == 0 && a < b);
    };
    std::sort(order.begin(), order.end(), bytesLess);
    std::vector<unsigned> target(vn());
    for (unsigned v = 0; v < vn(); ++v)
        target[v] = v;
    unsigned merged = 0;
    for (size_t i = 1; i < order.size(); ++i)
        if (std::memcmp(&verts[order[i]].position, &verts[order[i - 1]].position,
                        sizeof(MATH::point3<float>)) == 0)
        {
            target[order[i]] = target[order[i - 1]];
            ++merged;
        }
    if (merged)
    {
        for (faceWEdgeRecord& c : corners)
            if (c.vertex < vn())
                c.vertex = target[c.vertex];
        for (edge& e : edges)
            for (std::uint32_t& v : e.v)
                if (v < vn())
                    v = target[v];
    }
    removeUnreferencedVertices(false);
    return merged;
}

unsigned editMesh::deleteUnreferencedVertices()
{
    checkMeshState();
    std::vector<unsigned char> used(vn(), 0);
    for (unsigned f = 0; f < fn(); ++f)
        if (!(fFlags[f] & FACE_DELETED))
            for (unsigned k = 0; k < F2VNUM(f); ++k)
                if (F2V(f, k) < vn())
                    used[F2V(f, k)] = 1;
    unsigned count = 0;
    for (unsigned v = 0; v < vn(); ++v)
        if (!used[v] && !(vFlags[v] & VERT_DELETED))
        {
            deleteVertexEdges(v);
            ++count;
        }
    return count;
}

} // namespace MESH
} // namespace RIR
