#include "common/cadengine/outlineCycles.h"

#include "engine/algo/dijkstra.h"
#include "engine/geometry/sphere3.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/callBack.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <limits>

namespace RIR
{
namespace CADENGINE
{

using MATH::point3;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;

namespace
{

const std::uint32_t NONE = 0xFFFFFFFFu;
// A simplified piece keeps a point at least this often along it (mm).
const float SIMPLIFIED_SPACING = 1.0f;
// How far beyond the merge distance the search for a matching position goes.
const float SEARCH_MARGIN = 1.001f;

enum VERTEX_TYPE : int
{
    VT_NULL = 0,
    VT_NO_TAGET = 1,
    VT_TARGET = 2
};

struct relationship
{
    int type = VT_NULL;
    unsigned target = 0;
};
using relationshipDescriptor = std::vector<relationship>;

// One loop's two crossings between its free part and the shared run, laid out like edges: loop
// position, free piece, shared-curve point, shared-curve piece. The first half is the first free
// position after the shared run, the second the last one before it.
using crossing = std::array<edge, 2>;

struct polylinePairState
{
    float mergeDistance = 1.0f;
    editMeshNode* source = nullptr;
    polylineDescriptor polyline[2];
    editMeshNode workMesh;
    std::vector<unsigned> loops[2];
    std::vector<point3<float>> givenPoints[2];
    std::vector<unsigned char> sharedMasks[2];
    crossing crossings[2];
    polylineDescriptor sharedCurve;

    const point3<float>& at(unsigned b, unsigned position) const
    {
        return workMesh.getEditMesh().vPos(loops[b][position]);
    }
};

// Unselecting the vertices unselects the edges and faces too, and zeroes every selection count.
void clearSelections(editMesh& mesh)
{
    mesh.deselectAllVertices();
}

void buildWorkMesh(polylinePairState& state)
{
    editMeshNode& source = *state.source;
    editMesh& mesh = source.getEditMesh();
    clearSelections(mesh);
    MATH::axisAlignedBox3<float> box = state.polyline[0].computeAxisAlignedBox3f();
    box.add(state.polyline[1].computeAxisAlignedBox3f());
    source.selectFacesWithSphere(MATH::sphere3<float>(box.getCenter(), box.getRadius()), false);
    std::vector<unsigned> faces;
    for (unsigned f = 0; f < mesh.fn(); ++f)
        if (mesh.isFaceSelected(f))
            faces.push_back(f);
    state.workMesh.clear();
    editMesh& work = state.workMesh.getEditMesh();
    work.subset(mesh, faces);
    clearSelections(mesh);
    work.computeEdges(false);
    work.computeVE(true);
    clearSelections(work);
}

// Matches each position of loop A to the B position nearest along the edges, when both the straight
// distance and the path are within the merge distance; true when one matched.
bool computeLoopRelationship(const polylinePairState& state, MESH::ALGO::PARTITIONING::dijkstra& solver,
                             relationshipDescriptor& relation)
{
    const std::vector<unsigned>&a = state.loops[0], &b = state.loops[1];
    relation.assign(a.size(), relationship());
    bool matched = false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        const point3<float>& p = state.at(0, unsigned(i));
        float nearest = std::numeric_limits<float>::max();
        for (std::size_t j = 0; j < b.size(); ++j)
            nearest = std::min(nearest, (state.at(1, unsigned(j)) - p).length());
        if (!(nearest <= state.mergeDistance))
            continue;
        // Only a path within the merge distance is taken: the search need not go farther. Its sums run the
        // other way round than the path's, so it goes a little beyond to settle every path within.
        solver.searchWithin(int(a[i]), state.mergeDistance * SEARCH_MARGIN);
        float best = std::numeric_limits<float>::max();
        std::size_t bestJ = b.size();
        for (std::size_t j = 0; j < b.size(); ++j)
        {
            const float w = solver.pathWeightWithin(int(b[j]));
            if (w < best)
            {
                best = w;
                bestJ = j;
            }
        }
        if (bestJ < b.size() && best <= state.mergeDistance)
        {
            relation[i] = relationship{VT_TARGET, unsigned(bestJ)};
            matched = true;
        }
    }
    return matched;
}

// Every unmatched gap but a longest one joins the shared run; false when there is no gap or no match.
bool fillRelationshipHoles(relationshipDescriptor& relation, const polylinePairState& state, unsigned b)
{
    const std::size_t m = relation.size();
    std::size_t i = 0;
    while (i < m && !(relation[i].type == VT_TARGET && relation[(i + 1) % m].type == VT_NULL))
        ++i;
    if (i == m)
    {
        std::cout << "Error" << std::endl;
        return false;
    }
    struct hole
    {
        std::size_t first, last;
        float length;
    };
    std::vector<hole> holes;
    const std::size_t a = (i + 1) % m;
    std::size_t open = a;
    bool isOpen = true;
    for (std::size_t step = 1; step < m; ++step)
    {
        const std::size_t p = (a + step) % m;
        if (relation[p].type == VT_TARGET && isOpen)
        {
            const std::size_t last = (p + m - 1) % m;
            float length = 0;
            for (std::size_t q = open; q != last; q = (q + 1) % m)
                length += (state.at(b, unsigned((q + 1) % m)) - state.at(b, unsigned(q))).length();
            holes.push_back(hole{open, last, length});
            isOpen = false;
        }
        else if (relation[p].type == VT_NULL && !isOpen)
        {
            open = p;
            isOpen = true;
        }
    }
    std::stable_sort(holes.begin(), holes.end(), [](const hole& x, const hole& y) { return x.length < y.length; });
    for (std::size_t h = 0; holes.size() >= 2 && h + 1 < holes.size(); ++h)
        for (std::size_t q = holes[h].first;; q = (q + 1) % m)
        {
            relation[q].type = VT_NO_TAGET;
            if (q == holes[h].last)
                break;
        }
    return true;
}

void markSharedRun(const relationshipDescriptor& relation, std::vector<unsigned char>& mask, std::uint32_t& start,
                   std::uint32_t& end)
{
    const std::size_t m = relation.size();
    start = end = NONE;
    for (std::size_t i = 0; i < m && end == NONE; ++i)
        if (relation[i].type == VT_NULL && relation[(i + 1) % m].type != VT_NULL)
            end = std::uint32_t(i);
    for (std::size_t i = 0; i < m && start == NONE; ++i)
        if (relation[i].type != VT_NULL && relation[(i + 1) % m].type == VT_NULL)
            start = std::uint32_t((i + 1) % m);
    mask.assign(m, 0);
    for (std::size_t i = 0; i < m; ++i)
        mask[i] = relation[i].type != VT_NULL ? 1 : 0;
}

// False when the polyline's loop has a segment with no edge path.
bool buildLoop(polylinePairState& state, unsigned b, MESH::ALGO::PARTITIONING::dijkstra& solver)
{
    std::vector<unsigned>& loop = state.loops[b];
    if (state.givenPoints[b].empty())
    {
        std::vector<unsigned> starts, controlPointOf;
        if (!state.polyline[b].computeGeodesicGraph(&state.workMesh, solver, loop, starts, controlPointOf, true) &&
            state.polyline[b].controlPoints.size() >= 2)
            return false;
    }
    else
        for (const point3<float>& p : state.givenPoints[b])
        {
            float distance = 0;
            point3<float> position;
            unsigned vertex = 0;
            if (state.workMesh.getClosestVertex(p, std::numeric_limits<float>::max(), distance, position, vertex))
                loop.push_back(vertex);
        }
    state.sharedMasks[b].assign(loop.size(), 0);
    return true;
}

bool mergePolylinePair(polylinePairState& state)
{
    state.sharedCurve.clear();
    for (unsigned b = 0; b < 2; ++b)
    {
        state.loops[b].clear();
        state.sharedMasks[b].clear();
        state.crossings[b] = crossing();
    }
    buildWorkMesh(state);
    for (polylineDescriptor& polyline : state.polyline)
        snapOntoWorkingCopy(polyline, state.workMesh);
    MESH::ALGO::PARTITIONING::dijkstra solver;
    solver.makeAdjacencyMapFromEdgeMesh(state.workMesh);
    for (unsigned b = 0; b < 2; ++b)
        if (!buildLoop(state, b, solver))
            return false;
    relationshipDescriptor relationA, relationB;
    if (!computeLoopRelationship(state, solver, relationA) || !fillRelationshipHoles(relationA, state, 0))
        return false;
    const std::size_t m = relationA.size();
    std::size_t s = 0;
    while (s < m && !(relationA[s].type == VT_NULL && relationA[(s + 1) % m].type == VT_TARGET))
        ++s;
    s = (s + 1) % m;
    for (std::size_t t = 0; t < m; ++t)
    {
        const std::size_t p = (s + t) % m;
        if (relationA[p].type == VT_TARGET)
            state.sharedCurve.controlPoints.emplace_back(
                (state.at(0, unsigned(p)) + state.at(1, relationA[p].target)) * 0.5f, 0, 0);
    }
    relationB.assign(state.loops[1].size(), relationship());
    for (std::size_t p = 0; p < m; ++p)
        if (relationA[p].type == VT_TARGET)
            relationB[relationA[p].target] = relationship{VT_TARGET, unsigned(p)};
    if (!fillRelationshipHoles(relationB, state, 1))
        return false;
    const relationshipDescriptor* relations[2] = {&relationA, &relationB};
    const point3<float> first = state.sharedCurve.controlPoints.front().position;
    const std::uint32_t lastPoint = std::uint32_t(state.sharedCurve.controlPoints.size() - 1);
    for (unsigned b = 0; b < 2; ++b)
    {
        std::uint32_t start = NONE, end = NONE;
        markSharedRun(*relations[b], state.sharedMasks[b], start, end);
        if (start == NONE || end == NONE)
            return false;
        const float d0 = (first - state.at(b, start)).length(), d1 = (first - state.at(b, end)).length();
        state.crossings[b][0].pointA = start;
        state.crossings[b][1].pointA = end;
        state.crossings[b][0].pointB = d0 > d1 ? lastPoint : 0;
        state.crossings[b][1].pointB = d0 > d1 ? 0 : lastPoint;
    }
    return true;
}

void appendFreeLoopPart(const polylinePairState& state, unsigned b, const std::vector<unsigned char>& mask,
                        polylineDescriptor& piece)
{
    const std::size_t m = state.loops[b].size();
    if (m == 0 || mask.size() != m)
        return;
    const std::uint32_t first = state.crossings[b][0].pointA;
    const std::size_t start = first == NONE || first >= m ? 0 : first;
    for (std::size_t t = 0; t < m; ++t)
    {
        const std::size_t p = (start + t) % m;
        if (!mask[p])
            piece.controlPoints.emplace_back(state.at(b, unsigned(p)), 0, 0);
    }
}

std::uint32_t lastIndex(const polylineDescriptor& piece)
{
    return piece.controlPoints.empty() ? NONE : std::uint32_t(piece.controlPoints.size() - 1);
}

// Walks loop A's unmasked positions from start, appending them, until one named by a half of stop;
// returns that half (2 when none was met).
unsigned walkToCrossing(const polylinePairState& state, const std::vector<unsigned char>& mask, std::uint32_t start,
                        const crossing& stop, polylineDescriptor& piece)
{
    const std::size_t m = state.loops[0].size();
    if (start == NONE || start >= m || mask.size() != m)
        return 2;
    for (std::size_t t = 0; t < m; ++t)
    {
        const std::size_t p = (start + t) % m;
        if (mask[p])
            continue;
        piece.controlPoints.emplace_back(state.at(0, unsigned(p)), 0, 0);
        for (unsigned h = 0; h < 2; ++h)
            if (stop[h].pointA == p)
                return h;
    }
    return 2;
}

// Input k touching both neighbours: its free part falls into two pieces between the two shared runs.
void splitLoopBetweenSharedRuns(const polylinePairState& state, const std::vector<unsigned char>& mask,
                                const crossing& previous, const crossing& current, polylineDescriptor pieces[2],
                                edge edges[4])
{
    const unsigned endedAt = walkToCrossing(state, mask, previous[0].pointA, current, pieces[0]);
    edges[0] = edge(0, NONE, previous[0].pointB, previous[0].polylineB);
    if (endedAt < 2)
        edges[1] = edge(lastIndex(pieces[0]), NONE, current[endedAt].pointB, current[endedAt].polylineB);
    if (endedAt == 2)
        return;
    const unsigned back = walkToCrossing(state, mask, current[1 - endedAt].pointA, previous, pieces[1]);
    edges[2] = edge(0, NONE, current[0].pointB, current[0].polylineB);
    if (back < 2)
        edges[3] = edge(lastIndex(pieces[1]), NONE, previous[back].pointB, previous[back].polylineB);
}

struct mergeOutput
{
    mergeMutiplePolylineDescriptor& descriptor;
    std::vector<std::vector<std::uint32_t>> pieceSources, edgeSources;

    std::uint32_t addPiece(const polylineDescriptor& piece, bool shared, std::vector<std::uint32_t> sources)
    {
        descriptor.outPolylines->push_back(piece);
        descriptor.outPolylineIsShared.push_back(shared);
        pieceSources.push_back(std::move(sources));
        return std::uint32_t(descriptor.outPolylines->size() - 1);
    }
    void addEdge(const edge& e, std::uint32_t source)
    {
        descriptor.outEdges->push_back(e);
        edgeSources.push_back({source});
    }
    // A free piece from loop b and, when the curve is known, its two edges to the curve's ends.
    void addFreeLoop(const polylinePairState& state, unsigned b, const std::vector<unsigned char>& mask,
                     const crossing& ends, std::uint32_t curve, std::uint32_t source)
    {
        polylineDescriptor piece;
        appendFreeLoopPart(state, b, mask, piece);
        const std::uint32_t p = addPiece(piece, false, {source});
        if (curve == NONE || ends[0].pointB == NONE || ends[1].pointB == NONE)
            return;
        addEdge(edge(0, p, ends[0].pointB, curve), source);
        addEdge(edge(lastIndex(piece), p, ends[1].pointB, curve), source);
    }
};

// The points a simplified piece keeps whatever the tolerance: one at least every SIMPLIFIED_SPACING
// along it, so that the spline through the survivors, which the cut follows, stays on the piece.
std::vector<unsigned char> spacedPoints(const polylineDescriptor& piece)
{
    std::vector<unsigned char> keep(piece.controlPoints.size(), 0);
    float run = 0;
    for (std::size_t k = 1; k < keep.size(); ++k)
    {
        run += (piece.controlPoints[k].position - piece.controlPoints[k - 1].position).length();
        if (run > SIMPLIFIED_SPACING)
        {
            keep[k - 1] = 1;
            run = (piece.controlPoints[k].position - piece.controlPoints[k - 1].position).length();
        }
    }
    return keep;
}

void simplifyPieces(mergeMutiplePolylineDescriptor& d)
{
    if (d.simplifyTolerance == 0)
        return;
    std::vector<polylineDescriptor>& pieces = *d.outPolylines;
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        std::vector<unsigned> map;
        pieces[i].simplify(d.simplifyTolerance, spacedPoints(pieces[i]), map);
        for (edge& e : *d.outEdges)
        {
            if (e.polylineA == i && e.pointA < map.size())
                e.pointA = map[e.pointA];
            if (e.polylineB == i && e.pointB < map.size())
                e.pointB = map[e.pointB];
        }
    }
}

void buildCycles(mergeMutiplePolylineDescriptor& d, const mergeOutput& out)
{
    d.cycles.assign(d.polylines.size(), mergeMutiplePolylineDescriptor::cycle());
    for (std::size_t c = 0; c < d.cycles.size(); ++c)
    {
        d.cycles[c].polylineIndex.reserve(out.pieceSources.size());
        d.cycles[c].edgeIndex.reserve(out.edgeSources.size());
    }
    for (std::size_t i = 0; i < out.pieceSources.size(); ++i)
        for (std::uint32_t s : out.pieceSources[i])
            d.cycles[s].polylineIndex.push_back(std::uint32_t(i));
    for (std::size_t i = 0; i < out.edgeSources.size(); ++i)
        for (std::uint32_t s : out.edgeSources[i])
            d.cycles[s].edgeIndex.push_back(std::uint32_t(i));
}

} // namespace

void mergeMutiplePolyline(mergeMutiplePolylineDescriptor& d)
{
    if (!d.outPolylines || !d.outEdges)
        return;
    const std::size_t n = d.polylines.size();
    if (d.progress)
        d.progress->setValue(1);
    d.chains.clear();
    d.outPolylineIsShared.clear();
    d.outPolylines->clear();
    d.outEdges->clear();
    d.cycles.clear();
    if (n == 0 || !d.mesh)
        return;
    d.outPolylines->reserve(2 * n);
    d.outEdges->reserve(n);
    mergeOutput out{d, {}, {}};
    polylinePairState state;
    state.mergeDistance = d.mergeDistance;
    state.source = d.mesh;
    d.chains.push_back({0});
    if (n == 1)
        out.addPiece(d.polylines[0], false, {0});
    std::uint32_t g = NONE;
    bool previousMerged = false;
    for (std::size_t k = 0; k + 1 < n; ++k)
    {
        if (d.progress)
            d.progress->incrementOf(90.0f / float(n - 1));
        std::vector<unsigned char> previousMask = k == 0 ? std::vector<unsigned char>() : state.sharedMasks[1];
        state.givenPoints[0].clear();
        if (k > 0)
            for (std::size_t p = 0; p < state.loops[1].size(); ++p)
                state.givenPoints[0].push_back(state.at(1, unsigned(p)));
        state.givenPoints[1].clear();
        crossing previous = state.crossings[1];
        previous[0].polylineB = previous[1].polylineB = g;
        state.polyline[0] = d.polylines[k];
        state.polyline[1] = d.polylines[k + 1];
        const bool merged = mergePolylinePair(state);
        const std::uint32_t source = std::uint32_t(k);
        if (!merged)
        {
            d.chains.push_back({std::uint32_t(k + 1)});
            if (!previousMask.empty())
                state.sharedMasks[0] = previousMask;
            state.crossings[0][0].pointA = previous[0].pointA;
            out.addFreeLoop(state, 0, state.sharedMasks[0], previous, g, source);
        }
        else
        {
            d.chains.back().push_back(std::uint32_t(k + 1));
            g = out.addPiece(state.sharedCurve, true, {source, source + 1});
            for (std::size_t p = 0; p < previousMask.size() && p < state.sharedMasks[0].size(); ++p)
                previousMask[p] = static_cast<unsigned char>(previousMask[p] + state.sharedMasks[0][p]);
            crossing current = state.crossings[0];
            current[0].polylineB = current[1].polylineB = g;
            if (previousMerged)
            {
                polylineDescriptor pieces[2];
                edge edges[4];
                splitLoopBetweenSharedRuns(state, previousMask, previous, current, pieces, edges);
                for (unsigned h = 0; h < 2; ++h)
                {
                    const std::uint32_t p = out.addPiece(pieces[h], false, {source});
                    edges[2 * h].polylineA = edges[2 * h + 1].polylineA = p;
                }
                for (const edge& e : edges)
                    out.addEdge(e, source);
            }
            else
                out.addFreeLoop(state, 0, state.sharedMasks[0], current, g, source);
        }
        if (k + 2 == n)
        {
            if (!merged)
                state.crossings[1][0].pointA = 0;
            crossing last = state.crossings[1];
            out.addFreeLoop(state, 1, state.sharedMasks[1], last, merged ? g : NONE, source + 1);
        }
        previousMerged = merged;
    }
    if (n > 1 && d.progress)
        d.progress->setValue(98);
    simplifyPieces(d);
    buildCycles(d, out);
    if (d.progress)
        d.progress->setValue(100);
}

} // namespace CADENGINE
} // namespace RIR
