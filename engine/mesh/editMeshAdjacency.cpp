#include "engine/mesh/editMesh.h"
#include "platform/largePages.h"

#include <algorithm>
#include <unordered_set>

namespace RIR
{
namespace MESH
{

namespace
{

std::uint64_t pairKey(unsigned a, unsigned b)
{
    return (std::uint64_t(std::min(a, b)) << 32) | std::max(a, b);
}

// The vertex-edge lists laid out in two passes over the edges: each listed edge counted at its
// ends, then placed in edge order, so that every vertex lists its edges by id. The slice starts
// are kept in a dense array rather than in the vertex records, so that the scattered updates
// stay within a small array.
class vertexEdgeLayout
{
public:
    explicit vertexEdgeLayout(unsigned vertexCount) : cursor(size_t(vertexCount) + 1, 0) {}

    void count(const editMesh::edge& e)
    {
        ++cursor[size_t(e.v[0]) + 1];
        if (e.v[1] != e.v[0])
            ++cursor[size_t(e.v[1]) + 1];
    }

    // The slices into the vertex records; list sized for the edges counted.
    void start(std::vector<editMesh::vert>& verts, std::vector<std::uint32_t>& list)
    {
        const size_t nv = cursor.size() - 1;
        for (size_t v = 0; v < nv; ++v)
        {
            cursor[v + 1] += cursor[v];
            verts[v].veFirst = cursor[v];
            verts[v].veCount = cursor[v + 1] - cursor[v];
        }
        const std::uint32_t total = cursor[nv];
        if (list.capacity() < total)
            std::vector<std::uint32_t>().swap(list);
        list.clear();
        PLATFORM::resizeLarge(list, total, 0u);
    }

    void place(std::vector<std::uint32_t>& list, const editMesh::edge& e, std::uint32_t id)
    {
        list[cursor[e.v[0]]++] = id;
        if (e.v[1] != e.v[0])
            list[cursor[e.v[1]]++] = id;
    }

private:
    std::vector<std::uint32_t> cursor;
};

} // namespace

// Calls visit(f, k, c, a, b) for every side k -> (k+1) mod c of every live face, in order.
template <class Visit> static void forEachLiveSide(const editMesh& m, Visit&& visit)
{
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (m.isFaceDeleted(f))
            continue;
        const unsigned c = m.F2VNUM(f);
        for (unsigned k = 0; k < c; ++k)
            visit(f, k, c, m.F2V(f, k), m.F2V(f, k + 1 == c ? 0 : k + 1));
    }
}

// Edge-face bases in edge order; face counts capped at what the packed word holds. Returns the
// number of records; sidesOnEdge[e] becomes 0 (the records written so far).
static size_t setEdgeBases(std::vector<editMesh::edge>& edges, std::vector<std::uint32_t>& sidesOnEdge, int& status)
{
    size_t base = 0;
    for (size_t e = 0; e < edges.size(); ++e)
    {
        const std::uint32_t count = std::min<std::uint32_t>(sidesOnEdge[e], editMesh::MAX_EDGE_FACES);
        if (sidesOnEdge[e] > editMesh::MAX_EDGE_FACES)
            status |= editMesh::EVEF_FACE_COUNT_OVERFLOW;
        if (base > editMesh::LOW26_MASK)
            status |= editMesh::EVEF_INDEX_OVERFLOW;
        edges[e].set(std::uint32_t(base), count);
        sidesOnEdge[e] = 0;
        base += count;
    }
    return base;
}

void editMesh::computeEVEF(int& status)
{
    status = EVEF_OK;
    const unsigned nv = vn();
    size_t sides = 0;
    for (unsigned f = 0; f < fn(); ++f)
    {
        if (isFaceDeleted(f))
            continue;
        for (unsigned k = 0; k < F2VNUM(f); ++k)
            if (F2V(f, k) >= nv)
            {
                status = EVEF_VERTEX_OUT_OF_RANGE;
                return;
            }
        sides += F2VNUM(f);
    }

    if (nv == 0 || sides == 0)
    {
        std::vector<std::uint32_t> noSides;
        buildEdgesFromSideClasses(noSides, 0, status);
        return;
    }

    // Sides bucketed by their lower vertex, in side order within each bucket.
    std::vector<std::uint32_t> bucketStart(size_t(nv) + 1, 0);
    forEachLiveSide(*this, [&](unsigned, unsigned, unsigned, unsigned a, unsigned b)
                    { ++bucketStart[size_t(std::min(a, b)) + 1]; });
    for (unsigned v = 0; v < nv; ++v)
        bucketStart[v + 1] += bucketStart[v];
    std::vector<std::uint32_t> bucket(sides), higher(sides);
    {
        std::vector<std::uint32_t> fill(bucketStart.begin(), bucketStart.end() - 1);
        std::uint32_t s = 0;
        forEachLiveSide(*this,
                        [&](unsigned, unsigned, unsigned, unsigned a, unsigned b)
                        {
                            bucket[fill[std::min(a, b)]++] = s;
                            higher[s++] = std::max(a, b);
                        });
    }

    // sideEdge[s]: first the earliest side with the same vertex pair, then the edge id.
    std::vector<std::uint32_t> sideEdge(sides);
    {
        std::vector<std::uint32_t> seenIn(nv, 0), firstSide(nv, 0);
        for (unsigned lo = 0; lo < nv; ++lo)
            for (std::uint32_t i = bucketStart[lo]; i < bucketStart[lo + 1]; ++i)
            {
                const std::uint32_t s = bucket[i], hi = higher[s];
                if (seenIn[hi] != lo + 1)
                {
                    seenIn[hi] = lo + 1;
                    firstSide[hi] = s;
                }
                sideEdge[s] = firstSide[hi];
            }
    }
    std::vector<std::uint32_t>().swap(bucket);
    std::vector<std::uint32_t>().swap(higher);

    buildEdgesFromSideClasses(sideEdge, sides, status);
}

void editMesh::buildEdgesFromSideClasses(std::vector<std::uint32_t>& sideEdge, size_t classCount, int& status)
{
    // Lists too short for the sides are released first, so that their memory serves the new ones.
    if (edges.capacity() < sideEdge.size() / 2)
        std::vector<edge>().swap(edges);
    if (edgeFaces.capacity() < sideEdge.size())
        std::vector<edgeFaceRecord>().swap(edgeFaces);
    edges.clear();
    edgeFaces.clear();
    eFlags.clear();
    selEn = delEn = 0;
    needUpdateEVEF = false;
    needUpdateVE = true;
    if (sideEdge.empty())
        return;

    // Edges numbered by first reach; face counts capped at what the packed word holds. The
    // edge array is sized once for the edges found (half the sides on a closed mesh).
    const std::uint32_t none = ~0u;
    std::vector<std::uint32_t> edgeOfClass(classCount, none);
    size_t edgeCount = 0;
    for (std::uint32_t& c : sideEdge)
    {
        if (edgeOfClass[c] == none)
            edgeOfClass[c] = std::uint32_t(edgeCount++);
        c = edgeOfClass[c];
    }
    std::vector<std::uint32_t>().swap(edgeOfClass);
    if (edges.capacity() > edgeCount + edgeCount / 4)
        std::vector<edge>().swap(edges);
    PLATFORM::resizeLarge(edges, edgeCount);
    std::vector<std::uint32_t> sidesOnEdge(edgeCount, 0);
    {
        std::uint32_t s = 0;
        forEachLiveSide(*this,
                        [&](unsigned, unsigned, unsigned, unsigned a, unsigned b)
                        {
                            const std::uint32_t e = sideEdge[s++];
                            if (sidesOnEdge[e]++ == 0)
                            {
                                edges[e].v[0] = std::min(a, b);
                                edges[e].v[1] = std::max(a, b);
                            }
                        });
    }
    const size_t base = setEdgeBases(edges, sidesOnEdge, status);

    // Records in face order: (face, corner ending the side).
    PLATFORM::resizeLarge(edgeFaces, base);
    std::uint32_t s = 0;
    forEachLiveSide(*this,
                    [&](unsigned f, unsigned k, unsigned c, unsigned, unsigned)
                    {
                        const std::uint32_t e = sideEdge[s++];
                        edge& record = edges[e];
                        if (sidesOnEdge[e] >= record.faceCount())
                            return;
                        const unsigned corner = k + 1 == c ? 0 : k + 1;
                        if (corner > HIGH6_MASK)
                            status |= EVEF_CORNER_POSITION_OVERFLOW;
                        if (f > LOW26_MASK)
                            status |= EVEF_INDEX_OVERFLOW;
                        edgeFaces[size_t(record.efBase()) + sidesOnEdge[e]++].set(f, corner);
                    });
    checkMeshState();
}

// Where a side lies in the order a build reaches the sides: its face, then its place in the face (the
// side ending at corner).
static std::uint64_t sideOrder(std::uint32_t face, unsigned corner, unsigned cornerCount)
{
    return (std::uint64_t(face) << 32) | (corner == 0 ? cornerCount - 1 : corner - 1);
}

bool editMesh::edgesOfSubset(const editMesh& src, const std::vector<unsigned>& faceList)
{
    const std::uint32_t none = ~0u;
    if (&src == this || src.needUpdateEVEF || faceList.size() != faces.size() || src.fn() > LOW26_MASK ||
        src.edgeFaces.size() > LOW26_MASK)
        return false;
    std::vector<std::uint32_t> newFace(src.fn(), none);
    for (size_t i = 0; i < faceList.size(); ++i)
    {
        if (faceList[i] >= src.fn() || (i > 0 && faceList[i] <= faceList[i - 1]))
            return false;
        newFace[faceList[i]] = std::uint32_t(i);
    }
    // src's records hold each of its live sides once, every corner position whole.
    size_t sides = 0;
    for (unsigned f = 0; f < src.fn(); ++f)
        if (!src.isFaceDeleted(f))
        {
            if (src.faces[f].cornerCount > HIGH6_MASK + 1)
                return false;
            sides += src.faces[f].cornerCount;
        }
    if (sides != src.edgeFaces.size())
        return false;

    // The kept sides of each of src's edges. An edge whose first side was kept is reached first where src
    // reached it, so those edges keep their order; the others (their first side went) are reached later and
    // go in by where their first kept side lies.
    std::vector<std::uint32_t> kept(src.en(), 0);
    std::vector<std::pair<std::uint64_t, std::uint32_t>> late;
    std::uint32_t base = 0;
    std::uint64_t lastReach = 0;
    size_t keptEdges = 0, keptSides = 0;
    for (unsigned e = 0; e < src.en(); ++e)
    {
        const edge& record = src.edges[e];
        const std::uint32_t count = record.faceCount();
        if (record.efBase() != base || count == 0 || count >= MAX_EDGE_FACES)
            return false;
        std::uint64_t previous = 0, firstKept = 0;
        for (std::uint32_t k = 0; k < count; ++k)
        {
            const edgeFaceRecord r = src.edgeFaces[base + k];
            const std::uint32_t f = r.faceId(), corner = r.cornerPosition();
            if (f >= src.fn() || src.isFaceDeleted(f) || corner >= src.faces[f].cornerCount)
                return false;
            const std::uint64_t order = sideOrder(f, corner, src.faces[f].cornerCount);
            if ((k > 0 && order <= previous) || (k == 0 && e > 0 && order <= lastReach))
                return false;
            previous = order;
            if (k == 0)
                lastReach = order;
            if (newFace[f] == none)
                continue;
            if (kept[e]++ == 0)
                firstKept = sideOrder(newFace[f], corner, src.faces[f].cornerCount);
        }
        if (kept[e] > 0 && newFace[src.edgeFaces[base].faceId()] == none)
            late.emplace_back(firstKept, e);
        keptEdges += kept[e] > 0 ? 1 : 0;
        keptSides += kept[e];
        base += count;
    }
    std::sort(late.begin(), late.end());

    edges.clear();
    edgeFaces.clear();
    eFlags.clear();
    selEn = delEn = 0;
    PLATFORM::resizeLarge(edges, keptEdges);
    PLATFORM::resizeLarge(edgeFaces, keptSides);
    std::uint32_t next = 0, at = 0;
    auto place = [&](std::uint32_t e)
    {
        const edge& from = src.edges[e];
        edge& to = edges[next++];
        to.set(at, kept[e]);
        for (std::uint32_t k = 0; k < from.faceCount(); ++k)
        {
            const edgeFaceRecord r = src.edgeFaces[from.efBase() + k];
            const std::uint32_t f = newFace[r.faceId()];
            if (f == none)
                continue;
            if (at == to.efBase())
            {
                const unsigned c = faces[f].cornerCount, corner = r.cornerPosition();
                const unsigned a = F2V(f, corner == 0 ? c - 1 : corner - 1), b = F2V(f, corner);
                to.v[0] = std::min(a, b);
                to.v[1] = std::max(a, b);
            }
            edgeFaces[at++].set(f, r.cornerPosition());
        }
    };
    size_t j = 0;
    for (std::uint32_t e = 0; e < src.en(); ++e)
    {
        const edgeFaceRecord first = src.edgeFaces[src.edges[e].efBase()];
        const std::uint32_t f = newFace[first.faceId()];
        if (f == none)
            continue;
        const std::uint64_t order = sideOrder(f, first.cornerPosition(), faces[f].cornerCount);
        while (j < late.size() && late[j].first < order)
            place(late[j++].second);
        place(e);
    }
    while (j < late.size())
        place(late[j++].second);
    needUpdateEVEF = false;
    needUpdateVE = true;
    checkMeshState();
    return true;
}

void editMesh::adoptEdges(std::vector<edge>& newEdges, unsigned cornersPerFace, int& status)
{
    edges.swap(newEdges);
    std::vector<edge>().swap(newEdges);
    if (edges.capacity() > edges.size() + edges.size() / 4)
        edges.shrink_to_fit();
    eFlags.clear();
    selEn = delEn = 0;
    needUpdateEVEF = false;
    needUpdateVE = true;
    const size_t sides = corners.size();
    if (edgeFaces.capacity() < sides)
        std::vector<edgeFaceRecord>().swap(edgeFaces);
    edgeFaces.clear();

    // While the records are placed, an edge's word holds the end of its slice (low bits) and
    // how many records it still takes (high bits); the slices follow each other in edge order.
    // The vertex-edge lists are counted and placed in the same passes over the edges.
    const unsigned nv = vn();
    vertexEdgeLayout layout(nv);
    bool endsKnown = true;
    size_t end = 0;
    for (edge& e : edges)
    {
        if (e.v[0] < nv && e.v[1] < nv)
            layout.count(e);
        else
            endsKnown = false;
        const std::uint32_t sidesOfEdge = e.efPacked;
        const std::uint32_t count = std::min<std::uint32_t>(sidesOfEdge, MAX_EDGE_FACES);
        if (sidesOfEdge > MAX_EDGE_FACES)
            status |= EVEF_FACE_COUNT_OVERFLOW;
        end += count;
        e.efPacked = (count << HIGH6_SHIFT) | std::uint32_t(end & LOW26_MASK);
    }
    if (end > LOW26_MASK)
    {
        // Slices beyond the packed word: the general layout, with its overflow marks.
        std::vector<std::uint32_t> sideEdge(sides);
        for (size_t s = 0; s < sides; ++s)
        {
            sideEdge[s] = corners[s].reserved32;
            corners[s].reserved32 = 0;
        }
        const size_t edgeCount = edges.size();
        buildEdgesFromSideClasses(sideEdge, edgeCount, status);
        computeVE(true);
        return;
    }
    PLATFORM::resizeLarge(edgeFaces, end);
    // Side s is side s mod c of face s / c; its record names the corner that ends it.
    const unsigned c = cornersPerFace;
    std::uint32_t f = 0;
    unsigned k = 0;
    for (size_t s = 0; s < sides; ++s)
    {
        edge& e = edges[corners[s].reserved32];
        corners[s].reserved32 = 0;
        const unsigned corner = k + 1 == c ? 0 : k + 1;
        if (e.efPacked >> HIGH6_SHIFT)
        {
            if (f > LOW26_MASK)
                status |= EVEF_INDEX_OVERFLOW;
            edgeFaces[(e.efPacked & LOW26_MASK) - (e.efPacked >> HIGH6_SHIFT)].set(f, corner);
            e.efPacked -= 1u << HIGH6_SHIFT;
        }
        k = corner;
        f += corner == 0 ? 1 : 0;
    }
    if (endsKnown)
        layout.start(verts, vertEdges);
    std::uint32_t base = 0;
    for (std::uint32_t i = 0; i < edges.size(); ++i)
    {
        edge& e = edges[i];
        const std::uint32_t sliceEnd = e.efPacked & LOW26_MASK;
        e.set(base, sliceEnd - base);
        base = sliceEnd;
        if (endsKnown)
            layout.place(vertEdges, e, i);
    }
    checkMeshState();
    if (endsKnown)
        needUpdateVE = false;
    else
        computeVE(true);
}

bool editMesh::edgesOfCorners()
{
    if (!edgeRecordsOfCorners())
        return false;
    // Every live side has its record, and the edges are numbered by first reach.
    std::uint32_t nextEdge = 0;
    for (unsigned f = 0; f < fn(); ++f)
        if (!isFaceDeleted(f) && !sidesReachedInOrder(f, nextEdge))
            return false;
    return nextEdge == en();
}

bool editMesh::edgeRecordsOfCorners()
{
    // The edge of each live side from the edge-face records. As a fresh build lays them out,
    // the slices follow each other in edge order and each lists its sides in face order.
    const std::uint32_t none = ~0u;
    for (faceWEdgeRecord& c : corners)
        c.reserved32 = none;
    std::uint32_t nextBase = 0;
    for (unsigned e = 0; e < en(); ++e)
    {
        if (edges[e].efBase() != nextBase)
            return false;
        std::uint64_t previous = 0;
        for (unsigned k = 0; k < edges[e].faceCount(); ++k)
        {
            if (size_t(nextBase) + k >= edgeFaces.size())
                return false;
            const edgeFaceRecord r = edgeFaces[nextBase + k];
            if (r.faceId() >= fn() || isFaceDeleted(r.faceId()))
                return false;
            const face& owner = faces[r.faceId()];
            if (r.cornerPosition() >= owner.cornerCount)
                return false;
            const unsigned sideInFace =
                r.cornerPosition() == 0 ? owner.cornerCount - 1 : r.cornerPosition() - 1;
            const size_t side = owner.firstCorner + sideInFace, end = owner.firstCorner + r.cornerPosition();
            const std::uint64_t order = (std::uint64_t(r.faceId()) << 32) | sideInFace;
            if (side >= corners.size() || end >= corners.size() || corners[side].reserved32 != none ||
                (k > 0 && order <= previous))
                return false;
            // Every side of the edge joins its two ends, not only the one met first.
            const unsigned a = corners[side].vertex, b = corners[end].vertex;
            if (edges[e].v[0] != std::min(a, b) || edges[e].v[1] != std::max(a, b))
                return false;
            previous = order;
            corners[side].reserved32 = e;
        }
        nextBase += edges[e].faceCount();
    }
    return nextBase == edgeFaces.size();
}

void editMesh::computeEVEF()
{
    int status = 0;
    computeEVEF(status);
}

void editMesh::computeEdges(bool keepWireEdges)
{
    std::vector<edge> wires;
    std::vector<unsigned char> wireFlags;
    if (keepWireEdges)
        for (unsigned e = 0; e < en(); ++e)
            if (!isEdgeDeleted(e) && edges[e].faceCount() == 0)
            {
                wires.push_back(edges[e]);
                wireFlags.push_back(edgeFlag(e));
            }
    int status = 0;
    computeEVEF(status);
    if (wires.empty() || (status & EVEF_VERTEX_OUT_OF_RANGE))
        return;
    std::unordered_set<std::uint64_t> present;
    for (const edge& e : edges)
        present.insert(pairKey(e.v[0], e.v[1]));
    for (size_t i = 0; i < wires.size(); ++i)
        if (present.insert(pairKey(wires[i].v[0], wires[i].v[1])).second)
        {
            wires[i].set(unsigned(edgeFaces.size()), 0);
            edges.push_back(wires[i]);
            eFlags.push_back(wireFlags[i]);
            selEn += (wireFlags[i] & EDGE_SELECTED) ? 1 : 0;
        }
}

void editMesh::computeVE(int& status, std::string& message, bool skipDeleted)
{
    status = 0;
    message.clear();
    const unsigned nv = vn();
    for (unsigned e = 0; e < en(); ++e)
        if (!isEdgeDeleted(e) && (edges[e].v[0] >= nv || edges[e].v[1] >= nv))
        {
            status = 1;
            message = "computeVE: edge " + std::to_string(e) + " names a vertex that does not exist";
            return;
        }
    rebuildVertexEdges(skipDeleted);
}

void editMesh::computeVE(bool skipDeleted)
{
    int status = 0;
    std::string message;
    computeVE(status, message, skipDeleted);
}

void editMesh::rebuildVertexEdges(bool skipDeleted)
{
    const unsigned nv = vn();
    // Deleted edges whose ends are gone (a vertex compaction) are never listed.
    auto listed = [&](unsigned e)
    { return !(isEdgeDeleted(e) && (skipDeleted || edges[e].v[0] >= nv || edges[e].v[1] >= nv)); };
    vertexEdgeLayout layout(nv);
    for (unsigned e = 0; e < en(); ++e)
        if (listed(e))
            layout.count(edges[e]);
    layout.start(verts, vertEdges);
    for (unsigned e = 0; e < en(); ++e)
        if (listed(e))
            layout.place(vertEdges, edges[e], e);
    needUpdateVE = false;
}

void editMesh::ensureVertexEdges()
{
    if (needUpdateVE || (vertEdges.empty() && !edges.empty()))
        computeVE(true);
}

void editMesh::appendVertexEdge(unsigned v, unsigned e)
{
    vert& r = verts[v];
    if (size_t(r.veFirst) + r.veCount != vertEdges.size())
    {
        const unsigned first = unsigned(vertEdges.size());
        for (unsigned k = 0; k < r.veCount; ++k)
        {
            const std::uint32_t listed = vertEdges[r.veFirst + k];
            vertEdges.push_back(listed);
        }
        r.veFirst = first;
    }
    vertEdges.push_back(e);
    ++r.veCount;
}

void editMesh::appendEdgeFace(unsigned e, unsigned f, unsigned corner)
{
    edge& r = edges[e];
    const std::uint32_t count = r.faceCount();
    if (size_t(r.efBase()) + count != edgeFaces.size())
    {
        const std::uint32_t first = std::uint32_t(edgeFaces.size());
        for (std::uint32_t k = 0; k < count; ++k)
        {
            const edgeFaceRecord listed = edgeFaces[r.efBase() + k];
            edgeFaces.push_back(listed);
        }
        r.setEfBase(first);
    }
    edgeFaces.push_back(edgeFaceRecord{});
    edgeFaces.back().set(f, corner);
    r.setFaceCount(count + 1);
}

void editMesh::addEdgesOfFaces(unsigned firstFace)
{
    checkMeshState();
    for (unsigned f = firstFace; f < fn(); ++f)
    {
        if (isFaceDeleted(f))
            continue;
        const unsigned c = faces[f].cornerCount;
        for (unsigned k = 0; k < c; ++k)
        {
            const unsigned a = F2V(f, k), b = F2V(f, (k + 1) % c);
            unsigned e = findSharedEdgeFromVertices(a, b);
            if (e >= en())
            {
                e = en();
                edge added{};
                added.v[0] = std::min(a, b);
                added.v[1] = std::max(a, b);
                added.set(std::uint32_t(edgeFaces.size()), 0);
                edges.push_back(added);
                if (eFlags.size() > e)
                    eFlags[e] = 0;
                else
                    eFlags.push_back(0);
                if (eCol.size() == e)
                    eCol.push_back(colEdge);
                appendVertexEdge(added.v[0], e);
                if (added.v[1] != added.v[0])
                    appendVertexEdge(added.v[1], e);
            }
            appendEdgeFace(e, f, (k + 1) % c);
        }
    }
    needUpdateEVEF = false;
}

void editMesh::clearEVEF(bool releaseCapacity)
{
    edges.clear();
    edgeFaces.clear();
    vertEdges.clear();
    eFlags.clear();
    if (releaseCapacity)
    {
        edges.shrink_to_fit();
        edgeFaces.shrink_to_fit();
        vertEdges.shrink_to_fit();
        eFlags.shrink_to_fit();
    }
    for (vert& v : verts)
        v.veFirst = v.veCount = 0;
    selEn = delEn = 0;
    needUpdateEVEF = needUpdateVE = true;
}

void editMesh::clearEdgeBuffers(bool releaseCapacity)
{
    clearEdgeFlags(releaseCapacity);
    eCol.clear();
    if (releaseCapacity)
        eCol.shrink_to_fit();
}

void editMesh::clearFaceColorArray(bool releaseCapacity)
{
    fCol.clear();
    if (releaseCapacity)
        fCol.shrink_to_fit();
}

unsigned editMesh::findSharedEdgeFromVertices(unsigned a, unsigned b)
{
    if (a >= vn())
        return invalidIndex;
    ensureVertexEdges();
    const vert& va = verts[a];
    if (size_t(va.veFirst) + va.veCount > vertEdges.size())
        return invalidIndex;
    for (unsigned k = 0; k < va.veCount; ++k)
    {
        const unsigned e = vertEdges[va.veFirst + k];
        if (e >= en())
            continue;
        const edge& r = edges[e];
        if ((r.v[0] == a && r.v[1] == b) || (r.v[0] == b && r.v[1] == a))
            return e;
    }
    return invalidIndex;
}

unsigned editMesh::getOppositeVertexFromEdge(unsigned v, unsigned e) const
{
    if (e >= en())
        return invalidIndex;
    if (edges[e].v[0] == v)
        return edges[e].v[1];
    if (edges[e].v[1] == v)
        return edges[e].v[0];
    return invalidIndex;
}

template <class Visit> static void forEachLiveFaceAtVertex(editMesh& m, unsigned v, Visit&& visit)
{
    for (unsigned k = 0; k < m.V2ENUM(v); ++k)
    {
        const unsigned e = m.V2E(v, k);
        if (e >= m.en() || m.isEdgeDeleted(e))
            continue;
        for (unsigned j = 0; j < m.E2FNUM(e); ++j)
        {
            const unsigned f = m.E2F(e, j).faceId();
            if (f < m.fn() && !m.isFaceDeleted(f))
                visit(f);
        }
    }
}

void editMesh::getFaceStar(unsigned v, std::vector<unsigned>& out)
{
    if (v >= vn())
        return;
    ensureVertexEdges();
    checkMeshState();
    const size_t start = out.size();
    forEachLiveFaceAtVertex(*this, v,
                            [&](unsigned f)
                            {
                                if (fFlags[f] & FACE_MARK)
                                    return;
                                fFlags[f] |= FACE_MARK;
                                out.push_back(f);
                            });
    for (size_t i = start; i < out.size(); ++i)
        fFlags[out[i]] &= static_cast<unsigned char>(~FACE_MARK);
}

void editMesh::computeRegionOneRing(const std::vector<unsigned>& faceList, std::vector<unsigned>& out)
{
    ensureVertexEdges();
    checkMeshState();
    std::vector<unsigned> marked;
    auto mark = [&](unsigned f)
    {
        if (fFlags[f] & FACE_MARK)
            return false;
        fFlags[f] |= FACE_MARK;
        marked.push_back(f);
        return true;
    };
    for (unsigned f : faceList)
        if (f < fn())
            mark(f);
    for (unsigned f : faceList)
    {
        if (f >= fn())
            continue;
        for (unsigned k = 0; k < F2VNUM(f); ++k)
        {
            const unsigned v = F2V(f, k);
            if (v < vn())
                forEachLiveFaceAtVertex(*this, v,
                                        [&](unsigned g)
                                        {
                                            if (mark(g))
                                                out.push_back(g);
                                        });
        }
    }
    for (unsigned f : marked)
        fFlags[f] &= static_cast<unsigned char>(~FACE_MARK);
}

void editMesh::computeF2E2FAdj(std::vector<unsigned>& neighbours, std::vector<unsigned>& first,
                               std::vector<unsigned short>& count)
{
    if (needUpdateEVEF)
        computeEdges(true);
    ensureVertexEdges();
    checkMeshState();
    neighbours.clear();
    first.assign(fn(), 0);
    count.assign(fn(), 0);
    std::vector<unsigned> lastListedFor(fn(), invalidIndex);
    for (unsigned f = 0; f < fn(); ++f)
    {
        first[f] = unsigned(neighbours.size());
        if (isFaceDeleted(f))
            continue;
        const unsigned c = F2VNUM(f);
        for (unsigned k = 0; k < c; ++k)
        {
            const unsigned e = findSharedEdgeFromVertices(F2V(f, k), F2V(f, (k + 1) % c));
            if (e == invalidIndex || isEdgeDeleted(e))
                continue;
            for (unsigned j = 0; j < E2FNUM(e); ++j)
            {
                const unsigned g = E2F(e, j).faceId();
                if (g == f || g >= fn() || isFaceDeleted(g) || lastListedFor[g] == f ||
                    neighbours.size() - first[f] >= 0xFFFF)
                    continue;
                lastListedFor[g] = f;
                neighbours.push_back(g);
            }
        }
        count[f] = static_cast<unsigned short>(neighbours.size() - first[f]);
    }
}

} // namespace MESH
} // namespace RIR
