#include "engine/algo/holePatchRefinement.h"

#include "engine/algo/lcgState.h"
#include "engine/system/dependentTasks.h"
#include "engine/system/parallelTasks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

using point = MATH::point3<float>;

namespace
{

// Vertex pairs without direction, as min << 32 | max; only membership is asked. Open addressing with
// linear probing; erased slots stay taken until the table grows.
class edgeSet
{
public:
    void insert(std::pair<std::int32_t, std::int32_t> e)
    {
        if (4 * (used + 1) > 3 * slots.size())
            grow();
        const std::uint64_t k = key(e);
        std::size_t at = home(k), erased = slots.size();
        for (; slots[at] != empty; at = (at + 1) & mask)
        {
            if (slots[at] == k)
                return;
            if (slots[at] == gone && erased == slots.size())
                erased = at;
        }
        if (erased != slots.size())
            slots[erased] = k;
        else
        {
            slots[at] = k;
            ++used;
        }
    }
    void erase(std::pair<std::int32_t, std::int32_t> e)
    {
        const std::size_t at = find(key(e));
        if (at != slots.size())
            slots[at] = gone;
    }
    std::size_t count(std::pair<std::int32_t, std::int32_t> e) const { return find(key(e)) != slots.size() ? 1 : 0; }
    void reserve(std::size_t n)
    {
        std::size_t size = 16;
        while (3 * size < 4 * n)
            size *= 2;
        rehash(size);
    }

private:
    static constexpr std::uint64_t empty = ~std::uint64_t(0), gone = empty - 1;
    static std::uint64_t key(std::pair<std::int32_t, std::int32_t> e)
    {
        const std::uint32_t a = std::uint32_t(e.first), b = std::uint32_t(e.second);
        return (std::uint64_t(std::min(a, b)) << 32) | std::max(a, b);
    }
    std::size_t home(std::uint64_t k) const { return std::size_t((k * 0x9E3779B97F4A7C15ull) >> shift); }
    std::size_t find(std::uint64_t k) const
    {
        if (slots.empty())
            return 0;
        for (std::size_t at = home(k); slots[at] != empty; at = (at + 1) & mask)
            if (slots[at] == k)
                return at;
        return slots.size();
    }
    void grow() { rehash(slots.empty() ? 16 : 2 * slots.size()); }
    void rehash(std::size_t size)
    {
        std::vector<std::uint64_t> old(size, empty);
        old.swap(slots);
        mask = size - 1;
        shift = 64;
        for (std::size_t s = size; s > 1; s /= 2)
            --shift;
        used = 0;
        for (std::uint64_t k : old)
            if (k != empty && k != gone)
            {
                std::size_t at = home(k);
                while (slots[at] != empty)
                    at = (at + 1) & mask;
                slots[at] = k;
                ++used;
            }
    }
    std::vector<std::uint64_t> slots;
    std::size_t mask = 0, used = 0; // used: live and erased slots
    int shift = 64;
};

int cornerOf(const patchFace& f, std::int32_t v)
{
    return f.v[0] == v ? 0 : f.v[1] == v ? 1 : f.v[2] == v ? 2 : -1;
}

bool hasDirectedEdge(const patchFace& f, std::int32_t from, std::int32_t to)
{
    for (int k = 0; k < 3; ++k)
        if (f.v[k] == from && f.v[(k + 1) % 3] == to)
            return true;
    return false;
}

// In face f, the entry that named oldNeighbour now names newNeighbour.
void relink(std::vector<patchFace>& faces, std::int32_t f, std::int32_t oldNeighbour, std::int32_t newNeighbour)
{
    if (f < 0)
        return;
    for (std::int32_t& n : faces[std::size_t(f)].n)
        if (n == oldNeighbour)
        {
            n = newNeighbour;
            return;
        }
}

point areaVector(const point& p, const point& q, const point& r)
{
    return (q - p).cross(r - p) * 0.5f;
}

point unitNormal(const triangleWorkMesh& mesh, const std::vector<patchVertex>& added, std::int32_t a,
                 std::int32_t b, std::int32_t c)
{
    return unitOrX(areaVector(patchPosition(mesh, added, a), patchPosition(mesh, added, b),
                              patchPosition(mesh, added, c)));
}

// -w when negate holds, else w (the sign bit flipped, as negation does).
float negatedWhen(float w, bool negate)
{
    std::uint32_t bits;
    std::memcpy(&bits, &w, sizeof bits);
    bits ^= std::uint32_t(negate) << 31;
    std::memcpy(&w, &bits, sizeof bits);
    return w;
}

float length(const triangleWorkMesh& mesh, const std::vector<patchVertex>& added, std::int32_t a, std::int32_t b)
{
    return (patchPosition(mesh, added, b) - patchPosition(mesh, added, a)).length();
}

// Flips the edge k of face i (from corner k to corner k+1) with its neighbour m.
void flipEdge(std::vector<patchFace>& faces, std::int32_t i, int k, std::int32_t b)
{
    patchFace& fi = faces[std::size_t(i)];
    const std::int32_t m = fi.n[k];
    patchFace& fm = faces[std::size_t(m)];
    const std::int32_t a = fi.v[k], d = fi.v[(k + 2) % 3];
    const std::int32_t outerN1 = fi.n[(k + 1) % 3];
    const int ma = cornerOf(fm, a);
    const std::int32_t outerM1 = fm.n[ma];
    fi.v[(k + 1) % 3] = b;
    fi.n[k] = outerM1;
    fi.n[(k + 1) % 3] = m;
    fm.v[ma] = d;
    fm.n[(ma + 2) % 3] = outerN1;
    fm.n[ma] = i;
    relink(faces, outerM1, m, i);
    relink(faces, outerN1, i, m);
}

} // namespace

int holePatchCycles(std::size_t faceCount)
{
    if (faceCount < 1)
        return 0;
    const float twiceLog = std::log(float(faceCount)) * 2.0f;
    const int cycles = int(std::ceil(double(twiceLog) * 1.4426950408889634 - 3.0));
    return cycles < 0 ? 0 : cycles > 4 ? 4 : cycles;
}

void refineHolePatch(const triangleWorkMesh& mesh, float typicalLength, std::vector<patchVertex>& added,
                     const borderRings& rings, std::vector<patchFace>& faces, std::size_t firstMovable)
{
    computePatchAdjacency(faces);
    flipPatchEdges(mesh, typicalLength, added, rings, faces);
    const int cycles = holePatchCycles(faces.size());
    for (int c = 0; c < cycles; ++c)
    {
        splitLongPatchEdges(mesh, 2.0f * typicalLength, added, faces);
        flipPatchEdges(mesh, typicalLength, added, rings, faces);
        fairPatchVertices(mesh, 0.2f, 2.0f, 10, added, firstMovable, faces);
    }
    splitLongPatchEdges(mesh, 1.5f * typicalLength, added, faces);
    splitLongPatchEdges(mesh, typicalLength, added, faces);
    flipPatchEdges(mesh, typicalLength, added, rings, faces);
    fairPatchVertices(mesh, 0.2f, 2.0f, 50, added, firstMovable, faces);
}

void computePatchAdjacency(std::vector<patchFace>& faces)
{
    // The faces that hold each directed edge, ascending: a face's candidates are those holding one of
    // its edges the other way, met in face order as a scan of all faces would meet them.
    const auto key = [](std::int32_t from, std::int32_t to) {
        return (std::uint64_t(std::uint32_t(from)) << 32) | std::uint32_t(to);
    };
    std::vector<std::pair<std::uint64_t, std::int32_t>> holders;
    holders.reserve(3 * faces.size());
    for (std::size_t m = 0; m < faces.size(); ++m)
        for (int k = 0; k < 3; ++k)
            holders.push_back({key(faces[m].v[k], faces[m].v[(k + 1) % 3]), std::int32_t(m)});
    std::sort(holders.begin(), holders.end());
    std::vector<std::int32_t> candidates;
    for (std::size_t j = 0; j < faces.size(); ++j)
    {
        patchFace& f = faces[j];
        const std::int32_t x = f.v[0], y = f.v[1], z = f.v[2];
        candidates.clear();
        for (const std::uint64_t wanted : {key(y, x), key(z, y), key(x, z)})
            for (auto it = std::lower_bound(holders.begin(), holders.end(), std::make_pair(wanted, std::int32_t(-1)));
                 it != holders.end() && it->first == wanted; ++it)
                candidates.push_back(it->second);
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        int found = 0;
        for (std::size_t c = 0; c < candidates.size() && found < 3; ++c)
        {
            const std::size_t m = std::size_t(candidates[c]);
            if (m == j)
                continue;
            if (hasDirectedEdge(faces[m], y, x))
                f.n[0] = std::int32_t(m);
            else if (hasDirectedEdge(faces[m], z, y))
                f.n[1] = std::int32_t(m);
            else if (hasDirectedEdge(faces[m], x, z))
                f.n[2] = std::int32_t(m);
            else
                continue;
            ++found;
        }
    }
}

namespace
{

// The flip test with the normals and weights of the two present triangles, (a, b, e) as side 0 and
// (a, e, d) as side 1, from normalOf(side) and weightOf(side).
template <class NormalOf, class WeightOf>
bool flipImproves(const triangleWorkMesh& mesh, float typicalLength, const std::vector<patchVertex>& added,
                  std::int32_t a, std::int32_t b, std::int32_t e, std::int32_t d, NormalOf normalOf, WeightOf weightOf)
{
    if (b == d)
        return false;
    if (a == e)
        return true;
    const point n1 = normalOf(0), n2 = normalOf(1), n3 = unitNormal(mesh, added, a, b, d),
                n4 = unitNormal(mesh, added, b, e, d);
    const float g = std::max(n2 * n1, -0.999f), h = std::max(n4 * n3, -0.999f);
    const float G = 1.0f - g / (g + 1.0f), H = 1.0f - h / (h + 1.0f);
    if (H > 1.5f * G)
        return false;
    if (H < 0.5f * G)
        return true;
    const auto W = [&](std::int32_t p, std::int32_t q, std::int32_t r) {
        return computeHoleTriangleWeight(mesh, typicalLength, added, p, q, r, false);
    };
    return W(d, e, b) + W(d, b, a) > weightOf(0) + weightOf(1);
}

// Normal and flip weight of each patch triangle read from each of its corners, taken when first
// asked; positions stay put while edges flip, so only a flipped face's entries are dropped.
class triangleScores
{
public:
    triangleScores(const triangleWorkMesh& mesh, float typicalLength, const std::vector<patchVertex>& added,
                   const std::vector<patchFace>& faces)
        : mesh(mesh), typicalLength(typicalLength), added(added), faces(faces), entries(faces.size())
    {
    }
    // The triangle (v[r], v[r+1], v[r+2]) of face f.
    const point& normal(std::int32_t f, int r)
    {
        entry& x = entries[std::size_t(f)];
        if (!(x.known & (1u << r)))
        {
            const patchFace& t = faces[std::size_t(f)];
            x.normal[r] = unitNormal(mesh, added, t.v[r], t.v[(r + 1) % 3], t.v[(r + 2) % 3]);
            x.known |= std::uint8_t(1u << r);
        }
        return x.normal[r];
    }
    // computeHoleTriangleWeight(v[r+2], v[r+1], v[r]) of face f.
    float weight(std::int32_t f, int r)
    {
        entry& x = entries[std::size_t(f)];
        if (!(x.known & (8u << r)))
        {
            const patchFace& t = faces[std::size_t(f)];
            x.weight[r] = computeHoleTriangleWeight(mesh, typicalLength, added, t.v[(r + 2) % 3], t.v[(r + 1) % 3],
                                                    t.v[r], false);
            x.known |= std::uint8_t(8u << r);
        }
        return x.weight[r];
    }
    void forget(std::int32_t f) { entries[std::size_t(f)].known = 0; }

private:
    struct entry
    {
        point normal[3];
        float weight[3];
        std::uint8_t known = 0; // bit r: normal[r], bit 3 + r: weight[r]
    };
    const triangleWorkMesh& mesh;
    float typicalLength;
    const std::vector<patchVertex>& added;
    const std::vector<patchFace>& faces;
    std::vector<entry> entries;
};

} // namespace

bool shouldFlipPatchEdge(const triangleWorkMesh& mesh, float typicalLength, const std::vector<patchVertex>& added,
                         std::int32_t a, std::int32_t b, std::int32_t e, std::int32_t d)
{
    return flipImproves(
        mesh, typicalLength, added, a, b, e, d,
        [&](int side) { return side == 0 ? unitNormal(mesh, added, a, b, e) : unitNormal(mesh, added, a, e, d); },
        [&](int side) {
            return side == 0 ? computeHoleTriangleWeight(mesh, typicalLength, added, e, b, a, false)
                             : computeHoleTriangleWeight(mesh, typicalLength, added, d, e, a, false);
        });
}

void flipPatchEdges(const triangleWorkMesh& mesh, float typicalLength, const std::vector<patchVertex>& added,
                    const borderRings& rings, std::vector<patchFace>& faces)
{
    const std::size_t count = faces.size();
    if (count == 0)
        return;
    edgeSet edges;
    edges.reserve(2 * count);
    std::vector<std::int32_t> rimVertices;
    const std::int32_t meshVertices = std::int32_t(mesh.vertices.size());
    for (const patchFace& f : faces)
        for (int k = 0; k < 3; ++k)
        {
            edges.insert({f.v[k], f.v[(k + 1) % 3]});
            if (f.v[k] < meshVertices)
                rimVertices.push_back(f.v[k]);
        }
    std::sort(rimVertices.begin(), rimVertices.end());
    rimVertices.erase(std::unique(rimVertices.begin(), rimVertices.end()), rimVertices.end());
    for (std::int32_t r : rimVertices)
    {
        const std::pair<const std::int32_t*, const std::int32_t*> ring = rings.ring(r);
        for (const std::int32_t* q = ring.first; q != ring.second; ++q)
        {
            edges.insert({r, *q});
        }
    }
    triangleScores scores(mesh, typicalLength, added, faces);
    for (std::size_t pick = 0; pick < 2 * count; ++pick)
    {
        const std::uint32_t s = edgeFlipRandom().next();
        const std::int32_t i = std::int32_t((std::uint64_t(s) * count) >> 32);
        for (int k = 0; k < 3; ++k)
        {
            const patchFace& f = faces[std::size_t(i)];
            const std::int32_t m = f.n[k];
            if (m < 0)
                continue;
            const std::int32_t a = f.v[k], e = f.v[(k + 1) % 3], d = f.v[(k + 2) % 3];
            const patchFace& fm = faces[std::size_t(m)];
            std::int32_t b = -1;
            for (int j = 0; j < 3; ++j)
                if (fm.v[j] != a && fm.v[j] != e)
                    b = fm.v[j];
            if (b < 0)
                continue;
            // (a, b, e) is face m read from a when m runs e, a, b.
            const int r = cornerOf(fm, a);
            const bool mFromA = r >= 0 && fm.v[(r + 1) % 3] == b && fm.v[(r + 2) % 3] == e;
            const bool flip = flipImproves(
                mesh, typicalLength, added, a, b, e, d,
                [&](int side) {
                    return side == 1 ? scores.normal(i, k)
                                     : mFromA ? scores.normal(m, r) : unitNormal(mesh, added, a, b, e);
                },
                [&](int side) {
                    return side == 1 ? scores.weight(i, k)
                                     : mFromA ? scores.weight(m, r)
                                              : computeHoleTriangleWeight(mesh, typicalLength, added, e, b, a, false);
                });
            if (!flip || edges.count({d, b}))
                continue;
            scores.forget(i);
            scores.forget(m);
            edges.erase({a, e});
            edges.insert({d, b});
            flipEdge(faces, i, k, b);
        }
    }
}

void splitLongPatchEdges(const triangleWorkMesh& mesh, float threshold, std::vector<patchVertex>& added,
                         std::vector<patchFace>& faces)
{
    const std::size_t count = faces.size();
    const std::int32_t meshVertices = std::int32_t(mesh.vertices.size());
    for (std::size_t index = 0; index < count; ++index)
    {
        const std::int32_t i = std::int32_t(index);
        const patchFace f = faces[index];
        const float lengths[3] = {length(mesh, added, f.v[0], f.v[1]), length(mesh, added, f.v[1], f.v[2]),
                                  length(mesh, added, f.v[2], f.v[0])};
        const float longest = std::max(lengths[0], std::max(lengths[1], lengths[2]));
        if (longest < threshold)
            continue;
        int k = -1;
        for (int j = 0; j < 3 && k < 0; ++j)
            if (f.n[j] >= 0 && lengths[j] == longest)
                k = j;
        if (k < 0)
            continue;
        const std::int32_t S = f.v[k], E = f.v[(k + 1) % 3], O = f.v[(k + 2) % 3];
        const std::int32_t m = f.n[k];
        const patchFace g = faces[std::size_t(m)];
        const int mE = cornerOf(g, E);
        const std::int32_t Oprime = g.v[(mE + 2) % 3];
        const point& pS = patchPosition(mesh, added, S);
        const point& pE = patchPosition(mesh, added, E);
        const point normal = unitOrX(areaVector(pS, pE, patchPosition(mesh, added, O)) +
                                     areaVector(patchPosition(mesh, added, g.v[0]), patchPosition(mesh, added, g.v[1]),
                                                patchPosition(mesh, added, g.v[2])));
        const std::int32_t M = meshVertices + std::int32_t(added.size());
        added.push_back({(pS + pE) * 0.5f, normal});
        const std::int32_t first = std::int32_t(faces.size()), second = first + 1;
        const std::int32_t outerA = f.n[(k + 1) % 3], outerD = g.n[(mE + 2) % 3];
        faces.push_back({{M, E, O}, {second, outerA, i}});
        faces.push_back({{M, Oprime, E}, {m, outerD, first}});
        patchFace& fi = faces[index];
        fi.v[(k + 1) % 3] = M;
        fi.n[(k + 1) % 3] = first;
        patchFace& fm = faces[std::size_t(m)];
        fm.v[mE] = M;
        fm.n[(mE + 2) % 3] = second;
        relink(faces, outerA, i, first);
        relink(faces, outerD, m, second);
    }
}

namespace
{

// The fairing's fixed frame. The faces do not change while it runs: positions are gathered once (the
// moving vertices first, then every other vertex the faces use), each face's corners into slots of the
// positions, and each edge's far side as the face across (from 0) or, on the rim, -1 - the index of its
// fixed normal (the average of the two vertex normals).
struct fairFace
{
    std::int32_t slot[3];
    std::int32_t across[3];
};

struct edgeBend
{
    std::int32_t face;
    int edge;
    float lengthSquared, bendSquared;
    bool facing, negate;
};

struct fairFrame
{
    float factor;
    std::int32_t movingSlots;
    std::vector<fairFace> fair;
    std::vector<point> rimNormals;
    std::vector<std::int32_t> movingFaces;
    std::vector<point> faceNormals;
    std::vector<int> counts;
    std::vector<float> scale;
    std::vector<edgeBend> bends;
    std::vector<std::int32_t> bendOf; // by face and edge

    point faceNormal(const std::vector<point>& pos, std::int32_t i) const
    {
        const fairFace& f = fair[std::size_t(i)];
        return unitOrX(areaVector(pos[std::size_t(f.slot[0])], pos[std::size_t(f.slot[1])], pos[std::size_t(f.slot[2])]));
    }
    // The edge from corner `edge` of face i with the normals on its two sides.
    edgeBend measure(const std::vector<point>& pos, std::int32_t i, int edge, const point& nf, const point& nn) const
    {
        const fairFace& f = fair[std::size_t(i)];
        const point& start = pos[std::size_t(f.slot[edge])];
        const point direction = pos[std::size_t(f.slot[(edge + 1) % 3])] - start;
        const point bend = nf.cross(nn);
        return {i, edge, direction.squaredLength(), bend.squaredLength(), nf * nn > 0.0f, direction * bend < 0.0f};
    }
    // An inner edge's bend from the face that met it first.
    edgeBend measureShared(const std::vector<point>& pos, const edgeBend& b) const
    {
        const std::int32_t across = fair[std::size_t(b.face)].across[b.edge];
        return measure(pos, b.face, b.edge, faceNormals[std::size_t(b.face)], faceNormals[std::size_t(across)]);
    }
    // The bend of the edge that corner c of face i faces, shared ones taken from `shared`.
    template <class Shared>
    point bendMove(const std::vector<point>& pos, std::int32_t i, int c, Shared shared) const
    {
        const fairFace& f = fair[std::size_t(i)];
        const int edge = (c + 1) % 3;
        const point& nf = faceNormals[std::size_t(i)];
        const point& here = pos[std::size_t(f.slot[c])];
        const point& start = pos[std::size_t(f.slot[edge])];
        const point direction = pos[std::size_t(f.slot[(edge + 1) % 3])] - start;
        const std::int32_t id = bendOf[3 * std::size_t(i) + std::size_t(edge)];
        edgeBend b;
        if (id >= 0)
            b = shared(std::size_t(id));
        else
        {
            const std::int32_t across = f.across[edge];
            b = measure(pos, i, edge, nf,
                        across >= 0 ? faceNormals[std::size_t(across)] : rimNormals[std::size_t(-1 - across)]);
        }
        const point foot =
            b.lengthSquared > 0.0f ? start + direction * (((here - start) * direction) / b.lengthSquared) : start;
        const float height2 = (foot - here).squaredLength(), bent = height2 * b.bendSquared;
        const float w = factor * std::sqrt(b.facing ? bent : height2);
        // The sign taken without a branch: which way the fold bends is as good as random.
        return nf * negatedWhen(w, b.negate);
    }
    point umbrellaMove(const std::vector<point>& pos, std::int32_t i, int c) const
    {
        const fairFace& f = fair[std::size_t(i)];
        const point& here = pos[std::size_t(f.slot[c])];
        return (pos[std::size_t(f.slot[(c + 1) % 3])] - here) + (pos[std::size_t(f.slot[(c + 2) % 3])] - here);
    }
};

// Corner z faces edge 0 (x to y), x edge 1 (y to z), y edge 2 (z to x): the bends of a face are added
// in this order of its corners, after its umbrella terms.
constexpr int bendOrder[3] = {2, 0, 1};

void fairInLine(fairFrame& frame, std::vector<point>& pos, std::size_t moving, int iterations)
{
    std::vector<edgeBend> bends = frame.bends;
    std::vector<point> displacement(moving);
    for (int iteration = 0; iteration < iterations; ++iteration)
    {
        std::fill(displacement.begin(), displacement.end(), point(0.0f, 0.0f, 0.0f));
        // Positions change only after the pass, so every face normal is taken once per iteration.
        for (std::int32_t i : frame.movingFaces)
            frame.faceNormals[std::size_t(i)] = frame.faceNormal(pos, i);
        for (edgeBend& b : bends)
            b = frame.measureShared(pos, b);
        for (std::int32_t i : frame.movingFaces)
        {
            const fairFace& f = frame.fair[std::size_t(i)];
            for (int c = 0; c < 3; ++c)
                if (f.slot[c] < frame.movingSlots)
                    displacement[std::size_t(f.slot[c])] += frame.umbrellaMove(pos, i, c);
            for (int c : bendOrder)
                if (f.slot[c] < frame.movingSlots)
                    displacement[std::size_t(f.slot[c])] +=
                        frame.bendMove(pos, i, c, [&](std::size_t id) { return bends[id]; });
        }
        for (std::size_t v = 0; v < moving; ++v)
            if (frame.counts[v] != 0)
                pos[v] += displacement[v] * frame.scale[v];
    }
}

// Numbers given to items of several groups: group by group, in the old order within a group. first[g] is
// where group g starts, first[groups] the count.
struct regrouping
{
    std::vector<std::int32_t> at;
    std::vector<std::size_t> first;

    regrouping(const std::vector<std::int32_t>& groupOf, std::size_t groups) : at(groupOf.size()), first(groups + 1, 0)
    {
        for (std::int32_t g : groupOf)
            ++first[std::size_t(g) + 1];
        for (std::size_t g = 0; g < groups; ++g)
            first[g + 1] += first[g];
        std::vector<std::size_t> next(first.begin(), first.end() - 1);
        for (std::size_t k = 0; k < groupOf.size(); ++k)
            at[k] = std::int32_t(next[std::size_t(groupOf[k])]++);
    }
};

// The moving vertices in slabs across the patch's longest side, each slab a piece of the work, and the
// fairing's records numbered again piece by piece, so that a piece reads mostly a stretch of its own.
// Per iteration a piece takes the normals of the faces whose first moving corner is its own and the bends
// met first by those faces, then its vertices' displacements from the faces round them in the old face
// order (so each vertex adds its terms in the one-thread loop's order), written as their new positions
// into the other copy of the positions. A piece waits only for the pieces whose vertices or faces it
// reads or whose reads it overwrites.
void fairShared(const fairFrame& frame, std::vector<point>& pos, std::size_t moving, int iterations, unsigned threads)
{
    const std::size_t pieces = std::min(moving, 3 * std::size_t(threads));
    point low = pos[0], high = pos[0];
    for (std::size_t v = 0; v < moving; ++v)
        for (int k = 0; k < 3; ++k)
        {
            low[k] = std::min(low[k], pos[v][k]);
            high[k] = std::max(high[k], pos[v][k]);
        }
    const point extent = high - low;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
    std::vector<std::int32_t> order(moving);
    for (std::size_t v = 0; v < moving; ++v)
        order[v] = std::int32_t(v);
    std::sort(order.begin(), order.end(), [&](std::int32_t u, std::int32_t v) {
        return pos[std::size_t(u)][axis] < pos[std::size_t(v)][axis] ||
               (pos[std::size_t(u)][axis] == pos[std::size_t(v)][axis] && u < v);
    });
    std::vector<std::int32_t> pieceOf(pos.size(), std::int32_t(pieces)); // the fixed slots last
    for (std::size_t r = 0; r < moving; ++r)
        pieceOf[std::size_t(order[r])] = std::int32_t(r * pieces / moving);
    const std::size_t faceCount = frame.fair.size();
    std::vector<std::int32_t> ownerOf(faceCount, std::int32_t(pieces)); // faces without a moving corner last
    for (std::int32_t i : frame.movingFaces)
        for (std::int32_t slot : frame.fair[std::size_t(i)].slot)
            if (slot < frame.movingSlots)
            {
                ownerOf[std::size_t(i)] = pieceOf[std::size_t(slot)];
                break;
            }
    std::vector<std::int32_t> bendOwner(frame.bends.size());
    for (std::size_t id = 0; id < frame.bends.size(); ++id)
        bendOwner[id] = ownerOf[std::size_t(frame.bends[id].face)];
    const regrouping vertices(pieceOf, pieces + 1), faces(ownerOf, pieces + 1), bendIds(bendOwner, pieces + 1);
    fairFrame local;
    local.factor = frame.factor;
    local.movingSlots = frame.movingSlots;
    local.rimNormals = frame.rimNormals;
    local.fair.resize(faceCount);
    local.faceNormals.resize(faceCount);
    local.bendOf.assign(3 * faceCount, -1);
    for (std::size_t i = 0; i < faceCount; ++i)
    {
        const fairFace& f = frame.fair[i];
        const std::size_t to = std::size_t(faces.at[i]);
        for (int c = 0; c < 3; ++c)
        {
            local.fair[to].slot[c] = vertices.at[std::size_t(f.slot[c])];
            local.fair[to].across[c] = f.across[c] >= 0 ? faces.at[std::size_t(f.across[c])] : f.across[c];
            const std::int32_t id = frame.bendOf[3 * i + std::size_t(c)];
            if (id >= 0)
                local.bendOf[3 * to + std::size_t(c)] = bendIds.at[std::size_t(id)];
        }
        local.faceNormals[to] = frame.faceNormals[i];
    }
    local.bends.resize(frame.bends.size());
    for (std::size_t id = 0; id < frame.bends.size(); ++id)
    {
        edgeBend b = frame.bends[id];
        b.face = faces.at[std::size_t(b.face)];
        local.bends[std::size_t(bendIds.at[id])] = b;
    }
    local.counts.resize(moving);
    local.scale.resize(moving);
    for (std::size_t v = 0; v < moving; ++v)
    {
        local.counts[std::size_t(vertices.at[v])] = frame.counts[v];
        local.scale[std::size_t(vertices.at[v])] = frame.scale[v];
    }
    // Per piece the faces naming its vertices, in the old face order, each with the corners that are its own.
    std::vector<std::vector<std::pair<std::int32_t, unsigned>>> around(pieces);
    for (std::int32_t i : frame.movingFaces)
    {
        const fairFace& f = frame.fair[std::size_t(i)];
        unsigned corners[3] = {0, 0, 0};
        for (int c = 0; c < 3; ++c)
            if (f.slot[c] < frame.movingSlots)
            {
                int first = 0;
                while (f.slot[first] >= frame.movingSlots || pieceOf[std::size_t(f.slot[first])] != pieceOf[std::size_t(f.slot[c])])
                    ++first;
                corners[first] |= 1u << c;
            }
        for (int c = 0; c < 3; ++c)
            if (corners[c] != 0)
                around[std::size_t(pieceOf[std::size_t(f.slot[c])])].push_back({faces.at[std::size_t(i)], corners[c]});
    }
    // Piece p reads the positions of the corners of its faces and the normals of those faces and of the
    // faces across their edges; the pieces owning either are its neighbours, and p theirs.
    std::vector<char> near(pieces * (pieces + 1), 0);
    const auto touch = [&](std::size_t p, std::size_t face) {
        near[p * (pieces + 1) + std::size_t(ownerOf[face])] = 1;
        for (std::int32_t slot : frame.fair[face].slot)
            near[p * (pieces + 1) + std::size_t(pieceOf[std::size_t(slot)])] = 1;
    };
    for (std::int32_t i : frame.movingFaces)
        for (std::int32_t slot : frame.fair[std::size_t(i)].slot)
            if (slot < frame.movingSlots)
            {
                const std::size_t p = std::size_t(pieceOf[std::size_t(slot)]);
                touch(p, std::size_t(i));
                for (std::int32_t across : frame.fair[std::size_t(i)].across)
                    if (across >= 0)
                        touch(p, std::size_t(across));
            }
    std::vector<std::vector<std::size_t>> neighbours(pieces);
    for (std::size_t p = 0; p < pieces; ++p)
        for (std::size_t q = 0; q < pieces; ++q)
            if (p == q || near[p * (pieces + 1) + q] || near[q * (pieces + 1) + p])
                neighbours[p].push_back(q);
    // Task (iteration, step, piece): step 0 the normals and bends, step 1 the moves.
    const std::size_t steps = 2 * std::size_t(iterations);
    std::vector<std::vector<std::size_t>> after(steps * pieces);
    for (std::size_t s = 1; s < steps; ++s)
        for (std::size_t p = 0; p < pieces; ++p)
            for (std::size_t q : neighbours[p])
            {
                after[s * pieces + p].push_back((s - 1) * pieces + q);
                if (s % 2 == 1 && s > 1)
                    after[s * pieces + p].push_back((s - 2) * pieces + q);
            }
    std::vector<point> copies[2];
    copies[0].resize(pos.size());
    for (std::size_t v = 0; v < pos.size(); ++v)
        copies[0][std::size_t(vertices.at[v])] = pos[v];
    copies[1] = copies[0];
    std::vector<point> displacement(moving);
    SYSTEM::runDependentTasks(after, threads, [&](std::size_t task) {
        const std::size_t s = task / pieces, iteration = s / 2, p = task % pieces;
        const std::vector<point>& from = copies[iteration % 2];
        if (s % 2 == 0)
        {
            for (std::size_t i = faces.first[p]; i < faces.first[p + 1]; ++i)
                local.faceNormals[i] = local.faceNormal(from, std::int32_t(i));
            // A face across owned by another piece has its normal taken again here.
            for (std::size_t id = bendIds.first[p]; id < bendIds.first[p + 1]; ++id)
            {
                edgeBend& b = local.bends[id];
                const std::int32_t across = local.fair[std::size_t(b.face)].across[b.edge];
                const bool mine = std::size_t(across) >= faces.first[p] && std::size_t(across) < faces.first[p + 1];
                b = local.measure(from, b.face, b.edge, local.faceNormals[std::size_t(b.face)],
                                  mine ? local.faceNormals[std::size_t(across)] : local.faceNormal(from, across));
            }
            return;
        }
        for (std::size_t v = vertices.first[p]; v < vertices.first[p + 1]; ++v)
            displacement[v] = point(0.0f, 0.0f, 0.0f);
        const auto shared = [&](std::size_t id) { return local.bends[id]; };
        for (const auto& entry : around[p])
        {
            const std::int32_t i = entry.first;
            const fairFace& f = local.fair[std::size_t(i)];
            for (int c = 0; c < 3; ++c)
                if (entry.second & (1u << c))
                    displacement[std::size_t(f.slot[c])] += local.umbrellaMove(from, i, c);
            for (int c : bendOrder)
                if (entry.second & (1u << c))
                    displacement[std::size_t(f.slot[c])] += local.bendMove(from, i, c, shared);
        }
        std::vector<point>& to = copies[1 - iteration % 2];
        for (std::size_t v = vertices.first[p]; v < vertices.first[p + 1]; ++v)
            if (local.counts[v] != 0)
                to[v] = from[v] + displacement[v] * local.scale[v];
    });
    const std::vector<point>& last = copies[std::size_t(iterations) % 2];
    for (std::size_t v = 0; v < moving; ++v)
        pos[v] = last[std::size_t(vertices.at[v])];
}

} // namespace

unsigned patchFairingThreads(std::size_t moving)
{
    return moving < THREADED_FAIRING_VERTICES ? 1u : SYSTEM::taskThreads(4);
}

void fairPatchVertices(const triangleWorkMesh& mesh, float step, float factor, int iterations,
                       std::vector<patchVertex>& added, std::size_t firstMovable,
                       const std::vector<patchFace>& faces)
{
    const std::size_t moving = firstMovable < added.size() ? added.size() - firstMovable : 0;
    fairPatchVertices(mesh, step, factor, iterations, added, firstMovable, faces, patchFairingThreads(moving));
}

void fairPatchVertices(const triangleWorkMesh& mesh, float step, float factor, int iterations,
                       std::vector<patchVertex>& added, std::size_t firstMovable,
                       const std::vector<patchFace>& faces, unsigned threads)
{
    const std::int32_t meshVertices = std::int32_t(mesh.vertices.size());
    const std::int32_t firstId = meshVertices + std::int32_t(firstMovable);
    if (firstMovable >= added.size())
        return;
    const std::size_t moving = added.size() - firstMovable;
    fairFrame frame;
    frame.factor = factor;
    frame.movingSlots = std::int32_t(moving);
    std::vector<point> pos(moving);
    for (std::size_t v = 0; v < moving; ++v)
        pos[v] = added[firstMovable + v].position;
    std::unordered_map<std::int32_t, std::int32_t> fixedSlot;
    std::vector<fairFace>& fair = frame.fair;
    fair.resize(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i)
    {
        const patchFace& f = faces[i];
        for (int c = 0; c < 3; ++c)
        {
            const std::int32_t id = f.v[c];
            if (id >= firstId)
            {
                fair[i].slot[c] = id - firstId;
                continue;
            }
            const auto inserted = fixedSlot.emplace(id, std::int32_t(pos.size()));
            if (inserted.second)
                pos.push_back(patchPosition(mesh, added, id));
            fair[i].slot[c] = inserted.first->second;
        }
        for (int edge = 0; edge < 3; ++edge)
        {
            fair[i].across[edge] = f.n[edge];
            if (f.n[edge] >= 0)
                continue;
            fair[i].across[edge] = -1 - std::int32_t(frame.rimNormals.size());
            frame.rimNormals.push_back(
                unitOrX(patchNormal(mesh, added, f.v[edge]) + patchNormal(mesh, added, f.v[(edge + 1) % 3])));
        }
        if (f.v[0] >= firstId || f.v[1] >= firstId || f.v[2] >= firstId)
            frame.movingFaces.push_back(std::int32_t(i));
    }
    const std::int32_t movingSlots = frame.movingSlots;
    // Faces without a moving corner keep their normal, and every vertex its number of corners.
    frame.faceNormals.resize(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i)
        frame.faceNormals[i] = frame.faceNormal(pos, std::int32_t(i));
    frame.counts.assign(moving, 0);
    for (std::int32_t i : frame.movingFaces)
        for (std::int32_t slot : fair[std::size_t(i)].slot)
            if (slot < movingSlots)
                ++frame.counts[std::size_t(slot)];
    frame.scale.assign(moving, 0.0f);
    for (std::size_t v = 0; v < moving; ++v)
        if (frame.counts[v] != 0)
            frame.scale[v] = step / float(frame.counts[v]);
    // The two faces of an inner edge see the same bend: their normals' cross product and direction
    // differ only in sign, so its squared length, the normals' dot product, the side the fold bends
    // to and the edge's squared length are taken once per edge, from the face that meets it first.
    std::vector<edgeBend>& bends = frame.bends;
    frame.bendOf.assign(3 * faces.size(), -1);
    std::vector<std::int32_t>& bendOf = frame.bendOf;
    for (std::int32_t i : frame.movingFaces)
        for (int c = 0; c < 3; ++c)
        {
            const int edge = (c + 1) % 3;
            const fairFace& f = fair[std::size_t(i)];
            if (f.slot[c] >= movingSlots || f.across[edge] < 0 || bendOf[3 * std::size_t(i) + std::size_t(edge)] >= 0)
                continue;
            const std::int32_t id = std::int32_t(bends.size());
            bends.push_back({i, edge, 0.0f, 0.0f, false, false});
            bendOf[3 * std::size_t(i) + std::size_t(edge)] = id;
            // The same edge run the other way in the face across, when that face names i across it.
            const std::int32_t m = f.across[edge];
            const fairFace& g = fair[std::size_t(m)];
            for (int back = 0; back < 3; ++back)
                if (g.across[back] == i && g.slot[back] == f.slot[(edge + 1) % 3] && g.slot[(back + 1) % 3] == f.slot[edge] &&
                    bendOf[3 * std::size_t(m) + std::size_t(back)] < 0)
                {
                    bendOf[3 * std::size_t(m) + std::size_t(back)] = id;
                    break;
                }
        }
    if (threads <= 1)
        fairInLine(frame, pos, moving, iterations);
    else
        fairShared(frame, pos, moving, iterations, threads);
    for (std::size_t v = 0; v < moving; ++v)
        added[firstMovable + v].position = pos[v];
}

bool loadWithSelectedPatch(const meshInterface& source, triangleWorkMesh& mesh, std::vector<patchFace>& faces)
{
    if (!source.hasFaceFlags())
        return false;
    mesh = triangleWorkMesh();
    mesh.vertices.resize(source.vn());
    for (unsigned v = 0; v < source.vn(); ++v)
        mesh.vertices[v] = source.vPos(v);
    if (source.hasVN())
    {
        mesh.normals.resize(source.vn());
        for (unsigned v = 0; v < source.vn(); ++v)
            mesh.normals[v] = source.vNor(v);
    }
    faces.clear();
    for (unsigned f = 0; f < source.fn(); ++f)
    {
        if (source.isFaceDeleted(f))
            continue;
        const std::int32_t a = std::int32_t(source.fV(f, 0)), b = std::int32_t(source.fV(f, 1)),
                           c = std::int32_t(source.fV(f, 2));
        if (source.isFaceSelected(f))
            faces.push_back({{a, b, c}, {-1, -1, -1}});
        else
            mesh.faces.push_back({{a, b, c}});
    }
    return true;
}

void computeTessellateHole(const meshInterface& input, meshInterface& output)
{
    triangleWorkMesh mesh;
    std::vector<patchFace> faces;
    if (!loadWithSelectedPatch(input, mesh, faces))
        return;
    borderHalfEdges border = findBorderHalfEdges(mesh);
    borderRings rings;
    buildBorderRings(mesh, border, rings);
    const float typicalLength = mesh.medianEdgeLength();
    mesh.computeVertexNormals();
    std::vector<patchVertex> added;
    refineHolePatch(mesh, typicalLength, added, rings, faces, 0);
    mesh.normals.clear();
    const unsigned unselected = unsigned(mesh.faces.size());
    for (const patchFace& f : faces)
        mesh.faces.push_back({{f.v[0], f.v[1], f.v[2]}});
    for (const patchVertex& v : added)
        mesh.vertices.push_back(v.position);
    mesh.writeToMeshInterface(&output, unselected);
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
