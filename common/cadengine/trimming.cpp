#include "common/cadengine/trimming.h"

#include "common/cadengine/boundedGeodesic.h"
#include "common/cadengine/cadEngine.h"
#include "common/cadengine/pointInsertion.h"
#include "common/cadengine/polylineVertices.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/meshnode/editMeshNode.h"
#include "kits/geodesic/geodesicMesh.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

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

// The paths with every point that lies alone on its edge and closer than minimumDistance to an end
// of it turned into a point at that end (the first end tried first).
std::vector<geodesicPath>
snapLonePointsToEdgeEnds(const editMesh& mesh, const std::vector<geodesicPath>& paths, float minimumDistance)
{
    std::unordered_map<unsigned, unsigned> pointsOnEdge;
    for (const geodesicPath& path : paths)
        for (const MESH::ALGO::PATH::geodesicVert& point : path)
            if (point.kind == 2 && point.index < mesh.en())
                ++pointsOnEdge[point.index];
    std::vector<geodesicPath> snapped = paths;
    const float limit = minimumDistance * minimumDistance;
    for (geodesicPath& path : snapped)
        for (MESH::ALGO::PATH::geodesicVert& point : path)
        {
            if (point.kind != 2 || point.index >= mesh.en() || pointsOnEdge[point.index] != 1)
                continue;
            const point3<float>& first = mesh.vPos(mesh.E2V(point.index, 0));
            const float along = (point.position - first).squaredLength();
            const float length = (mesh.vPos(mesh.E2V(point.index, 1)) - first).squaredLength();
            if (along < limit)
                point = {0, mesh.E2V(point.index, 0), point.position};
            else if (length - along < limit)
                point = {0, mesh.E2V(point.index, 1), point.position};
        }
    return snapped;
}

void selectEdgeBetween(editMesh& mesh, std::uint32_t a, std::uint32_t b)
{
    const unsigned e = edgeBetween(mesh, a, b);
    if (e < mesh.en())
        mesh.selectEdge(e);
}

point3<float> centroid(const editMesh& mesh, std::uint32_t f)
{
    return (mesh.vPos(mesh.F2V(f, 0)) + mesh.vPos(mesh.F2V(f, 1)) + mesh.vPos(mesh.F2V(f, 2))) / 3.0f;
}

} // namespace

void splitMeshAlongPaths(editMesh& mesh, const std::vector<geodesicPath>& paths,
                         std::vector<std::vector<std::uint32_t>>& lists, float minimumDistance,
                         float smallFaceThreshold, int)
{
    splitPathEdges(mesh, snapLonePointsToEdgeEnds(mesh, paths, minimumDistance), lists);
    createdFacesMap created;
    joinedPairSet joined;
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        const geodesicPath path(paths[i].rbegin(), paths[i].rend());
        const std::vector<std::uint32_t> list(lists[i].rbegin(), lists[i].rend());
        splitPathFaces(mesh, path, created, joined, list);
    }
    smoothSmallFaces(mesh, smallFaceThreshold);
}

namespace
{

// The corner nearest to each control point of the face of mesh closest to it (within 10);
// NO_VERTEX for a point without such a face.
std::vector<std::uint32_t> nearestCorners(editMeshNode& node, const polylineDescriptor& polyline)
{
    std::vector<std::uint32_t> corners;
    for (const polylineDescriptor::polylineControlPoint& cp : polyline.controlPoints)
    {
        float distance = 0;
        point3<float> closest;
        std::uint32_t f = 0;
        const bool found = node.getClosestPoint(cp.position, 10.0f, distance, closest, f) && f < node.getEditMesh().fn();
        corners.push_back(found ? node.getEditMesh().getNearestVert(cp.position, f) : NO_VERTEX);
    }
    return corners;
}

// Trimming with the control points either inserted as vertices or moved to their nearest corners.
bool trimAlong(const polylineDescriptor& polyline, const editMeshNode& source, std::uint32_t face,
               editMeshNode& kept, editMeshNode& removed, bool atNearestVertices)
{
    const editMesh& original = source.getEditMesh();
    if (!controlPointsOnLiveFaces(original, polyline) || face >= original.fn() ||
        original.isFaceDeleted(face) || original.F2VNUM(face) < 3)
        return false;
    const point3<float> centre = centroid(original, face);
    // Cut aside: kept and removed stay as they were until the cut is whole.
    editMeshNode work, rest;
    editMesh& mesh = work.getEditMesh();
    mesh.clone(original);
    cleanUpTriangleMesh(work);
    if (!controlPointsOnLiveFaces(mesh, polyline))
        return false;
    std::vector<std::uint32_t> loop;
    if (atNearestVertices)
        loop = nearestCorners(work, polyline);
    else
    {
        addPolylineVertsInRegion(work, polyline, loop);
        smoothSmallFaces(work, 0.01f);
    }
    // A point left out would leave the cut open or running elsewhere than drawn.
    if (loop.size() != polyline.controlPoints.size() || std::find(loop.begin(), loop.end(), NO_VERTEX) != loop.end())
        return false;

    std::vector<geodesicPath> paths(loop.size());
    GEODESIC::Mesh surface;
    std::vector<unsigned> faceMap;
    MESH::ALGO::PATH::buildGeodesicMesh(mesh, surface, faceMap);
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        std::vector<GEODESIC::SurfacePoint> points;
        exactGeodesicPath(surface, loop[i], loop[(i + 1) % loop.size()], points);
        geodesicPath traced;
        MESH::ALGO::PATH::toGeodesicVerts(points, surface, faceMap, mesh, traced);
        MESH::ALGO::PATH::simplifyGeodesicPath(traced, paths[i]);
    }

    std::vector<std::vector<std::uint32_t>> lists;
    splitMeshAlongPaths(mesh, paths, lists, 0.0f, atNearestVertices ? 0.00001f : 0.01f, 0);
    for (std::vector<std::uint32_t>& list : lists)
        std::reverse(list.begin(), list.end());
    mesh.computeEdges(false);
    mesh.computeVE(true);
    mesh.deselectAllEdges();
    const std::size_t count = lists.size();
    for (std::size_t j = 0; j < count; ++j)
    {
        const std::vector<std::uint32_t>& list = lists[j];
        const std::vector<std::uint32_t>& next = lists[(j + 1) % count];
        if (list.empty() || next.empty())
            return false;
        selectEdgeBetween(mesh, list.back(), next.front());
        for (std::size_t l = 0; l < list.size(); ++l)
            selectEdgeBetween(mesh, list[l], list[(l + 1) % list.size()]);
    }

    work.computeFABBTree(40);
    float distance = 0;
    point3<float> closest;
    std::uint32_t seed = 0;
    if (!work.getClosestPoint(centre, std::numeric_limits<float>::max(), distance, closest, seed))
        return false;
    detachFaceRegion(seed, work, rest);
    kept.clear();
    kept.getEditMesh().clone(work.getEditMesh());
    removed.clear();
    removed.getEditMesh().clone(rest.getEditMesh());
    for (editMeshNode* node : {&kept, &removed})
    {
        node->computedBoundingBoxRef(true);
        if (!atNearestVertices)
        {
            node->computeVertexFaceNormalizedNormals(true);
            node->invalidateRenderData();
            continue;
        }
        node->clearFaceNormal();
        node->clearVertexNormal();
        node->computeVertexFaceNormalizedNormals(false);
        node->computeVABBTree(40);
        node->getEditMesh().computeEdges(false);
        node->getEditMesh().computeVE(true);
    }
    return true;
}

} // namespace

bool trimming(const polylineDescriptor& polyline, const editMeshNode& source, std::uint32_t face,
              editMeshNode& kept, editMeshNode& removed)
{
    return trimAlong(polyline, source, face, kept, removed, false);
}

bool trimmingAtNearestVertices(const polylineDescriptor& polyline, const editMeshNode& source,
                               std::uint32_t face, editMeshNode& kept, editMeshNode& removed)
{
    return trimAlong(polyline, source, face, kept, removed, true);
}

bool trimming(const polylineDescriptor& polyline, const editMeshNode& source, std::uint32_t face,
              editMeshNode& kept)
{
    editMeshNode removed;
    return trimming(polyline, source, face, kept, removed);
}

bool cadEngine::computeTrimming(const polylineDescriptor& polyline, const editMeshNode& source,
                                std::uint32_t face, editMeshNode& kept, editMeshNode& removed) const
{
    return trimming(polyline, source, face, kept, removed);
}

bool cadEngine::computeTrimming(const polylineDescriptor& polyline, const editMeshNode& source,
                                std::uint32_t face, editMeshNode& kept) const
{
    return trimming(polyline, source, face, kept);
}

} // namespace CADENGINE
} // namespace RIR
