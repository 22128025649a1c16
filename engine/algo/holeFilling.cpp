#include "engine/algo/holeFilling.h"

#include "engine/algo/holePatchRefinement.h"
#include "engine/system/callBack.h"

#include <algorithm>
#include <cmath>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

using point = MATH::point3<float>;

namespace
{

struct earCandidate
{
    float weight;
    std::int32_t f, g, e; // loop positions
    bool operator<(const earCandidate& o) const { return weight < o.weight; }
};

// Whether every id of the loop names a vertex of the work mesh.
bool namesInputVertices(const holeLoop& loop, std::size_t vertexCount)
{
    return std::all_of(loop.begin(), loop.end(), [&](unsigned id) { return id < vertexCount; });
}

} // namespace

float computeHoleTriangleWeight(const triangleWorkMesh& mesh, float typicalLength,
                                const std::vector<patchVertex>& added, std::int32_t p, std::int32_t q,
                                std::int32_t r, bool earShape)
{
    if (p == q || q == r || p == r)
        return -1000.0f;
    const point &P = patchPosition(mesh, added, p), &Q = patchPosition(mesh, added, q),
                &R = patchPosition(mesh, added, r);
    const point N = unitOrX((Q - R).cross(P - R));
    const float dP = N * patchNormal(mesh, added, p), dQ = N * patchNormal(mesh, added, q),
                dR = N * patchNormal(mesh, added, r);
    if (dP < -0.999f || dQ < -0.999f || dR < -0.999f)
        return -1000.0f;
    // Each side's length once, for its unit vector and for the longest side.
    const point PQ = P - Q, QR = Q - R, RP = R - P;
    const float lPQ = PQ.length(), lQR = QR.length(), lRP = RP.length();
    const point e1 = unitOrX(PQ, lPQ), e2 = unitOrX(QR, lQR), e3 = unitOrX(RP, lRP);
    const float cosP = -(e1 * e3), cosQ = -(e1 * e2), cosR = -(e2 * e3);
    const float longest = std::max(lPQ, std::max(lQR, lRP));
    const float S = 1.0f + longest / typicalLength;
    const float angle = earShape ? 2.0f - cosQ
                                 : (1.0f - cosP) * (1.0f - cosP) + (1.0f - cosQ) * (1.0f - cosQ) +
                                       (1.0f - cosR) * (1.0f - cosR);
    return std::sqrt(S) * (dP / (dP + 1.0f) + dQ / (dQ + 1.0f) + dR / (dR + 1.0f)) - S * angle;
}

void triangulateHole(const triangleWorkMesh& mesh, float typicalLength, const std::vector<patchVertex>& added,
                     const borderRings& rings, const holeLoop& loop, std::vector<patchFace>& faces)
{
    const std::int32_t n = std::int32_t(loop.size());
    if (n < 2)
        return;
    const auto id = [&](std::int32_t position) { return std::int32_t(loop[std::size_t(position)]); };
    // The alive positions as a cyclic doubly linked list.
    std::vector<std::int32_t> next(static_cast<std::size_t>(n)), previous(static_cast<std::size_t>(n));
    std::vector<char> alive(static_cast<std::size_t>(n), 1);
    for (std::int32_t i = 0; i < n; ++i)
    {
        next[std::size_t(i)] = (i + 1) % n;
        previous[std::size_t(i)] = (i + n - 1) % n;
    }
    std::vector<earCandidate> heap;
    heap.reserve(3 * std::size_t(n));
    const auto push = [&](std::int32_t f, std::int32_t g, std::int32_t e, float duplicateWeight) {
        const float w = rings.contains(id(f), id(e))
                            ? duplicateWeight
                            : computeHoleTriangleWeight(mesh, typicalLength, added, id(f), id(g), id(e), true);
        heap.push_back({w, f, g, e});
        std::push_heap(heap.begin(), heap.end());
    };
    for (std::int32_t i = 0; i < n; ++i)
        push(i, (i + 1) % n, (i + 2) % n, -1000.0f);
    while (!heap.empty())
    {
        std::pop_heap(heap.begin(), heap.end());
        const earCandidate c = heap.back();
        heap.pop_back();
        if (!alive[std::size_t(c.f)] || !alive[std::size_t(c.e)] || !alive[std::size_t(c.g)])
            continue;
        alive[std::size_t(c.g)] = 0;
        next[std::size_t(previous[std::size_t(c.g)])] = next[std::size_t(c.g)];
        previous[std::size_t(next[std::size_t(c.g)])] = previous[std::size_t(c.g)];
        faces.push_back({{id(c.e), id(c.g), id(c.f)}, {-1, -1, -1}});
        const std::int32_t u = next[std::size_t(c.e)];
        if (u == c.f)
            break;
        const std::int32_t w = previous[std::size_t(c.f)];
        push(c.f, c.e, u, -2000.0f);
        push(w, c.f, c.e, -2000.0f);
    }
}

bool computeHoleFilling(const meshInterface& input, unsigned int maxHoleSize, meshInterface& output,
                        bool plainTriangulation, std::vector<unsigned char>& vertexFlags,
                        std::vector<unsigned int>& newFaceCorners, std::vector<holeLoop>& holes,
                        SYSTEM::callBack* progress)
{
    if (progress)
        progress->setValue(1.0f);
    triangleWorkMesh work;
    loadGeometryFromMeshInterface(&input, &work);
    borderHalfEdges border = findBorderHalfEdges(work);
    borderRings rings;
    buildBorderRings(work, border, rings);
    if (holes.empty() && !traceHoleLoops(border, holes))
        return false;
    if (anyFlagSet(vertexFlags))
        for (holeLoop& loop : holes)
            loop.erase(std::remove_if(loop.begin(), loop.end(),
                                      [&](unsigned v) { return vertexFlagOf(vertexFlags, v) != 0; }),
                       loop.end());
    const auto fills = [&](const holeLoop& loop) {
        return (maxHoleSize == 0 || loop.size() <= maxHoleSize) && namesInputVertices(loop, work.vertices.size());
    };
    // Only the normals of the loops' vertices are read.
    std::vector<char> onLoop(work.vertices.size(), 0);
    for (const holeLoop& loop : holes)
        if (fills(loop))
            for (unsigned v : loop)
                onLoop[v] = 1;
    work.computeVertexNormals(onLoop);
    const float typicalLength = work.medianEdgeLength();
    std::vector<patchVertex> added;
    std::vector<patchFace> allFaces;
    for (const holeLoop& loop : holes)
    {
        if (!fills(loop))
            continue;
        const std::size_t firstMovable = added.size();
        std::vector<patchFace> patch;
        triangulateHole(work, typicalLength, added, rings, loop, patch);
        if (!plainTriangulation)
            refineHolePatch(work, typicalLength, added, rings, patch, firstMovable);
        allFaces.insert(allFaces.end(), patch.begin(), patch.end());
    }
    work.normals.clear();
    newFaceCorners.clear();
    newFaceCorners.reserve(3 * allFaces.size());
    // The patches are written after the mesh without being appended to it (which would copy it).
    std::vector<triangleWorkMesh::face> patchFaces;
    patchFaces.reserve(allFaces.size());
    for (const patchFace& f : allFaces)
    {
        newFaceCorners.insert(newFaceCorners.end(), {unsigned(f.v[0]), unsigned(f.v[1]), unsigned(f.v[2])});
        patchFaces.push_back({{f.v[0], f.v[1], f.v[2]}});
    }
    std::vector<point> patchVertices;
    patchVertices.reserve(added.size());
    for (const patchVertex& v : added)
        patchVertices.push_back(v.position);
    work.writeToMeshInterface(&output, 0xFFFFFFFFu, patchVertices, patchFaces);
    if (progress)
        progress->setValue(100.0f);
    return true;
}

bool computeHoleFilling(const meshInterface& input, unsigned int maxHoleSize, meshInterface& output,
                        bool plainTriangulation, std::vector<unsigned char>& vertexFlags,
                        std::vector<unsigned int>& newFaceCorners, SYSTEM::callBack* progress)
{
    std::vector<holeLoop> holes;
    return computeHoleFilling(input, maxHoleSize, output, plainTriangulation, vertexFlags, newFaceCorners, holes,
                              progress);
}

bool computeHoleFilling(const meshInterface& input, unsigned int maxHoleSize, meshInterface& output,
                        bool plainTriangulation, SYSTEM::callBack* progress)
{
    std::vector<unsigned char> flags;
    return computeHoleFilling(input, maxHoleSize, output, plainTriangulation, flags, progress);
}

bool computeHoleFilling(const meshInterface& input, unsigned int maxHoleSize, meshInterface& output,
                        bool plainTriangulation, std::vector<unsigned char>& vertexFlags,
                        SYSTEM::callBack* progress)
{
    std::vector<unsigned int> corners;
    return computeHoleFilling(input, maxHoleSize, output, plainTriangulation, vertexFlags, corners, progress);
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
