#include "app/bases/baseMeshUtilities.h"

#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/mesh/editMesh.h"

namespace RIR
{
namespace ORTHOENGINE
{

using MATH::point3;
using MESH::editMesh;

namespace
{

bool isLiveEdge(const editMesh& mesh, unsigned e)
{
    return !mesh.isEdgeDeleted(e);
}

bool isInteriorEdge(const editMesh& mesh, unsigned e)
{
    return isLiveEdge(mesh, e) && mesh.E(e).faceCount() >= 2 && !mesh.getEdgeFlag(e, editMesh::EDGE_STATE);
}

bool isBorderEdge(const editMesh& mesh, unsigned e)
{
    return isLiveEdge(mesh, e) && (mesh.E(e).faceCount() < 2 || mesh.getEdgeFlag(e, editMesh::EDGE_STATE));
}

void addBoth(const editMesh& mesh, unsigned e, neighbourSums& s)
{
    const unsigned a = mesh.E(e).v[0];
    const unsigned b = mesh.E(e).v[1];
    s.sums[a] = s.sums[a] + mesh.vPos(b);
    s.sums[b] = s.sums[b] + mesh.vPos(a);
    ++s.counts[a];
    ++s.counts[b];
}

// Border vertices forget their interior neighbours: they start again from their own position, so
// that they only slide along the border.
void sumOver(const editMesh& mesh, const std::vector<unsigned>& interior, const std::vector<unsigned>& border,
             neighbourSums& s)
{
    for (unsigned e : interior)
        addBoth(mesh, e, s);
    for (unsigned e : border)
        for (unsigned end = 0; end < 2; ++end)
        {
            const unsigned v = mesh.E(e).v[end];
            s.sums[v] = mesh.vPos(v);
            s.counts[v] = 1;
        }
    for (unsigned e : border)
        addBoth(mesh, e, s);
}

void resetAll(unsigned vn, neighbourSums& s)
{
    s.sums.assign(vn, point3<float>(0, 0, 0));
    s.counts.assign(vn, 0);
}

void resetEnds(const editMesh& mesh, const std::vector<unsigned>& edges, neighbourSums& s)
{
    for (unsigned e : edges)
        for (unsigned end = 0; end < 2; ++end)
        {
            s.sums[mesh.E(e).v[end]].setZero();
            s.counts[mesh.E(e).v[end]] = 0;
        }
}

bool hasMarkedEnd(const editMesh& mesh, unsigned e, const std::vector<unsigned char>& marks)
{
    return marks[mesh.E(e).v[0]] != 0 || marks[mesh.E(e).v[1]] != 0;
}

void moveToAverage(editMesh& mesh, unsigned v, const neighbourSums& s)
{
    mesh.vPos(v) = (mesh.vPos(v) + s.sums[v]) / float(s.counts[v] + 1);
}

} // namespace

void collectEdgeNeighbours(const editMesh& mesh, unsigned edge, std::vector<unsigned>& edges)
{
    MESH::EDITING::UTILS::getEdgeEStar(mesh, edge, edges);
}

unsigned collectEdgeNeighboursByEnd(const editMesh& mesh, unsigned edge, std::vector<unsigned>& atFirst,
                                    std::vector<unsigned>& atSecond)
{
    MESH::EDITING::UTILS::getEdgeEStar(mesh, edge, atFirst, atSecond);
    return mesh.V2ENUM(mesh.E(edge).v[1]);
}

unsigned groupEdges(const editMesh& mesh, const std::vector<unsigned>& edges, std::vector<std::vector<unsigned>>& groups)
{
    if (edges.empty())
        return 0;
    return MESH::EDITING::UTILS::checkEdgeConnectedComponents(mesh, edges, groups);
}

void accumulateNeighbourSums(MESH::EDITING::editMeshNode* node, neighbourSums& s, const std::vector<unsigned char>& marks)
{
    if (!node)
        return;
    const editMesh& mesh = node->getEditMesh();
    const unsigned vn = mesh.vn();
    if (marks.size() != vn)
    {
        std::vector<unsigned> interior, border;
        for (unsigned e = 0; e < mesh.en(); ++e)
        {
            if (isInteriorEdge(mesh, e))
                interior.push_back(e);
            else if (isBorderEdge(mesh, e))
                border.push_back(e);
        }
        resetAll(vn, s);
        sumOver(mesh, interior, border, s);
        return;
    }
    // Once the lists exist only their ends can hold anything but zero, so a pass clears just those
    // and costs what the marked strip costs, not what the mesh costs.
    if (s.interiorEdges.empty() && s.borderEdges.empty())
    {
        for (unsigned e = 0; e < mesh.en(); ++e)
        {
            if (!hasMarkedEnd(mesh, e, marks))
                continue;
            if (isInteriorEdge(mesh, e))
                s.interiorEdges.push_back(e);
            else if (isBorderEdge(mesh, e))
                s.borderEdges.push_back(e);
        }
        resetAll(vn, s);
    }
    else if (s.sums.size() != vn || s.counts.size() != vn)
        resetAll(vn, s);
    else
    {
        resetEnds(mesh, s.interiorEdges, s);
        resetEnds(mesh, s.borderEdges, s);
    }
    sumOver(mesh, s.interiorEdges, s.borderEdges, s);
}

void smoothMarkedVertices(MESH::EDITING::editMeshNode* node, int passes, bool selectedOnly)
{
    if (!node || passes <= 0)
        return;
    editMesh& mesh = node->getEditMesh();
    neighbourSums s;
    accumulateNeighbourSums(node, s, {});
    std::vector<unsigned> moved;
    std::vector<unsigned char> marks(mesh.vn(), 0);
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        if (mesh.isVertDeleted(v) || s.counts[v] == 0 || (selectedOnly && !mesh.isVertSelected(v)))
            continue;
        moved.push_back(v);
        marks[v] = 1;
        moveToAverage(mesh, v, s);
    }
    for (int pass = 1; pass < passes && !moved.empty(); ++pass)
    {
        accumulateNeighbourSums(node, s, marks);
        for (unsigned v : moved)
            moveToAverage(mesh, v, s);
    }
}

void polylineToPoints(const MESH::EDITING::MODIFIER::polylineDescriptor& polyline, std::vector<point3<float>>& points,
                      std::vector<unsigned>& faces)
{
    points.clear();
    faces.clear();
    for (const auto& cp : polyline.controlPoints)
    {
        points.push_back(cp.position);
        faces.push_back(cp.face);
    }
}

} // namespace ORTHOENGINE
} // namespace RIR
