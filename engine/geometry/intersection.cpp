#include "engine/geometry/intersection.h"

#include "engine/geometry/closestPoints.h"
#include "engine/geometry/distance.h"
#include "engine/geometry/line3.h"
#include "engine/math/mathBase.h"

#include <algorithm>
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

// Triangle contact is decided in double precision, where the differences and cross products of
// float corners lose little, so that touching configurations stay touching.
using V = point3<double>;

bool eitherSide(double a, double b)
{
    return (a <= 0 && b >= 0) || (a >= 0 && b <= 0);
}

// Whether p-q and a-b, all on the line through them, overlap.
bool collinearSegmentsTouch(const V& p, const V& q, const V& a, const V& b)
{
    const V u = q - p, w = b - a;
    const V axis = u.squaredLength() >= w.squaredLength() ? u : w;
    if (axis.squaredLength() == 0)
        return (p - a).squaredLength() == 0;
    const double tp = axis * p, tq = axis * q, ta = axis * a, tb = axis * b;
    return std::max(std::min(tp, tq), std::min(ta, tb)) <= std::min(std::max(tp, tq), std::max(ta, tb));
}

// Whether p-q and a-b, lying in a plane with normal n, share a point.
bool coplanarSegmentsTouch(const V& p, const V& q, const V& a, const V& b, const V& n)
{
    const double o1 = n * (q - p).cross(a - p), o2 = n * (q - p).cross(b - p);
    const double o3 = n * (b - a).cross(p - a), o4 = n * (b - a).cross(q - a);
    if (o1 == 0 && o2 == 0 && o3 == 0 && o4 == 0)
        return collinearSegmentsTouch(p, q, a, b);
    return eitherSide(o1, o2) && eitherSide(o3, o4);
}

// Whether two segments in space share a point.
bool segmentsTouch(const V& p, const V& q, const V& a, const V& b)
{
    const V u = q - p, w = b - a;
    if ((a - p) * u.cross(w) != 0)
        return false; // skew
    V n = u.cross(w);
    if (n.squaredLength() == 0)
        n = u.cross(a - p);
    if (n.squaredLength() == 0)
        n = w.cross(p - a);
    if (n.squaredLength() == 0)
        return collinearSegmentsTouch(p, q, a, b);
    return coplanarSegmentsTouch(p, q, a, b, n);
}

// Whether the segment p-q shares a point with the triangle t (edges included). A zero-area triangle
// is its three edges.
bool segmentTouchesTriangle(const V& p, const V& q, const V t[3])
{
    const V n = (t[1] - t[0]).cross(t[2] - t[0]);
    if (n.squaredLength() == 0)
        return segmentsTouch(p, q, t[0], t[1]) || segmentsTouch(p, q, t[1], t[2]) ||
               segmentsTouch(p, q, t[2], t[0]);
    const double dp = n * (p - t[0]), dq = n * (q - t[0]);
    if ((dp > 0 && dq > 0) || (dp < 0 && dq < 0))
        return false;
    if (dp == 0 && dq == 0)
    {
        if (detail::isInsideTriangle(p, t[0], t[1], t[2], n) ||
            detail::isInsideTriangle(q, t[0], t[1], t[2], n))
            return true;
        for (int i = 0; i < 3; ++i)
            if (coplanarSegmentsTouch(p, q, t[i], t[(i + 1) % 3], n))
                return true;
        return false;
    }
    const V x = dp == 0 ? p : dq == 0 ? q : p + (q - p) * (dp / (dp - dq));
    return detail::isInsideTriangle(x, t[0], t[1], t[2], n);
}

// True when the corners c lie strictly on one side of the plane of the triangle t.
bool strictlyOnOneSide(const V c[3], const V t[3])
{
    const V n = (t[1] - t[0]).cross(t[2] - t[0]);
    int above = 0, below = 0;
    for (int i = 0; i < 3; ++i)
    {
        const double d = n * (c[i] - t[0]);
        above += d > 0;
        below += d < 0;
    }
    return above == 3 || below == 3;
}

// Two triangles share a point exactly when an edge of one meets the other: a crossing ends on an
// edge of one of them, and a triangle inside the other has its edges there.
bool trianglesTouch(const V a[3], const V b[3])
{
    if (strictlyOnOneSide(a, b) || strictlyOnOneSide(b, a))
        return false;
    for (int i = 0; i < 3; ++i)
        if (segmentTouchesTriangle(a[i], a[(i + 1) % 3], b) ||
            segmentTouchesTriangle(b[i], b[(i + 1) % 3], a))
            return true;
    return false;
}

template <class T> V toDouble(const T p[3])
{
    return V(double(p[0]), double(p[1]), double(p[2]));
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
void intersection<T>::triangle3Point3Distance(const point3<T>& p0, const point3<T>& p1, const point3<T>& p2,
                                              const point3<T>& point, T& dist, point3<T>& closest)
{
    dist = mathBase<T>::sqrt(detail::closestPointOnTriangle(point, p0, p1, p2, closest));
}

template <class T>
bool intersection<T>::triangle3Sphere3(const point3<T>& p0, const point3<T>& p1, const point3<T>& p2,
                                       const sphere3<T>& sphere)
{
    if (sphere.isNull())
        return false;
    return distance<T>::squaredPoint3Triangle3(sphere.center, p0, p1, p2) <= sphere.radius * sphere.radius;
}

template <class T>
bool intersection<T>::ray3Sphere3(const sphere3<T>& sphere, const ray3<T>& ray, point3<T>& first,
                                  point3<T>& second)
{
    if (sphere.isNull())
        return false;
    const point3<T>& d = ray.direction;
    const point3<T> oc = ray.origin - sphere.center;
    const T a = d * d;
    if (!(a > T(0)))
        return false;
    const T b = d * oc;
    const T c = oc * oc - sphere.radius * sphere.radius;
    const T disc = b * b - a * c;
    if (disc < T(0))
        return false;
    const T root = mathBase<T>::sqrt(disc);
    first = ray.origin + d * ((-b + root) / a);
    second = ray.origin + d * ((-b - root) / a);
    return true;
}

template <class T>
bool intersection<T>::triangleTriangle(const T a0[3], const T a1[3], const T a2[3], const T b0[3],
                                       const T b1[3], const T b2[3])
{
    const V a[3] = {toDouble(a0), toDouble(a1), toDouble(a2)};
    const V b[3] = {toDouble(b0), toDouble(b1), toDouble(b2)};
    return trianglesTouch(a, b);
}

template <class T>
bool intersection<T>::isPoint3InCylinder3(const point3<T>& p, const point3<T>& a, const point3<T>& b,
                                          T radius)
{
    point3<T> d = b - a;
    if (!(d.squaredLength() > T(0)))
        return false;
    d.normalize();
    if ((p - a) * d < T(0) || (p - b) * -d < T(0))
        return false;
    return distance<T>::point3Line3(p, line3<T>(a, d)) <= radius;
}

template <class T>
T intersection<T>::point3Cylinder(T startX, T startY, T startZ, T endX, T endY, T endZ, T squaredLength,
                                  T squaredRadius, T x, T y, T z)
{
    const point3<T> d(endX - startX, endY - startY, endZ - startZ);
    const point3<T> p(x - startX, y - startY, z - startZ);
    const T t = d * p;
    if (t < T(0) || t > squaredLength || !(squaredLength > T(0)))
        return T(-1);
    const T s = p * p - t * t / squaredLength;
    if (s > squaredRadius)
        return T(-1);
    // Rounding can push a point on the axis just below 0, which would read as outside.
    return s < T(0) ? T(0) : s;
}

template <class T>
point3<T> intersection<T>::closestPoint3OnLine3(const point3<T>& p0, const point3<T>& p1, const point3<T>& q)
{
    return detail::closestPointOnSegment(q, p0, p1);
}

template <class T>
bool intersection<T>::plane3Segment3(const plane3<T>& plane, const point3<T>& a, const point3<T>& b,
                                     point3<T>& out)
{
    const T da = plane.distanceTo(a), db = plane.distanceTo(b);
    if (da == db || (da > T(0) && db > T(0)) || (da < T(0) && db < T(0)))
        return false;
    out = da == T(0) ? a : db == T(0) ? b : edgeCrossing(a, b, da, db);
    return true;
}

template <class T> bool intersection<T>::isPoint3InSphere3(const point3<T>& p, const sphere3<T>& sphere)
{
    if (sphere.isNull())
        return false;
    return (p - sphere.center).squaredLength() <= sphere.radius * sphere.radius;
}

template <class T>
bool intersection<T>::segment2Circle2(const point2<T>& a, const point2<T>& b, const point2<T>& center,
                                      T radius, unsigned& count, point2<T> points[2], T params[2])
{
    if (radius < T(0))
        return false;
    point2<T> u = b - a;
    const T half = u.length() / T(2);
    if (!(half > T(0)))
        return false;
    u.normalize();
    const point2<T> mid = (a + b) / T(2);
    const point2<T> m = mid - center;
    // |m + s·u|² = r² with |u| = 1.
    const T p = u * m;
    const T disc = p * p - (m * m - radius * radius);
    if (disc < T(0))
        return false;
    const T root = mathBase<T>::sqrt(disc);
    const T roots[2] = {-p - root, -p + root};
    const int candidates = disc == T(0) ? 1 : 2;
    unsigned found = 0;
    point2<T> foundPoints[2];
    T foundParams[2];
    for (int i = 0; i < candidates; ++i)
    {
        if (mathBase<T>::fAbs(roots[i]) > half)
            continue;
        foundParams[found] = roots[i];
        foundPoints[found] = mid + u * roots[i];
        ++found;
    }
    if (found == 0)
        return false;
    count = found;
    for (unsigned i = 0; i < found; ++i)
    {
        points[i] = foundPoints[i];
        params[i] = foundParams[i];
    }
    return true;
}

template <class T> bool intersection<T>::ray3Ray3(const ray3<T>& first, const ray3<T>& second, point3<T>& out)
{
    return ray3Ray3Intersection(first.origin, first.direction, second.origin, second.direction, out);
}

template <class T>
bool ray3Ray3Intersection(const point3<T>& o1, const point3<T>& d1, const point3<T>& o2, const point3<T>& d2,
                          point3<T>& out)
{
    // Coordinate pairs xy, xz, yz.
    const int planes[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    const point3<T> w = o2 - o1;
    for (const auto& plane : planes)
    {
        const int i = plane[0], j = plane[1];
        const T det = d1[i] * d2[j] - d1[j] * d2[i];
        if (!(mathBase<T>::fAbs(det) > mathBase<T>::EPSILON()))
            continue;
        const T t = (w[i] * d2[j] - w[j] * d2[i]) / det;
        out = o1 + d1 * t;
        return true;
    }
    return false;
}

template class intersection<float>;
template class intersection<double>;
template bool ray3Ray3Intersection<float>(const point3<float>&, const point3<float>&, const point3<float>&,
                                          const point3<float>&, point3<float>&);
template bool ray3Ray3Intersection<double>(const point3<double>&, const point3<double>&,
                                           const point3<double>&, const point3<double>&, point3<double>&);

} // namespace MATH
} // namespace RIR
