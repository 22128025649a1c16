// Distance queries between points, rays, lines, segments, boxes and triangles (static members only).
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/geometry/line3.h"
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
