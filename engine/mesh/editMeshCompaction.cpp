// Compactions renumber in order, so every reference can be mapped in place and the three
// compactions give the same mesh in any order.
#include "engine/mesh/editMesh.h"

#include <algorithm>
#include <cstring>
#include <utility>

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

// A 64-bit finaliser: every input bit reaches every output bit.
std::uint64_t mix64(std::uint64_t k)
{
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    k *= 0xC4CEB9FE1A85EC53ull;
    return k ^ (k >> 33);
}

// Lays the slices of the kept owners out again one after the other, in owner order. kept(o)
// tells whether owner o stays, slice(o) gives its (first, count), setSlice(o, first, count)
// writes it; remap(o, entry) returns false for an entry to drop and otherwise maps it in place.
// Slices that already follow each other in owner order are moved down in place.
template <class Owner, class Entry, class Kept, class Slice, class SetSlice, class Remap>
void relaySlices(std::vector<Owner>& owners, std::vector<Entry>& entries, Kept kept, Slice slice,
                 SetSlice setSlice, Remap remap)
{
    bool ordered = true;
    size_t end = 0;
    for (size_t o = 0; o < owners.size() && ordered; ++o)
        if (kept(o))
        {
            const std::pair<std::uint32_t, std::uint32_t> range = slice(owners[o]);
            ordered = range.first >= end;
            end = std::min(entries.size(), size_t(range.first) + range.second);
        }
    std::vector<Entry> copy;
    if (!ordered)
        copy.resize(entries.size());
    Entry* out = ordered ? entries.data() : copy.data();
    std::uint32_t written = 0;
    for (size_t o = 0; o < owners.size(); ++o)
    {
        if (!kept(o))
            continue;
        const std::pair<std::uint32_t, std::uint32_t> range = slice(owners[o]);
        const std::uint32_t first = written;
        for (std::uint32_t k = 0; k < range.second && size_t(range.first) + k < entries.size(); ++k)
        {
            Entry entry = entries[range.first + k];
            if (remap(o, entry))
                out[written++] = entry;
        }
        setSlice(owners[o], first, written - first);
    }
    if (ordered)
        entries.resize(written);
    else
    {
        copy.resize(written);
        entries.swap(copy);
    }
}

// The edge-face slices of the kept edges, with each record's face mapped; records of faces
// that map to nothing are dropped. A null map keeps every element as it is.
void relayEdgeFaces(std::vector<editMesh::edge>& edges, std::vector<editMesh::edgeFaceRecord>& records,
                    const std::vector<unsigned>* edgeMap, const std::vector<unsigned>* faceMap,
                    unsigned faceCount, unsigned invalid)
{
    relaySlices(
        edges, records, [&](size_t e) { return !edgeMap || (*edgeMap)[e] != invalid; },
        [](const editMesh::edge& r) { return std::make_pair(r.efBase(), r.faceCount()); },
        [](editMesh::edge& r, std::uint32_t first, std::uint32_t count) { r.set(first, count); },
        [&](size_t, editMesh::edgeFaceRecord& record)
        {
            if (!faceMap)
                return record.faceId() < faceCount;
            const unsigned to = record.faceId() < faceMap->size() ? (*faceMap)[record.faceId()] : invalid;
            if (to != invalid)
                record.set(to, record.cornerPosition());
            return to != invalid;
        });
}

// The vertex-edge slices of the kept vertices, with each edge mapped; the vertex records stay
// in place. A null map keeps every element as it is.
void relayVertexEdges(std::vector<editMesh::vert>& verts, std::vector<std::uint32_t>& entries,
                      const std::vector<unsigned>* vertexMap, const std::vector<unsigned>* edgeMap,
                      unsigned edgeCount, unsigned invalid)
{
    relaySlices(
        verts, entries, [&](size_t v) { return !vertexMap || (*vertexMap)[v] != invalid; },
        [](const editMesh::vert& r) { return std::make_pair(r.veFirst, r.veCount); },
        [](editMesh::vert& r, std::uint32_t first, std::uint32_t count)
        {
            r.veFirst = first;
            r.veCount = count;
        },
        [&](size_t, std::uint32_t& e)
        {
            if (!edgeMap)
                return e < edgeCount;
            if (e >= edgeMap->size() || (*edgeMap)[e] == invalid)
                return false;
            e = (*edgeMap)[e];
            return true;
        });
}

} // namespace

void editMesh::renumberVertices(const std::vector<unsigned>& oldToNew)
{
    const unsigned oldCount = vn();
    auto map = [&](std::uint32_t v) { return v < oldCount ? oldToNew[v] : invalidIndex; };
    relayVertexEdges(verts, vertEdges, &oldToNew, nullptr, en(), invalidIndex);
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

    relaySlices(
        faces, corners, [&](size_t f) { return oldToNew[f] != invalidIndex; },
        [](const face& r) { return std::make_pair(r.firstCorner, r.cornerCount); },
        [](face& r, std::uint32_t first, std::uint32_t count)
        {
            r.firstCorner = first;
            r.cornerCount = count;
        },
        [&](size_t f, faceWEdgeRecord& c)
        {
            c.face = oldToNew[f];
            return true;
        });

    relayEdgeFaces(edges, edgeFaces, nullptr, &oldToNew, oldCount, invalidIndex);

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

    relayEdgeFaces(edges, edgeFaces, &oldToNew, nullptr, fn(), invalidIndex);

    relayVertexEdges(verts, vertEdges, nullptr, &oldToNew, en(), invalidIndex);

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
    // Open addressing over the position bytes; visiting the vertices in id order makes the
    // first of each group, the lowest id, the one the others merge into.
    const unsigned none = ~0u;
    size_t slots = 16;
    while (slots < 2 * size_t(vn()))
        slots *= 2;
    std::vector<unsigned> table(slots, none);
    std::vector<unsigned> target(vn());
    unsigned merged = 0;
    for (unsigned v = 0; v < vn(); ++v)
    {
        target[v] = v;
        if (vFlags[v] & VERT_DELETED)
            continue;
        std::uint32_t word[3];
        std::memcpy(word, &verts[v].position, sizeof word);
        const std::uint64_t h =
            mix64(((std::uint64_t(word[1]) << 32) | word[0]) ^ mix64(word[2] + 0x9E3779B97F4A7C15ull));
        for (size_t i = size_t(h) & (slots - 1);; i = (i + 1) & (slots - 1))
        {
            if (table[i] == none)
            {
                table[i] = v;
                break;
            }
            if (std::memcmp(&verts[table[i]].position, word, sizeof word) == 0)
            {
                target[v] = table[i];
                ++merged;
                break;
            }
        }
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
