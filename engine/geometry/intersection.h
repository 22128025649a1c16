// Intersection and containment queries between rays, planes, boxes, spheres, capsules and triangles
// (static members only).
#pragma once

#include "engine/geometry/capsule3.h"
#include "engine/geometry/plane3.h"
#include "engine/geometry/planeTriangleIntersectionDescription.h"
#include "engine/geometry/ray3.h"
#include "engine/geometry/sphere3.h"
#include "engine/math/point3.h"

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
};

extern template class intersection<float>;
extern template class intersection<double>;

} // namespace MATH
} // namespace RIR
