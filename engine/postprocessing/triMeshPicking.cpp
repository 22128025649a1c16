// Ray picks, plane sections and the screen-space back-face test of the scan triangle mesh.
#include "engine/postprocessing/triMesh.h"

#include "engine/geometry/intersection.h"
#include "engine/spatial/spatialFunctors.h"
#include "engine/spatial/spatialIndexingInterface.h"

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

bool triMesh::getRayIntersect(const MATH::ray3<float>& ray, point& hit, unsigned& face)
{
    if (fn() == 0)
        return false;
    if (!faceTree)
        computeFABBTree(fn() / 16);
    return faceTree && faceTree->getNearestElementIntersectedFromRay(ray, hit, face);
}

bool triMesh::getRayIntersect(const MATH::ray3<float>& ray, point& hit)
{
    unsigned face = 0;
    return getRayIntersect(ray, hit, face);
}

bool triMesh::getRayIntersect(int x, int y, point& hit)
{
    point origin, direction;
    if (!pickRay(x, y, origin, direction))
        return false;
    return getRayIntersect(MATH::ray3<float>(origin, direction), hit);
}

bool triMesh::getPlaneIntersect(const MATH::plane3<float>& plane, segmentList& segments)
{
    if (fn() == 0)
        return false;
    if (!faceTree)
        computeFABBTree(fn() / 16);
    if (!faceTree)
        return false;
    std::vector<unsigned> faces;
    faceTree->getElementsIntersectedFromPlane(plane, faces);
    for (unsigned f : faces)
    {
        if (f >= fn() || isFaceDeleted(f))
            continue;
        MATH::planeTriangleIntersectionDescription<float> cut;
        if (MATH::intersection<float>::planeTriangle(plane, vPos(f, 0), vPos(f, 1), vPos(f, 2), cut) &&
            cut.kind == MATH::planeTriangleIntersectionDescription<float>::SEGMENT)
            segments.emplace_back(cut.p[0], cut.p[1]);
    }
    return !segments.empty();
}

bool triMesh::isABackFace(unsigned f, const RENDERING::RENDERSTATE::viewportstate& viewport,
                          const RENDERING::cameraState& camera, const RENDERING::transformState& transform)
{
    return isABackFace(f, projectionOf(viewport, camera, transform));
}

bool triMesh::isABackFace(unsigned f, const MATH::SPATIAL::screenProjection& projection) const
{
    float x0, y0, x1, y1, x2, y2;
    projection.project(vPos(f, 0), x0, y0);
    projection.project(vPos(f, 1), x1, y1);
    projection.project(vPos(f, 2), x2, y2);
    return (y0 - y1) * (x0 - x2) - (x0 - x1) * (y0 - y2) > 0.0f;
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
