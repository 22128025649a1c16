#include "common/cadengine/cadEngine.h"

#include "engine/algo/dijkstra.h"
#include "engine/algo/unionFind.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/geometry/sphere3.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/callBack.h"
#include "engine/system/timer.h"

#include <iostream>
#include <limits>
#include <numeric>

namespace RIR
{
namespace CADENGINE
{

using MESH::editMesh;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;

cadEngine::teethDijkstraSegmentationParam::teethDijkstraSegmentationParam()
    : mesh(nullptr), adjacencyBuilt(false), restrictToPolylineSphere(true), seedVertex(0xFFFFFFFFu), toothMesh(nullptr), archMesh(nullptr),
      progress(nullptr), debugDump(false), debugPrefix("teethDijkstraSegmentation_")
{
}

namespace
{

void report(SYSTEM::callBack* progress, float value)
{
    if (progress && progress->value.cV() != value)
        progress->setValue(value);
}

void rebuildAdjacency(editMesh& mesh)
{
    mesh.computeEdges(false);
    mesh.computeVE(true);
}

// Unselecting the vertices unselects the edges and faces too, and zeroes every selection count.
void clearSelections(editMesh& mesh)
{
    mesh.deselectAllVertices();
}

void dumpMesh(const cadEngine::teethDijkstraSegmentationParam& param, const editMeshNode& node, const char* suffix)
{
    if (param.debugDump)
        node.writePlyToFile(param.debugPrefix + suffix, false, true, nullptr);
}

// The vertex of node nearest p; false when there is none.
bool nearestVertex(editMeshNode& node, const MATH::point3<float>& p, unsigned& vertex)
{
    float distance = 0;
    MATH::point3<float> position;
    return node.getClosestVertex(p, std::numeric_limits<float>::max(), distance, position, vertex);
}

// Calls visit(v) for each vertex of the listed faces of mesh, in the order the faces first use them.
template <class Visit> void forEachFirstUse(const editMesh& mesh, const std::vector<unsigned>& faces, Visit&& visit)
{
    std::vector<unsigned char> seen(mesh.vn(), 0);
    for (unsigned f : faces)
        for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
        {
            const unsigned v = mesh.F2V(f, k);
            if (!seen[v])
            {
                seen[v] = 1;
                visit(v);
            }
        }
}

// The faces of node near the polylines, renumbered, with edges and vertex-edge lists and no selection;
// original gives each of its vertices the vertex of node it was copied from.
void makeWorkingCopy(const cadEngine::teethDijkstraSegmentationParam& param, const MATH::axisAlignedBox3<float>& box,
                     editMeshNode& work, std::vector<unsigned>& original)
{
    editMeshNode& node = *param.mesh;
    editMesh& mesh = node.getEditMesh();
    original.clear();
    if (!param.restrictToPolylineSphere)
    {
        work.clone(&node);
        for (unsigned v = 0; v < mesh.vn(); ++v)
            original.push_back(v);
        return;
    }
    // The mesh is searched once before the cut changes it: a face tree would be built for this query alone.
    std::vector<unsigned> faces;
    node.getSphereIntersectWithoutTree(MATH::sphere3<float>(box.getCenter(), 1.5f * box.getRadius()), faces);
    editMesh& copy = work.getEditMesh();
    copy.subset(mesh, faces);
    // The subset appends the vertices in the order the faces first use them.
    forEachFirstUse(mesh, faces, [&original](unsigned v) { original.push_back(v); });
    rebuildAdjacency(copy);
    clearSelections(copy);
}

// Marks on mesh the edges and vertices along polyline i's shortest edge path over the working copy.
// False when two of its control points are joined by no path: the wall would have a gap there.
bool markWall(cadEngine::teethDijkstraSegmentationParam& param, std::size_t i, editMeshNode& work,
              const std::vector<unsigned>& original, MESH::ALGO::PARTITIONING::dijkstra& solver)
{
    editMeshNode& node = *param.mesh;
    editMesh& mesh = node.getEditMesh();
    polylineDescriptor copy = *param.polylines[i];
    snapOntoWorkingCopy(copy, work);
    std::vector<unsigned> segmentStart, controlPointOf;
    std::vector<std::uint32_t>& path = param.polylinePaths[i];
    const bool closed = i < param.closedPolylines.size() && param.closedPolylines[i];
    if (!copy.computeGeodesicGraph(&work, solver, path, segmentStart, controlPointOf, closed))
        return copy.controlPoints.size() < 2 || work.getEditMesh().vn() == 0;
    for (std::size_t k = 1; k < path.size(); ++k)
    {
        const unsigned a = original[path[k - 1]], b = original[path[k]];
        const unsigned e = mesh.findSharedEdgeFromVertices(a, b);
        if (e < mesh.en())
            mesh.selectEdge(e);
        mesh.selectVert(a);
        mesh.selectVert(b);
    }
    return true;
}

// Selects every vertex the seed reaches without crossing a marked vertex or edge: the seed's set once the
// ends of each unmarked edge are joined where neither is marked (the seed counts as unmarked), the edges
// taken in their order rather than walked from the seed.
void floodFromSeed(editMesh& mesh, unsigned seed)
{
    if (seed >= mesh.vn())
        return;
    std::vector<unsigned> parent(mesh.vn());
    std::iota(parent.begin(), parent.end(), 0u);
    auto open = [&mesh, seed](unsigned v) { return v == seed || !mesh.isVertSelected(v); };
    for (unsigned e = 0; e < mesh.en(); ++e)
    {
        if (mesh.isEdgeSelected(e) || mesh.isEdgeDeleted(e))
            continue;
        const unsigned a = mesh.E2V(e, 0), b = mesh.E2V(e, 1);
        if (open(a) && open(b))
            MESH::ALGO::joinSets(parent, a, b);
    }
    const unsigned root = MESH::ALGO::findRoot(parent, seed);
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (MESH::ALGO::findRoot(parent, v) == root)
            mesh.selectVert(v);
}

void fillOutput(const editMesh& mesh, const std::vector<unsigned>& faces, editMeshNode& out)
{
    editMesh& target = out.getEditMesh();
    if (!target.subsetWithEdges(mesh, faces))
        rebuildAdjacency(target);
    target.invalidateAllRenderFlags();
}

} // namespace

void snapOntoWorkingCopy(polylineDescriptor& polyline, editMeshNode& work)
{
    polyline.meshes.assign(1, &work);
    for (polylineDescriptor::polylineControlPoint& cp : polyline.controlPoints)
        if (cp.face != 0xFFFFFFFFu)
            cp.face = 0;
    polyline.updateControlPoint();
}

bool renewCutSideNormals(editMeshNode& big, const editMeshNode& gum, const std::vector<unsigned>& kept,
                         const std::vector<unsigned>& lost)
{
    const editMesh& g = gum.getEditMesh();
    editMesh& b = big.getEditMesh();
    if (g.getDelFn() != 0 || kept.size() != b.fn())
        return false;
    for (unsigned f = 0; f < b.fn(); ++f)
        if (b.F2VNUM(f) < 3)
            return false;
    for (const std::vector<unsigned>* faces : {&kept, &lost})
        for (unsigned f : *faces)
        {
            if (f >= g.fn())
                return false;
            for (unsigned k = 0; k < g.F2VNUM(f); ++k)
                if (g.F2V(f, k) >= g.vn())
                    return false;
        }
    std::vector<unsigned char> border(g.vn(), 0);
    for (unsigned f : lost)
        for (unsigned k = 0; k < g.F2VNUM(f); ++k)
            border[g.F2V(f, k)] = 1;
    // A subset numbers the vertices in the order its faces first use them.
    std::vector<unsigned char> bigBorder;
    bigBorder.reserve(b.vn());
    forEachFirstUse(g, kept, [&](unsigned v) { bigBorder.push_back(border[v]); });
    if (bigBorder.size() != b.vn())
        return false;
    std::vector<unsigned> around;
    for (unsigned f = 0; f < b.fn(); ++f)
        for (unsigned k = 0; k < b.F2VNUM(f); ++k)
            if (bigBorder[b.F2V(f, k)])
            {
                around.push_back(f);
                break;
            }
    editMeshNode part;
    editMesh& p = part.getEditMesh();
    p.subset(b, around);
    p.computeFaceNormals();
    p.computeNormalizedVertexNormals();
    unsigned next = 0;
    forEachFirstUse(b, around,
                    [&](unsigned v)
                    {
                        if (bigBorder[v])
                            b.vNor(v) = p.vNor(next);
                        ++next;
                    });
    // No vertex listed: only the selection's sums are counted again, of the new normals.
    b.computeNormalizedVertexNormals(std::vector<unsigned>());
    return true;
}

void cadEngine::teethDijkstraSegmentation(teethDijkstraSegmentationParam& param)
{
    SYSTEM::timer clock;
    param.toothMesh->clear();
    param.archMesh->clear();
    param.polylinePaths.clear();
    param.toothFaces.clear();
    param.archFaces.clear();
    report(param.progress, 1.0f);
    if (param.polylines.empty())
        return;
    editMeshNode& node = *param.mesh;
    editMesh& mesh = node.getEditMesh();

    MATH::axisAlignedBox3<float> box;
    for (const polylineDescriptor* polyline : param.polylines)
        box.add(polyline->computeAxisAlignedBox3f());
    if (param.seedVertex == 0xFFFFFFFFu)
    {
        unsigned seed = 0;
        if (nearestVertex(node, box.getCenter(), seed))
            param.seedVertex = seed;
    }
    if (!param.adjacencyBuilt)
        rebuildAdjacency(mesh);
    clearSelections(mesh);

    editMeshNode work;
    std::vector<unsigned> original;
    makeWorkingCopy(param, box, work, original);
    MESH::ALGO::PARTITIONING::dijkstra solver;
    solver.makeAdjacencyMapFromEdgeMesh(work);
    dumpMesh(param, work, "_in.ply");

    // The copy was made without marking the mesh: its selection is still clear.
    const std::size_t n = param.polylines.size();
    param.polylinePaths.resize(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        report(param.progress, float(i + 1) * 50.0f / float(n));
        if (!markWall(param, i, work, original, solver))
        {
            // The flood would leak through the gap: no cut, both outputs left empty.
            clearSelections(mesh);
            report(param.progress, 100.0f);
            return;
        }
    }
    report(param.progress, 60.0f);
    if (param.debugDump)
    {
        if (param.seedVertex < mesh.vn())
            editMeshNode::makeMeshFromPoints({mesh.vPos(param.seedVertex)}, CORE::color(255, 0, 0, 255),
                                             param.debugPrefix + "seed.ply", 0.2f);
        editMeshNode::makeMeshFromEdges(node, CORE::color(0, 0, 255, 255), param.debugPrefix + "edge.ply",
                                        true, 0.02f);
    }

    floodFromSeed(mesh, param.seedVertex);
    report(param.progress, 80.0f);
    std::vector<unsigned>& toothFaces = param.toothFaces;
    std::vector<unsigned>& archFaces = param.archFaces;
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        const bool inside = mesh.F2VNUM(f) >= 3 && mesh.isVertSelected(mesh.F2V(f, 0)) &&
                            mesh.isVertSelected(mesh.F2V(f, 1)) && mesh.isVertSelected(mesh.F2V(f, 2));
        (inside ? toothFaces : archFaces).push_back(f);
    }
    fillOutput(mesh, toothFaces, *param.toothMesh);
    dumpMesh(param, *param.toothMesh, "tooth.ply");
    report(param.progress, 90.0f);
    fillOutput(mesh, archFaces, *param.archMesh);
    dumpMesh(param, *param.archMesh, "arch.ply");
    report(param.progress, 99.0f);

    // Only marks changed: the edges built at the start still stand.
    clearSelections(mesh);
    mesh.invalidateAllRenderFlags();
    report(param.progress, 100.0f);
    if (param.debugDump)
        std::cout << "teethDijkstraSegmentation in " << clock.elapsed() << std::endl;
}

} // namespace CADENGINE
} // namespace RIR
