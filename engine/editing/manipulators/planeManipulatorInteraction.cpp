#include "engine/editing/manipulators/planeManipulator.h"

#include <cmath>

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
using M4 = MATH::matrix4<float>;


// transform x T(-centre) x m x T(centre): m applied about the centre, after what came before.
M4 aboutCentre(const M4& before, const M4& m, const P3& centre)
{
    return before * M4().setTranslate(-centre) * m * M4().setTranslate(centre);
}

void refreshBox(editMesh& box)
{
    box.computeNormalizedFaceNormals();
    box.computeNormalizedVertexNormals();
    markMoved(box);
}

template <class T> unsigned indexIn(const std::vector<T*>& list, const SG::node* node)
{
    unsigned i = 0;
    while (i < list.size() && list[i] != node)
        ++i;
    return i;
}

} // namespace

void planeManipulator::onRightMouseButtonDragEnter(int, int, MATH::ray3<float>& ray)
{
    picking = startPicking(ray);
    if (picking)
    {
        moveRotationControlCircle(ray);
        moveTranslationControlArrow(ray);
    }
}

void planeManipulator::onRightMouseButtonDrag(int, int, MATH::ray3<float>& ray)
{
    if (!picking)
        return;
    moveRotationControlCircle(ray);
    moveTranslationControlArrow(ray);
}

void planeManipulator::onRightMouseButtonDragLeave(int, int, MATH::ray3<float>&)
{
    picking = false;
}

bool planeManipulator::startPicking(const MATH::ray3<float>& ray)
{
    rotatingCircle = translatingArrow = false;
    std::vector<hitPoint> hits;
    manipulatorWidget::intersectRay(ray, hits);
    if (hits.empty())
        return false;
    const hitPoint& nearest = hits.front();
    const unsigned circle = indexIn(rotationCircles, nearest.node);
    if (circle < rotationCircles.size())
    {
        circleIndex = circle;
        rotatingCircle = true;
        const manipulatorArc& c = *rotationCircles[circle];
        const P3 n = c.ringNormal;
        circleGrabPoint = nearest.point - n * (nearest.point * n - c.center * n);
        return true;
    }
    const unsigned arrow = indexIn(translationArrows, nearest.node);
    if (arrow < translationArrows.size())
    {
        translatingArrow = true;
        arrowIndex = arrow;
        translationArrows[arrow]->pointNearestTo(ray, arrowGrabPoint);
        return true;
    }
    return false;
}

void planeManipulator::moveRotationControlCircle(const MATH::ray3<float>& ray)
{
    if (!rotatingCircle || circleIndex >= rotationCircles.size())
        return;
    manipulatorArc* grabbed = rotationCircles[circleIndex];
    const P3 s = grabbed->center, n = grabbed->ringNormal, d = ray.direction, o = ray.origin;
    const float dn = d * n;
    if (std::fabs(dn) < 1e-8f)
        return;
    const P3 hit = o + d * ((n * s - n * o) / dn);
    const P3 a = circleGrabPoint - s, b = hit - s;
    circleGrabPoint = hit;
    MATH::quaternion<float> q;
    q.align(unitVector(a), unitVector(b));
    if (q == MATH::quaternion<float>::IDENTITY())
        return;

    const P3 k = boxCentre();
    M4 r;
    q.ToMatrix(r);
    transform.setValue(aboutCentre(transform.cV(), r, k));
    editMesh& box = *managedShape->shapeMesh;
    for (unsigned v = 0; v < box.vn(); ++v)
        box.vPos(v) = q.rotate(box.vPos(v) - k) + k;
    box.deselectAllFaces();
    refreshBox(box);
    centreSphereOn(k);
    for (manipulatorArc* circle : rotationCircles)
        if (circle != grabbed)
            circle->rotate(q);
    for (manipulatorPlane* plane : planes)
        plane->rotate(q);
    for (globalManipulatorArrow* arrow : translationArrows)
    {
        arrow->origin.V() = q.rotate(arrow->origin.V() - k) + k;
        arrow->direction.setValue(unitVector(q.rotate(arrow->direction.cV())));
        arrow->geometryDirty = true;
    }
}

void planeManipulator::moveTranslationControlArrow(const MATH::ray3<float>& ray)
{
    if (!translatingArrow || arrowIndex >= translationArrows.size())
        return;
    P3 m, motion;
    if (!translationArrows[arrowIndex]->dragStep(ray, arrowGrabPoint, m, &motion) || motion.length() == 0.0f)
        return;
    editMesh& box = *managedShape->shapeMesh;
    box.translate(m);
    refreshBox(box);
    const P3 k = boxCentre();
    transform.setValue(transform.cV() * M4().setTranslate(m));
    for (editMesh* sphere : {centerSphere->shapeMesh, centerSphere->auxShapeMesh})
    {
        sphere->moveInOrigin();
        sphere->translate(k);
        markMoved(*sphere);
    }
    centreHandlesOn(k);
    for (globalManipulatorArrow* arrow : translationArrows)
        arrow->shiftOrigin(m);
}

void planeManipulator::scale(const P3& s)
{
    const float f = largestScaleComponent(s);
    const P3 uniform(f, f, f);
    managedShape->shapeMesh->scale(boxCentre(), uniform);
    markMoved(*managedShape->shapeMesh);
    const P3 k = boxCentre();
    transform.setValue(aboutCentre(transform.cV(), M4().setScale(uniform), k));
    centreSphereOn(k);
    centreHandlesOn(k);
    for (manipulatorArc* circle : rotationCircles)
        circle->scale(uniform);
    for (manipulatorPlane* plane : planes)
        plane->scale(uniform);
    for (globalManipulatorArrow* arrow : translationArrows)
    {
        arrow->origin.V() = k;
        arrow->defaultExtent.V() *= f;
        arrow->geometryDirty = true;
    }
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
