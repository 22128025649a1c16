#include "engine/mesh/editMesh.h"
#include "engine/mesh/polygonTriangulation.h"
#include "platform/largePages.h"
#include "engine/mesh/vertexBlend.h"

#include <algorithm>
#include <array>
#include <memory>

namespace RIR
{
namespace MESH
{

namespace
{

using P3 = MATH::point3<float>;

bool cornersExist(const editMesh& m, unsigned f)
{
    for (unsigned k = 0; k < m.F2VNUM(f); ++k)
        if (m.F2V(f, k) >= m.vn())
            return false;
    return true;
}

// The corner positions of triangles covering face f. Convex faces (and faces that cannot be
// measured) are cut as getFaceTriangleIds cuts them; other faces by ear clipping, so their area
// is kept. points is scratch space.
void cutFace(const editMesh& m, unsigned f, std::vector<P3>& points, std::vector<unsigned>& out)
{
    const unsigned c = m.F2VNUM(f);
    if (c <= 3 || !cornersExist(m, f))
    {
        m.getFaceTriangleCorners(f, out);
        return;
    }
    points.resize(c);
    for (unsigned k = 0; k < c; ++k)
        points[k] = m.vPos(m.F2V(f, k));
    if (isConvexPolygon(points))
        m.getFaceTriangleCorners(f, out);
    else
        triangulatePolygon(points, out);
}

// A face list under construction: records, corners, flags and colours of the new faces.
struct faceListBuilder
{
    std::vector<editMesh::face> faces;
    std::vector<editMesh::faceWEdgeRecord> corners;
    std::vector<unsigned char> flags;
    std::vector<CORE::color> colours;

    void reserve(size_t faceCount, size_t cornerCount, bool withColours)
    {
        PLATFORM::reserveLarge(faces, faceCount);
        PLATFORM::reserveLarge(corners, cornerCount);
        flags.reserve(faceCount);
        if (withColours)
            PLATFORM::reserveLarge(colours, faceCount);
    }

    // The records are appended zeroed and filled in place: a record built aside and copied in
    // is read back whole right after its fields were written, which stalls every copy.
    void add(const unsigned* ids, unsigned count, const P3& normal, unsigned char flag,
             const CORE::color* colour)
    {
        const unsigned f = unsigned(faces.size());
        editMesh::face& record = faces.emplace_back();
        record.normal = normal;
        record.firstCorner = unsigned(corners.size());
        record.cornerCount = count;
        for (unsigned k = 0; k < count; ++k)
        {
            editMesh::faceWEdgeRecord& corner = corners.emplace_back();
            corner.face = f;
            corner.vertex = ids[k];
        }
        flags.push_back(flag);
        if (colour)
            colours.push_back(*colour);
    }
};

// New edges numbered by first reach while the sides of a new face list are made in face order.
// Each side belongs to a class that keeps its new edge in a slot (none until the class is first
// met); the side joins that edge, made with the side's ends, and is counted in the edge's
// efPacked word (as adoptEdges takes it).
class firstReachEdges
{
public:
    static constexpr std::uint32_t none = ~0u;

    explicit firstReachEdges(size_t expected) { PLATFORM::reserveLarge(edges, expected); }

    std::uint32_t join(std::uint32_t& slot, unsigned a, unsigned b)
    {
        if (slot == none)
        {
            slot = std::uint32_t(edges.size());
            editMesh::edge& record = edges.emplace_back();
            record.v[0] = std::min(a, b);
            record.v[1] = std::max(a, b);
        }
        ++edges[slot].efPacked;
        return slot;
    }

    std::vector<editMesh::edge> edges;
};

// The slots of the cut lines of a triangulation (vertex pairs that are not a side of their
// face): the word of the existing edge of the pair when there is one, otherwise a slot of the
// pair's own, the same for every cut of that pair. The cuts are chained by their lower vertex,
// so the lookups follow the face order through memory instead of scattering. The vertex-edge
// lists are current and the ends exist.
class cutLineSlots
{
public:
    // At most expectedCuts pairs are met; their records are written as they are met.
    cutLineSlots(size_t vertexCount, size_t expectedCuts)
        : firstOfLow(vertexCount, none), cuts(new cut[expectedCuts]), room(expectedCuts)
    {
    }

    std::uint32_t& slotOf(editMesh& m, unsigned a, unsigned b)
    {
        // The edge of the pair as findSharedEdgeFromVertices finds it, among the edges of a.
        const std::vector<std::uint32_t>& listed = m.vertEdgeArray();
        const editMesh::vert& va = m.vertArray()[a];
        if (size_t(va.veFirst) + va.veCount <= listed.size())
            for (unsigned k = 0; k < va.veCount; ++k)
            {
                const unsigned e = listed[va.veFirst + k];
                if (e >= m.en())
                    continue;
                editMesh::edge& r = m.edgeArray()[e];
                if ((r.v[0] == a && r.v[1] == b) || (r.v[0] == b && r.v[1] == a))
                    return r.efPacked;
            }
        const unsigned lo = std::min(a, b), hi = std::max(a, b);
        for (std::uint32_t i = firstOfLow[lo]; i != none; i = cuts[i].nextOfLow)
            if (cuts[i].hi == hi)
                return cuts[i].slot;
        if (count == room) // more cuts than counted cannot happen; kept to stay in bounds
            return spare = none;
        cut& made = cuts[count];
        made = cut{hi, none, firstOfLow[lo]};
        firstOfLow[lo] = std::uint32_t(count++);
        return made.slot;
    }

private:
    static constexpr std::uint32_t none = ~0u;
    struct cut
    {
        std::uint32_t hi, slot, nextOfLow;
    };

    std::vector<std::uint32_t> firstOfLow;
    std::unique_ptr<cut[]> cuts;
    size_t room, count = 0;
    std::uint32_t spare = none;
};

} // namespace

void editMesh::replaceFaceList(std::vector<face>& newFaces, std::vector<faceWEdgeRecord>& newCorners,
                               std::vector<unsigned char>& newFlags, std::vector<CORE::color>& newColours)
{
    faces.swap(newFaces);
    corners.swap(newCorners);
    fFlags.swap(newFlags);
    if (newColours.size() == faces.size())
        fCol.swap(newColours);
    else
        fCol.clear();
    delFn = delFvn = 0;
    recountFaceSelection();
    faceSelectionChanged = faceSelectionChanged || selFn > 0;
    needUpdateEVEF = true;
    invalidateSelectedFaceFlags();
}

void editMesh::triangulate()
{
    checkMeshState();
    const bool colours = fCol.size() == fn();
    // With edge data as computeEVEF builds it, the sides keep their edges and only the cut lines
    // are looked up; the new edges are numbered as the triangles are made, the old edge records
    // serving as the slots of their own sides.
    size_t triangles = 0, cutLines = 0;
    bool cornersKnown = true;
    for (unsigned f = 0; f < fn(); ++f)
        if (!isFaceDeleted(f) && F2VNUM(f) >= 3)
        {
            triangles += F2VNUM(f) - 2;
            cutLines += F2VNUM(f) - 3;
            cornersKnown = cornersKnown && cornersExist(*this, f);
        }
    // The faces are checked against the edge records as they are cut; should one fail, the
    // edges are built afresh after all.
    bool current = cornersKnown && edgeDataCurrent() && edgeRecordsOfCorners();
    std::uint32_t nextEdge = 0;
    if (current)
        for (edge& e : edges)
            e.efPacked = firstReachEdges::none;
    faceListBuilder pieces;
    pieces.reserve(triangles, 3 * triangles, colours);
    // A face off the records: the edges are built afresh, and the words written so far are cleared.
    const auto rebuildEdges = [&]
    {
        current = false;
        for (editMesh::faceWEdgeRecord& corner : pieces.corners)
            corner.reserved32 = 0;
    };
    firstReachEdges made(current ? std::min(size_t(en()) + cutLines, 3 * triangles) : 0);
    if (current && cutLines > 0)
        ensureVertexEdges();
    {
        cutLineSlots cuts(current ? vn() : 0, current ? cutLines : 0);
        std::vector<unsigned> local;
        std::vector<P3> points;
        std::vector<std::array<unsigned, 3>> faceCuts; // local corners and new edge of each cut line
        for (unsigned f = 0; f < fn(); ++f)
        {
            if (isFaceDeleted(f))
                continue;
            if (current && !sidesReachedInOrder(f, nextEdge))
                rebuildEdges();
            const unsigned c = F2VNUM(f), first = faces[f].firstCorner;
            if (c < 3)
                continue;
            local.clear();
            faceCuts.clear();
            // A convex quad is cut along its shorter diagonal, as getFaceTriangleCorners cuts it:
            // into the fan of two triangles from corner fanFrom.
            unsigned fanFrom = 4;
            if (c == 3)
                local.insert(local.end(), {0, 1, 2});
            else if (c == 4 && cornersKnown)
            {
                const P3 &q0 = vPos(corners[first].vertex), &q1 = vPos(corners[first + 1].vertex),
                         &q2 = vPos(corners[first + 2].vertex), &q3 = vPos(corners[first + 3].vertex);
                if (!isConvexQuad(q0, q1, q2, q3))
                    cutFace(*this, f, points, local);
                else
                    fanFrom = (q0 - q2).squaredLength() < (q1 - q3).squaredLength() ? 0 : 1;
            }
            else
                cutFace(*this, f, points, local);
            const unsigned char flag = fFlags[f] & static_cast<unsigned char>(~FACE_MARK);
            const CORE::color* colour = colours ? &fCol[f] : nullptr;
            auto side = [&](unsigned k, unsigned a, unsigned b)
            { return made.join(edges[corners[first + k].reserved32].efPacked, a, b); };
            if (fanFrom < 4 && current)
            {
                // The edges as the general walk below makes them: the sides of the first
                // triangle, its cut line found or made, met again first in the second triangle.
                const unsigned s[4] = {fanFrom, fanFrom + 1, (fanFrom + 2) % 4, (fanFrom + 3) % 4};
                const unsigned v[4] = {corners[first + s[0]].vertex, corners[first + s[1]].vertex,
                                       corners[first + s[2]].vertex, corners[first + s[3]].vertex};
                const unsigned one[3] = {v[0], v[1], v[2]}, two[3] = {v[0], v[2], v[3]};
                pieces.add(one, 3, faces[f].normal, flag, colour);
                editMesh::faceWEdgeRecord* at = &pieces.corners[pieces.corners.size() - 3];
                at[0].reserved32 = side(s[0], v[0], v[1]);
                at[1].reserved32 = side(s[1], v[1], v[2]);
                const std::uint32_t cut = made.join(cuts.slotOf(*this, v[2], v[0]), v[2], v[0]);
                at[2].reserved32 = cut;
                pieces.add(two, 3, faces[f].normal, flag, colour);
                at = &pieces.corners[pieces.corners.size() - 3];
                ++made.edges[cut].efPacked;
                at[0].reserved32 = cut;
                at[1].reserved32 = side(s[2], v[2], v[3]);
                at[2].reserved32 = side(s[3], v[3], v[0]);
                continue;
            }
            if (fanFrom == 0)
                local.insert(local.end(), {0, 1, 2, 0, 2, 3});
            else if (fanFrom == 1)
                local.insert(local.end(), {1, 2, 3, 1, 3, 0});
            for (size_t t = 0; t + 2 < local.size(); t += 3)
            {
                const unsigned ids[3] = {corners[first + local[t]].vertex, corners[first + local[t + 1]].vertex,
                                         corners[first + local[t + 2]].vertex};
                pieces.add(ids, 3, faces[f].normal, flag, colour);
                for (unsigned k = 0; current && k < 3; ++k)
                {
                    const unsigned i = local[t + k], j = local[t + (k + 1) % 3];
                    const unsigned a = ids[k], b = ids[(k + 1) % 3];
                    std::uint32_t e;
                    if (j == (i + 1 == c ? 0 : i + 1))
                        e = side(i, a, b);
                    else if (i == (j + 1 == c ? 0 : j + 1))
                        e = side(j, a, b);
                    else
                    {
                        // A cut line is met twice within its face; the second time it is known.
                        const unsigned lo = std::min(i, j), hi = std::max(i, j);
                        auto known = std::find_if(faceCuts.begin(), faceCuts.end(),
                                                  [&](const std::array<unsigned, 3>& cut)
                                                  { return cut[0] == lo && cut[1] == hi; });
                        if (known == faceCuts.end())
                            known = faceCuts.insert(faceCuts.end(), {lo, hi, made.join(cuts.slotOf(*this, a, b), a, b)});
                        else
                            ++made.edges[(*known)[2]].efPacked;
                        e = (*known)[2];
                    }
                    pieces.corners[pieces.corners.size() - 3 + k].reserved32 = e;
                }
            }
        }
    }
    if (current && nextEdge != en())
        rebuildEdges();
    // The old lists go before the edges are laid out, so that their memory serves again. The
    // vertex-edge lists go only when new edges replace the old ones for certain.
    replaceFaceList(pieces.faces, pieces.corners, pieces.flags, pieces.colours);
    pieces = faceListBuilder();
    if (current)
    {
        std::vector<std::uint32_t>().swap(vertEdges);
        int status = 0;
        adoptEdges(made.edges, 3, status);
    }
    else
    {
        computeEVEF();
        computeVE(true);
    }
    computeBBox();
    setSpatialIndexingStale();
    invalidateAllRenderFlags();
}

void editMesh::midpointTriangulate(bool, bool)
{
    checkMeshState();
    const unsigned count = fn();
    const bool colours = fCol.size() == count;
    // One pass finds the faces to split; the rest of the face list is not read again.
    std::vector<unsigned> split;
    size_t pieces = 0;
    for (unsigned f = 0; f < count; ++f)
        if (!isFaceDeleted(f) && F2VNUM(f) > 3 && cornersExist(*this, f))
        {
            split.push_back(f);
            pieces += F2VNUM(f);
        }
    const size_t centres = split.size();
    PLATFORM::reserveLarge(verts, verts.size() + centres);
    vFlags.reserve(verts.size() + centres);
    PLATFORM::reserveLarge(faces, faces.size() + pieces - centres);
    fFlags.reserve(faces.size() + pieces - centres);
    PLATFORM::reserveLarge(corners, corners.size() + 3 * pieces);
    if (colours)
        PLATFORM::reserveLarge(fCol, faces.size() + pieces - centres);
    std::vector<unsigned> ring;
    for (const unsigned f : split)
    {
        const unsigned c = F2VNUM(f);
        ring.resize(c);
        vertexBlend centre;
        for (unsigned k = 0; k < c; ++k)
        {
            ring[k] = F2V(f, k);
            centre.add(verts[ring[k]]);
        }
        const unsigned m = vn();
        verts.push_back(centre.result());
        const unsigned char flag = fFlags[f] & static_cast<unsigned char>(~FACE_MARK);
        const P3 normal = faces[f].normal;
        makeTriFace(ring[0], ring[1], m, f, false);
        for (unsigned k = 1; k < c; ++k)
        {
            const unsigned g = fn();
            addTriFace(ring[k], ring[(k + 1) % c], m, false).normal = normal;
            checkMeshState();
            fFlags[g] = flag;
            if (colours)
                fCol.push_back(fCol[f]);
        }
        checkMeshState();
        vFlags[m] = 0;
    }
    recountFaceSelection();
    needUpdateEVEF = needUpdateVE = true;
    setSpatialIndexingStale();
    invalidateAllRenderFlags();
}

bool editMesh::catmullClarkSubdivideVE(bool)
{
    return subdivide(true, true);
}

void editMesh::refine(bool inheritSelection)
{
    subdivide(false, inheritSelection);
}

// One step: old vertices keep their ids, edge points follow in edge order, then face points in
// face order; each face of c corners becomes c quads. The adjacency is rebuilt first only when
// it is not what computeEVEF builds; the new edges come from the old ones without a search.
bool editMesh::subdivide(bool smooth, bool inheritSelection)
{
    checkMeshState();
    auto isLive = [&](unsigned f) { return !isFaceDeleted(f) && F2VNUM(f) >= 3; };
    size_t quadCount = 0, liveCount = 0;
    for (unsigned f = 0; f < fn(); ++f)
        if (isLive(f))
        {
            if (!cornersExist(*this, f))
                return false;
            ++liveCount;
            quadCount += F2VNUM(f);
        }
    if (liveCount == 0)
        return false;
    // The reserved words of the old corner records hold the edges of their sides.
    if (!edgeDataCurrent() || !edgesOfCorners())
    {
        computeEVEF();
        if (!edgesOfCorners())
        {
            // Edges met by more faces than their records hold: each side looked up by its ends.
            computeVE(true);
            for (unsigned f = 0; f < fn(); ++f)
                if (isLive(f))
                    for (unsigned k = 0; k < F2VNUM(f); ++k)
                        corners[faces[f].firstCorner + k].reserved32 =
                            findSharedEdgeFromVertices(F2V(f, k), F2V(f, (k + 1) % F2VNUM(f)));
        }
    }
    const unsigned nv = vn(), ne = en();
    const bool allLive = liveCount == fn();

    // The new vertices are appended after the old ones, each written once where it lies: edge
    // midpoints, then face points; the smooth step moves the edge points to its rule after.
    PLATFORM::reserveLarge(verts, size_t(nv) + ne + liveCount);
    for (unsigned e = 0; e < ne; ++e)
    {
        vertexBlend mid;
        mid.add(verts[edges[e].v[0]]);
        mid.add(verts[edges[e].v[1]]);
        mid.writeResult(verts.emplace_back());
    }
    std::vector<unsigned> facePointOfFace(allLive ? 0 : fn(), invalidIndex);
    for (unsigned f = 0; f < fn(); ++f)
        if (isLive(f))
        {
            vertexBlend centre;
            for (unsigned k = 0; k < F2VNUM(f); ++k)
                centre.add(verts[F2V(f, k)]);
            if (!allLive)
                facePointOfFace[f] = vn();
            centre.writeResult(verts.emplace_back());
        }
    vert* added = verts.data() + nv;
    auto facePoint = [&](unsigned f) { return allLive ? unsigned(nv + ne + f) : facePointOfFace[f]; };
    auto facePosition = [&](unsigned f) { return added[facePoint(f) - nv].position; };
    for (unsigned e = 0; smooth && e < ne; ++e)
        if (edges[e].faceCount() == 2 && facePoint(E2F(e, 0).faceId()) != invalidIndex &&
            facePoint(E2F(e, 1).faceId()) != invalidIndex)
            added[e].position = (verts[edges[e].v[0]].position + verts[edges[e].v[1]].position +
                                 facePosition(E2F(e, 0).faceId()) + facePosition(E2F(e, 1).faceId())) *
                                0.25f;

    if (smooth)
    {
        // Per vertex: face points around it, edge midpoints, border neighbours. Each old vertex
        // moves in place once its sums are complete; nothing after reads the old positions.
        // The border sums exist only once a border is met (closed meshes have none).
        std::vector<P3> faceSum(nv, P3(0, 0, 0)), midSum(nv, P3(0, 0, 0)), borderSum;
        std::vector<unsigned> faceCount(nv, 0), valence(nv, 0), borders(nv, 0), creases(nv, 0);
        for (unsigned f = 0; f < fn(); ++f)
            if (isLive(f))
                for (unsigned k = 0; k < F2VNUM(f); ++k)
                {
                    faceSum[F2V(f, k)] += facePosition(f);
                    ++faceCount[F2V(f, k)];
                }
        for (unsigned e = 0; e < ne; ++e)
        {
            const unsigned a = edges[e].v[0], b = edges[e].v[1];
            const P3 mid = (verts[a].position + verts[b].position) * 0.5f;
            for (unsigned end : {a, b})
            {
                midSum[end] += mid;
                ++valence[end];
                if (edges[e].faceCount() == 1)
                {
                    ++borders[end];
                    if (borderSum.empty())
                        borderSum.assign(nv, P3(0, 0, 0));
                    borderSum[end] += verts[end == a ? b : a].position;
                }
                creases[end] += edges[e].faceCount() > 2 ? 1 : 0;
            }
        }
        for (unsigned v = 0; v < nv; ++v)
        {
            if (faceCount[v] == 0 || creases[v] > 0)
                continue;
            P3& p = verts[v].position;
            if (borders[v] == 0)
            {
                const float n = float(valence[v]);
                p =
                    (faceSum[v] * (1.0f / float(faceCount[v])) + midSum[v] * (2.0f / n) + p * (n - 3.0f)) *
                    (1.0f / n);
            }
            else if (borders[v] == 2)
                p = p * 0.75f + borderSum[v] * 0.125f;
        }
    }

    const bool colours = fCol.size() == fn();
    faceListBuilder quads;
    quads.reserve(quadCount, 4 * quadCount, colours);
    // The new edges: the halves of each old edge, whose slots are the two words of the old edge
    // record that are no longer read (efPacked for the half at v[0], v[1] for the other), and
    // the lines from the edge points to the face point, met only within their face.
    firstReachEdges made(2 * size_t(ne) + quadCount);
    for (edge& e : edges)
        e.efPacked = e.v[1] = firstReachEdges::none;
    std::vector<std::uint32_t> spokes;
    const unsigned char dropped =
        static_cast<unsigned char>(FACE_MARK | (inheritSelection ? 0 : FACE_SELECTED));
    for (unsigned f = 0; f < fn(); ++f)
    {
        if (!isLive(f))
            continue;
        const unsigned c = F2VNUM(f), first = faces[f].firstCorner, centre = facePoint(f);
        auto edgeOf = [&](unsigned k) { return corners[first + k].reserved32; };
        spokes.assign(c, firstReachEdges::none);
        auto spoke = [&](unsigned k) -> std::uint32_t&
        {
            unsigned j = 0;
            while (edgeOf(j) != edgeOf(k))
                ++j;
            return spokes[j];
        };
        auto half = [&](unsigned e, unsigned v) -> std::uint32_t&
        { return edges[e].v[0] == v ? edges[e].efPacked : edges[e].v[1]; };
        const unsigned char flag = fFlags[f] & static_cast<unsigned char>(~dropped);
        for (unsigned k = 0; k < c; ++k)
        {
            const unsigned before = k == 0 ? c - 1 : k - 1, v = F2V(f, k);
            const unsigned quad[4] = {v, nv + edgeOf(k), centre, nv + edgeOf(before)};
            quads.add(quad, 4, faces[f].normal, flag, colours ? &fCol[f] : nullptr);
            editMesh::faceWEdgeRecord* side = &quads.corners[quads.corners.size() - 4];
            side[0].reserved32 = made.join(half(edgeOf(k), v), quad[0], quad[1]);
            side[1].reserved32 = made.join(spoke(k), quad[1], quad[2]);
            side[2].reserved32 = made.join(spoke(before), quad[2], quad[3]);
            side[3].reserved32 = made.join(half(edgeOf(before), v), quad[3], quad[0]);
        }
    }

    checkMeshState();
    std::fill(vFlags.begin() + nv, vFlags.begin() + vn(), 0);
    for (size_t q = 0; q < quads.faces.size(); ++q)
        if (quads.flags[q] & FACE_SELECTED)
            for (unsigned k = 0; k < 4; ++k)
            {
                const unsigned v = quads.corners[quads.faces[q].firstCorner + k].vertex;
                if (v >= nv)
                    vFlags[v] |= VERT_SELECTED;
            }
    // Scratch and the old lists go before the edges are laid out, so that their memory serves again.
    std::vector<unsigned>().swap(facePointOfFace);
    std::vector<std::uint32_t>().swap(vertEdges);
    replaceFaceList(quads.faces, quads.corners, quads.flags, quads.colours);
    quads = faceListBuilder();
    recountVertexSelection();
    int status = 0;
    adoptEdges(made.edges, 4, status);
    computeBBox();
    setSpatialIndexingStale();
    invalidateAllRenderFlags();
    return true;
}

} // namespace MESH
} // namespace RIR
