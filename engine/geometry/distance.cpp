#include "engine/geometry/distance.h"

#include "engine/geometry/closestPoints.h"
#include "engine/math/mathBase.h"

#include <utility>

namespace RIR
{
namespace MATH
{

namespace
{

template <class T> T squaredPointBox(const point3<T>& p, const axisAlignedBox3<T>& box)
{
    T sq = T(0);
    for (int i = 0; i < 3; ++i)
    {
        T gap = T(0);
        if (p[i] < box.min[i])
            gap = box.min[i] - p[i];
        else if (p[i] > box.max[i])
            gap = p[i] - box.max[i];
        sq += gap * gap;
    }
    return sq;
}

// Squared distance between the line o + t·d and a non-empty box, with the parameter t of a closest
// point. Along the line the squared distance is a convex, piecewise quadratic function of t whose
// pieces meet where the line crosses a slab plane; the minimum of each piece is tried in turn.
template <class T>
T squaredLineBox(const point3<T>& o, const point3<T>& d, const axisAlignedBox3<T>& box, T& t)
{
    T cuts[6];
    int count = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (d[i] == T(0))
            continue;
        cuts[count++] = (box.min[i] - o[i]) / d[i];
        cuts[count++] = (box.max[i] - o[i]) / d[i];
    }
    // Six cuts at most: sorted in place by insertion.
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);

    T best = T(0);
    bool found = false;
    for (int piece = 0; piece <= count; ++piece)
    {
        const bool open0 = piece == 0, open1 = piece == count;
        const T lo = open0 ? T(0) : cuts[piece - 1];
        const T hi = open1 ? T(0) : cuts[piece];
        T sample;
        if (open0 && open1)
            sample = T(0);
        else if (open0)
            sample = hi - T(1);
        else if (open1)
            sample = lo + T(1);
        else
            sample = (lo + hi) / T(2);

        // The axes outside their slab on this piece pull the line towards their nearer face.
        T num = T(0), den = T(0);
        for (int i = 0; i < 3; ++i)
        {
            const T x = o[i] + d[i] * sample;
            T face;
            if (x < box.min[i])
                face = box.min[i];
            else if (x > box.max[i])
                face = box.max[i];
            else
                continue;
            num += d[i] * (face - o[i]);
            den += d[i] * d[i];
        }
        T candidate = den > T(0) ? num / den : sample;
        if (!open0 && candidate < lo)
            candidate = lo;
        if (!open1 && candidate > hi)
            candidate = hi;

        const T sq = squaredPointBox(o + d * candidate, box);
        if (!found || sq < best)
        {
            found = true;
            best = sq;
            t = candidate;
        }
    }
    return best;
}

} // namespace

template <class T> T distance<T>::point3Point3(const point3<T>& a, const point3<T>& b)
{
    return (a - b).length();
}

template <class T> T distance<T>::squaredPoint3Point3(const point3<T>& a, const point3<T>& b)
{
    return (a - b).squaredLength();
}

template <class T>
T distance<T>::signedPoint3Point3(const point3<T>& a, const point3<T>& n, const point3<T>& p)
{
    const point3<T> v = p - a;
    const T dist = v.length();
    return v * n > T(0) ? dist : -dist;
}

template <class T> T distance<T>::plane3Point3(const plane3<T>& plane, const point3<T>& p)
{
    return plane.distanceTo(p);
}

template <class T> T distance<T>::point3Line3(const point3<T>& p, const line3<T>& line)
{
    const point3<T> v = p - line.origin;
    return (v - line.direction * (v * line.direction)).length();
}

template <class T> T distance<T>::squaredPoint3Segment3(const point3<T>& p, const segment3<T>& segment)
{
    point3<T> closest;
    return squaredPoint3Segment3(p, segment, closest);
}

template <class T>
T distance<T>::squaredPoint3Segment3(const point3<T>& p, const segment3<T>& segment, point3<T>& closest)
{
    T t = segment.direction * (p - segment.center);
    if (t < -segment.halfLength)
        t = -segment.halfLength;
    else if (t > segment.halfLength)
        t = segment.halfLength;
    closest = segment.center + segment.direction * t;
    return (p - closest).squaredLength();
}

template <class T>
T distance<T>::squaredPoint3Segment3(const point3<T>& p, const segment3<T>& segment, point3<T>& closest,
                                     const plane3<T>& plane)
{
    point3<T> q, a, b;
    plane3<T>::projectPointOnPlane(p, plane, q);
    plane3<T>::projectPointOnPlane(segment.getStart(), plane, a);
    plane3<T>::projectPointOnPlane(segment.getEnd(), plane, b);
    closest = detail::closestPointOnSegment(q, a, b);
    return (q - closest).squaredLength();
}

template <class T> T distance<T>::squaredPoint3Ray3(const point3<T>& p, const ray3<T>& ray)
{
    const T t = ray.direction * (p - ray.origin);
    const point3<T> closest = t > T(0) ? ray.origin + ray.direction * t : ray.origin;
    return (p - closest).squaredLength();
}

template <class T>
T distance<T>::squaredSegment3AxisAlignedBox3(const segment3<T>& segment, const axisAlignedBox3<T>& box)
{
    if (box.isNull())
        return mathBase<T>::MAX_T();
    T t = T(0);
    const T sq = squaredLineBox(segment.center, segment.direction, box, t);
    if (t < -segment.halfLength)
        return squaredPointBox(segment.getStart(), box);
    if (t > segment.halfLength)
        return squaredPointBox(segment.getEnd(), box);
    return sq;
}

template <class T>
T distance<T>::squaredLine3Triangle3(const line3<T>& line, const point3<T>& p0, const point3<T>& p1,
                                     const point3<T>& p2, T& t)
{
    const point3<T>& o = line.origin;
    const point3<T>& d = line.direction;
    if (!(d * d > T(0)))
    {
        t = T(0);
        return squaredPoint3Triangle3(o, p0, p1, p2);
    }

    const point3<T> n = (p1 - p0).cross(p2 - p0);
    const T along = n * d;
    if (along != T(0))
    {
        const T crossing = (n * (p0 - o)) / along;
        if (detail::isInsideTriangle(o + d * crossing, p0, p1, p2, n))
        {
            t = crossing;
            return T(0);
        }
    }

    // A line that does not pierce the triangle is nearest to one of its edges.
    const point3<T>* corners[4] = {&p0, &p1, &p2, &p0};
    T best = T(0);
    for (int i = 0; i < 3; ++i)
    {
        T edgeT;
        const T sq = detail::lineSegmentSquaredDistance(o, d, *corners[i], *corners[i + 1], edgeT);
        if (i == 0 || sq < best)
        {
            best = sq;
            t = edgeT;
        }
    }
    return best;
}

template <class T>
T distance<T>::squaredPoint3Triangle3(const point3<T>& p, const point3<T>& p0, const point3<T>& p1,
                                      const point3<T>& p2)
{
    point3<T> closest;
    return detail::closestPointOnTriangle(p, p0, p1, p2, closest);
}

template <class T>
T distance<T>::squaredSegment3Triangle3(const segment3<T>& segment, const point3<T>& p0, const point3<T>& p1,
                                        const point3<T>& p2)
{
    T t = T(0);
    const T sq = squaredLine3Triangle3(line3<T>(segment.center, segment.direction), p0, p1, p2, t);
    if (t < -segment.halfLength)
        return squaredPoint3Triangle3(segment.getStart(), p0, p1, p2);
    if (t > segment.halfLength)
        return squaredPoint3Triangle3(segment.getEnd(), p0, p1, p2);
    return sq;
}

template class distance<float>;
template class distance<double>;

} // namespace MATH
} // namespace RIR
