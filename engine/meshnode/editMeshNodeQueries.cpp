// Ray, sphere and plane queries of the edit-mesh node, the closest surface point and the back-face
// test. Rays in world space are brought into the mesh's coordinates by the inverse object transform;
// hits are reported in the mesh's coordinates. Deleted faces are never reported.
#include "engine/meshnode/editMeshNode.h"

#include "engine/algo/meshCutting.h"
#include "engine/geometry/intersection.h"
#include "engine/geometry/mathUtils.h"
#include "engine/renderer/renderer.h"
#include "engine/spatial/spatialIndexingInterface.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{

MATH::SPATIAL::spatialIndexingInterface<float>* editMeshNode::faceTreeOnDemand()
{
    if (fn() == 0)
        return nullptr;
    if (!hasFaceSpatial())
        computeFABBTree(fn() / 16);
    return hasFaceSpatial() ? getFaceSpatial() : nullptr;
}

bool editMeshNode::getRayIntersect(int x, int y, MATH::point3<float>& hit, unsigned& face)
{
    MATH::point3<float> origin, direction;
    if (!pickRay(x, y, origin, direction))
        return false;
    return mesh.intersectOpt(MATH::ray3<float>(origin, direction), hit, face);
}

bool editMeshNode::getRayIntersect(int x, int y, MATH::point3<float>& hit)
{
    unsigned face = 0;
    return getRayIntersect(x, y, hit, face);
}

bool editMeshNode::getRayIntersect(const MATH::ray3<float>& ray, MATH::point3<float>& hit, unsigned& face)
{
    return getRayIntersectImpl(ray, hit, face, true);
}

bool editMeshNode::getRayIntersect(const MATH::ray3<float>& ray, MATH::point3<float>& hit)
{
    unsigned face = 0;
    return getRayIntersectImpl(ray, hit, face, true);
}

bool editMeshNode::getRayIntersectImpl(const MATH::ray3<float>& ray, MATH::point3<float>& hit, unsigned& face,
                                       bool transformRay)
{
    const MATH::ray3<float> local =
        transformRay ? MATH::UTILS::transformRay(ray.origin, ray.direction, transformMatrix) : ray;
    return mesh.intersectOpt(local, hit, face);
}

bool editMeshNode::getSphereIntersect(const MATH::sphere3<float>& sphere, std::vector<unsigned>& faces)
{
    MATH::SPATIAL::spatialIndexingInterface<float>* tree = faceTreeOnDemand();
    if (!tree)
        return false;
    std::vector<unsigned> candidates;
    tree->getElementsInSphere(sphere, candidates);
    faces.clear();
    faces.reserve(fn());
    std::vector<bool> seen(fn(), false);
    for (unsigned f : candidates)
    {
        if (f >= fn() || seen[f] || !faceMeetsSphere(f, sphere))
            continue;
        seen[f] = true;
        faces.push_back(f);
    }
    return !faces.empty();
}

bool editMeshNode::faceMeetsSphere(unsigned f, const MATH::sphere3<float>& sphere) const
{
    return !mesh.isFaceDeleted(f) && mesh.F2VNUM(f) >= 3 &&
           MATH::intersection<float>::triangle3Sphere3(vPos(f, 0), vPos(f, 1), vPos(f, 2), sphere);
}

bool editMeshNode::getSphereIntersectWithoutTree(const MATH::sphere3<float>& sphere, std::vector<unsigned>& faces) const
{
    faces.clear();
    for (unsigned f = 0; f < fn(); ++f)
    {
        bool cornerInside = false;
        for (unsigned k = 0; k < mesh.F2VNUM(f) && !cornerInside; ++k)
            cornerInside = MATH::SPATIAL::sphereHolds(sphere, mesh.vPos(mesh.F2V(f, k)));
        if (cornerInside && faceMeetsSphere(f, sphere))
            faces.push_back(f);
    }
    return !faces.empty();
}

bool editMeshNode::getSphereIntersect(const MATH::sphere3<float>& sphere, meshInterface* out)
{
    std::vector<unsigned> faces;
    if (!out || !getSphereIntersect(sphere, faces))
        return false;
    if (out == this)
    {
        editMeshNode copy(*this);
        ALGO::computeSubset(&copy, faces, out);
    }
    else
        ALGO::computeSubset(this, faces, out);
    return true;
}

bool editMeshNode::getPlaneIntersect(const MATH::plane3<float>& plane,
                                     std::vector<std::pair<MATH::point3<float>, MATH::point3<float>>>& segments)
{
    MATH::SPATIAL::spatialIndexingInterface<float>* tree = faceTreeOnDemand();
    if (!tree)
        return false;
    std::vector<unsigned> candidates;
    tree->getElementsIntersectedFromPlane(plane, candidates);
    for (unsigned f : candidates)
    {
        if (f >= fn() || mesh.isFaceDeleted(f))
            continue;
        const unsigned corners = mesh.F2VNUM(f);
        for (unsigned i = 0; i + 3 <= corners; ++i)
        {
            MATH::planeTriangleIntersectionDescription<float> d;
            if (!MATH::intersection<float>::planeTriangle(plane, vPos(f, 0), vPos(f, i + 1), vPos(f, i + 2), d))
                continue;
            if (d.kind == MATH::planeTriangleIntersectionDescription<float>::SEGMENT)
                segments.emplace_back(d.p[0], d.p[1]);
            break;
        }
    }
    return !segments.empty();
}

bool editMeshNode::getClosestPoint(const MATH::point3<float>& p, float maxDistance, float& distance,
                                   MATH::point3<float>& closest, unsigned& face)
{
    MATH::SPATIAL::spatialIndexingInterface<float>* tree = faceTreeOnDemand();
    return tree && tree->getClosestPoint(p, maxDistance, distance, closest, face);
}

bool editMeshNode::isABackFace(unsigned f, const RENDERING::RENDERSTATE::viewportstate& viewport,
                               const RENDERING::cameraState& camera, const RENDERING::transformState& transform)
{
    if (f >= fn() || mesh.F2VNUM(f) < 3)
        return false;
    MATH::point3<float> s[3];
    for (unsigned k = 0; k < 3; ++k)
        RENDERING::renderer::project(transform, camera, viewport, vPos(f, k), s[k]);
    return (s[0].y - s[1].y) * (s[0].x - s[2].x) - (s[0].x - s[1].x) * (s[0].y - s[2].y) > 0;
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
