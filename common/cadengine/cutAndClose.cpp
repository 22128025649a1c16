#include "common/cadengine/cutAndClose.h"

#include "common/cadengine/alignedFrame.h"
#include "common/cadengine/borderSmoothing.h"
#include "common/cadengine/loopUtilities.h"
#include "common/cadengine/stitching.h"
#include "engine/algo/localSmoothing.h"
#include "engine/editing/modifiers/bSplineCurveNode.h"
#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/editing/modifiers/planarGeometry.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>
#include <cfloat>
#include <utility>

namespace RIR
{
namespace CADENGINE
{

namespace
{

using MATH::point3;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;
namespace UTILS = MESH::EDITING::UTILS;

constexpr unsigned everyHole = 4294967295u;

void setBorderHeight(editMesh& mesh, const std::vector<unsigned>& edges, float level)
{
    for (unsigned e : edges)
        for (unsigned i = 0; i < 2; ++i)
            mesh.vPos(mesh.E2V(e, i)).y = level;
}

// Lowest and highest Y over the corners of the live faces.
std::pair<float, float> getFaceVerticesYRange(const editMesh& mesh)
{
    std::pair<float, float> range(FLT_MAX, -FLT_MAX);
    for (unsigned f = 0; f < mesh.fn(); ++f)
        if (!mesh.isFaceDeleted(f))
            for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
            {
                const float y = mesh.vPos(mesh.F2V(f, k)).y;
                range.first = std::min(range.first, y);
                range.second = std::max(range.second, y);
            }
    return range;
}

std::vector<point3<float>> getVertexPositions(const editMesh& mesh)
{
    std::vector<point3<float>> positions(mesh.vn());
    for (unsigned v = 0; v < mesh.vn(); ++v)
        positions[v] = mesh.vPos(v);
    return positions;
}

CORE::color fillColour(const editMesh& mesh)
{
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (!mesh.isVertDeleted(v))
            return mesh.vCol(v);
    return CORE::color(0, 0, 0, 255);
}

// A 128 x 128 grid over the polygon's box widened by 2, reduced to the cells inside the polygon
// (in X-Y).
void meshPolygonWithGrid(const std::vector<point3<float>>& polygon, editMesh& cap)
{
    point3<float> lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const point3<float>& p : polygon)
        for (int c = 0; c < 3; ++c)
        {
            lo[c] = std::min(lo[c], p[c]);
            hi[c] = std::max(hi[c], p[c]);
        }
    lo -= point3<float>(2, 2, 2);
    hi += point3<float>(2, 2, 2);
    cap.makeQuad(point3<float>(lo.x, lo.y, lo.z), point3<float>(hi.x, lo.y, lo.z), point3<float>(hi.x, hi.y, lo.z),
                 point3<float>(lo.x, hi.y, lo.z));
    for (int i = 0; i < 5; ++i)
        cap.catmullClarkSubdivideVE(false);
    for (int step = 0; step < 2; ++step)
    {
        cap.catmullClarkSubdivideVE(false);
        cap.computeVE(true);
        std::vector<unsigned char> inside(cap.vn(), 0);
        for (unsigned v = 0; v < cap.vn(); ++v)
            inside[v] = !cap.isVertDeleted(v) && UTILS::pointInPolygon2(polygon, cap.vPos(v));
        for (unsigned f = 0; f < cap.fn(); ++f)
        {
            bool anyInside = false;
            for (unsigned k = 0; k < cap.F2VNUM(f); ++k)
                anyInside = anyInside || inside[cap.F2V(f, k)];
            if (!cap.isFaceDeleted(f) && !anyInside)
                cap.deleteFace(f);
        }
        for (unsigned v = 0; v < cap.vn(); ++v)
        {
            if (cap.isVertDeleted(v))
                continue;
            bool used = false;
            for (unsigned k = 0; k < cap.V2ENUM(v) && !used; ++k)
            {
                const unsigned e = cap.V2E(v, k);
                used = cap.isEdgeValid(e) && !cap.isEdgeDeleted(e) && cap.E2FNUM(e) > 0;
            }
            if (!used)
                cap.deleteVertex(v);
        }
        if (step == 1)
            for (unsigned v = 0; v < cap.vn(); ++v)
                if (!cap.isVertDeleted(v) && !inside[v])
                    cap.deleteVertex(v);
    }
}

// The cap's faces turned to face down (side <= 0) or up, away from the mesh they close.
void faceAwayFromTheMesh(editMesh& cap, int side)
{
    for (unsigned f = 0; f < cap.fn(); ++f)
    {
        if (cap.isFaceDeleted(f) || cap.F2VNUM(f) < 3)
            continue;
        const point3<float>& a = cap.vPos(cap.F2V(f, 0));
        const point3<float> up = (cap.vPos(cap.F2V(f, 1)) - a).cross(cap.vPos(cap.F2V(f, 2)) - a);
        if ((up.y > 0.0f) == (side <= 0))
            cap.reverseFaceOrder();
        return;
    }
}

// The flat cap under the border of mesh at the level. borderLoops and capLoops receive one loop
// each when the border is one loop: mesh's border and the cap's border.
void buildPlanarCap(const editMeshNode& mesh, editMeshNode& scratch, editMeshNode& cap, float level, int side,
                    loopList& borderLoops, loopList& capLoops)
{
    scratch.clone(&mesh);
    editMesh& s = scratch.getEditMesh();
    rebuildAdjacency(s);
    std::vector<std::vector<unsigned>> components;
    UTILS::checkEdgeConnectedComponents(s, liveBorderEdges(s), components);
    unsigned chained = 0;
    vertexLoop longest;
    for (const std::vector<unsigned>& component : components)
    {
        vertexLoop loop;
        if (component.empty() || !UTILS::getVertLoopBoundary(scratch, component, loop))
            continue;
        ++chained;
        if (loop.size() > longest.size())
            longest = loop;
    }
    if (chained == 0)
        return;
    std::vector<point3<float>> polygon;
    for (unsigned v : longest)
        polygon.emplace_back(s.vPos(v).x, s.vPos(v).z, s.vPos(v).y);
    editMesh& c = cap.getEditMesh();
    meshPolygonWithGrid(polygon, c);
    for (unsigned v = 0; v < c.vn(); ++v)
        c.vPos(v) = point3<float>(c.vPos(v).x, level, c.vPos(v).y);
    faceAwayFromTheMesh(c, side);
    if (chained != 1)
        return;
    borderLoops.assign(1, longest);
    capLoops.assign(1, vertexLoop());
    c.triangulate();
    rebuildAdjacency(c);
    c.compactFaces();
    c.checkMeshState();
    removeSmallConnectedComponents(cap);
    std::vector<unsigned> edges;
    UTILS::getBoundaryEdges(cap, edges);
    UTILS::getVertLoopBoundary(cap, edges, capLoops[0]);
}

// Appends cap's vertices (deleted ones too, so indices keep their offset) and live triangles.
unsigned appendCap(editMesh& mesh, editMesh& cap)
{
    const unsigned d = mesh.vn();
    mesh.expandVertexArray(cap.vn());
    for (unsigned v = 0; v < cap.vn(); ++v)
        mesh.addVertex(cap.vPos(v));
    cap.triangulate();
    mesh.expandFaceArray(cap.fn());
    mesh.expandFVArray(3 * cap.fn());
    for (unsigned f = 0; f < cap.fn(); ++f)
        if (!cap.isFaceDeleted(f) && cap.F2VNUM(f) == 3)
            mesh.addTriFace(cap.F2V(f, 0) + d, cap.F2V(f, 1) + d, cap.F2V(f, 2) + d, true);
    mesh.checkMeshState();
    rebuildAdjacency(mesh);
    for (unsigned v = 0; v < cap.vn(); ++v)
        if (cap.isVertDeleted(v))
            mesh.deleteVertex(v + d);
    return d;
}

// Five strips of wall from the border down to the level (side <= 0) or up to it, a cap there,
// both joined and the seam smoothed. False when the cap could not be joined (added unjoined).
bool closeBorderWithFlatCap(const editMeshNode& aligned, int side, editMeshNode& result,
                            std::vector<unsigned char>& flags)
{
    result.clone(&aligned);
    editMesh& mesh = result.getEditMesh();
    const std::pair<float, float> range = getFaceVerticesYRange(mesh);
    const float level = side > 0 ? range.second : range.first;
    rebuildAdjacency(mesh);
    std::vector<unsigned> start;
    for (unsigned e : liveBorderEdges(mesh))
    {
        start.push_back(mesh.E2V(e, 0));
        start.push_back(mesh.E2V(e, 1));
    }
    const unsigned i0 = mesh.fn();
    for (int step = 1; step <= 5; ++step)
    {
        rebuildAdjacency(mesh);
        const std::vector<unsigned> border = liveBorderEdges(mesh);
        if (step == 5)
            setBorderHeight(mesh, border, level);
        mesh.extrudeEdges(border);
    }
    rebuildAdjacency(mesh);
    setBorderHeight(mesh, liveBorderEdges(mesh), level);
    const unsigned i1 = mesh.fn();

    editMeshNode scratch, cap;
    loopList borderLoops, capLoops;
    buildPlanarCap(result, scratch, cap, level, side, borderLoops, capLoops);
    const unsigned d = appendCap(mesh, cap.getEditMesh());
    if (borderLoops.size() != 1 || capLoops.size() != 1)
        return false;
    // The bridges take the wall's winding from a loop that runs against the wall's faces.
    checkStartingLoopOrientation(mesh, borderLoops[0]);

    std::vector<unsigned> capBorder = capLoops[0];
    for (unsigned& v : capBorder)
        v += d;
    triangleList bridges;
    computeStitchBridges(result, borderLoops[0], capBorder, bridges, 2.0f, 1);

    mesh.deselectAllFaces();
    rebuildAdjacency(mesh);
    mesh.checkMeshState();
    for (unsigned f = i0; f < i1; ++f)
        if (!mesh.isFaceDeleted(f))
            mesh.selectFace(f);
    for (unsigned v : start)
        mesh.deselectVert(v);
    const std::vector<point3<float>> saved = getVertexPositions(mesh);
    smoothSelectedVert(mesh, 3);
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        mesh.vPos(v).x = saved[v].x;
        mesh.vPos(v).z = saved[v].z;
    }
    setBorderHeight(mesh, liveBorderEdges(mesh), level);
    for (const point3<int>& t : bridges)
        mesh.addTriFace(unsigned(t.x), unsigned(t.y), unsigned(t.z), true);

    loopList gaps;
    trivialHoleFilling(result, gaps);
    addPolyFaces(result, gaps);
    mesh.checkMeshState();
    rebuildAdjacency(mesh);
    mesh.deselectAllFaces();
    for (unsigned v : start)
        mesh.selectVert(v);

    flags.resize(mesh.vn(), 0);
    std::sort(start.begin(), start.end());
    start.erase(std::unique(start.begin(), start.end()), start.end());
    MESH::ALGO::REMESHING::localSmoothing(mesh, start, 0.2f, flags);
    return true;
}

// The longest non-empty loop (the first of the longest), or loops.size() when all are empty.
size_t longestLoop(const loopList& loops)
{
    size_t chosen = loops.size();
    for (size_t i = 0; i < loops.size(); ++i)
        if (!loops[i].empty() && (chosen == loops.size() || loops[i].size() > loops[chosen].size()))
            chosen = i;
    return chosen;
}

} // namespace

HOLE_FILLING_ERROR cutAndClose(const editMeshNode& input, const point3<float>& direction, editMeshNode& result,
                               std::vector<unsigned char>& flags)
{
    const editMesh& source = input.getEditMesh();
    const CORE::color colour = fillColour(source);
    std::vector<unsigned> cutVertices;
    for (unsigned v = 0; v < source.vn(); ++v)
        if (!source.isVertDeleted(v) && source.isVertSelected(v))
            cutVertices.push_back(v);

    editMeshNode work;
    work.clone(&input);
    editMesh& w = work.getEditMesh();
    w.deselectAllVertices();
    loopList cutLoops;
    trivialHoleFilling(work, cutLoops);
    loopList otherLoops = cutLoops;
    discardLoopsNotContaining(cutLoops, cutVertices);
    discardLoopsContaining(otherLoops, cutVertices);
    const size_t chosen = longestLoop(cutLoops);
    if (chosen == cutLoops.size())
    {
        // Nothing to close: the input as it is.
        result.clone(&input);
        flags.assign(result.getEditMesh().vn(), 0);
        return HOLE_FILLING_LOOP_INVALID;
    }

    const unsigned f0 = w.fn();
    addPolyFaces(work, otherLoops);
    const unsigned f1 = w.fn();
    const vertexLoop border = cutLoops[chosen];
    cutLoops[chosen].clear();
    addPolyFaces(work, cutLoops);
    rebuildAdjacency(w);

    std::vector<point3<float>> outline, simplified, refined;
    for (unsigned v : border)
        outline.push_back(w.vPos(v));
    MESH::EDITING::bSplineCurveNode::simplify(0.15f, outline, simplified);
    refineBorderToStitch(simplified, 0.3f, refined);

    editMeshNode stitch;
    stitch.clone(&work);
    editMesh& s = stitch.getEditMesh();
    s.clearEVEF(false);
    s.clearEdgeBuffers(false);
    s.computeEVEF();
    s.computeVE(true);
    std::vector<unsigned> borderEdges;
    vertexLoop stitchBorder;
    UTILS::getBoundaryEdges(stitch, borderEdges);
    UTILS::getVertLoopBoundary(stitch, borderEdges, stitchBorder);
    std::vector<unsigned> added;
    unsigned capFace = 0;
    stitchBorderToOutline(stitch, stitchBorder, refined, added, capFace, 1.0f, 1, 1, 1, 0, everyHole, 0);

    const alignedFrame frame = makeAlignedFrame(direction, stitch);
    moveIntoFrame(s, frame);
    const bool joined = closeBorderWithFlatCap(stitch, -1, result, flags);

    editMesh& r = result.getEditMesh();
    for (unsigned f = f0; f < f1; ++f)
        r.deleteFace(f);
    r.midpointTriangulate(false, false);
    flags.resize(r.vn(), 0);
    moveOutOfFrame(r, frame);
    for (unsigned v = source.vn(); v < r.vn(); ++v)
    {
        r.vCol(v) = colour;
        flags[v] = 1;
    }
    rebuildAdjacency(r);
    r.computeBBox();
    return joined ? HOLE_FILLING_OK : HOLE_FILLING_LOOP_INVALID;
}

HOLE_FILLING_ERROR cutAndClose(const editMeshNode& input, const point3<float>& direction, editMeshNode& result)
{
    std::vector<unsigned char> flags;
    return cutAndClose(input, direction, result, flags);
}

HOLE_FILLING_ERROR cutAndClose(std::vector<editMeshNode*>& meshes, const point3<float>& direction)
{
    const auto leader = std::find_if(meshes.begin(), meshes.end(), [](editMeshNode* n) { return n != nullptr; });
    if (leader == meshes.end())
        return HOLE_FILLING_MESH_LIST_DONE;
    editMeshNode original;
    original.clone(*leader);
    const unsigned n = original.getEditMesh().vn();
    std::vector<unsigned char> flags;
    cutAndClose(original, direction, **leader, flags);
    for (auto it = leader + 1; it != meshes.end(); ++it)
    {
        if (*it == nullptr || (*it)->getEditMesh().vn() < n)
            continue;
        const std::vector<point3<float>> own = getVertexPositions((*it)->getEditMesh());
        (*it)->clone(*leader);
        editMesh& m = (*it)->getEditMesh();
        for (unsigned k = 0; k < n && k < m.vn() && k < flags.size(); ++k)
            if (flags[k] == 0)
                m.vPos(k) = own[k];
        m.setBBoxStale();
    }
    return HOLE_FILLING_MESH_LIST_DONE;
}

HOLE_FILLING_ERROR cutAndClose(const std::vector<editMeshNode*>& input, const point3<float>& direction,
                               std::vector<editMeshNode*>& result)
{
    result.assign(input.size(), nullptr);
    for (size_t i = 0; i < input.size(); ++i)
        if (input[i])
        {
            result[i] = new editMeshNode;
            result[i]->clone(input[i]);
        }
    return cutAndClose(result, direction);
}

} // namespace CADENGINE
} // namespace RIR
