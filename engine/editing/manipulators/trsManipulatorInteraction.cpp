#include "engine/editing/manipulators/trsManipulator.h"

#include "engine/geometry/intersection.h"
#include "engine/math/matrix3.h"

#include <cmath>
#include <cstdio>
#include <iostream>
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
using M4 = MATH::matrix4<float>;
using Q = MATH::quaternion<float>;

const float NONE = std::numeric_limits<float>::max();
const float PARALLEL = 1e-8f;

// Where the ray's line meets the plane through s with normal n; fallback when they are parallel.
P3 onPlane(const P3& o, const P3& d, const P3& n, const P3& s, const P3& fallback)
{
    const float dn = d * n;
    if (std::fabs(dn) < PARALLEL)
        return fallback;
    return o + d * ((n * s - n * o) / dn);
}

} // namespace

int trsManipulator::axisOfOperation(int code)
{
    switch (code)
    {
    case TRANSL_X:
    case SCALE_X:
        return 0;
    case TRANSL_Y:
    case SCALE_Y:
        return 1;
    case TRANSL_Z:
    case SCALE_Z:
        return 2;
    case TRANSL_N:
    case SCALE_N:
        return 3;
    default:
        return -1;
    }
}

bool trsManipulator::allAxisLinesExist() const
{
    for (manipulatorLine* const(&side)[3] : axisLineWidgets)
        for (manipulatorLine* line : side)
            if (!line)
                return false;
    return normalArrow != nullptr;
}

MATH::ray3<float> trsManipulator::getManipSpaceRay(const MATH::ray3<float>& ray) const
{
    const M4 inverse = transformMatrix.getInverse();
    MATH::ray3<float> local;
    local.origin = ray.origin * inverse;
    M4 linear = inverse;
    linear(3, 0) = linear(3, 1) = linear(3, 2) = 0.0f;
    local.direction = unitVector(ray.direction * linear);
    return local;
}

void trsManipulator::intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits)
{
    if (!enabled.cV())
        return;
    manipulatorWidget::intersectRay(getManipSpaceRay(ray), hits);
    currentOperation = hits.empty() ? NULL_OPERATION : hits.front().operation;
}

void trsManipulator::mouseMove(MATH::ray3<float>& ray)
{
    std::vector<hitPoint> hits;
    intersectRay(ray, hits);
}

void trsManipulator::mouseDown(MATH::ray3<float>& ray)
{
    std::vector<hitPoint> hits;
    intersectRay(ray, hits);
    initRotation();
    std::cout << "manip down " << getManipType() << std::endl;
    if (hits.empty())
    {
        currentHit = hitPoint();
        return;
    }
    std::size_t chosen = 0;
    if (hits.size() > 1)
    {
        P3 smallest(NONE, NONE, NONE);
        for (std::size_t i = 0; i < hits.size(); ++i)
            if (hits[i].point < smallest)
            {
                smallest = hits[i].point;
                chosen = i;
            }
        for (std::size_t i = 0; i < hits.size(); ++i)
            if (i != chosen)
                if (auto* w = dynamic_cast<manipulatorWidget*>(hits[i].node))
                    w->highlighted.setValue(false);
    }
    currentHit = hits[chosen];
    active = true;
    const int code = currentHit.operation;
    const int axis = axisOfOperation(code);
    if (axis >= 0)
    {
        MATH::line3<float>& line = axisLines[axis];
        float t = 0.0f;
        if (!closestPointToRay(line, ray, t))
            return;
        const P3 grabbed = line.origin + line.direction * t;
        grabOffset = position.cV() - grabbed;
        line.origin = grabbed;
        if (axis < 3 && allAxisLinesExist())
        {
            for (manipulatorLine* const(&side)[3] : axisLineWidgets)
                for (int other = 0; other < 3; ++other)
                    if (other != axis)
                        side[other]->visible.setValue(false);
            normalArrow->visible.setValue(false);
        }
    }
    else if (code >= ROT_X && code <= ROT_Z)
    {
        previousHitPoint = calcHitPoint(getManipSpaceRay(ray), eyePoint);
        rotationAxis = code - 9;
    }
}

void trsManipulator::mouseDrag(MATH::ray3<float>& ray)
{
    if (!active)
        return;
    const int axis = axisOfOperation(currentOperation);
    if (axis >= 0)
    {
        const MATH::line3<float>& line = axisLines[axis];
        float t = 0.0f;
        if (!closestPointToRay(line, ray, t))
            return;
        position.setValue(line.origin + line.direction * t + grabOffset);
        updateTransformMatrix();
    }
    else if (currentOperation >= ROT_X && currentOperation <= ROT_Z)
    {
        const manip_rotation_t about = manip_rotation_t(rotationAxis);
        previousRotationMatrix = rotationMatrix;
        calcRotation(getManipSpaceRay(ray), about);
    }
}

void trsManipulator::mouseUp()
{
    active = false;
    currentOperation = NULL_OPERATION;
    clearHighlight();
    if (!allAxisLinesExist())
        return;
    for (manipulatorLine* const(&side)[3] : axisLineWidgets)
    {
        side[2]->visible.setValue(true);
        side[1]->visible.setValue(side[2]->visible.cV());
        side[0]->visible.setValue(side[2]->visible.cV());
    }
    normalArrow->visible.setValue(true);
}

bool trsManipulator::initRotation()
{
    accumulatedRotation = orientation = deltaRotation = Q::IDENTITY();
    rotationMatrix.setIdentity();
    previousRotationMatrix = rotationMatrix;
    rotationSphere.center = position.cV();
    return true;
}

P3 trsManipulator::calcHitPoint(const MATH::ray3<float>& ray, const P3& eye)
{
    const P3 s = screenSphere.center;
    const float r = screenSphere.radius;
    const P3 n = unitVector(eye - s);
    pickPlaneNormal = n;
    pickPlaneOffset = n * s;
    const P3 v = unitVector(n.cross(P3(0, 1, 0)));
    const float root2 = std::sqrt(2.0f);
    const P3 q = root2 != 0.0f ? s + (n + v) * (r / root2) : P3(NONE, NONE, NONE);
    const P3 w = unitVector(eye - q);
    const P3 p = onPlane(q, w, n, s, q);
    const float rim = (p - s).length(), h = (p - q).length();
    const P3 m = onPlane(ray.origin, ray.direction, n, s, q);
    const float reach = (m - s).length();
    if (rim > reach)
    {
        P3 far, near;
        if (!MATH::intersection<float>::ray3Sphere3(screenSphere, ray, far, near))
            return q;
        std::printf("HIT: Line hit sphere in %6.4f %6.4f %6.4f\n", double(near.x), double(near.y), double(near.z));
        std::fflush(stdout);
        return near;
    }
    const float k = reach / rim;
    const float offset = k != 0.0f ? h / k : NONE;
    const P3 result = m - unitVector(ray.direction) * offset;
    std::printf("HIT: Line hit hyperb in %6.4f %6.4f %6.4f\n", double(result.x), double(result.y),
                double(result.z));
    std::fflush(stdout);
    return result;
}

void trsManipulator::calcQuat(MATH::sphere3<float> sphere, const P3& from, const P3& to, int axis, const M4& m,
                              Q& out) const
{
    if (from == to)
    {
        out = Q::IDENTITY();
        return;
    }
    P3 a = unitVector(from - sphere.center), b = unitVector(to - sphere.center);
    if (axis != ROTATION_FREE)
    {
        P3 e(axis == ROTATION_X ? 1.0f : 0.0f, axis == ROTATION_Y ? 1.0f : 0.0f, axis == ROTATION_Z ? 1.0f : 0.0f);
        constrainRotation(e, P3(e), m);
        e.normalize();
        a = a - e * (a * e);
        b = b - e * (b * e);
    }
    const P3 k = b.cross(a);
    float f = (from - to).length() / (2.0f * sphere.radius);
    f = f > 1.0f ? 1.0f : (f < -1.0f ? -1.0f : f);
    axisAngleToQuat(k, 2.0f * std::asin(f), out);
}

void trsManipulator::calcRotation(const MATH::ray3<float>& ray, manip_rotation_t axis)
{
    const P3 hit = calcHitPoint(ray, eyePoint);
    dragStartPoint = dragPoint = hit;
    deltaRotation = Q::IDENTITY();
    if (hit.x != previousHitPoint.x && hit.y != previousHitPoint.y && hit.z != previousHitPoint.z)
        calcQuat(rotationSphere, previousHitPoint, hit, axis, rotationMatrix, deltaRotation);
    bigDrag.setValue((hit - previousHitPoint).length() >= 3.0f);
    previousHitPoint = hit;
    accumulatedRotation = deltaRotation * accumulatedRotation;
    quatToMatrix(accumulatedRotation, rotationMatrix);
}

bool trsManipulator::calcRotation(manip_rotation_t axis, P3& from, P3& to)
{
    calcQuat(rotationSphere, from, to, axis, rotationMatrix, deltaRotation);
    orientation = deltaRotation * orientation;
    quatToMatrix(orientation, rotationMatrix);
    std::cout << "( " << orientation.w << " " << orientation.x << " " << orientation.y << " " << orientation.z
              << " )" << std::endl;
    std::cout << "matrix: ";
    const float* elements = rotationMatrix.getArray();
    for (int i = 0; i < 16; ++i)
        std::cout << elements[i] << (i < 15 ? " " : "");
    std::cout << std::endl;
    return true;
}

void trsManipulator::constrainRotation(P3& out, const P3& in, const M4& m) const
{
    out = in * m;
}

void trsManipulator::axisAngleToQuat(const P3& axis, float angle, Q& out) const
{
    const P3 e = unitVector(axis);
    const double half = double(angle) / 2.0;
    const float sine = float(std::sin(half));
    out = Q(float(std::cos(half)), e.x * sine, e.y * sine, e.z * sine);
    out.normalize();
}

void trsManipulator::quatToMatrix(const Q& q, M4& out) const
{
    MATH::matrix3<float> r;
    q.toRotationMatrix(r);
    out.setIdentity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out(i, j) = r(i, j);
}

void trsManipulator::addQuats(const Q& a, const Q& b, Q& out) const
{
    out = a * b;
}

void trsManipulator::normalizeQuat(Q& q) const
{
    q.normalize();
}

float trsManipulator::pointPointDistance(P3& a, P3& b) const
{
    return (a - b).length();
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
