// Distance queries between points, rays, lines, segments, boxes and triangles (static members only).
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/geometry/line3.h"
#include "engine/geometry/plane3.h"
#include "engine/geometry/ray3.h"
#include "engine/geometry/segment3.h"
#include "engine/math/point3.h"

namespace RIR
{
namespace MATH
{

template <class T> class distance
{
public:
    // Euclidean distance of two points, and its square.
    static T point3Point3(const point3<T>& a, const point3<T>& b);
    static T squaredPoint3Point3(const point3<T>& a, const point3<T>& b);

    // The distance between a and p, positive when (p - a) · n > 0 and negative otherwise (also when p
    // lies on the plane through a with normal n).
    static T signedPoint3Point3(const point3<T>& a, const point3<T>& n, const point3<T>& p);

    // The signed distance normal · p - d.
    static T plane3Point3(const plane3<T>& plane, const point3<T>& p);

    // Distance of p from a line with unit direction.
    static T point3Line3(const point3<T>& p, const line3<T>& line);

    // Squared distance from p to the nearest point of the segment, ends included; optionally with
    // that point (exactly an end where the nearest point is one).
    static T squaredPoint3Segment3(const point3<T>& p, const segment3<T>& segment);
    static T squaredPoint3Segment3(const point3<T>& p, const segment3<T>& segment, point3<T>& closest);
    // The same after projecting p and both ends of the segment onto the plane along its normal;
    // closest is a point of the projected segment (exactly a projected end when clamped to it).
    static T squaredPoint3Segment3(const point3<T>& p, const segment3<T>& segment, point3<T>& closest,
                                   const plane3<T>& plane);

    // Squared distance from p to the ray: with t = direction · (p - origin), to origin + t · direction
    // when t > 0, else to the origin. The direction is taken as unit length.
    static T squaredPoint3Ray3(const point3<T>& p, const ray3<T>& ray);

    // Squared distance between the segment and the box, 0 when they meet. The distance of the
    // segment's line is found first; when its closest parameter lies beyond the half length, the
    // distance from that end is taken instead. Nothing is near an empty box: MAX_T.
    static T squaredSegment3AxisAlignedBox3(const segment3<T>& segment, const axisAlignedBox3<T>& box);

    // Squared distance between the line and the triangle p0, p1, p2, with t the line parameter
    // (origin + t · direction) of a closest point. 0 where the line pierces the triangle.
    static T squaredLine3Triangle3(const line3<T>& line, const point3<T>& p0, const point3<T>& p1,
                                   const point3<T>& p2, T& t);

    // Squared distance from p to the triangle p0, p1, p2.
    static T squaredPoint3Triangle3(const point3<T>& p, const point3<T>& p0, const point3<T>& p1,
                                    const point3<T>& p2);

    // The line-triangle distance of the segment's line, or, when its parameter lies below minus the
    // half length or above the half length, the point-triangle distance of the nearer end.
    static T squaredSegment3Triangle3(const segment3<T>& segment, const point3<T>& p0, const point3<T>& p1,
                                      const point3<T>& p2);
};

extern template class distance<float>;
extern template class distance<double>;

} // namespace MATH
} // namespace RIR
