#include "common/cadengine/polylineVertices.h"

#include "common/cadengine/cadEngine.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/geometry/intersection.h"
#include "engine/geometry/sphere3.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>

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

// The live faces whose area normal, just computed, is shorter than threshold.
std::vector<unsigned> smallFaces(editMesh& mesh, float threshold)
{
    mesh.computeFaceNormals();
    std::vector<unsigned> found;
    for (unsigned f = 0; f < mesh.fn(); ++f)
        if (!mesh.isFaceDeleted(f) && mesh.fNor(f).length() < threshold)
            found.push_back(f);
    return found;
}

} // namespace

void cleanUpTriangleMesh(editMeshNode& node)
{
    editMesh& mesh = node.getEditMesh();
    mesh.triangulate();
    node.removeUnReferenceVertex();
    node.removeDegenerateFace();
    mesh.compactVertices();
    mesh.compactFaces();
    node.computedBoundingBoxRef(true);
    // The normals of the moved and new vertices are not current whatever the node last noted.
    node.clearFaceNormal();
    node.clearVertexNormal();
    node.computeVertexFaceNormalizedNormals(false);
    mesh.computeVABBTree(40);
    mesh.computeEdges(false);
    mesh.computeVE(true);
    mesh.checkMeshState();
}

bool controlPointsOnLiveFaces(const editMesh& mesh, const polylineDescriptor& polyline)
{
    for (const polylineDescriptor::polylineControlPoint& cp : polyline.controlPoints)
        if (cp.face >= mesh.fn() || mesh.isFaceDeleted(cp.face))
            return false;
    return true;
}

unsigned smoothSmallFaces(editMesh& mesh, float threshold)
{
    const std::vector<unsigned> faces = smallFaces(mesh, threshold);
    std::vector<bool> marked(mesh.vn(), false);
    for (unsigned f : faces)
        for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
            if (mesh.F2V(f, k) < mesh.vn())
                marked[mesh.F2V(f, k)] = true;
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (marked[v])
            mesh.selectVert(v);
    mesh.smooth(true);
    return unsigned(faces.size());
}

unsigned smoothSmallFaces(editMeshNode& node, float threshold)
{
    return smoothSmallFaces(node.getEditMesh(), threshold);
}

unsigned countSmallFaces(editMesh& mesh, float threshold)
{
    std::vector<point3<float>> normals(mesh.fn());
    for (unsigned f = 0; f < mesh.fn(); ++f)
        normals[f] = mesh.fNor(f);
    const unsigned count = unsigned(smallFaces(mesh, threshold).size());
    for (unsigned f = 0; f < mesh.fn(); ++f)
        mesh.fNor(f) = normals[f];
    return count;
}

bool getNonManifoldEdges(const editMesh& mesh, std::vector<std::uint32_t>& out)
{
    out.clear();
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (!mesh.isEdgeDeleted(e) && mesh.E2FNUM(e) >= 3)
            out.push_back(e);
    return out.empty();
}

unsigned getPointsInSphere(const std::vector<point3<float>>& points, const point3<float>& centre, float radius,
                           std::vector<std::uint32_t>& out)
{
    out.clear();
    const MATH::sphere3<float> sphere(centre, radius);
    for (std::size_t i = 0; i < points.size(); ++i)
        if (MATH::intersection<float>::isPoint3InSphere3(points[i], sphere))
            out.push_back(std::uint32_t(i));
    return unsigned(out.size());
}

} // namespace CADENGINE
} // namespace RIR
