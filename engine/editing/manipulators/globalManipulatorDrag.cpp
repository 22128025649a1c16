// Picking and dragging of the transform gizmo: which handle a press grabs and how each drag step
// changes the box.
#include "engine/editing/manipulators/globalManipulator.h"

#include "engine/editing/manipulators/globalManipulatorStateMath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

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
const P3 NO_DRAG_POINT(FLT_MAX, FLT_MAX, FLT_MAX);

P3 unit(P3 v)
{
    return v.normalize();
}

// p moved along n into the plane through c with unit normal n.
P3 ontoPlane(const P3& p, const P3& n, const P3& c)
{
    return p - n * (n * p - n * c);
}

template <class W> bool indexIn(const std::vector<W*>& list, const manipulatorWidget* w, unsigned& index)
{
    const auto it = std::find(list.begin(), list.end(), w);
    index = unsigned(it - list.begin());
    return it != list.end();
}

} // namespace

void globalManipulator::onMouseMove(int x, int y, MATH::ray3<float>& ray)
{
    globalManipulatorMouseMove(x, y, ray);
}

void globalManipulator::onRightMouseButtonDragEnter(int x, int y, MATH::ray3<float>& ray)
{
    globalManipulatorMouseDown(x, y, ray);
}

void globalManipulator::onRightMouseButtonDrag(int x, int y, MATH::ray3<float>& ray)
{
    globalManipulatorMouseMotion(x, y, ray);
}

void globalManipulator::onRightMouseButtonDragLeave(int x, int y, MATH::ray3<float>& ray)
{
    globalManipulatorMouseUp(x, y, ray);
}

void globalManipulator::onMouseDragEnter(int x, int y, MATH::ray3<float>& ray)
{
    onRightMouseButtonDragEnter(x, y, ray);
}

void globalManipulator::onMouseDrag(int x, int y, MATH::ray3<float>& ray)
{
    onRightMouseButtonDrag(x, y, ray);
}

void globalManipulator::onMouseDragLeave(int x, int y, MATH::ray3<float>& ray)
{
    onRightMouseButtonDragLeave(x, y, ray);
}

manipulatorWidget* globalManipulator::firstHit(const MATH::ray3<float>& ray, hitPoint& hit)
{
    // Arrows rebuild their meshes lazily. The test needs them where the handles are now, but only those
    // whose bounding sphere the ray's line meets can be hit: the others are not rebuilt, and what their
    // stale meshes report is dropped.
    std::vector<const manipulatorWidget*> stale;
    P3 along = ray.direction;
    along.normalize();
    for (const std::vector<globalManipulatorArrow*>* list : {&scaleArrows, &translationArrows})
        for (globalManipulatorArrow* a : *list)
        {
            if (!a->geometryDirty || !a->pickable.cV())
                continue;
            const float length = a->bodyLength.cV() + a->headLength.cV();
            const float reach = a->direction.cV().length() * length;
            const P3 centre = a->origin.cV() + a->direction.cV() * (0.5f * length);
            const P3 w = centre - ray.origin;
            const float radius = 0.5f * reach + std::max(a->headRadius.cV(), a->bodyRadius.cV());
            if ((w - along * (w * along)).squaredLength() <= radius * radius)
                a->updateGeom();
            else
                stale.push_back(a);
        }
    std::vector<hitPoint> hits;
    manipulatorWidget::intersectRay(ray, hits);
    hits.erase(std::remove_if(hits.begin(), hits.end(),
                              [&stale](const hitPoint& h)
                              { return std::find(stale.begin(), stale.end(), h.node) != stale.end(); }),
               hits.end());
    if (hits.empty() || hits.front().operation == -1)
        return nullptr;
    hit = hits.front();
    return dynamic_cast<manipulatorWidget*>(hit.node);
}

void globalManipulator::globalManipulatorMouseMove(int, int, const MATH::ray3<float>& ray)
{
    hitPoint hit;
    manipulatorWidget* w = firstHit(ray, hit);
    if (w)
    {
        w->picked.setValue(false);
        w->highlighted.setValue(true);
    }
    highlighted.setValue(w != nullptr);
}

bool globalManipulator::startPicking(const MATH::ray3<float>& ray)
{
    cornerPicked = scaleArrowPicked = circlePicked = translationArrowPicked = false;
    hitPoint hit;
    manipulatorWidget* w = firstHit(ray, hit);
    if (!w)
        return false;
    w->highlighted.setValue(false);
    w->picked.setValue(true);
    unsigned i = 0;
    float t = 0.0f;
    if (indexIn(cornerSpheres, w, i))
    {
        cornerPicked = true;
        pickedCorner = i;
        return true;
    }
    if (indexIn(scaleArrows, w, i))
    {
        pickedScaleArrow = i;
        scaleArrowPicked = true;
        const globalManipulatorArrow& a = *scaleArrows[i];
        if (closestPointToRay(a.getDirectionLine(), ray, t))
            scaleDragPoint = a.origin.cV() + a.direction.cV() * t;
        return true;
    }
    if (indexIn(rotationCircles, w, i))
    {
        pickedCircle = i;
        circlePicked = true;
        rotationDragPoint = ontoPlane(hit.point, rotationCircles[i]->ringNormal, rotationCircles[i]->center);
        return true;
    }
    if (indexIn(translationArrows, w, i))
    {
        translationArrowPicked = true;
        pickedTranslationArrow = i;
        const globalManipulatorArrow& a = *translationArrows[i];
        if (closestPointToRay(a.getDirectionLine(), ray, t))
            translationDragPoint = a.origin.cV() + a.direction.cV() * t;
        return true;
    }
    return false;
}

void globalManipulator::globalManipulatorMouseDown(int x, int y, const MATH::ray3<float>& ray)
{
    dragging = startPicking(ray);
    if (!dragging)
        return;
    moveControlPoint(x, y);
    moveScaleControlArrow(ray);
    rotationDragPoint = NO_DRAG_POINT;
    moveRotationControlCircle(ray);
    moveTranslationControlArrow(ray);
}

void globalManipulator::globalManipulatorMouseMotion(int x, int y, const MATH::ray3<float>& ray)
{
    if (!dragging)
        return;
    moveControlPoint(x, y);
    moveScaleControlArrow(ray);
    moveRotationControlCircle(ray);
    moveTranslationControlArrow(ray);
    highlighted.setValue(true);
}

void globalManipulator::globalManipulatorMouseUp(int, int, const MATH::ray3<float>&)
{
    dragging = false;
}

void globalManipulator::moveControlPoint(int x, int y)
{
    const std::vector<P3> c = corners();
    if (!cornerPicked || pickedCorner >= c.size())
        return;
    P3 window, pointer;
    projectPoint(c[pickedCorner], window);
    unProjectPoint(P3(float(x), float(y), window.z), pointer);
    const P3 delta = pointer - c[pickedCorner];
    if (delta.length() != 0.0f)
    {
        saveCurrShapePosition();
        performScale(pickedCorner, delta);
    }
}

void globalManipulator::moveScaleControlArrow(const MATH::ray3<float>& ray)
{
    if (!scaleArrowPicked)
        return;
    const globalManipulatorArrow& a = *scaleArrows[pickedScaleArrow];
    float t = 0.0f;
    if (!closestPointToRay(a.getDirectionLine(), ray, t))
        return;
    const P3 d = a.direction.cV();
    const P3 p = a.origin.cV() + d * t;
    const P3 delta = p - scaleDragPoint;
    scaleDragPoint = p;
    if (delta.length() != 0.0f)
    {
        saveCurrShapePosition();
        performScale(a.cornerIndex, d * (delta * d));
    }
}

void globalManipulator::performScale(unsigned v, const P3& delta)
{
    editMesh& m = box();
    if (v >= m.vn())
        return;
    P3 X0, Y0, Z0, X1, Y1, Z1;
    getNormalizedShapeAxes(X0, Y0, Z0);
    std::set<unsigned> faces;
    for (unsigned k = 0; k < m.V2ENUM(v); ++k)
    {
        const unsigned e = m.V2E(v, k);
        for (unsigned j = 0; j < m.E2FNUM(e); ++j)
            faces.insert(m.E2F(e, j).faceId());
    }
    for (unsigned f : faces)
    {
        const P3 n = m.fNor(f);
        m.deselectAllFaces();
        m.selectFace(f);
        m.translateSelectedVertices(n * (n * delta));
        if (symmetricScaling.cV() && f < oppositeFaces.size())
        {
            const unsigned g = oppositeFaces[f];
            const P3 o = m.fNor(g);
            m.deselectAllFaces();
            m.selectFace(g);
            m.translateSelectedVertices(-(o * (o * delta)));
        }
    }
    m.deselectAllFaces();
    getNormalizedShapeAxes(X1, Y1, Z1);
    P3 s;
    const MATH::matrix4<float> M = getShapeTransform(s);
    setCorners(referenceCorners);
    const bool inverted = X1 * X0 < 0.0f || Y1 * Y0 < 0.0f || Z1 * Z0 < 0.0f;
    const float lo = minScale.cV(), hi = maxScale.cV();
    const bool outside = s.x < lo || s.y < lo || s.z < lo || s.x > hi || s.y > hi || s.z > hi;
    if (unlimitedScaling.cV() || !(inverted || outside))
    {
        std::vector<P3> moved = corners();
        for (P3& p : moved)
            p = STATEMATH::timesNoDivide(p, M);
        setCorners(moved);
        manipulator::transform.setValue(M);
    }
    else
        restoreShapePosition();
    refreshBox();
    onProportionalDisplayScaleFactorValueChangeScale();
    updateVisualElementsSize();
}

void globalManipulator::moveTranslationControlArrow(const MATH::ray3<float>& ray)
{
    if (!translationArrowPicked)
        return;
    globalManipulatorArrow& arrow = *translationArrows[pickedTranslationArrow];
    float t = 0.0f;
    if (!closestPointToRay(arrow.getDirectionLine(), ray, t))
        return;
    const P3 d = arrow.direction.cV();
    const P3 p = arrow.origin.cV() + d * t;
    const P3 delta = p - translationDragPoint;
    translationDragPoint = p;
    if (delta.length() == 0.0f)
        return;
    const P3 step = d * (delta * d);
    box().translate(step);
    refreshBox();
    manipulator::transform.setValue(manipulator::transform.cV() * STATEMATH::translation(step));

    const std::vector<P3> c = corners();
    const P3 m = boxCentre();
    for (std::size_t i = 0; i < cornerSpheres.size() && i < c.size(); ++i)
        recentre(*cornerSpheres[i], c[i]);
    recentre(*centerSphere, m);
    replaceScaleArrows(false);
    for (manipulatorArc* ring : rotationCircles)
        ring->translate(m - ring->center);
    for (globalManipulatorArrow* a : translationArrows)
    {
        a->origin.V() = a->origin.cV() + step;
        a->geometryDirty = true;
    }
    updateCirclePlanes();
}

void globalManipulator::moveRotationControlCircle(const MATH::ray3<float>& ray)
{
    if (!circlePicked)
        return;
    manipulatorArc& ring = *rotationCircles[pickedCircle];
    const P3 K = ring.center, N = ring.ringNormal, e = viewPoint;
    const float R = ring.ringRadius;
    const P3 v = unit(e - K), w = unit(v.cross(P3(0, 1, 0)));
    const P3 Q = K + (v + w) * (R / std::sqrt(2.0f));
    const MATH::plane3<float> viewPlane(v, v * K);
    // A drag point that cannot be found (a line parallel to the view plane, a ray missing the sphere)
    // skips the step.
    P3 H1, H2, P;
    if (!rayIntersectPlane(MATH::ray3<float>(Q, unit(e - Q)), viewPlane, H1))
        return;
    const MATH::ray3<float> pick(ray.origin, unit(ray.direction));
    if (!rayIntersectPlane(pick, viewPlane, H2))
        return;
    const float r1 = (H1 - K).length(), r2 = (H1 - Q).length(), r = (H2 - K).length();
    if (r1 > r)
    {
        MATH::sphere3<float> sphere;
        sphere.center = K;
        sphere.radius = R;
        P3 far;
        if (!rayIntersectSphere(pick, sphere, far, P))
            return;
    }
    else
        P = H2 - pick.direction * (r2 * r1 / r);
    P = ontoPlane(P, N, K);
    if (rotationDragPoint == NO_DRAG_POINT)
    {
        rotationDragPoint = P;
        return;
    }
    const P3 a = unit(rotationDragPoint - K), b = unit(P - K);
    rotationDragPoint = P;
    MATH::quaternion<float> q;
    q.align(a, b);
    if (q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f)
        return;

    const P3 g = boxCentre();
    std::vector<P3> c = corners();
    for (P3& p : c)
        p = g + q.rotate(p - g);
    setCorners(c);
    box().deselectAllFaces();
    refreshBox();
    MATH::matrix4<float> turn;
    q.ToMatrix(turn);
    manipulator::transform.setValue(manipulator::transform.cV() * STATEMATH::translation(-g) * turn *
                                    STATEMATH::translation(g));
    for (std::size_t i = 0; i < cornerSpheres.size() && i < c.size(); ++i)
        recentre(*cornerSpheres[i], c[i]);
    recentre(*centerSphere, g);
    replaceScaleArrows(false);
    for (std::size_t i = 0; i < rotationCircles.size(); ++i)
        if (i != pickedCircle)
            rotationCircles[i]->rotate(q);
    for (globalManipulatorArrow* arrow : translationArrows)
    {
        arrow->origin.V() = g + q.rotate(arrow->origin.cV() - g);
        arrow->direction.V() = unit(q.rotate(arrow->direction.cV()));
        arrow->geometryDirty = true;
    }
    updateCirclePlanes();
}

bool globalManipulator::rayIntersectPlane(const MATH::ray3<float>& ray, const MATH::plane3<float>& plane,
                                          P3& out) const
{
    const float dn = ray.direction * plane.normal;
    if (dn == 0.0f)
        return false;
    const float t = (plane.d - ray.origin * plane.normal) / dn;
    out = ray.origin + ray.direction * t;
    return true;
}

bool globalManipulator::rayIntersectSphere(const MATH::ray3<float>& ray, const MATH::sphere3<float>& sphere,
                                           P3& far, P3& near) const
{
    const P3 u = ray.origin - sphere.center, d = ray.direction;
    const float du = d * u, dd = d * d;
    const float D = du * du - dd * (u * u - sphere.radius * sphere.radius);
    if (D < 0.0f)
        return false;
    const float root = std::sqrt(D);
    far = ray.origin + d * ((root - du) / dd);
    near = ray.origin + d * ((-du - root) / dd);
    return true;
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
