// Closest-point kernels shared by the distance and intersection queries (internal to engine/geometry).
#pragma once

#include "engine/math/point3.h"

namespace RIR
{
namespace MATH
{
namespace detail
{

// The point of the segment a-b nearest to p: a when the parameter is not above 0 or a = b,
// b (exactly) when it is not below 1.
template <class T> point3<T> closestPointOnSegment(const point3<T>& p, const point3<T>& a, const point3<T>& b)
{
    const point3<T> e = b - a;
    const T ee = e * e;
    if (!(ee > T(0)))
        return a;
    const T s = ((p - a) * e) / ee;
    if (!(s > T(0)))
        return a;
    if (!(s < T(1)))
        return b;
    return a + e * s;
}

// Whether q, a point of the triangle's plane, lies inside the triangle a, b, c with normal n
// (edges included).
template <class T>
bool isInsideTriangle(const point3<T>& q, const point3<T>& a, const point3<T>& b, const point3<T>& c,
                      const point3<T>& n)
{
    return n * (b - a).cross(q - a) >= T(0) && n * (c - b).cross(q - b) >= T(0) &&
           n * (a - c).cross(q - c) >= T(0);
}

// Squared distance from p to the triangle a, b, c and its closest point: the projection onto the
// plane when it falls inside, otherwise the nearest edge point (edges a-b, b-c, c-a; the first wins
// ties). A triangle without area is its edges.
template <class T>
T closestPointOnTriangle(const point3<T>& p, const point3<T>& a, const point3<T>& b, const point3<T>& c,
                         point3<T>& closest)
{
    const point3<T> n = (b - a).cross(c - a);
    const T nn = n * n;
    if (nn > T(0))
    {
        const point3<T> q = p - n * ((n * (p - a)) / nn);
        if (isInsideTriangle(q, a, b, c, n))
        {
            closest = q;
            return (p - q).squaredLength();
        }
    }
    const point3<T>* corners[4] = {&a, &b, &c, &a};
    T best = T(0);
    for (int i = 0; i < 3; ++i)
    {
        const point3<T> e = closestPointOnSegment(p, *corners[i], *corners[i + 1]);
        const T sq = (p - e).squaredLength();
        if (i == 0 || sq < best)
        {
            best = sq;
            closest = e;
        }
    }
    return best;
}

// Squared distance between the line o + t·d and the segment a-b, with the line parameter t of the
// closest pair. A zero direction makes the line the point o (t = 0); for a parallel segment the pair
// at the end a is taken.
template <class T>
T lineSegmentSquaredDistance(const point3<T>& o, const point3<T>& d, const point3<T>& a, const point3<T>& b,
                             T& t)
{
    const T dd = d * d;
    if (!(dd > T(0)))
    {
        t = T(0);
        return (o - closestPointOnSegment(o, a, b)).squaredLength();
    }
    const point3<T> e = b - a, w = o - a;
    const T de = d * e, ee = e * e, dw = d * w, ew = e * w;
    const T den = dd * ee - de * de;
    T s = T(0);
    if (den > T(0))
    {
        s = (dd * ew - de * dw) / den;
        if (!(s > T(0)))
            s = T(0);
        else if (!(s < T(1)))
            s = T(1);
    }
    t = (s * de - dw) / dd;
    const point3<T> q = s == T(1) ? b : a + e * s;
    return (o + d * t - q).squaredLength();
}

} // namespace detail
} // namespace MATH
} // namespace RIR
