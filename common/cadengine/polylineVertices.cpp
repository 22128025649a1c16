#include "common/cadengine/polylineVertices.h"

#include "common/cadengine/cadEngine.h"
#include "common/cadengine/meshRoutines.h"
#include "common/cadengine/pointInsertion.h"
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

const std::uint32_t NO_VERTEX = 0xFFFFFFFFu;
// 0.03 and 0.01 in single precision.
const float REGION_TOLERANCE = 0.03f;
const float IN_PLACE_TOLERANCE = 0.01f;

// The first of the new faces whose barycentric weights of p all lie in [0, 1]; NO_VERTEX for none.
std::uint32_t faceHolding(const editMesh& mesh, const std::vector<std::uint32_t>& newFaces,
                          const point3<float>& p)
{
    for (std::uint32_t f : newFaces)
    {
        float u = 0, v = 0, w = 0;
        point3<float>::getBarycentrics(mesh.vPos(mesh.F2V(f, 0)), mesh.vPos(mesh.F2V(f, 1)),
                                       mesh.vPos(mesh.F2V(f, 2)), p, u, v, w);
        if (u >= 0 && u <= 1 && v >= 0 && v <= 1 && w >= 0 && w <= 1)
            return f;
    }
    return NO_VERTEX;
}

// The control points' positions and faces, inserted one after the other into mesh; a later point
// of a face that was split moves to the new face holding it, or is dropped when none does.
struct pointRun
{
    explicit pointRun(const polylineDescriptor& polyline)
    {
        for (const polylineDescriptor::polylineControlPoint& cp : polyline.controlPoints)
        {
            positions.push_back(cp.position);
            faces.push_back(cp.face);
        }
        inserted.assign(faces.size(), 0);
    }

    void insert(editMesh& mesh, std::size_t i, float tolerance)
    {
        newFaces.clear();
        std::uint8_t placement = POINT_SNAPPED;
        const std::uint32_t before = faces[i];
        inserted[i] = insertPointInFace(mesh, positions[i], before, newFaces, tolerance, placement);
        mesh.checkMeshState();
        if (newFaces.empty())
            return;
        for (std::size_t j = i + 1; j < faces.size(); ++j)
            if (faces[j] == before)
            {
                faces[j] = faceHolding(mesh, newFaces, positions[j]);
                if (faces[j] == NO_VERTEX)
                    inserted[j] = NO_VERTEX;
            }
    }

    std::vector<point3<float>> positions;
    std::vector<std::uint32_t> faces, inserted, newFaces;
};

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

void addPolylineVertsInRegion(editMeshNode& node, const polylineDescriptor& polyline,
                              std::vector<std::uint32_t>& inserted)
{
    editMesh& mesh = node.getEditMesh();
    if (!controlPointsOnLiveFaces(mesh, polyline))
        return;
    pointRun run(polyline);
    std::vector<std::uint32_t> region = run.faces;
    std::sort(region.begin(), region.end());
    region.erase(std::unique(region.begin(), region.end()), region.end());
    std::vector<std::uint32_t> ring;
    mesh.computeRegionOneRing(region, ring);
    region.insert(region.end(), ring.begin(), ring.end());
    std::sort(region.begin(), region.end());
    region.erase(std::unique(region.begin(), region.end()), region.end());

    // The local mesh: every vertex of the mesh under its own index, a copy of each region face.
    const unsigned vertexCount = mesh.vn();
    editMesh local;
    local.allocateVertexArray(vertexCount);
    for (unsigned v = 0; v < vertexCount; ++v)
        local.addVertex(mesh.vPos(v));
    std::vector<std::uint32_t> localFace(mesh.fn(), NO_VERTEX);
    for (std::uint32_t f : region)
    {
        localFace[f] = local.fn();
        editMesh::cloneFace(local, mesh, f, true);
    }
    local.checkMeshState();
    for (unsigned v = 0; v < vertexCount; ++v)
        if (mesh.isVertDeleted(v))
            local.deleteVertex(v);
    for (std::uint32_t& f : run.faces)
        f = localFace[f];

    for (std::size_t i = 0; i < run.faces.size(); ++i)
    {
        if (run.faces[i] == NO_VERTEX || local.isFaceDeleted(run.faces[i]))
            run.inserted[i] = NO_VERTEX;
        if (run.inserted[i] == NO_VERTEX)
            continue;
        local.computeEdges(false);
        local.computeVE(true);
        run.insert(local, i, REGION_TOLERANCE);
    }

    for (std::uint32_t f : region)
        mesh.deleteFace(f);
    for (unsigned v = vertexCount; v < local.vn(); ++v)
        mesh.addVertex(local.vPos(v));
    std::vector<unsigned> corners;
    for (unsigned f = 0; f < local.fn(); ++f)
        if (!local.isFaceDeleted(f))
        {
            corners.clear();
            for (unsigned k = 0; k < local.F2VNUM(f); ++k)
                corners.push_back(local.F2V(f, k));
            mesh.addPolyFace(corners, true);
        }
    mesh.checkMeshState();
    mesh.triangulate();
    mesh.computeFaceNormals();
    inserted = run.inserted;
}

void addPolylineVertsInPlace(editMeshNode& node, const polylineDescriptor& polyline,
                             std::vector<std::uint32_t>& inserted)
{
    editMesh& mesh = node.getEditMesh();
    if (!controlPointsOnLiveFaces(mesh, polyline))
        return;
    pointRun run(polyline);
    for (std::size_t i = 0; i < run.faces.size(); ++i)
    {
        if (run.inserted[i] == NO_VERTEX)
            continue;
        // Current edges, so that a point on a side made by an earlier insertion splits both of
        // its triangles rather than leaving a crack.
        mesh.computeEdges(false);
        mesh.computeVE(true);
        run.insert(mesh, i, IN_PLACE_TOLERANCE);
    }
    mesh.triangulate();
    inserted = run.inserted;
}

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

bool addPolylineVertsToMesh(const editMeshNode& source, const polylineDescriptor* polylines, unsigned count,
                            editMeshNode& target, float smallFaceThreshold, int)
{
    if (count && !polylines)
        return false;
    for (unsigned i = 0; i < count; ++i)
        if (!controlPointsOnLiveFaces(source.getEditMesh(), polylines[i]))
            return false;
    // Built aside, so that target stays as it was when a point is lost (and a target that is the
    // source itself is not cleared before it is read).
    editMeshNode work;
    work.getEditMesh().clone(source.getEditMesh());
    cleanUpTriangleMesh(work);
    for (unsigned i = 0; i < count; ++i)
    {
        if (polylines[i].controlPoints.empty())
            continue;
        polylineDescriptor copy;
        copy.controlPoints = polylines[i].controlPoints;
        copy.currentControlPoint = polylines[i].currentControlPoint.cV();
        for (polylineDescriptor::polylineControlPoint& cp : copy.controlPoints)
            cp.meshIndex = 0;
        snapOntoWorkingCopy(copy, work);
        std::vector<std::uint32_t> inserted;
        addPolylineVertsInRegion(work, copy, inserted);
        if (inserted.size() != copy.controlPoints.size() ||
            std::find(inserted.begin(), inserted.end(), NO_VERTEX) != inserted.end())
            return false;
        smoothSmallFaces(work, smallFaceThreshold);
        cleanUpTriangleMesh(work);
    }
    target.clear();
    target.getEditMesh().clone(work.getEditMesh());
    // The copy has no vertex tree and the node's normals are not marked current.
    cleanUpTriangleMesh(target);
    return true;
}

bool cadEngine::addPolylineVertsToMesh(const editMeshNode& source, const polylineDescriptor* polylines,
                                       unsigned count, editMeshNode& target, float smallFaceThreshold,
                                       int unused) const
{
    return CADENGINE::addPolylineVertsToMesh(source, polylines, count, target, smallFaceThreshold, unused);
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

std::uint32_t insertPointInFacePlain(editMesh& mesh, const point3<float>& point, std::uint32_t f,
                                     std::vector<std::uint32_t>& newFaces, float tolerance)
{
    if (f >= mesh.fn() || mesh.isFaceDeleted(f) || mesh.F2VNUM(f) < 3)
        return NO_VERTEX;
    const point3<float> p = point;
    const unsigned corner = snapPointToFaceCorner(mesh, p, f, tolerance);
    if (corner < mesh.vn())
        return corner;
    const unsigned onSide = snapPointToFaceSide(mesh, p, f, tolerance);
    if (onSide < mesh.vn())
        return onSide;
    const unsigned k = mesh.F2VNUM(f);
    std::vector<unsigned> corners, sides;
    for (unsigned j = 0; j < k; ++j)
    {
        corners.push_back(mesh.F2V(f, j));
        sides.push_back(mesh.findSharedEdgeFromVertices(corners[j], mesh.F2V(f, (j + 1) % k)));
    }
    const std::size_t first = newFaces.size();
    const std::uint32_t v = fanFaceAroundPoint(mesh, f, p, newFaces);
    // Side j of f is side 0 of triangle j (ending at its corner 1); the spoke from corner j to v is
    // side 2 of triangle j (ending at corner 0) and side 1 of triangle j - 1 (ending at corner 2).
    for (unsigned j = 0; j < k; ++j)
        for (unsigned r = 0; sides[j] < mesh.en() && r < mesh.E2FNUM(sides[j]); ++r)
            if (mesh.E2F(sides[j], r).faceId() == f)
                mesh.E2F(sides[j], r).set(newFaces[first + j], 1);
    for (unsigned j = 0; j < k; ++j)
    {
        const unsigned base = unsigned(mesh.edgeFaceArray().size());
        mesh.addEdge(corners[j], v).set(base, 2);
        mesh.edgeFaceArray().push_back(editMesh::edgeFaceRecord{});
        mesh.edgeFaceArray().back().set(newFaces[first + j], 0);
        mesh.edgeFaceArray().push_back(editMesh::edgeFaceRecord{});
        mesh.edgeFaceArray().back().set(newFaces[first + (j + k - 1) % k], 2);
    }
    mesh.checkMeshState();
    return v;
}

bool getNonManifoldEdges(const editMesh& mesh, std::vector<std::uint32_t>& out)
{
    out.clear();
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (!mesh.isEdgeDeleted(e) && mesh.E2FNUM(e) >= 3)
            out.push_back(e);
    return out.empty();
}

unsigned getPointsInSphere(const std::vector<point3<float>>& points, const point3<float>& centre,
                           float radius, std::vector<std::uint32_t>& out)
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
