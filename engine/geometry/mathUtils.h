// Math services of the geometric layers: rays brought into a transform's
// frame, and the line in which two planes meet.
#pragma once

#include "engine/geometry/plane3.h"
#include "engine/geometry/ray3.h"
#include "engine/math/matrix4.h"

namespace RIR
{
namespace MATH
{
namespace UTILS
{

// The ray (origin, direction) brought into the frame of m by the inverse of m
// (row vectors): the origin as a point, the direction by the rotation and
// scale part only, then normalised. A singular m gives the zero ray.
template <class T>
ray3<T> transformRay(const point3<T>& origin, const point3<T>& direction, const matrix4<T>& m);

// result 1 when the planes meet in a line: point is the line's point nearest
// the origin and direction its unit direction (a x b normalised). result 0,
// point and direction untouched, when the normals are parallel within
// rounding (parallel or coincident planes) or one of them is zero.
template <class T>
void planePlaneIntersection(const plane3<T>& a, const plane3<T>& b, point3<T>& point, point3<T>& direction,
                            int& result);

extern template ray3<float> transformRay(const point3<float>&, const point3<float>&, const matrix4<float>&);
extern template ray3<double> transformRay(const point3<double>&, const point3<double>&,
                                          const matrix4<double>&);
extern template void planePlaneIntersection(const plane3<float>&, const plane3<float>&, point3<float>&,
                                            point3<float>&, int&);
extern template void planePlaneIntersection(const plane3<double>&, const plane3<double>&, point3<double>&,
                                            point3<double>&, int&);

} // namespace UTILS
} // namespace MATH
} // namespace RIR
