#include "engine/renderer/trackball.h"

#include "engine/math/mathBase.h"

#include <cmath>

namespace RIR
{
namespace CAM
{

using MATH::matrix4;
using MATH::plane3;
using MATH::point3;
using MATH::quaternion;
using MATH::ray3;
using MATH::sphere3;

namespace
{

using P3 = point3<float>;

P3 unit(P3 v)
{
    return v.normalize();
}

bool differs(const P3& a, const P3& b)
{
    return a.x != b.x || a.y != b.y || a.z != b.z;
}

// A unit vector perpendicular to the unit vector v: v x (0, 1, 0), or v x (1, 0, 0) when v runs (nearly)
// along y and the first product vanishes.
P3 perpendicularTo(const P3& v)
{
    const P3 u = v.cross(P3(0.0f, 1.0f, 0.0f));
    if (u.length() > 1e-6f)
        return unit(u);
    return unit(v.cross(P3(1.0f, 0.0f, 0.0f)));
}

} // namespace

trackball::trackball()
{
    sphere.radius = -1.0f;
    reset();
}

void trackball::resetRotation()
{
    orientation = quaternion<float>(1.0f, 0.0f, 0.0f, 0.0f);
    increment = orientation;
    dragMode = DRAG_ROTATE;
    constraint = CONSTRAINT_FREE;
    rotation.setIdentity();
    pan = P3(0.0f, 0.0f, 0.0f);
}

void trackball::reset()
{
    resetRotation();
    scale.setValue(1.0f);
    moved.setValue(false);
    sphere.center = P3(0.0f, 0.0f, 0.0f);
    sphere.radius = 0.8f;
}

void trackball::copyTo(trackball* other) const
{
    if (!other)
        return;
    other->reset();
    other->rotation = rotation;
    other->orientation = orientation;
    other->pan = pan;
    other->scale.setValue(scale.cV());
}

void trackball::beginDrag(int x, int y)
{
    dragStartX.setValue(x);
    dragStartY.setValue(y);
    moved.setValue(false);
    if (dragMode == DRAG_ROTATE)
        startPoint = projectOnSphere(ray, nearCorner);
    else if (dragMode == DRAG_PAN)
    {
        panPlane = computeAxisPlane();
        rayIntersectPlane(worldRay, panPlane, panAnchor);
    }
}

void trackball::updateRotationDrag()
{
    const P3 p = projectOnSphere(ray, nearCorner);
    currentPoint = p;
    lastPoint = p;
    increment = quaternion<float>(1.0f, 0.0f, 0.0f, 0.0f);
    if (differs(p, startPoint))
        computeRotation(sphere, startPoint, p, constraint, rotation, scale.cV(), increment);
    const double dx = double(p.x) - double(startPoint.x);
    const double dy = double(p.y) - double(startPoint.y);
    const double dz = double(p.z) - double(startPoint.z);
    moved.setValue(float(std::sqrt(dx * dx + dy * dy + dz * dz)) >= 3.0f);
    startPoint = p;
    composeRotation(increment, orientation, orientation);
    quaternionToMatrix(orientation, rotation);
}

void trackball::updatePanDrag()
{
    P3 hit;
    if (!rayIntersectPlane(worldRay, panPlane, hit))
        return;
    pan += hit - panAnchor;
    panAnchor = hit;
}

P3 trackball::projectOnSphere(const ray3<float>& line, const P3& nearPoint) const
{
    const P3& k = sphere.center;
    const float r = sphere.radius / scale.cV();
    const P3 v = unit(nearPoint - k);
    const float d0 = v.dot(k);
    const P3 u = perpendicularTo(v);
    // Where the ball meets the sheet, and that circle's radius on the plane through k facing v.
    const P3 q = k + (v + u) * (r / std::sqrt(2.0f));
    const P3 m = unit(nearPoint - q);
    const float mv = m.dot(v);
    const P3 onPlane = mv != 0.0f ? q + m * ((d0 - v.dot(q)) / mv) : q;
    const float rho0 = (onPlane - k).length();
    const float h = (onPlane - q).length();
    // The ray's point on that plane.
    const float dv = line.direction.dot(v);
    const P3 j = dv != 0.0f ? line.origin + line.direction * ((d0 - v.dot(line.origin)) / dv) : q;
    const float rho = (j - k).length();
    if (rho < rho0)
    {
        P3 farHit, nearHit;
        return lineSphereIntersection(line, sphere3<float>(k, r), farHit, nearHit) ? nearHit : q;
    }
    // Only a region of radius 0 (a ball of radius 0) leaves the ray's point on the centre.
    if (rho == 0.0f)
        return j;
    return j - unit(line.direction) * (h * rho0 / rho);
}

void trackball::computeRotation(const sphere3<float>& ball, const P3& from, const P3& to, std::int32_t mode,
                                const matrix4<float>& rotationMatrix, float scaleFactor,
                                quaternion<float>& out) const
{
    if (mode == CONSTRAINT_LOCKED)
        return;
    if (!differs(from, to))
    {
        out = quaternion<float>(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    P3 a = unit(from - ball.center);
    P3 b = unit(to - ball.center);
    if (mode >= CONSTRAINT_X && mode <= CONSTRAINT_AXIS)
    {
        const P3 axes[] = {P3(1.0f, 0.0f, 0.0f), P3(0.0f, 1.0f, 0.0f), P3(0.0f, 0.0f, 1.0f), axis};
        const P3 k = unit(axes[mode - CONSTRAINT_X] * rotationMatrix);
        a -= k * k.dot(a);
        b -= k * k.dot(b);
    }
    const P3 turnAxis = b.cross(a);
    // Parallel directions give no axis to turn about: no turn rather than a scaled identity.
    if (turnAxis.x == 0.0f && turnAxis.y == 0.0f && turnAxis.z == 0.0f)
    {
        out = quaternion<float>(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    float t = (from - to).length() / (2.0f * ball.radius / scaleFactor);
    t = t < -1.0f ? -1.0f : (t > 1.0f ? 1.0f : t);
    axisAngleToQuaternion(turnAxis, 2.0f * MATH::mathBase<float>::aSin(t), out);
}

plane3<float> trackball::computeAxisPlane() const
{
    const P3 n = unit(viewDirection);
    return plane3<float>(n, n.dot(sphere.center));
}

bool trackball::lineSphereIntersection(const ray3<float>& line, const sphere3<float>& s, P3& first, P3& second)
{
    const P3& o = line.origin;
    const P3& d = line.direction;
    const P3 m = o - s.center;
    const float a = d.dot(d);
    const float b = d.dot(m);
    const float disc = b * b - a * (m.dot(m) - s.radius * s.radius);
    if (disc < 0.0f)
        return false;
    const float root = std::sqrt(disc);
    first = o + d * ((root - b) / a);
    second = o + d * ((-b - root) / a);
    return true;
}

bool trackball::rayIntersectPlane(const ray3<float>& r, const plane3<float>& plane, P3& hit)
{
    const float denominator = plane.normal.dot(r.direction);
    if (denominator == 0.0f)
        return false;
    hit = r.origin + r.direction * ((plane.d - plane.normal.dot(r.origin)) / denominator);
    return true;
}

void trackball::normalizeQuaternion(quaternion<float>& q)
{
    const float n = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
    if (n > 0.0f)
        q = quaternion<float>(q.w / n, q.x / n, q.y / n, q.z / n);
}

void trackball::axisAngleToQuaternion(const P3& turnAxis, float angle, quaternion<float>& out)
{
    const P3 k = unit(turnAxis);
    const float s = std::sin(angle * 0.5f);
    out = quaternion<float>(std::cos(angle * 0.5f), s * k.x, s * k.y, s * k.z);
    normalizeQuaternion(out);
}

void trackball::composeRotation(const quaternion<float>& a, const quaternion<float>& b, quaternion<float>& out)
{
    const P3 av(a.x, a.y, a.z), bv(b.x, b.y, b.z);
    const P3 v = bv * a.w + av * b.w + bv.cross(av);
    quaternion<float> product(a.w * b.w - av.dot(bv), v.x, v.y, v.z);
    normalizeQuaternion(product);
    out = product;
}

void trackball::quaternionToMatrix(const quaternion<float>& q, matrix4<float>& m)
{
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    m = matrix4<float>(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (w * y + x * z), 0.0f,
                       2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x), 0.0f,
                       2.0f * (x * z - w * y), 2.0f * (w * x + y * z), 1.0f - 2.0f * (x * x + y * y), 0.0f,
                       0.0f, 0.0f, 0.0f, 1.0f);
}

} // namespace CAM
} // namespace RIR
