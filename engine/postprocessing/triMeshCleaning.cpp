// Cleaning of the scan triangle mesh: faces are marked in a mask and dropped in one compaction
// that builds new arrays; vertices are compacted the same way.
#include "engine/postprocessing/triMesh.h"

#include "engine/io/positionIds.h"
#include "engine/mesh/duplicateFaces.h"
#include "engine/spatial/spatialIndexingInterface.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

namespace
{

// The undirected edges of a mesh with the face sides on each: an entry holds the face in bits 0
// to 25 and, in bits 26 to 31, the corner at which the side ends ((k + 1) mod 3 for the side
// from corner k). An edge record packs the offset of its first entry (26 bits) and its side
// count (6 bits).
class edgeFaceTable
{
public:
    struct edge
    {
        std::uint32_t minVertex, maxVertex, faceRef;
        std::uint32_t offset() const { return faceRef & INDEX_MASK; }
        std::uint32_t sides() const { return faceRef >> 26; }
    };
    static constexpr std::uint32_t INDEX_MASK = (1u << 26) - 1;

    // False, table empty, for a mesh beyond the layout: more than 67,108,863 faces or face
    // sides, more than 63 sides on an edge, more than 65,535 corners at a vertex, or a corner
    // naming no vertex.
    bool build(const triMesh& m)
    {
        const unsigned nv = m.vn(), nf = m.fn();
        if (nf == 0 || nv == 0)
            return true;
        if (3 * std::uint64_t(nf) > INDEX_MASK)
            return false;
        std::vector<std::uint32_t> corners(nv, 0);
        for (unsigned v : m.getFaceIndexVector())
            if (v >= nv || ++corners[v] > 65535u)
                return false;
        slotStart.assign(nv + 1, 0);
        for (unsigned v = 0; v < nv; ++v)
            slotStart[v + 1] = slotStart[v] + 2 * corners[v];
        slots.assign(slotStart[nv], 0);
        slotFill.assign(nv, 0);
        std::vector<std::uint32_t> sides;
        for (unsigned f = 0; f < nf; ++f)
            for (unsigned k = 0; k < 3; ++k)
            {
                const unsigned a = m.fV(f, k), b = m.fV(f, (k + 1) % 3);
                const std::uint32_t e = find(a, b);
                if (e != NONE)
                {
                    ++sides[e];
                    continue;
                }
                const unsigned lo = std::min(a, b);
                slots[slotStart[lo] + slotFill[lo]++] = std::uint32_t(edges.size());
                edges.push_back({lo, std::max(a, b), 0});
                sides.push_back(1);
            }
        std::uint32_t offset = 0;
        for (std::size_t e = 0; e < edges.size(); ++e)
        {
            if (sides[e] > 63)
            {
                edges.clear();
                return false;
            }
            edges[e].faceRef = offset | sides[e] << 26;
            offset += sides[e];
        }
        edgeFaces.assign(offset, 0);
        std::vector<std::uint32_t> written(edges.size(), 0);
        for (unsigned f = 0; f < nf; ++f)
            for (unsigned k = 0; k < 3; ++k)
            {
                const std::uint32_t e = find(m.fV(f, k), m.fV(f, (k + 1) % 3));
                if (written[e] < edges[e].sides())
                    edgeFaces[edges[e].offset() + written[e]++] = f | ((k + 1) % 3) << 26;
            }
        return true;
    }

    // The edge between a and b (either order); NONE when not registered.
    std::uint32_t find(unsigned a, unsigned b) const
    {
        const unsigned lo = std::min(a, b), hi = std::max(a, b);
        for (std::uint32_t s = slotStart[lo]; s < slotStart[lo] + slotFill[lo]; ++s)
            if (edges[slots[s]].maxVertex == hi)
                return slots[s];
        return NONE;
    }
    std::uint32_t faceOf(std::uint32_t entry) const { return entry & INDEX_MASK; }

    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;
    std::vector<edge> edges;
    std::vector<std::uint32_t> edgeFaces;

private:
    // The edges whose smaller end is v: slots[slotStart[v] .. slotStart[v] + slotFill[v]).
    std::vector<std::uint32_t> slotStart, slotFill, slots;
};

} // namespace

unsigned triMesh::removeFace(const std::vector<bool>& mask, unsigned count)
{
    const unsigned nf = fn();
    if (mask.size() < nf)
        return 0;
    if (count == 0)
        for (unsigned f = 0; f < nf; ++f)
            count += mask[f] ? 1u : 0u;
    const bool withNormals = hasFN(), withFlags = hasFaceFlags();
    clearAxisAlignedBoundingBoxRef();
    clearAxisAlignedBoundingBoxVert();
    const std::size_t kept = count <= nf ? nf - count : 0;
    std::vector<unsigned> indices;
    std::vector<point> normals;
    std::vector<SYSTEM::flags<char>> flags;
    indices.reserve(3 * kept);
    normals.reserve(withNormals ? kept : 0);
    flags.reserve(withFlags ? kept : 0);
    MATH::axisAlignedBox3<float>& ref = boxRef.V();
    for (unsigned f = 0; f < nf; ++f)
    {
        if (mask[f])
            continue;
        for (unsigned k = 0; k < 3; ++k)
        {
            indices.push_back(fV(f, k));
            ref.add(vPos(f, k));
        }
        if (withNormals)
            normals.push_back(faceNormals[f]);
        if (withFlags)
            flags.push_back(faceFlags[f]);
    }
    faceIndices.swap(indices);
    if (withNormals)
        faceNormals.swap(normals);
    if (withFlags)
        faceFlags.swap(flags);
    clearSpatialIndexing();
    clearFaceFaceTopology();
    return count;
}

unsigned triMesh::removeDegenerateFace()
{
    std::vector<bool> mask(fn(), false);
    unsigned marked = 0;
    for (unsigned f = 0; f < fn(); ++f)
        if (fV0(f) == fV1(f) || fV1(f) == fV2(f) || fV0(f) == fV2(f))
        {
            mask[f] = true;
            ++marked;
        }
    return marked ? removeFace(mask, marked) : 0;
}

unsigned triMesh::removeDuplicateFaces()
{
    if (fn() == 0)
        return 0;
    std::vector<std::uint32_t> first(fn() + 1);
    for (unsigned f = 0; f <= fn(); ++f)
        first[f] = 3 * f;
    std::vector<bool> mask;
    const unsigned marked = markDuplicateFaces(faceIndices, first, mask);
    removeFace(mask, marked);
    return marked;
}

unsigned triMesh::removeDuplicateVertices()
{
    if (vn() == 0)
        return 0;
    // Ids in first-seen order of the 12 stored bytes: the survivor of a group is its first vertex.
    std::vector<point> distinct;
    IO::detail::positionIds ids(distinct);
    ids.reserve(3 * std::size_t(vn()));
    std::vector<unsigned> survivorOf(vn()), firstWithId;
    firstWithId.reserve(vn());
    for (unsigned v = 0; v < vn(); ++v)
    {
        const std::uint32_t id = ids.idOf(&positions[v].x);
        if (id == firstWithId.size())
            firstWithId.push_back(v);
        survivorOf[v] = firstWithId[id];
    }
    const unsigned duplicates = vn() - unsigned(firstWithId.size());
    for (unsigned& v : faceIndices)
        if (v < vn())
            v = survivorOf[v];
    removeUnReferenceVertex();
    return duplicates;
}

unsigned triMesh::removeUnReferenceVertex()
{
    const unsigned old = vn();
    std::vector<bool> used(old, false);
    for (unsigned v : faceIndices)
        if (v < old)
            used[v] = true;
    clearAxisAlignedBoundingBoxRef();
    clearAxisAlignedBoundingBoxVert();
    const bool withNormals = hasVN(), withColours = hasVC();
    const std::size_t keep = std::size_t(std::count(used.begin(), used.end(), true));
    std::vector<point> newPositions, newNormals;
    std::vector<CORE::color> newColours;
    newPositions.reserve(keep);
    newNormals.reserve(withNormals ? keep : 0);
    newColours.reserve(withColours ? keep : 0);
    std::vector<unsigned> shift(old, 0);
    MATH::axisAlignedBox3<float>& all = boxVert.V();
    unsigned dropped = 0;
    for (unsigned v = 0; v < old; ++v)
    {
        if (used[v])
        {
            newPositions.push_back(positions[v]);
            if (withNormals)
                newNormals.push_back(vertexNormals[v]);
            if (withColours)
                newColours.push_back(vertexColors[v]);
            all.add(positions[v]);
        }
        else
            ++dropped;
        shift[v] = dropped;
    }
    for (unsigned& v : faceIndices)
        if (v < old)
            v -= shift[v];
    boxRef.V() = all;
    if (withNormals)
        vertexNormals.swap(newNormals);
    if (withColours)
        vertexColors.swap(newColours);
    positions.swap(newPositions);
    // The vertex tree indexes the old numbering.
    delete vertexTree;
    vertexTree = nullptr;
    return old - vn();
}

unsigned triMesh::removeNotManifoldFlagFaces()
{
    edgeFaceTable table;
    if (!table.build(*this))
        return 0;
    std::vector<bool> mask(fn(), false);
    unsigned marked = 0;
    for (std::uint32_t n = 0; n < table.edges.size(); ++n)
    {
        const edgeFaceTable::edge& e = table.edges[n];
        if (e.sides() < 3)
            continue;
        for (std::uint32_t s = e.offset(); s < e.offset() + e.sides(); ++s)
        {
            const unsigned f = table.faceOf(table.edgeFaces[s]);
            unsigned free = 0;
            bool onN = false;
            for (unsigned k = 0; k < 3; ++k)
            {
                const std::uint32_t side = table.find(fV(f, k), fV(f, (k + 1) % 3));
                const edgeFaceTable::edge& g = table.edges[side];
                if (g.sides() == 1 && table.faceOf(table.edgeFaces[g.offset()]) == f)
                    ++free;
                else
                    onN = onN || side == n;
            }
            if (free == 2 && onN && !mask[f])
            {
                mask[f] = true;
                ++marked;
            }
        }
    }
    removeFace(mask, marked);
    return marked;
}

unsigned triMesh::removeNotManifoldVertices()
{
    edgeFaceTable table;
    if (!table.build(*this))
        return 0;
    std::vector<bool> flagged(vn(), false);
    for (const edgeFaceTable::edge& e : table.edges)
        if (e.sides() >= 3)
            flagged[e.minVertex] = flagged[e.maxVertex] = true;
    std::vector<bool> mask(fn(), false);
    unsigned marked = 0;
    for (unsigned f = 0; f < fn(); ++f)
        if (flagged[fV0(f)] || flagged[fV1(f)] || flagged[fV2(f)])
        {
            mask[f] = true;
            ++marked;
        }
    removeFace(mask, marked);
    removeUnReferenceVertex();
    return marked;
}

unsigned triMesh::removeFaceOutOfRangeArea(float minArea, float maxArea)
{
    std::vector<bool> mask(fn(), false);
    unsigned marked = 0;
    for (unsigned f = 0; f < fn(); ++f)
    {
        const point &p0 = vPos(f, 0), &p1 = vPos(f, 1), &p2 = vPos(f, 2);
        const float area = 0.5f * (p1 - p0).cross(p2 - p0).length();
        if (area <= minArea || area >= maxArea)
        {
            mask[f] = true;
            ++marked;
        }
    }
    return marked ? removeFace(mask, marked) : 0;
}

unsigned triMesh::removeZeroAreaFace()
{
    return removeFaceOutOfRangeArea(0.0f, std::numeric_limits<float>::max());
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
