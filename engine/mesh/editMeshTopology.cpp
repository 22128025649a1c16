#include "engine/mesh/editMesh.h"
#include "engine/mesh/vertexBlend.h"

#include <algorithm>
#include <unordered_map>

namespace RIR
{
namespace MESH
{

namespace
{

constexpr std::uint32_t NO_RECORD = 0xFFFFFFFFu;

std::uint64_t pairKey(unsigned a, unsigned b)
{
    return (std::uint64_t(std::min(a, b)) << 32) | std::max(a, b);
}

bool isPair(unsigned a, unsigned b, unsigned u, unsigned v)
{
    return (a == u && b == v) || (a == v && b == u);
}

std::vector<unsigned> cornersOf(const editMesh& m, unsigned f)
{
    std::vector<unsigned> ids(m.F2VNUM(f));
    for (unsigned k = 0; k < ids.size(); ++k)
        ids[k] = m.F2V(f, k);
    return ids;
}

bool cornersExist(const editMesh& m, unsigned f)
{
    for (unsigned k = 0; k < m.F2VNUM(f); ++k)
        if (m.F2V(f, k) >= m.vn())
            return false;
    return true;
}

// For each side k -> k+1 of face f with the corners given, the index in the edge-face list of
// f's record on that side's edge (NO_RECORD when there is none). Records of one face on one edge
// are in side order, so the m-th side of f on an edge goes with f's m-th record there. The side
// on {knownA, knownB} is looked up on knownEdge.
std::vector<std::uint32_t> locateSideRecords(editMesh& m, unsigned f, const std::vector<unsigned>& ids,
                                             unsigned knownA = 0, unsigned knownB = 0,
                                             unsigned knownEdge = 0xFFFFFFFFu)
{
    const unsigned c = unsigned(ids.size());
    std::vector<std::uint32_t> found(c, NO_RECORD);
    std::vector<std::pair<unsigned, unsigned>> seen; // edge, sides of f met on it so far
    for (unsigned k = 0; k < c; ++k)
    {
        const unsigned a = ids[k], b = ids[(k + 1) % c];
        const unsigned e = knownEdge < m.en() && isPair(a, b, knownA, knownB)
                               ? knownEdge
                               : m.findSharedEdgeFromVertices(a, b);
        if (e >= m.en())
            continue;
        unsigned nth = 0;
        auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == e; });
        if (it == seen.end())
            seen.emplace_back(e, 1);
        else
            nth = it->second++;
        for (unsigned j = 0, met = 0; j < m.E2FNUM(e); ++j)
            if (m.E2F(e, j).faceId() == f && met++ == nth)
            {
                found[k] = m.E(e).efBase() + j;
                break;
            }
    }
    return found;
}

// Appends a copy of vertex v at the same place, without edges; returns its id.
unsigned appendVertexCopy(editMesh& m, unsigned v)
{
    editMesh::vert copy = m.V(v);
    copy.veFirst = copy.veCount = 0;
    m.vertArray().push_back(copy);
    return m.vn() - 1;
}

// Joins every side a -> b (pairs in sides) to the copies of its ends by the quad (a, b, b', a'),
// or (b, a, a', b') for sides walked the other way round by the new face.
void appendSideQuads(editMesh& m, const std::vector<unsigned>& sides, const std::vector<unsigned>& copyOf,
                     bool backwards)
{
    const bool faceColours = m.fCol.size() == m.fn();
    for (size_t s = 0; s < sides.size(); s += 2)
    {
        const unsigned a = sides[s], b = sides[s + 1];
        if (backwards)
            m.addQuadFace(b, a, copyOf[a], copyOf[b], false);
        else
            m.addQuadFace(a, b, copyOf[b], copyOf[a], false);
        if (faceColours)
            m.fCol.push_back(m.faceColor());
    }
}

} // namespace

unsigned editMesh::splitEdge(unsigned e)
{
    if (e >= en() || isEdgeDeleted(e))
        return invalidIndex;
    const unsigned v0 = edges[e].v[0], v1 = edges[e].v[1];
    if (v0 == v1 || v0 >= vn() || v1 >= vn())
        return invalidIndex;
    ensureVertexEdges();
    checkMeshState();

    // The live faces on e that hold the side, each once, with the records of their sides.
    struct enlarged
    {
        unsigned f;
        std::vector<unsigned> ids;
        std::vector<std::uint32_t> records;
    };
    std::vector<enlarged> grown;
    for (unsigned j = 0; j < edges[e].faceCount(); ++j)
    {
        const unsigned f = E2F(e, j).faceId();
        if (f >= fn() || isFaceDeleted(f) ||
            std::any_of(grown.begin(), grown.end(), [&](const enlarged& g) { return g.f == f; }))
            continue;
        std::vector<unsigned> ids = cornersOf(*this, f);
        const unsigned c = unsigned(ids.size());
        bool holds = false;
        for (unsigned k = 0; k < c && !holds; ++k)
            holds = isPair(ids[k], ids[(k + 1) % c], v0, v1);
        if (holds)
        {
            std::vector<std::uint32_t> records = locateSideRecords(*this, f, ids, v0, v1, e);
            grown.push_back({f, std::move(ids), std::move(records)});
        }
    }

    // The new vertex and the new edge, whose slice copies e's records of the enlarged faces.
    const unsigned w = vn();
    vertexBlend mid;
    mid.add(verts[v0]);
    mid.add(verts[v1]);
    verts.push_back(mid.result());
    const unsigned ne = en();
    const std::uint32_t eBase = edges[e].efBase();
    std::vector<std::uint32_t> copyOfRecord(edges[e].faceCount(), NO_RECORD);
    const std::uint32_t neBase = std::uint32_t(edgeFaces.size());
    for (unsigned j = 0; j < edges[e].faceCount(); ++j)
    {
        const unsigned f = edgeFaces[eBase + j].faceId();
        if (std::any_of(grown.begin(), grown.end(), [&](const enlarged& g) { return g.f == f; }))
        {
            copyOfRecord[j] = std::uint32_t(edgeFaces.size());
            edgeFaces.push_back(edgeFaces[eBase + j]);
        }
    }
    edge added{};
    added.v[0] = w;
    added.v[1] = v1;
    added.set(neBase, std::uint32_t(edgeFaces.size()) - neBase);
    edges.push_back(added);
    edges[e].v[1] = w;
    checkMeshState();
    vFlags[w] = 0;
    eFlags[ne] = eFlags[e];
    selEn += (eFlags[ne] & EDGE_SELECTED) ? 1 : 0;
    if (eCol.size() == ne)
        eCol.push_back(eCol[e]);

    // Vertex-edge lists: w lists {e, ne} at the end; v1 lists ne where it listed e.
    verts[w].veFirst = unsigned(vertEdges.size());
    verts[w].veCount = 2;
    vertEdges.push_back(e);
    vertEdges.push_back(ne);
    bool relisted = false;
    for (unsigned k = 0; k < verts[v1].veCount && !relisted; ++k)
        if (vertEdges[verts[v1].veFirst + k] == e)
        {
            vertEdges[verts[v1].veFirst + k] = ne;
            relisted = true;
        }
    if (!relisted)
        needUpdateVE = true;

    // Each enlarged face gets w on every side v0-v1; its records move with its corners.
    const bool edgesStale = needUpdateEVEF;
    for (const enlarged& g : grown)
    {
        const unsigned c = unsigned(g.ids.size());
        std::vector<unsigned> ids, newIndex(c);
        for (unsigned k = 0; k < c; ++k)
        {
            newIndex[k] = unsigned(ids.size());
            ids.push_back(g.ids[k]);
            if (isPair(g.ids[k], g.ids[(k + 1) % c], v0, v1))
                ids.push_back(w);
        }
        const unsigned grownCount = unsigned(ids.size());
        for (unsigned k = 0; k < c; ++k)
        {
            const std::uint32_t r = g.records[k];
            if (r == NO_RECORD)
                continue;
            if (!isPair(g.ids[k], g.ids[(k + 1) % c], v0, v1))
            {
                edgeFaces[r].set(g.f, newIndex[(k + 1) % c]);
                continue;
            }
            // Side a -> w ends at newIndex[k] + 1, side w -> b one corner later.
            const unsigned toW = (newIndex[k] + 1) % grownCount, fromW = (newIndex[k] + 2) % grownCount;
            const bool forward = g.ids[k] == v0;
            edgeFaces[r].set(g.f, forward ? toW : fromW);
            if (copyOfRecord[r - eBase] != NO_RECORD)
                edgeFaces[copyOfRecord[r - eBase]].set(g.f, forward ? fromW : toW);
        }
        makePolyFace(ids.data(), grownCount, g.f, false);
    }
    needUpdateEVEF = edgesStale;
    setSpatialIndexingStale();
    invalidateAllRenderFlags();
    return w;
}

unsigned editMesh::splitFace(unsigned f, unsigned a, unsigned b)
{
    if (f >= fn() || isFaceDeleted(f) || a == b)
        return invalidIndex;
    const std::vector<unsigned> ids = cornersOf(*this, f);
    const unsigned c = unsigned(ids.size());
    const auto ia = std::find(ids.begin(), ids.end(), a), ib = std::find(ids.begin(), ids.end(), b);
    if (ia == ids.end() || ib == ids.end())
        return invalidIndex;
    const unsigned i = unsigned(ia - ids.begin()), j = unsigned(ib - ids.begin());
    const unsigned d = (j + c - i) % c; // sides from a to b
    if (d < 2 || d > c - 2)
        return invalidIndex;
    ensureVertexEdges();
    checkMeshState();
    const std::vector<std::uint32_t> records = locateSideRecords(*this, f, ids);

    std::vector<unsigned> first, second;
    for (unsigned k = 0; k <= d; ++k)
        first.push_back(ids[(i + k) % c]);
    for (unsigned k = 0; k <= c - d; ++k)
        second.push_back(ids[(j + k) % c]);
    const bool edgesStale = needUpdateEVEF;
    const unsigned g = fn();
    makePolyFace(first.data(), unsigned(first.size()), f, false);
    face& added = addFace(second.data(), unsigned(second.size()), false);
    added.normal = faces[f].normal;
    added.chunkId = faces[f].chunkId;
    checkMeshState();
    fFlags[g] = fFlags[f] & static_cast<unsigned char>(~FACE_MARK);
    if (fCol.size() == g)
        fCol.push_back(fCol[f]);
    if (isFaceSelected(g))
    {
        ++selFn;
        selFvn += added.cornerCount;
        selMaxCorners = std::max(selMaxCorners, added.cornerCount);
        faceSelectionChanged = true;
    }

    // Side i+m of the old face is side m of f, side j+m side m of g; each ends at corner m+1.
    for (unsigned k = 0; k < c; ++k)
    {
        if (records[k] == NO_RECORD)
            continue;
        const unsigned inFirst = (k + c - i) % c;
        if (inFirst < d)
            edgeFaces[records[k]].set(f, inFirst + 1);
        else
            edgeFaces[records[k]].set(g, (k + c - j) % c + 1);
    }
    // The new edge: side b -> a closes f, side a -> b closes g; both end at corner 0.
    const unsigned ne = en();
    edge cut{};
    cut.v[0] = a;
    cut.v[1] = b;
    cut.set(std::uint32_t(edgeFaces.size()), 2);
    edgeFaces.push_back(edgeFaceRecord{});
    edgeFaces.back().set(f, 0);
    edgeFaces.push_back(edgeFaceRecord{});
    edgeFaces.back().set(g, 0);
    edges.push_back(cut);
    checkMeshState();
    if (eCol.size() == ne)
        eCol.push_back(colEdge);
    needUpdateEVEF = edgesStale;
    appendVertexEdge(a, ne);
    appendVertexEdge(b, ne);
    setSpatialIndexingStale();
    invalidateAllRenderFlags();
    return g;
}

bool editMesh::extrudeRegion(const std::vector<unsigned>& faceList)
{
    std::vector<unsigned> region;
    std::vector<char> inRegion(fn(), 0);
    for (unsigned f : faceList)
    {
        if (f >= fn() || isFaceDeleted(f) || !cornersExist(*this, f))
            return false;
        if (!inRegion[f])
        {
            inRegion[f] = 1;
            region.push_back(f);
        }
    }
    if (region.empty())
        return false;
    checkMeshState();

    // Border sides: vertex pairs that only one listed face uses.
    std::unordered_map<std::uint64_t, unsigned> uses;
    for (unsigned f : region)
        for (unsigned k = 0, c = F2VNUM(f); k < c; ++k)
            ++uses[pairKey(F2V(f, k), F2V(f, (k + 1) % c))];
    auto isBorder = [&](unsigned f, unsigned k)
    {
        const unsigned c = F2VNUM(f);
        return uses[pairKey(F2V(f, k), F2V(f, (k + 1) % c))] == 1;
    };
    std::vector<char> onBorder(vn(), 0);
    for (unsigned f : region)
        for (unsigned k = 0; k < F2VNUM(f); ++k)
            if (isBorder(f, k))
                onBorder[F2V(f, k)] = onBorder[F2V(f, (k + 1) % F2VNUM(f))] = 1;

    // Originals keep their selection only where a selected face outside the region uses them.
    std::vector<char> usedOutside(vn(), 0);
    for (unsigned f = 0; f < fn(); ++f)
        if (!inRegion[f] && isFaceSelected(f) && !isFaceDeleted(f))
            for (unsigned k = 0; k < F2VNUM(f); ++k)
                if (F2V(f, k) < vn())
                    usedOutside[F2V(f, k)] = 1;

    const unsigned oldCount = vn();
    std::vector<unsigned> copyOf(oldCount, invalidIndex);
    for (unsigned f : region)
        for (unsigned k = 0; k < F2VNUM(f); ++k)
        {
            const unsigned v = F2V(f, k);
            if (onBorder[v] && copyOf[v] == invalidIndex)
                copyOf[v] = appendVertexCopy(*this, v);
        }
    checkMeshState();
    for (unsigned v = 0; v < oldCount; ++v)
        if (copyOf[v] != invalidIndex)
        {
            const unsigned char selected = vFlags[v] & VERT_SELECTED;
            vFlags[copyOf[v]] = selected;
            if (selected && !usedOutside[v])
                vFlags[v] &= static_cast<unsigned char>(~VERT_SELECTED);
        }

    std::vector<unsigned> sides; // a, b per border side, in region and corner order
    for (unsigned f : region)
        for (unsigned k = 0, c = F2VNUM(f); k < c; ++k)
            if (isBorder(f, k))
                sides.insert(sides.end(), {F2V(f, k), F2V(f, (k + 1) % c)});
    for (unsigned f : region)
        for (unsigned k = 0; k < F2VNUM(f); ++k)
        {
            unsigned& v = F2V(f, k);
            if (v < oldCount && copyOf[v] != invalidIndex)
                v = copyOf[v];
        }
    appendSideQuads(*this, sides, copyOf, false);
    checkMeshState();
    recountVertexSelection();
    needUpdateEVEF = needUpdateVE = true;
    setSpatialIndexingStale();
    invalidateAllRenderFlags();
    return true;
}

bool editMesh::extrudeFaces()
{
    std::vector<unsigned> selected;
    for (unsigned f = 0; f < fn(); ++f)
        if (isFaceSelected(f) && !isFaceDeleted(f))
            selected.push_back(f);
    return extrudeRegion(selected);
}

bool editMesh::extrudeEdges(const std::vector<unsigned>& borderEdges)
{
    std::vector<unsigned> sides; // a, b per edge: its side in its one face
    std::vector<char> listed(en(), 0);
    for (unsigned e : borderEdges)
    {
        if (e >= en() || isEdgeDeleted(e) || edges[e].faceCount() != 1)
            return false;
        if (listed[e])
            continue;
        listed[e] = 1;
        const unsigned f = E2F(e, 0).faceId();
        if (f >= fn() || isFaceDeleted(f))
            return false;
        const unsigned c = F2VNUM(f), u = edges[e].v[0], v = edges[e].v[1];
        unsigned k = 0;
        while (k < c && !isPair(F2V(f, k), F2V(f, (k + 1) % c), u, v))
            ++k;
        if (k == c || u >= vn() || v >= vn())
            return false;
        sides.insert(sides.end(), {F2V(f, k), F2V(f, (k + 1) % c)});
    }
    if (sides.empty())
        return false;
    checkMeshState();

    std::vector<unsigned> copyOf(vn(), invalidIndex);
    for (unsigned v : sides)
        if (copyOf[v] == invalidIndex)
            copyOf[v] = appendVertexCopy(*this, v);
    checkMeshState();
    for (unsigned v : sides)
        vFlags[copyOf[v]] = 0;
    appendSideQuads(*this, sides, copyOf, true);
    checkMeshState();
    needUpdateEVEF = needUpdateVE = true;
    setSpatialIndexingStale();
    invalidateAllRenderFlags();
    return true;
}

void editMesh::reverseFaceOrder()
{
    bool recordsExact = !needUpdateEVEF;
    for (unsigned f = 0; f < fn(); ++f)
    {
        const unsigned c = faces[f].cornerCount;
        recordsExact = recordsExact && c <= HIGH6_MASK + 1;
        if (c > 2)
            std::reverse(corners.begin() + faces[f].firstCorner + 1,
                         corners.begin() + faces[f].firstCorner + c);
    }
    if (!recordsExact)
    {
        needUpdateEVEF = true;
    }
    else
    {
        // Side k -> k+1, ending at corner p = k+1, becomes the side ending at corner c - k.
        for (edgeFaceRecord& r : edgeFaces)
        {
            const unsigned f = r.faceId();
            if (f >= fn() || faces[f].cornerCount == 0)
                continue;
            const unsigned c = faces[f].cornerCount;
            r.set(f, (c + 1 - r.cornerPosition()) % c);
        }
    }
    setSpatialIndexingStale();
    invalidateAllRenderFlags();
}


} // namespace MESH
} // namespace RIR
