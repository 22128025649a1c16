#include "common/cadengine/borderStitching.h"

#include "common/cadengine/borderSmoothing.h"
#include "common/cadengine/loopUtilities.h"
#include "common/cadengine/stitching.h"
#include "engine/algo/localSmoothing.h"
#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/geometry/intersection.h"
#include "engine/meshnode/editMeshNode.h"

namespace RIR
{
namespace CADENGINE
{

using MATH::point3;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;

namespace
{

const unsigned NO_LIMIT = 4294967295u;

void rebuildEdgeTables(editMesh& mesh)
{
    mesh.clearEVEF(false);
    mesh.clearEdgeBuffers(false);
    mesh.computeEVEF();
    mesh.computeVE(true);
}

vertexLoop borderLoop(editMeshNode& node)
{
    std::vector<unsigned> edges;
    vertexLoop loop;
    MESH::EDITING::UTILS::getBoundaryEdges(node, edges);
    MESH::EDITING::UTILS::getVertLoopBoundary(node, edges, loop);
    return loop;
}

// The first point of a non-empty list nearest to p.
const point3<float>& closestPointInList(const std::vector<point3<float>>& points, const point3<float>& p)
{
    std::size_t best = 0;
    float bestDistance = (points[0] - p).squaredLength();
    for (std::size_t k = 1; k < points.size(); ++k)
    {
        const float d = (points[k] - p).squaredLength();
        if (d < bestDistance)
        {
            bestDistance = d;
            best = k;
        }
    }
    return points[best];
}

// Removes the border vertices that reach beyond the outline: those whose inner edge the outline
// passes inside. Keeps the largest piece.
void trimBorderBeyondOutline(editMeshNode& node, const std::vector<point3<float>>& outline)
{
    editMesh& mesh = node.getEditMesh();
    rebuildAdjacency(mesh);
    mesh.deselectAllVertices();
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (!mesh.isEdgeDeleted(e) && mesh.isEdgeBorder(e))
        {
            mesh.selectVert(mesh.E2V(e, 0));
            mesh.selectVert(mesh.E2V(e, 1));
        }
    std::vector<bool> marked(mesh.vn(), false);
    for (unsigned e = 0; e < mesh.en(); ++e)
    {
        const unsigned a = mesh.E2V(e, 0), b = mesh.E2V(e, 1);
        if (mesh.isEdgeDeleted(e) || mesh.isEdgeBorder(e) || mesh.isVertDeleted(a) || mesh.isVertDeleted(b) ||
            mesh.isVertSelected(a) == mesh.isVertSelected(b))
            continue;
        const unsigned h = mesh.isVertSelected(a) ? a : b, other = h == a ? b : a;
        const point3<float>& target = closestPointInList(outline, mesh.vPos(h));
        const point3<float> q = MATH::intersection<float>::closestPoint3OnLine3(mesh.vPos(h), mesh.vPos(other), target);
        if (!(q == mesh.vPos(h)) && !(q == mesh.vPos(other)))
            marked[h] = true;
    }
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (marked[v])
            mesh.deleteVertex(v);
    removeSmallConnectedComponents(node);
}

// Smooths the vertices from first on.
void smoothFrom(editMesh& mesh, unsigned first, unsigned passes)
{
    mesh.deselectAllVertices();
    for (unsigned v = first; v < mesh.vn(); ++v)
        mesh.selectVert(v);
    smoothSelectedVert(mesh, passes);
}

void closeWithFans(editMeshNode& node, std::vector<unsigned>& newVertices, unsigned passes)
{
    editMesh& mesh = node.getEditMesh();
    const unsigned firstFan = mesh.vn();
    fillHolesWithFans(node, newVertices);
    mesh.computeEdges(false);
    mesh.computeVE(true);
    smoothFrom(mesh, firstFan, passes);
}

void finish(editMesh& mesh, unsigned capFace)
{
    if (capFace < mesh.fn())
        mesh.deleteFace(capFace);
    mesh.midpointTriangulate(false, false);
}

void stitchAndFillWithFans(const editMeshNode& input, const std::vector<point3<float>>& outline, float refineLength,
                           editMeshNode& result, std::vector<unsigned>& newVertices)
{
    unsigned capFace = 0;
    borderStitching(input, outline, refineLength, result, newVertices, capFace, 1.0f, 1, 0, 0, 0, NO_LIMIT, 0);
    closeWithFans(result, newVertices, 100);
    finish(result.getEditMesh(), capFace);
    result.getEditMesh().deselectAllVertices();
}

void dump(bool debug, const editMeshNode& node, const std::string& path)
{
    if (debug)
        node.writePlyToFile(path, false, true, nullptr);
}

} // namespace

namespace
{

void fillLoopsWithFans(editMeshNode& node, loopList& loops, std::vector<unsigned>& vertices)
{
    editMesh& mesh = node.getEditMesh();
    discardLoopsNotContaining(loops, vertices);
    unsigned counter = mesh.vn();
    triangleList triangles;
    for (const vertexLoop& loop : loops)
    {
        if (loop.empty())
            continue;
        const unsigned first = counter;
        triangulateFan(loop, counter, triangles);
        const point3<float> centre = getLoopBary(mesh, loop);
        for (unsigned k = first; k < counter; ++k)
            mesh.addVertex(centre);
    }
    for (const point3<int>& t : triangles)
        mesh.addTriFace(unsigned(t.x), unsigned(t.y), unsigned(t.z), true);
}

} // namespace

void fillHolesWithFans(editMeshNode& node, std::vector<unsigned>& vertices)
{
    loopList loops;
    // A walk that stops keeps the loops walked before it; the holes after it stay open.
    static_cast<void>(trivialHoleFilling(node, loops));
    fillLoopsWithFans(node, loops, vertices);
}

void fillHolesWithFansOnCurrentEdges(editMeshNode& node, std::vector<unsigned>& vertices)
{
    loopList loops;
    static_cast<void>(holeLoops(node, loops));
    fillLoopsWithFans(node, loops, vertices);
}

void borderStitching(const editMeshNode& input, const std::vector<point3<float>>& outline, float refineLength,
                     editMeshNode& result, std::vector<unsigned>& newVertices, unsigned& capFace,
                     float squaredThreshold, unsigned step, unsigned closeHoles, unsigned deleteCap,
                     unsigned triangulate, unsigned largestHole, unsigned extrusions)
{
    std::vector<point3<float>> refined;
    if (refineLength > 0)
        refineBorderToStitch(outline, refineLength, refined);
    else
        refined = outline;
    result.clone(&input);
    rebuildEdgeTables(result.getEditMesh());
    const vertexLoop border = borderLoop(result);
    stitchBorderToOutline(result, border, refined, newVertices, capFace, squaredThreshold, step, closeHoles, deleteCap,
                          triangulate, largestHole, extrusions);
}

void borderStitching(const editMeshNode& input, const std::vector<point3<float>>& outline, float refineLength,
                     editMeshNode& result, std::vector<unsigned>& newVertices, float squaredThreshold, unsigned step,
                     unsigned closeHoles, unsigned deleteCap, unsigned triangulate, unsigned largestHole,
                     unsigned extrusions)
{
    unsigned capFace = 0;
    borderStitching(input, outline, refineLength, result, newVertices, capFace, squaredThreshold, step, closeHoles,
                    deleteCap, triangulate, largestHole, extrusions);
}

void borderStitching(const editMeshNode& input, const std::vector<point3<float>>& outline, editMeshNode& result,
                     std::vector<unsigned>& newVertices, float squaredThreshold, unsigned step, unsigned closeHoles,
                     unsigned deleteCap, unsigned triangulate, unsigned largestHole, unsigned extrusions)
{
    borderStitching(input, outline, 0.3f, result, newVertices, squaredThreshold, step, closeHoles, deleteCap,
                    triangulate, largestHole, extrusions);
}

void borderStitching(const editMeshNode& input, const std::vector<unsigned>& border,
                     const std::vector<point3<float>>& outline, editMeshNode& result,
                     std::vector<unsigned>& newVertices, unsigned& capFace, float squaredThreshold, unsigned step,
                     unsigned closeHoles, unsigned deleteCap, unsigned triangulate, unsigned largestHole,
                     unsigned extrusions)
{
    result.clone(&input);
    result.getEditMesh().computeEdges(false);
    result.getEditMesh().computeVE(true);
    stitchBorderToOutline(result, border, outline, newVertices, capFace, squaredThreshold, step, closeHoles, deleteCap,
                          triangulate, largestHole, extrusions);
}

void borderStitching(const editMeshNode& input, const std::vector<point3<float>>& outline, editMeshNode& result,
                     float squaredThreshold, unsigned step, unsigned closeHoles, unsigned deleteCap,
                     unsigned triangulate, unsigned largestHole, unsigned extrusions)
{
    std::vector<unsigned> newVertices;
    borderStitching(input, outline, 0.3f, result, newVertices, squaredThreshold, step, closeHoles, deleteCap,
                    triangulate, largestHole, extrusions);
}

void borderStitching(const editMeshNode& input, const std::vector<point3<float>>& firstOutline,
                     const std::vector<point3<float>>& targetOutline, float refineLength, editMeshNode& result,
                     std::vector<unsigned>& newVertices, float smoothingRadius, const std::string& debugPrefix,
                     bool debug)
{
    editMeshNode work;
    work.clone(&input);
    std::vector<point3<float>> fine;
    refineBorderToStitch(firstOutline, 0.005f, fine);
    trimBorderBeyondOutline(work, fine);
    trimBorderBeyondOutline(work, fine);
    dump(debug, work, debugPrefix + "_t_split.ply");

    editMeshNode stitched;
    newVertices.clear();
    stitchAndFillWithFans(work, firstOutline, refineLength, stitched, newVertices);
    const std::vector<unsigned> firstSeam = newVertices;
    dump(debug, stitched, debugPrefix + "_t_clean.ply");

    result.clone(&stitched);
    editMesh& mesh = result.getEditMesh();
    rebuildEdgeTables(mesh);
    const vertexLoop border = borderLoop(result);
    newVertices.clear();
    unsigned capFace = 0;
    stitchBorderToOutline(result, border, targetOutline, newVertices, capFace, 0.225f, 1, 0, 0, 0, NO_LIMIT, 0);
    closeWithFans(result, newVertices, 30);

    std::vector<point3<float>> kept;
    for (unsigned v : newVertices)
        kept.push_back(mesh.vPos(v));
    MESH::ALGO::REMESHING::localSmoothing(mesh, firstSeam, smoothingRadius);
    for (std::size_t k = 0; k < newVertices.size(); ++k)
        mesh.vPos(newVertices[k]) = kept[k];
    finish(mesh, capFace);
    dump(debug, result, debugPrefix + "/t.ply");
}

} // namespace CADENGINE
} // namespace RIR
