#include "app/bases/ringMesh.h"

#include "app/bases/baseMeshUtilities.h"
#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/editing/modifiers/planarGeometry.h"
#include "engine/mesh/editMesh.h"

#include <algorithm>
#include <cmath>

namespace RIR
{
namespace ORTHOENGINE
{

using MATH::point3;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;

namespace
{

enum vertexClass : unsigned char
{
    OUTSIDE = 0,
    RING = 1,
    INSIDE_INNER = 2
};

constexpr float GRID_MARGIN = 2.0f;
constexpr unsigned FIRST_SUBDIVISIONS = 2;
constexpr unsigned OPENING_PASSES = 20;
constexpr unsigned MERGE_PASSES = 5;
constexpr int UNSET = RING_RUN_OPEN;

using Assignment = std::vector<std::uint32_t>;
using run = ringRun;

// On a flat uniform grid a Catmull-Clark step would place the inner vertices just as this does, but its
// border rule pulls the starting rectangle and every masked border inwards, so that the grid no longer
// reaches the outer outline: the vertices are placed linearly instead.
void subdivide(editMesh& mesh)
{
    mesh.refine(true);
    mesh.computeVE(true);
}

float distance2D(const point3<float>& a, const point3<float>& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

void classify(const editMesh& mesh, const MESH::EDITING::UTILS::polygonBands& inner,
              const MESH::EDITING::UTILS::polygonBands& outer, std::vector<unsigned char>& cls)
{
    cls.assign(mesh.vn(), OUTSIDE);
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        if (mesh.isVertDeleted(v) || !outer.pointInPolygon2(mesh.vPos(v)))
            continue;
        cls[v] = inner.pointInPolygon2(mesh.vPos(v)) ? INSIDE_INNER : RING;
    }
}

bool allCornersOf(const editMesh& mesh, unsigned f, const std::vector<unsigned char>& cls, unsigned char c)
{
    for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
        if (cls[mesh.F2V(f, k)] != c)
            return false;
    return true;
}

// Keeps the grid refining only in and near the ring.
void mask(editMesh& mesh, const std::vector<unsigned char>& cls)
{
    for (unsigned f = 0; f < mesh.fn(); ++f)
        if (!mesh.isFaceDeleted(f) &&
            (allCornersOf(mesh, f, cls, OUTSIDE) || allCornersOf(mesh, f, cls, INSIDE_INNER)))
            mesh.deleteFace(f);
    mesh.deleteUnreferencedVertices();
}

// A corner pair that is a grid edge decides the winding: the new face runs against that edge's face.
void addOrientedFace(editMesh& mesh, std::vector<unsigned>& corners)
{
    for (size_t t = 0; t + 1 < corners.size(); ++t)
    {
        const unsigned e = mesh.findSharedEdgeFromVertices(corners[t], corners[t + 1]);
        if (e == mesh.getMaxValue() || mesh.E2FNUM(e) == 0)
            continue;
        const unsigned f = mesh.E2F(e, 0).faceId();
        const unsigned c = mesh.F2VNUM(f);
        for (unsigned k = 0; k < c; ++k)
            if (mesh.F2V(f, k) == corners[t] && mesh.F2V(f, (k + 1) % c) == corners[t + 1])
            {
                std::reverse(corners.begin(), corners.end());
                break;
            }
        break;
    }
    mesh.addPolyFace(corners, true);
}

void zip(editMesh& mesh, const std::vector<unsigned>& loop, const Assignment& assigned,
         const std::vector<run>& runs, unsigned firstCopy, unsigned n, std::vector<std::uint32_t>& map)
{
    for (const run& r : runs)
    {
        // The run that wraps past the loop's first position is left open.
        if (r.end == UNSET || r.start >= r.end)
            continue;
        const std::uint32_t w = assigned[loop[r.start]], j = assigned[loop[r.end]];
        if (w == NO_RING_VERTEX || j == NO_RING_VERTEX)
            continue;
        std::vector<unsigned> corners;
        for (int k = r.start; k <= r.end; ++k)
        {
            corners.push_back(loop[k]);
            if (assigned[loop[k]] != NO_RING_VERTEX)
                map[assigned[loop[k]]] = loop[k];
        }
        const unsigned d = w < j ? j - w : w - j;
        if (1 < d && d < n - d)
        {
            if (w < j)
                for (unsigned k = j - 1; k > w; --k)
                {
                    corners.push_back(firstCopy + k);
                    map[k] = firstCopy + k;
                }
            else
                for (unsigned k = j + 1; k < w; ++k)
                {
                    corners.push_back(firstCopy + k);
                    map[k] = firstCopy + k;
                }
        }
        if (corners.size() >= 3)
            addOrientedFace(mesh, corners);
    }
}

void snapAndZip(editMesh& mesh, const std::vector<unsigned>& loop, Assignment& assigned,
                const std::vector<point3<float>>& outline, unsigned firstCopy,
                std::vector<std::uint32_t>& map)
{
    for (unsigned v : loop)
        if (assigned[v] != NO_RING_VERTEX)
            mesh.vPos(v) = outline[assigned[v]];
    std::vector<run> runs = openRingRuns(loop, assigned);
    mergeRingRuns(loop, assigned, runs);
    zip(mesh, loop, assigned, runs, firstCopy, unsigned(outline.size()), map);
}

} // namespace

std::vector<ringRun> openRingRuns(const std::vector<unsigned>& loop, Assignment& assigned)
{
    std::vector<run> runs;
    bool changed = true;
    for (unsigned pass = 0; changed && pass < OPENING_PASSES; ++pass)
    {
        changed = false;
        runs.clear();
        for (int p = 0; p < int(loop.size()); ++p)
        {
            const std::uint32_t a = assigned[loop[p]];
            if (a == NO_RING_VERTEX)
                continue;
            if (!runs.empty() && a == assigned[loop[runs.back().start]])
            {
                assigned[loop[p]] = NO_RING_VERTEX;
                changed = true;
                continue;
            }
            if (!runs.empty())
                runs.back().end = p;
            runs.push_back({p, UNSET});
        }
    }
    if (runs.size() >= 2)
        runs.back().end = runs.front().start;
    return runs;
}

void mergeRingRuns(const std::vector<unsigned>& loop, Assignment& assigned, std::vector<run>& runs)
{
    bool changed = true;
    for (unsigned pass = 0; changed && pass < MERGE_PASSES; ++pass)
    {
        changed = false;
        std::vector<run> merged;
        bool dropFirst = false;
        for (size_t i = 0; i < runs.size(); ++i)
        {
            run r = runs[i];
            if (r.end != UNSET && assigned[loop[r.start]] == assigned[loop[r.end]])
            {
                assigned[loop[r.end]] = NO_RING_VERTEX;
                const size_t next = (i + 1) % runs.size();
                // The first run may already have taken in its follower in this pass.
                r.end = next == 0 && !merged.empty() ? merged.front().end : runs[next].end;
                changed = true;
                if (next == 0)
                    dropFirst = true;
                else
                    ++i;
            }
            merged.push_back(r);
        }
        if (dropFirst && merged.size() > 1)
            merged.erase(merged.begin());
        runs.swap(merged);
    }
}

void assignOutlineCrossings(const editMesh& mesh, const std::vector<point3<float>>& outline,
                            const std::vector<unsigned char>& cls, std::vector<std::uint32_t>& assigned)
{
    const unsigned n = unsigned(outline.size());
    for (unsigned e = 0; e < mesh.en(); ++e)
    {
        if (mesh.isEdgeDeleted(e))
            continue;
        unsigned a = mesh.E2V(e, 0), b = mesh.E2V(e, 1);
        if (a >= cls.size() || b >= cls.size() || a >= assigned.size() || b >= assigned.size() ||
            (cls[a] == RING) == (cls[b] == RING))
            continue;
        if (cls[a] != RING)
            std::swap(a, b);
        for (unsigned k = 0; k < n; ++k)
        {
            const unsigned next = (k + 1) % n;
            point3<float> crossing(0, 0, 0);
            if (MESH::EDITING::UTILS::segmentSegmentIntersection2D(mesh.vPos(a), mesh.vPos(b), outline[k],
                                                                   outline[next], crossing) != 4)
                continue;
            assigned[a] = distance2D(crossing, outline[k]) < distance2D(crossing, outline[next]) ? k : next;
        }
    }
}

bool buildRingMesh(const std::vector<point3<float>>& inner, const std::vector<point3<float>>& outer,
                   editMeshNode& ringNode, std::vector<std::uint32_t>& innerMap,
                   std::vector<std::uint32_t>& outerMap, unsigned levels)
{
    if (inner.size() < 3 || outer.size() < 3)
        return false;
    editMeshNode gridNode;
    editMesh& mesh = gridNode.getEditMesh();
    point3<float> low = outer[0], high = outer[0];
    for (const point3<float>& p : outer)
    {
        low = point3<float>(std::fmin(low.x, p.x), std::fmin(low.y, p.y), 0.0f);
        high = point3<float>(std::fmax(high.x, p.x), std::fmax(high.y, p.y), 0.0f);
    }
    low = low - GRID_MARGIN;
    high = high + GRID_MARGIN;
    mesh.addVertex(low.x, low.y, 0.0f);
    mesh.addVertex(high.x, low.y, 0.0f);
    mesh.addVertex(high.x, high.y, 0.0f);
    mesh.addVertex(low.x, high.y, 0.0f);
    mesh.addQuadFace(0, 1, 2, 3, true);
    mesh.computeEVEF();
    mesh.computeVE(true);
    mesh.checkMeshState();
    for (unsigned s = 0; s < FIRST_SUBDIVISIONS; ++s)
        subdivide(mesh);

    std::vector<unsigned char> cls;
    const MESH::EDITING::UTILS::polygonBands innerBands(inner), outerBands(outer);
    for (unsigned w = 0; w < levels; ++w)
    {
        subdivide(mesh);
        mesh.checkMeshState();
        classify(mesh, innerBands, outerBands, cls);
        mask(mesh, cls);
    }
    if (levels == 0)
        classify(mesh, innerBands, outerBands, cls);

    Assignment outerOf(mesh.vn(), NO_RING_VERTEX), innerOf(mesh.vn(), NO_RING_VERTEX);
    assignOutlineCrossings(mesh, outer, cls, outerOf);
    assignOutlineCrossings(mesh, inner, cls, innerOf);

    std::vector<std::uint32_t> innerOut(inner.size(), NO_RING_VERTEX), outerOut(outer.size(), NO_RING_VERTEX);
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (cls[v] != RING && !mesh.isVertDeleted(v))
            mesh.deleteVertex(v);
    mesh.computeEVEF();
    mesh.computeVE(true);
    mesh.checkMeshState();

    std::vector<unsigned> borderEdges;
    MESH::EDITING::UTILS::getBoundaryEdges(gridNode, borderEdges);
    std::vector<std::vector<unsigned>> groups;
    if (groupEdges(mesh, borderEdges, groups) < 2)
        return false;
    std::vector<unsigned> loops[2];
    for (unsigned g = 0; g < 2; ++g)
        MESH::EDITING::UTILS::getVertLoopBoundary(mesh, groups[g], loops[g]);

    int innerLoop = -1;
    for (unsigned v : loops[0])
    {
        if (innerOf[v] != NO_RING_VERTEX)
            innerLoop = 0;
        else if (outerOf[v] != NO_RING_VERTEX)
            innerLoop = 1;
        else
            continue;
        break;
    }
    if (innerLoop >= 0)
    {
        const unsigned firstInnerCopy = mesh.vn();
        for (const point3<float>& p : inner)
            mesh.addVertex(p);
        const unsigned firstOuterCopy = mesh.vn();
        for (const point3<float>& p : outer)
            mesh.addVertex(p);
        mesh.checkMeshState();
        snapAndZip(mesh, loops[innerLoop], innerOf, inner, firstInnerCopy, innerOut);
        snapAndZip(mesh, loops[1 - innerLoop], outerOf, outer, firstOuterCopy, outerOut);
    }

    mesh.compactFaces();
    mesh.checkMeshState();
    std::vector<unsigned> sizes;
    if (gridNode.countIsolatePieces(sizes) > 1 && sizes[1] < sizes[0])
        gridNode.removeIsolatePieces(sizes[1]);
    mesh.computeEVEF();
    mesh.computeVE(true);
    mesh.checkMeshState();

    ringNode.getEditMesh().clone(mesh);
    innerMap.swap(innerOut);
    outerMap.swap(outerOut);
    return true;
}

} // namespace ORTHOENGINE
} // namespace RIR
