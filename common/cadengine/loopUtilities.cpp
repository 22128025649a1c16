#include "common/cadengine/loopUtilities.h"

#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>
#include <functional>

namespace RIR
{
namespace CADENGINE
{

namespace
{

bool holdsAny(const vertexLoop& loop, const std::vector<unsigned>& vertices)
{
    return std::any_of(vertices.begin(), vertices.end(),
                       [&](unsigned v) { return std::find(loop.begin(), loop.end(), v) != loop.end(); });
}

bool holdsAll(const vertexLoop& loop, const std::vector<unsigned>& vertices)
{
    return std::all_of(vertices.begin(), vertices.end(),
                       [&](unsigned v) { return std::find(loop.begin(), loop.end(), v) != loop.end(); });
}

unsigned addPolyFacesWhere(MESH::EDITING::editMeshNode& node, const loopList& loops,
                           const std::function<bool(const vertexLoop&)>& wanted)
{
    MESH::editMesh& mesh = node.getEditMesh();
    size_t corners = 0;
    for (const vertexLoop& loop : loops)
        corners += loop.size();
    mesh.expandFaceArray(unsigned(loops.size()));
    mesh.expandFVArray(unsigned(corners));
    for (const vertexLoop& loop : loops)
        if (!loop.empty() && wanted(loop))
            mesh.addPolyFace(loop, true);
    return unsigned(loops.size());
}

unsigned discardWhere(loopList& loops, const std::function<bool(const vertexLoop&)>& discarded)
{
    unsigned count = 0;
    for (vertexLoop& loop : loops)
        if (discarded(loop))
        {
            loop.clear();
            ++count;
        }
    return count;
}

} // namespace

MATH::point3<float> getLoopBary(MESH::editMesh& mesh, const vertexLoop& loop)
{
    MATH::point3<float> sum(0, 0, 0);
    if (loop.empty())
        return sum;
    for (unsigned v : loop)
        sum += mesh.vPos(v);
    return sum / float(loop.size());
}

unsigned addPolyFaces(MESH::EDITING::editMeshNode& node, loopList& loops)
{
    return addPolyFacesWhere(node, loops, [](const vertexLoop&) { return true; });
}

unsigned addPolyFacesContaining(MESH::EDITING::editMeshNode& node, loopList& loops, std::vector<unsigned>& vertices)
{
    return addPolyFacesWhere(node, loops, [&](const vertexLoop& loop) { return holdsAny(loop, vertices); });
}

unsigned addPolyFacesNotContaining(MESH::EDITING::editMeshNode& node, loopList& loops,
                                   std::vector<unsigned>& vertices)
{
    return addPolyFacesWhere(node, loops, [&](const vertexLoop& loop) { return holdsAll(loop, vertices); });
}

unsigned discardLoopsContaining(loopList& loops, std::vector<unsigned>& vertices)
{
    return discardWhere(loops, [&](const vertexLoop& loop) { return !loop.empty() && holdsAny(loop, vertices); });
}

unsigned discardLoopsNotContaining(loopList& loops, std::vector<unsigned>& vertices)
{
    return discardWhere(loops, [&](const vertexLoop& loop) { return loop.empty() || !holdsAny(loop, vertices); });
}

unsigned discardPolyFacesGreaterThan(loopList& loops, unsigned maximum)
{
    return discardWhere(loops, [&](const vertexLoop& loop) { return loop.size() > maximum; });
}

void rebuildAdjacency(MESH::editMesh& mesh)
{
    mesh.computeEdges(false);
    mesh.computeVE(true);
}

void addUnlistedFacesToEdges(MESH::editMesh& mesh, unsigned from)
{
    auto listed = [&](unsigned f) {
        if (mesh.isFaceDeleted(f) || mesh.F2VNUM(f) < 2)
            return true;
        const unsigned e = mesh.findSharedEdgeFromVertices(mesh.F2V(f, 0), mesh.F2V(f, 1));
        for (unsigned j = 0; e < mesh.en() && j < mesh.E2FNUM(e); ++j)
            if (mesh.E2F(e, j).faceId() == f)
                return true;
        return false;
    };
    unsigned first = from;
    while (first < mesh.fn() && listed(first))
        ++first;
    mesh.addEdgesOfFaces(first);
}

std::vector<unsigned> liveBorderEdges(const MESH::editMesh& mesh)
{
    std::vector<unsigned> edges;
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (!mesh.isEdgeDeleted(e) && mesh.isEdgeBorder(e))
            edges.push_back(e);
    return edges;
}

void removeSmallConnectedComponents(MESH::EDITING::editMeshNode& node)
{
    MESH::editMesh& mesh = node.getEditMesh();
    mesh.compactFaces();
    mesh.checkMeshState();
    std::vector<unsigned> sizes;
    node.countIsolatePieces(sizes);
    if (sizes.size() > 1 && sizes[0] > sizes[1])
    {
        node.removeIsolatePieces(sizes[1]);
        rebuildAdjacency(mesh);
    }
}

} // namespace CADENGINE
} // namespace RIR
