#include "common/cadengine/meshRoutines.h"

#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>

namespace RIR
{
namespace CADENGINE
{

using MATH::point3;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;

namespace
{

// A live edge that smoothing holds to the border: fewer than two faces, or flag bit 0x80.
bool holdsBorder(const editMesh& mesh, unsigned e)
{
    return mesh.E2FNUM(e) < 2 || mesh.getEdgeFlag(e, editMesh::EDGE_STATE);
}

} // namespace

float squaredDistanceToSegment(const point3<float>& p, const point3<float>& e, const point3<float>& d, float& u)
{
    const point3<float> side = d - e;
    const float length2 = side.squaredLength();
    u = length2 > 0.0f ? (p - e).dot(side) / length2 : 0.0f;
    const float t = std::min(1.0f, std::max(0.0f, u));
    return (p - (e + side * t)).squaredLength();
}

float faceDoubleAreaSquared(const editMesh& mesh, unsigned f)
{
    if (f >= mesh.fn() || mesh.isFaceDeleted(f) || mesh.F2VNUM(f) < 3)
        return 0.0f;
    const point3<float>& a = mesh.vPos(mesh.F2V(f, 0));
    return (mesh.vPos(mesh.F2V(f, 1)) - a).cross(mesh.vPos(mesh.F2V(f, 2)) - a).squaredLength();
}

unsigned snapPointToFaceCorner(const editMesh& mesh, const point3<float>& p, unsigned f, float distance)
{
    for (unsigned k = 0; f < mesh.fn() && k < mesh.F2VNUM(f); ++k)
        if ((mesh.vPos(mesh.F2V(f, k)) - p).length() <= distance)
            return mesh.F2V(f, k);
    return mesh.vn();
}

unsigned snapPointToFaceSide(editMesh& mesh, const point3<float>& p, unsigned f, float distance)
{
    mesh.computeVE(true);
    const unsigned none = mesh.vn();
    const unsigned k = f < mesh.fn() ? mesh.F2VNUM(f) : 0;
    for (unsigned j = 0; j < k; ++j)
    {
        const unsigned a = mesh.F2V(f, j), b = mesh.F2V(f, (j + 1) % k);
        float along = 0;
        if (squaredDistanceToSegment(p, mesh.vPos(a), mesh.vPos(b), along) > distance * distance)
            continue;
        const unsigned w = mesh.splitEdge(mesh.findSharedEdgeFromVertices(a, b));
        if (w >= mesh.vn())
            continue;
        mesh.vPos(w) = p;
        return w;
    }
    return none;
}

unsigned selectFacesFrom(editMeshNode& node, unsigned first)
{
    editMesh& mesh = node.getEditMesh();
    unsigned selected = 0;
    for (unsigned f = first; f < mesh.fn(); ++f)
        if (!mesh.isFaceDeleted(f))
        {
            mesh.selectFace(f);
            ++selected;
        }
    return selected;
}

unsigned selectFirstFaces(editMeshNode& node, unsigned count)
{
    editMesh& mesh = node.getEditMesh();
    const unsigned last = std::min(count, mesh.fn());
    for (unsigned f = 0; f < last; ++f)
        mesh.selectFace(f);
    return last;
}

unsigned countNonTriangleFaces(const editMeshNode& node)
{
    const editMesh& mesh = node.getEditMesh();
    unsigned count = 0;
    for (unsigned f = 0; f < mesh.fn(); ++f)
        count += !mesh.isFaceDeleted(f) && mesh.F2VNUM(f) != 3 ? 1 : 0;
    return count;
}

void accumulateNeighbourPositions(const editMeshNode& node, std::vector<point3<float>>& sums,
                                  std::vector<unsigned>& counts)
{
    const editMesh& mesh = node.getEditMesh();
    sums.assign(mesh.vn(), point3<float>(0, 0, 0));
    counts.assign(mesh.vn(), 0);
    for (unsigned e = 0; e < mesh.en(); ++e)
    {
        const unsigned a = mesh.E2V(e, 0), b = mesh.E2V(e, 1);
        if (mesh.isEdgeDeleted(e) || holdsBorder(mesh, e) || a >= mesh.vn() || b >= mesh.vn())
            continue;
        sums[a] += mesh.vPos(b);
        sums[b] += mesh.vPos(a);
        ++counts[a];
        ++counts[b];
    }
}

void laplacianSmoothWithBorder(editMeshNode* node, int passes, bool selectedOnly)
{
    if (!node || passes < 1)
        return;
    editMesh& mesh = node->getEditMesh();
    std::vector<point3<float>> sums;
    std::vector<unsigned> counts;
    std::vector<unsigned> border;
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (!mesh.isEdgeDeleted(e) && holdsBorder(mesh, e) && mesh.E2V(e, 0) < mesh.vn() && mesh.E2V(e, 1) < mesh.vn())
            border.push_back(e);
    for (int pass = 0; pass < passes; ++pass)
    {
        accumulateNeighbourPositions(*node, sums, counts);
        for (unsigned e : border)
            for (unsigned end = 0; end < 2; ++end)
            {
                const unsigned v = mesh.E2V(e, end);
                sums[v] = mesh.vPos(v);
                counts[v] = 1;
            }
        for (unsigned e : border)
        {
            const unsigned a = mesh.E2V(e, 0), b = mesh.E2V(e, 1);
            sums[a] += mesh.vPos(b);
            sums[b] += mesh.vPos(a);
            ++counts[a];
            ++counts[b];
        }
        for (unsigned v = 0; v < mesh.vn(); ++v)
            if (counts[v] != 0 && !mesh.isVertDeleted(v) && (!selectedOnly || mesh.isVertSelected(v)))
                mesh.vPos(v) = (mesh.vPos(v) + sums[v]) / float(counts[v] + 1);
    }
}

} // namespace CADENGINE
} // namespace RIR
