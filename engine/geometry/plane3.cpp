#include "engine/geometry/plane3.h"

#include "engine/math/mathBase.h"
#include "engine/math/matrix3.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace RIR
{
namespace MATH
{

namespace
{

// The fit runs in double precision whatever the points' type.
using D3 = point3<double>;

template <class T> D3 toDouble(const point3<T>& p)
{
    return D3(double(p.x), double(p.y), double(p.z));
}

// The centroid of the points and their largest coordinate magnitude; false for a coordinate that
// is not finite.
template <class T> bool centroidAndScale(const std::vector<point3<T>>& points, D3& centroid, double& scale)
{
    D3 sum(0, 0, 0);
    scale = 0;
    for (const point3<T>& p : points)
    {
        const D3 q = toDouble(p);
        for (int i = 0; i < 3; ++i)
        {
            if (!std::isfinite(q[i]))
                return false;
            scale = std::max(scale, std::fabs(q[i]));
        }
        sum += q;
    }
    centroid = sum / double(points.size());
    return true;
}

// The mean of the outer products (p - c)(p - c)^T.
template <class T> matrix3<double> covariance(const std::vector<point3<T>>& points, const D3& c)
{
    double xx = 0, xy = 0, xz = 0, yy = 0, yz = 0, zz = 0;
    for (const point3<T>& p : points)
    {
        const D3 v = toDouble(p) - c;
        xx += v.x * v.x;
        xy += v.x * v.y;
        xz += v.x * v.z;
        yy += v.y * v.y;
        yz += v.y * v.z;
        zz += v.z * v.z;
    }
    const double n = double(points.size());
    return matrix3<double>(xx / n, xy / n, xz / n, xy / n, yy / n, yz / n, xz / n, yz / n, zz / n);
}

// Newell's normal of the closed polygon through the points in order: twice its vector area.
template <class T> D3 newellNormal(const std::vector<point3<T>>& points, const D3& c)
{
    D3 sum(0, 0, 0);
    for (size_t i = 0; i < points.size(); ++i)
        sum += (toDouble(points[i]) - c).cross(toDouble(points[(i + 1) % points.size()]) - c);
    return sum;
}

// Turns n towards the polygon's normal; without one, makes n's largest component positive.
void orientNormal(D3& n, const D3& polygonNormal)
{
    const double along = n * polygonNormal;
    if (along == 0)
    {
        int largest = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(n[i]) > std::fabs(n[largest]))
                largest = i;
        if (n[largest] < 0)
            n = -n;
    }
    else if (along < 0)
        n = -n;
}

} // namespace

template <class T> plane3<T>::plane3() : normal(T(0), T(0), T(0)), d(T(0)) {}

template <class T> plane3<T>::plane3(const point3<T>& n, T constant) : normal(n), d(constant) {}

template <class T> plane3<T>::plane3(const point3<T>& n, const point3<T>& point) : normal(n), d(n * point) {}

template <class T> void plane3<T>::set(const point3<T>& n, const point3<T>& point)
{
    normal = n;
    d = n * point;
}

template <class T> void plane3<T>::normalize()
{
    const T len = normal.length();
    if (!(len > T(0)))
        return;
    normal(normal.x / len, normal.y / len, normal.z / len);
    d = d / len;
}

template <class T> T plane3<T>::distanceTo(const point3<T>& p) const
{
    return normal * p - d;
}

template <class T>
void plane3<T>::projectPointOnPlane(const point3<T>& p, const plane3& plane, point3<T>& out)
{
    const T nn = plane.normal * plane.normal;
    if (!(nn > T(0)))
    {
        out = p;
        return;
    }
    out = p - plane.normal * (plane.distanceTo(p) / nn);
}

template <class T> void plane3<T>::makeVertex(T halfSize, point3<T> out[4]) const
{
    const T nn = normal * normal;
    if (!(nn > T(0)))
        return;
    const point3<T> c = normal * (d / nn);
    // In-plane axes from the world z axis; a normal along z takes x instead.
    point3<T> a = normal.cross(point3<T>(T(0), T(0), T(1)));
    if (a.squaredLength() == T(0))
        a(T(1), T(0), T(0));
    else
        a.normalize();
    point3<T> b = normal.cross(a);
    b.normalize();
    const point3<T> sa = a * halfSize, sb = b * halfSize;
    out[0] = c - sa - sb;
    out[1] = c + sa - sb;
    out[2] = c + sa + sb;
    out[3] = c - sa + sb;
}

template <class T> bool plane3<T>::fittingPlaneFromPoints(const std::vector<point3<T>>& points, plane3& out)
{
    if (std::is_integral<T>::value || points.size() < 3)
        return false;
    D3 c;
    double scale;
    if (!centroidAndScale(points, c, scale))
        return false;

    // Eigenvalues ascending: the mean squared spread along each principal direction.
    matrix3<double> axes, spread;
    covariance(points, c).eigenDecomposition(axes, spread);
    const double across = std::sqrt(std::max(spread(1, 1), 0.0));
    const double along = std::sqrt(std::max(spread(2, 2), 0.0));
    // Points on one line still spread across it by the rounding of their coordinates to T (about
    // an ulp of the largest one) and by the eigen solver's error, a tiny part of the main spread.
    const double tolerance = 16 * double(mathBase<T>::EPSILON()) * scale + 1e-7 * along;
    if (!(across > tolerance))
        return false;

    D3 n = axes.getColumn(0);
    n.normalize();
    orientNormal(n, newellNormal(points, c));
    out = plane3(point3<T>(T(n.x), T(n.y), T(n.z)), T(n * c));
    return true;
}

template class plane3<int>;
template class plane3<float>;
template class plane3<double>;

} // namespace MATH
} // namespace RIR
