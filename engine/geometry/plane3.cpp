#include "engine/geometry/plane3.h"

namespace RIR
{
namespace MATH
{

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

template class plane3<int>;
template class plane3<float>;
template class plane3<double>;

} // namespace MATH
} // namespace RIR
