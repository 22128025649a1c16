// Intersection and containment queries between rays, planes, boxes, spheres, capsules and triangles
// (static members only).
#pragma once

#include "engine/geometry/capsule3.h"
#include "engine/geometry/plane3.h"
#include "engine/geometry/planeTriangleIntersectionDescription.h"
#include "engine/geometry/ray3.h"
#include "engine/geometry/sphere3.h"
#include "engine/math/point2.h"
#include "engine/math/point3.h"

#include <cmath>
#include <limits>

namespace RIR
{
namespace MATH
{

template <class T> class intersection
{
public:
    // True when the distance between the capsule's segment and the triangle is at most its radius.
    static bool capsule3Triangle3(const capsule3<T>& capsule, const point3<T>& p0, const point3<T>& p1,
                                  const point3<T>& p2);

    // Classifies the corners by their signed distances normal · corner - d (those within
    // 1.1920929e-7 of 0 count as on the plane). False, with the description untouched, when all three
    // lie strictly on one side; otherwise true with the description filled: a corner on the plane
    // and the others on one side is a POINT; a cut through the triangle, or an edge on the plane, is a
    // SEGMENT from p[0] to p[1]; all three corners on the plane is the whole TRIANGLE.
    static bool planeTriangle(const plane3<T>& plane, const point3<T>& p0, const point3<T>& p1,
                              const point3<T>& p2, planeTriangleIntersectionDescription<T>& description);

    // Hit of the ray's line with the triangle seen from its front: only a ray travelling against the
    // normal (p1 - p0) × (p2 - p0) can hit, and hits behind the origin count. On a hit, writes the
    // point and returns true.
    static bool ray3Triangle(const ray3<T>& ray, const point3<T>& p0, const point3<T>& p1,
                             const point3<T>& p2, point3<T>& hit);

    // The distance from point to the triangle and the closest point on it: the projection onto the
    // triangle's plane when it falls inside, otherwise the nearest edge point (edges p0-p1, p1-p2,
    // p2-p0; the first wins ties).
    static void triangle3Point3Distance(const point3<T>& p0, const point3<T>& p1, const point3<T>& p2,
                                        const point3<T>& point, T& dist, point3<T>& closest);

    // Slab test of the ray's whole line against the box given by centre and half extents, with the
    // ray's inverse direction and per-axis flags (1 where the inverse component is negative). True,
    // with t the largest entry parameter (0 when negative), unless the slab intervals do not overlap.
    static bool ray3AxisAlignedBox3(const point3<T>& center, const point3<T>& halfExtents, const ray3<T>& ray,
                                    const point3<T>& invDirection, const int sign[3], T& t);

    // True when the triangle touches the sphere (the boundary counts); an empty sphere touches nothing.
    static bool triangle3Sphere3(const point3<T>& p0, const point3<T>& p1, const point3<T>& p2,
                                 const sphere3<T>& sphere);

    // Where the ray's line meets the sphere: first the point with the larger ray parameter, second the
    // one with the smaller (the same point when tangent). False, outputs untouched, when the line
    // misses, the direction is zero or the sphere is empty. The direction need not be unit length.
    static bool ray3Sphere3(const sphere3<T>& sphere, const ray3<T>& ray, point3<T>& first,
                            point3<T>& second);

    // True when the triangles a and b share a point: crossing, touching at a corner or an edge, and
    // overlapping in a common plane all count. Zero-area triangles are taken as their edges.
    static bool triangleTriangle(const T a0[3], const T a1[3], const T a2[3], const T b0[3], const T b1[3],
                                 const T b2[3]);

    // Whether p lies in the closed cylinder of the given radius whose axis runs from a to b; false
    // when a = b.
    static bool isPoint3InCylinder3(const point3<T>& p, const point3<T>& a, const point3<T>& b, T radius);

    // With d = end - start, p = point - start and t = d · p: -1 when t < 0 or t > the squared axis
    // length (or that length is 0); otherwise s = p · p - t² / squared length, the squared distance
    // of the point from the axis, which is -1 when above the squared radius.
    static T point3Cylinder(T startX, T startY, T startZ, T endX, T endY, T endZ, T squaredLength,
                            T squaredRadius, T x, T y, T z);

    // The point of the segment p0-p1 nearest to q: p0 when the parameter is negative or p0 = p1, p1
    // (exactly) when it reaches the segment's end.
    static point3<T> closestPoint3OnLine3(const point3<T>& p0, const point3<T>& p1, const point3<T>& q);

    // True when the segment a-b meets the plane (its ends included), with the crossing point written
    // out. A segment parallel to the plane, or lying in it, gives false.
    static bool plane3Segment3(const plane3<T>& plane, const point3<T>& a, const point3<T>& b,
                               point3<T>& out);

    // Whether the point lies in the closed ball; nothing lies in an empty sphere.
    static bool isPoint3InSphere3(const point3<T>& p, const sphere3<T>& sphere);

    // True when the 2-D segment a-b crosses the circle's boundary at one or two points of the segment.
    // Gives their count, the points and their parameters (signed distances from the segment's
    // midpoint along its unit direction, in increasing order). A segment wholly inside or outside
    // the circle, or of zero length, gives false with the outputs untouched.
    static bool segment2Circle2(const point2<T>& a, const point2<T>& b, const point2<T>& center, T radius,
                                unsigned& count, point2<T> points[2], T params[2]);

    // The crossing of the two rays' lines, taken as coplanar, as ray3Ray3Intersection finds it.
    static bool ray3Ray3(const ray3<T>& first, const ray3<T>& second, point3<T>& out);

private:
    // One slab bound (bound - origin) · inverse. A ray parallel to the slab with its origin on the
    // bound gives 0 · infinity; it lies in the closed slab, so the bound then does not limit the
    // interval.
    static T slabBound(T bound, T origin, T inverse, T unlimited)
    {
        const T t = (bound - origin) * inverse;
        return t == t ? t : unlimited;
    }
};

// The ray-triangle and ray-box tests run for every face and node a pick visits: defined here so
// that the tree walks inline them.
template <class T>
inline bool intersection<T>::ray3Triangle(const ray3<T>& ray, const point3<T>& p0, const point3<T>& p1,
                                          const point3<T>& p2, point3<T>& hit)
{
    const T eps = T(1e-8);
    const point3<T> e1 = p1 - p0, e2 = p2 - p0;
    const point3<T> q = ray.direction.cross(e2);
    const T det = e1 * q;
    if (std::fabs(det) < eps)
        return false;
    const point3<T> s = ray.origin - p0;
    const T u = s * q;
    if (u < -eps * det || u > det + eps * det)
        return false;
    const T v = ray.direction * s.cross(e1);
    if (v < -eps * det || u + v > det + eps * det)
        return false;
    hit = p0 + e1 * (u / det) + e2 * (v / det);
    return true;
}

template <class T>
inline bool intersection<T>::ray3AxisAlignedBox3(const point3<T>& center, const point3<T>& halfExtents,
                                                 const ray3<T>& ray, const point3<T>& invDirection,
                                                 const int sign[3], T& t)
{
    const T inf = std::numeric_limits<T>::infinity();
    const point3<T> bounds[2] = {center - halfExtents, center + halfExtents};
    T lo[3], hi[3];
    for (int i = 0; i < 3; ++i)
    {
        const int near = sign[i] ? 1 : 0;
        lo[i] = slabBound(bounds[near][i], ray.origin[i], invDirection[i], -inf);
        hi[i] = slabBound(bounds[1 - near][i], ray.origin[i], invDirection[i], inf);
    }
    T tmin = lo[0], tmax = hi[0];
    if (tmin > hi[1] || lo[1] > tmax)
        return false;
    if (lo[1] > tmin)
        tmin = lo[1];
    if (hi[1] < tmax)
        tmax = hi[1];
    if (tmin > hi[2] || lo[2] > tmax)
        return false;
    if (lo[2] > tmin)
        tmin = lo[2];
    t = tmin >= T(0) ? tmin : T(0);
    return true;
}

// The crossing of the lines o1 + t·d1 and o2 + s·d2, taken as coplanar: t is solved in the first
// coordinate plane (xy, then xz, then yz) whose 2 × 2 determinant exceeds EPSILON (2^-23 for float)
// in magnitude, and o1 + t·d1 is written out. False, with nothing written, when none does.
template <class T>
bool ray3Ray3Intersection(const point3<T>& o1, const point3<T>& d1, const point3<T>& o2, const point3<T>& d2,
                          point3<T>& out);

extern template class intersection<float>;
extern template class intersection<double>;
extern template bool ray3Ray3Intersection<float>(const point3<float>&, const point3<float>&,
                                                 const point3<float>&, const point3<float>&, point3<float>&);
extern template bool ray3Ray3Intersection<double>(const point3<double>&, const point3<double>&,
                                                  const point3<double>&, const point3<double>&,
                                                  point3<double>&);

} // namespace MATH
} // namespace RIR
