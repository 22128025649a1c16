#include "engine/editing/manipulators/manipulatorShapes.h"

#include "engine/geometry/intersection.h"

#include <limits>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

namespace
{

using P3 = MATH::point3<float>;

const CORE::color RED(255, 0, 0, 255), GREEN(0, 255, 0, 255), BLUE(0, 0, 255, 255), YELLOW(255, 255, 0, 255),
    BLACK(0, 0, 0, 255);

void setIdentityAxes(MATH::orientedBox3<float>& box)
{
    box.axis[0] = P3(1, 0, 0);
    box.axis[1] = P3(0, 1, 0);
    box.axis[2] = P3(0, 0, 1);
}

void setExtents(MATH::orientedBox3<float>& box, const P3& e)
{
    box.extent[0] = e.x;
    box.extent[1] = e.y;
    box.extent[2] = e.z;
}

} // namespace

// Cube -------------------------------------------------------------------------------------------------

manipulatorCube::manipulatorCube(int axis, int t)
{
    setCube(axis);
    tag = t;
}

void manipulatorCube::setCube(int axis)
{
    shapeMesh->makeCube();
    auxShapeMesh->makeCube();
    static const struct
    {
        CORE::color c;
        P3 centre;
        int operation;
    } perAxis[3] = {{RED, P3(2.5f, 0, 0), 7}, {GREEN, P3(0, 2.5f, 0), 8}, {BLUE, P3(0, 0, 2.5f), 9}};
    if (axis >= 0 && axis < 3)
    {
        color.V() = perAxis[axis].c;
        box.center = perAxis[axis].centre;
        operation = perAxis[axis].operation;
    }
    setExtents(box, P3(0.2f, 0.2f, 0.2f));
    setIdentityAxes(box);
    const CORE::color colours[2] = {color.cV(), auxColor};
    editMesh* meshes[2] = {shapeMesh, auxShapeMesh};
    for (int i = 0; i < 2; ++i)
    {
        meshes[i]->setColor(colours[i]);
        meshes[i]->scale(P3(0.2f, 0.2f, 0.2f));
        meshes[i]->translate(box.center);
        meshes[i]->setSmoothShadingDrawing(false);
    }
}

void manipulatorCube::intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits)
{
    if (beginShapeHitTest())
        appendMeshHit(*shapeMesh, ray, tag, hits);
}

// Sphere -----------------------------------------------------------------------------------------------

manipulatorSphere::manipulatorSphere(const P3& centre, float s, const CORE::color& c,
                                     const CORE::color& auxiliary)
{
    setSphere(centre, s, c, auxiliary);
}

void manipulatorSphere::setSphere(const P3& centre, float s, const CORE::color& c,
                                  const CORE::color& auxiliary)
{
    size = s;
    center = centre;
    box.center = centre;
    setExtents(box, P3(s, s, s));
    setIdentityAxes(box);
    const CORE::color colours[2] = {c, auxiliary};
    editMesh* meshes[2] = {shapeMesh, auxShapeMesh};
    for (int i = 0; i < 2; ++i)
    {
        meshes[i]->makeSphere(16, 16);
        meshes[i]->setColor(colours[i]);
        meshes[i]->scale(s);
        meshes[i]->translate(centre);
        meshes[i]->setSmoothShadingDrawing(false);
        meshes[i]->setWireframeDrawing(false);
    }
}

void manipulatorSphere::intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits)
{
    if (beginShapeHitTest())
        appendMeshHit(*shapeMesh, ray, 0, hits);
}

// Arc --------------------------------------------------------------------------------------------------

manipulatorArc::manipulatorArc()
{
    // The nodes are declared after the pointers to their meshes.
    ringMesh = &ring.getEditMesh();
    auxHandleMesh = &auxHandle.getEditMesh();
    auxRingMesh = &auxRing.getEditMesh();
}

manipulatorArc::manipulatorArc(int axis) : manipulatorArc()
{
    setArc(axis);
}

manipulatorArc::~manipulatorArc() = default;

void manipulatorArc::setArc(int axis)
{
    shapeMesh->makeCube();
    static const struct
    {
        CORE::color c;
        bool x, y, z;
        P3 handleCentre, handleSize;
        int operation;
    } perAxis[3] = {{BLUE, false, false, true, P3(3, 0, 0), P3(0.1f, 0.5f, 0.1f), 12},
                    {RED, true, false, false, P3(0, 3, 0), P3(0.1f, 0.1f, 0.5f), 10},
                    {GREEN, false, true, false, P3(0, 0, 3), P3(0.5f, 0.1f, 0.1f), 11}};
    if (axis >= 0 && axis < 3)
    {
        const auto& a = perAxis[axis];
        color.V() = a.c;
        ringMesh->makeTorus(a.x, a.y, a.z, 32, 4, 0.5f, 0.01f);
        box.center = a.handleCentre;
        operation = a.operation;
        setExtents(box, a.handleSize);
    }
    setIdentityAxes(box);
    shapeMesh->scale(P3(box.extent[0], box.extent[1], box.extent[2]));
    shapeMesh->translate(box.center);
    shapeMesh->setColor(color.cV());
    ringMesh->scale(6.0f);
    ringMesh->setColor(color.cV());
    tag = 0;
    auxHandleMesh->clone(*shapeMesh);
    auxHandleMesh->setColor(auxColor);
    auxRingMesh->clone(*ringMesh);
    auxRingMesh->setColor(auxColor);
}

void manipulatorArc::intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits)
{
    if (beginShapeHitTest() && !appendMeshHit(*shapeMesh, ray, 0, hits))
        appendMeshHit(*ringMesh, ray, 0, hits);
}

// Arrow ------------------------------------------------------------------------------------------------

void manipulatorArrow::setArrow(int axis)
{
    static const struct
    {
        CORE::color c;
        P3 centre;
        int x, y, z;
        int operation;
        P3 scale;
    } perAxis[4] = {{RED, P3(1.5f, 0, 0), 1, 0, 0, 1, P3(1, 0.2f, 0.2f)},
                    {GREEN, P3(0, 1.5f, 0), 0, 1, 0, 2, P3(0.2f, 1, 0.2f)},
                    {BLUE, P3(0, 0, 1.5f), 0, 0, 1, 3, P3(0.2f, 0.2f, 1)},
                    {YELLOW, P3(0, 0, 2.5f), 0, 0, 1, 18, P3(0.2f, 0.2f, 1)}};
    P3 meshScale(1, 1, 1);
    if (axis >= 0 && axis < 4)
    {
        const auto& a = perAxis[axis];
        color.V() = a.c;
        box.center = a.centre;
        shapeMesh->makeCone(16, a.x, a.y, a.z);
        auxShapeMesh->makeCone(16, a.x, a.y, a.z);
        operation = a.operation;
        meshScale = a.scale;
    }
    setExtents(box, P3(0.5f, 0.5f, 0.5f));
    setIdentityAxes(box);
    const CORE::color colours[2] = {color.cV(), auxColor};
    editMesh* meshes[2] = {shapeMesh, auxShapeMesh};
    for (int i = 0; i < 2; ++i)
    {
        meshes[i]->scale(meshScale);
        meshes[i]->translate(box.center);
        meshes[i]->setColor(colours[i]);
    }
}

void manipulatorArrow::setArrowDirection(const P3& position, const P3& direction)
{
    color.V() = YELLOW;
    box.center = position;
    operation = 18;
    setExtents(box, P3(0.5f, 0.5f, 0.5f));
    setIdentityAxes(box);
    const CORE::color colours[2] = {color.cV(), auxColor};
    editMesh* meshes[2] = {shapeMesh, auxShapeMesh};
    for (int i = 0; i < 2; ++i)
    {
        meshes[i]->makeCone(16, direction.x, direction.y, direction.z);
        meshes[i]->scale(0.5f);
        meshes[i]->translate(position);
        meshes[i]->setColor(colours[i]);
    }
}

void manipulatorArrow::intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits)
{
    if (beginShapeHitTest())
        appendMeshHit(*shapeMesh, ray, 0, hits);
}

// Line -------------------------------------------------------------------------------------------------

void manipulatorLine::setLine(int axis)
{
    points.assign(2, widgetPoint());
    shapeMesh->makeCube();
    static const struct
    {
        P3 first, second, centre, extents, scale;
    } perAxis[4] = {{P3(1, 0, 0), P3(2, 0, 0), P3(2, 0, 0), P3(1, 0.5f, 0.5f), P3(2, 0.03f, 0.03f)},
                    {P3(0, 1, 0), P3(0, 2, 0), P3(0, 2, 0), P3(0.5f, 1, 0.5f), P3(0.03f, 2, 0.03f)},
                    {P3(0, 0, 1), P3(0, 0, 2), P3(0, 0, 2), P3(0.5f, 0.5f, 1), P3(0.03f, 0.03f, 2)},
                    {P3(0, 0, 0), P3(1, 1, 1), P3(1, 1, 1), P3(1, 1, 1), P3(1, 1, 1)}};
    setIdentityAxes(box);
    if (axis >= 0 && axis < 4)
    {
        const auto& a = perAxis[axis];
        points[0].position = a.first;
        points[1].position = a.second;
        box.center = a.centre;
        setExtents(box, a.extents);
        if (axis == 3)
        {
            shapeMesh->rotate(P3(1, 0, 0), 45.0f);
            shapeMesh->rotate(P3(0, 1, 0), 45.0f);
            shapeMesh->rotate(P3(0, 0, 1), 45.0f);
        }
        shapeMesh->scale(a.scale);
        shapeMesh->translate(box.center);
    }
    color.V() = BLACK;
    shapeMesh->setColor(BLACK);
}

void manipulatorLine::intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits)
{
    // A hidden line is not drawn, nor are its children; one that is not pickable keeps its flags as
    // the other shapes do.
    if (!visible.cV())
        return;
    if (pickable.cV())
    {
        P3 point;
        highlighted.setValue(intersectMesh(*shapeMesh, ray, point));
    }
    manipulatorWidget::intersectRay(ray, hits);
}

// Plane ------------------------------------------------------------------------------------------------

void manipulatorPlane::setPlane(const std::vector<P3>& corners, const CORE::color& c,
                                const CORE::color& auxiliary)
{
    points.assign(corners.size(), widgetPoint());
    for (std::size_t i = 0; i < corners.size(); ++i)
        points[i].position = corners[i];
    refitPlane();
    color.V() = c;
    auxColor = auxiliary;
    const float none = std::numeric_limits<float>::max();
    center = P3(none, none, none);
    if (!corners.empty())
    {
        P3 sum(0, 0, 0);
        for (std::size_t i = 0; i < corners.size() && i < 4; ++i)
            sum += corners[i];
        center = sum * (1.0f / float(corners.size()));
    }
    if (corners.size() < 4)
        return;
    editMesh* meshes[2] = {shapeMesh, auxShapeMesh};
    for (editMesh* m : meshes)
    {
        m->makeQuad(corners[0], corners[1], corners[2], corners[3]);
        for (unsigned i = 0; i < 4 && i < m->vn(); ++i)
            m->vPos(i) = corners[i];
        m->setColor(color.cV());
        m->computeNormalizedFaceNormals();
        m->computeNormalizedVertexNormals();
        m->setBBoxStale();
        m->invalidateAllRenderFlags();
    }
}

void manipulatorPlane::refitPlane()
{
    std::vector<P3> positions;
    positions.reserve(points.size());
    for (const widgetPoint& p : points)
        positions.push_back(p.position);
    MATH::plane3<float>::fittingPlaneFromPoints(positions, plane);
    for (widgetPoint& p : points)
        p.normal = plane.normal;
}

void manipulatorPlane::intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits)
{
    if (!beginShapeHitTest() || points.size() < 4)
        return;
    const P3 &p0 = points[0].position, &p1 = points[1].position, &p2 = points[2].position,
             &p3 = points[3].position;
    P3 hit;
    if (MATH::intersection<float>::ray3Triangle(ray, p0, p1, p2, hit) ||
        MATH::intersection<float>::ray3Triangle(ray, p3, p0, p2, hit))
        hits.emplace_back(this, operation, hit, 0);
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
