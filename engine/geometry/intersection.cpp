#include "engine/geometry/intersection.h"

#include "engine/geometry/closestPoints.h"
#include "engine/geometry/distance.h"
#include "engine/math/mathBase.h"

#include <limits>

namespace RIR
{
namespace MATH
{

namespace
{

// Distances this close to the plane count as on it.
template <class T> T onPlaneTolerance()
{
    return T(1.1920929e-7);
}

// Where the edge a-b, whose ends lie at the signed distances da and db of opposite signs, crosses.
template <class T> point3<T> edgeCrossing(const point3<T>& a, const point3<T>& b, T da, T db)
{
    return a + (b - a) * (da / (da - db));
}

// One slab bound (bound - origin) · inverse. A ray parallel to the slab with its origin on the bound
// gives 0 · infinity; it lies in the closed slab, so the bound then does not limit the interval.
template <class T> T slabBound(T bound, T origin, T inverse, T unlimited)
{
    const T t = (bound - origin) * inverse;
    return t == t ? t : unlimited;
}

} // namespace

template <class T>
bool intersection<T>::capsule3Triangle3(const capsule3<T>& capsule, const point3<T>& p0, const point3<T>& p1,
                                        const point3<T>& p2)
{
    const T sq = distance<T>::squaredSegment3Triangle3(capsule.segment, p0, p1, p2);
    return mathBase<T>::sqrt(sq) <= capsule.radius;
}

template <class T>
bool intersection<T>::planeTriangle(const plane3<T>& plane, const point3<T>& p0, const point3<T>& p1,
                                    const point3<T>& p2, planeTriangleIntersectionDescription<T>& description)
{
    const point3<T>* corners[3] = {&p0, &p1, &p2};
    T dist[3];
    int above = 0, below = 0;
    for (int i = 0; i < 3; ++i)
    {
        dist[i] = plane.distanceTo(*corners[i]);
        if (mathBase<T>::fAbs(dist[i]) <= onPlaneTolerance<T>())
            dist[i] = T(0);
        above += dist[i] > T(0);
        below += dist[i] < T(0);
    }
    if (above == 3 || below == 3)
        return false;

    // Walk the corners and edges in order, collecting corners on the plane and edge crossings.
    planeTriangleIntersectionDescription<T> found;
    for (int i = 0; i < 3; ++i)
    {
        const int j = (i + 1) % 3;
        if (dist[i] == T(0))
            found.p[found.count++] = *corners[i];
        if ((dist[i] < T(0) && dist[j] > T(0)) || (dist[i] > T(0) && dist[j] < T(0)))
            found.p[found.count++] = edgeCrossing(*corners[i], *corners[j], dist[i], dist[j]);
    }
    using D = planeTriangleIntersectionDescription<T>;
    found.kind = found.count == 3 ? D::TRIANGLE : found.count == 2 ? D::SEGMENT : D::POINT;
    description = found;
    return true;
}

template <class T>
bool intersection<T>::ray3Triangle(const ray3<T>& ray, const point3<T>& p0, const point3<T>& p1,
                                   const point3<T>& p2, point3<T>& hit)
{
    const T eps = T(1e-8);
    const point3<T> e1 = p1 - p0, e2 = p2 - p0;
    const point3<T> q = ray.direction.cross(e2);
    const T det = e1 * q;
    if (mathBase<T>::fAbs(det) < eps)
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
void intersection<T>::triangle3Point3Distance(const point3<T>& p0, const point3<T>& p1, const point3<T>& p2,
                                              const point3<T>& point, T& dist, point3<T>& closest)
{
    dist = mathBase<T>::sqrt(detail::closestPointOnTriangle(point, p0, p1, p2, closest));
}

template <class T>
bool intersection<T>::ray3AxisAlignedBox3(const point3<T>& center, const point3<T>& halfExtents,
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

template <class T>
bool intersection<T>::triangle3Sphere3(const point3<T>& p0, const point3<T>& p1, const point3<T>& p2,
                                       const sphere3<T>& sphere)
{
    if (sphere.isNull())
        return false;
    return distance<T>::squaredPoint3Triangle3(sphere.center, p0, p1, p2) <= sphere.radius * sphere.radius;
}

template class intersection<float>;
template class intersection<double>;

} // namespace MATH
} // namespace RIR
