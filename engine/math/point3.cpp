#include "engine/math/point3.h"

#include "engine/math/mathBase.h"
#include "engine/math/mathEval.h"
#include "engine/math/matrix3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point4.h"

#include <cstring>

namespace RIR
{
namespace MATH
{

using detail::evalAbs;
using detail::evalSqrt;
using detail::reciprocal;

template <class T> const point3<T>& point3<T>::ZERO()
{
    static const point3 v(T(0), T(0), T(0));
    return v;
}
template <class T> const point3<T>& point3<T>::UNIT_X()
{
    static const point3 v(T(1), T(0), T(0));
    return v;
}
template <class T> const point3<T>& point3<T>::UNIT_Y()
{
    static const point3 v(T(0), T(1), T(0));
    return v;
}
template <class T> const point3<T>& point3<T>::UNIT_Z()
{
    static const point3 v(T(0), T(0), T(1));
    return v;
}

template <class T> void point3<T>::from(const void* p)
{
    std::memcpy(&x, p, 3 * sizeof(T));
}

template <class T> point3<T> point3<T>::operator/(T s) const
{
    point3 r(*this);
    r /= s;
    return r;
}

template <class T> point3<T>& point3<T>::operator/=(T s)
{
    if (detail::isExactlyZero(s))
    {
        x = y = z = mathBase<T>::MAX_T();
        return *this;
    }
    const T r = reciprocal(s);
    x *= r;
    y *= r;
    z *= r;
    return *this;
}

template <class T> point3<T>& point3<T>::operator/=(const point3& v)
{
    x = detail::divide(x, v.x);
    y = detail::divide(y, v.y);
    z = detail::divide(z, v.z);
    return *this;
}

template <class T> point3<T> point3<T>::cross(const point3& p1, const point3& p2, const point3& p3) const
{
    return (p1 - p3).cross(p2 - p3);
}

template <class T> point3<T> point3<T>::unitCross(const point3& v) const
{
    point3 c = cross(v);
    c.normalize();
    return c;
}

template <class T> void point3<T>::setComponentsToZeroIfLessThanEpsilon(const T& eps)
{
    if (eps > evalAbs(x))
        x = T(0);
    if (eps > evalAbs(y))
        y = T(0);
    if (eps > evalAbs(z))
        z = T(0);
}

template <class T> void point3<T>::computeExtremes(int count, const point3* points, point3& min, point3& max)
{
    detail::componentExtremes<3>(count, points, min, max);
}

template <class T> point3<T> point3<T>::interpolate(const point3& a, const point3& b, T t)
{
    const T s = T(1) - t;
    return point3(s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z);
}

template <class T> void point3<T>::orthonormalize(point3& u, point3& v, point3& w)
{
    u.normalize();
    v -= u * u.dot(v);
    v.normalize();
    const T uw = u.dot(w);
    const T vw = v.dot(w);
    w -= u * uw + v * vw;
    w.normalize();
}

template <class T> void point3<T>::orthonormalize(point3* three)
{
    orthonormalize(three[0], three[1], three[2]);
}

template <class T> void point3<T>::generateOrthonormalBasis(point3& u, point3& v, point3& w, bool unitLengthW)
{
    if (!unitLengthW)
        w.normalize();
    if (evalAbs(w.x) >= evalAbs(w.y))
    {
        const T r = reciprocal(evalSqrt(w.x * w.x + w.z * w.z));
        u = point3(-w.z * r, T(0), w.x * r);
        v = point3(w.y * u.z, w.z * u.x - w.x * u.z, -w.y * u.x);
    }
    else
    {
        const T r = reciprocal(evalSqrt(w.y * w.y + w.z * w.z));
        u = point3(T(0), w.z * r, -w.y * r);
        v = point3(w.y * u.z - w.z * u.y, -w.x * u.z, w.x * u.y);
    }
}

template <class T>
void point3<T>::getBarycentrics(const point3& a, const point3& b, const point3& c, const point3& p, T& u,
                                T& v, T& w)
{
    const point3 e0 = b - a;
    const point3 e1 = c - a;
    const point3 e2 = p - a;
    const T d00 = e0.dot(e0);
    const T d01 = e0.dot(e1);
    const T d11 = e1.dot(e1);
    const T d20 = e2.dot(e0);
    const T d21 = e2.dot(e1);
    const T r = reciprocal(d00 * d11 - d01 * d01);
    v = (d11 * d20 - d01 * d21) * r;
    w = (d00 * d21 - d01 * d20) * r;
    u = T(1) - (v + w);
}

namespace
{
// The tetrahedron is flat: weights from the face of largest area, the weight
// of the vertex off that face is 0. False when every face area is 0.
template <class T>
bool flatTetrahedronBarycentrics(const point3<T>& p, const point3<T>& p0, const point3<T>& p1,
                                 const point3<T>& p2, const point3<T>& e0, const point3<T>& e1,
                                 const point3<T>& e2, const point3<T>& d, T bary[4])
{
    const point3<T> g0 = p0 - p2;
    const point3<T> g1 = p1 - p2;
    const point3<T> n3 = g0.cross(g1);
    const point3<T> n0 = e0.cross(e1);
    const point3<T> n1 = e1.cross(e2);
    const point3<T> n2 = e2.cross(e0);
    const T area[4] = {n0.squaredLength(), n1.squaredLength(), n2.squaredLength(), n3.squaredLength()};
    int face = 3;
    T maxArea = area[3];
    for (int k = 0; k < 3; ++k)
    {
        if (area[k] > maxArea)
        {
            face = k;
            maxArea = area[k];
        }
    }
    if (detail::isExactlyZero(maxArea))
        return false;
    const T r = reciprocal(maxArea);
    switch (face)
    {
    case 0:
        bary[0] = n0.dot(d.cross(e1)) * r;
        bary[1] = n0.dot(e0.cross(d)) * r;
        bary[2] = T(0);
        bary[3] = T(1) - bary[0] - bary[1];
        break;
    case 1:
        bary[0] = T(0);
        bary[1] = n1.dot(d.cross(e2)) * r;
        bary[2] = n1.dot(e1.cross(d)) * r;
        bary[3] = T(1) - bary[1] - bary[2];
        break;
    case 2:
        bary[0] = n2.dot(e2.cross(d)) * r;
        bary[1] = T(0);
        bary[2] = n2.dot(d.cross(e0)) * r;
        bary[3] = T(1) - bary[0] - bary[2];
        break;
    default:
    {
        const point3<T> f = p - p2;
        bary[0] = n3.dot(f.cross(g1)) * r;
        bary[1] = n3.dot(g0.cross(f)) * r;
        bary[2] = T(1) - bary[0] - bary[1];
        bary[3] = T(0);
        break;
    }
    }
    return true;
}

// Every face area is 0: weights from the longest edge. False when all four
// points coincide.
template <class T>
bool sliverTetrahedronBarycentrics(const point3<T>& p, const point3<T>& p0, const point3<T>& p1,
                                   const point3<T>& p2, const point3<T>& e0, const point3<T>& e1,
                                   const point3<T>& e2, const point3<T>& d, T bary[4])
{
    const T len[6] = {e0.squaredLength(),        e1.squaredLength(),        e2.squaredLength(),
                      (p0 - p2).squaredLength(), (p1 - p2).squaredLength(), (p0 - p1).squaredLength()};
    int edge = 0;
    T maxLen = len[0];
    for (int k = 1; k < 6; ++k)
    {
        if (len[k] > maxLen)
        {
            edge = k;
            maxLen = len[k];
        }
    }
    if (detail::isExactlyZero(maxLen))
        return false;
    const T r = reciprocal(maxLen);
    bary[0] = bary[1] = bary[2] = bary[3] = T(0);
    switch (edge)
    {
    case 0:
        bary[0] = d.dot(e0) * r;
        bary[3] = T(1) - bary[0];
        break;
    case 1:
        bary[1] = d.dot(e1) * r;
        bary[3] = T(1) - bary[1];
        break;
    case 2:
        bary[2] = d.dot(e2) * r;
        bary[3] = T(1) - bary[2];
        break;
    case 3:
        bary[0] = (p - p2).dot(p0 - p2) * r;
        bary[2] = T(1) - bary[0];
        break;
    case 4:
        bary[1] = (p - p2).dot(p1 - p2) * r;
        bary[2] = T(1) - bary[1];
        break;
    default:
        bary[0] = (p - p1).dot(p0 - p1) * r;
        bary[1] = T(1) - bary[0];
        break;
    }
    return true;
}
} // namespace

template <class T>
void point3<T>::getBarycentrics(const point3& p0, const point3& p1, const point3& p2, const point3& p3,
                                T bary[4]) const
{
    point3 e0 = p0 - p3;
    point3 e1 = p1 - p3;
    point3 e2 = p2 - p3;
    point3 d = *this - p3;

    // Scaling by the largest component keeps the system well conditioned.
    T m = T(0);
    const point3* edges[3] = {&e0, &e1, &e2};
    for (const point3* e : edges)
    {
        for (int c = 0; c < 3; ++c)
        {
            const T a = evalAbs((*e)[c]);
            if (a > m)
                m = a;
        }
    }
    if (m > T(1))
    {
        const T inv = reciprocal(m);
        e0 *= inv;
        e1 *= inv;
        e2 *= inv;
        d *= inv;
    }

    const point3 c12 = e1.cross(e2);
    const T det = e0.dot(c12);
    if (!detail::isExactlyZero(det))
    {
        const T r = reciprocal(det);
        bary[0] = d.dot(c12) * r;
        bary[1] = d.dot(e2.cross(e0)) * r;
        bary[2] = d.dot(e0.cross(e1)) * r;
        bary[3] = T(1) - bary[0] - bary[1] - bary[2];
        return;
    }
    if (flatTetrahedronBarycentrics(*this, p0, p1, p2, e0, e1, e2, d, bary))
        return;
    if (sliverTetrahedronBarycentrics(*this, p0, p1, p2, e0, e1, e2, d, bary))
        return;
    bary[0] = bary[1] = bary[2] = bary[3] = T(1) / T(4);
}

template <class T> point3<T> point3<T>::operator*(const matrix3<T>& m) const
{
    return point3(x * m(0, 0) + y * m(1, 0) + z * m(2, 0), x * m(0, 1) + y * m(1, 1) + z * m(2, 1),
                  x * m(0, 2) + y * m(1, 2) + z * m(2, 2));
}

template <class T> point3<T> point3<T>::operator*(const matrix4<T>& m) const
{
    point3 r(x * m(0, 0) + y * m(1, 0) + z * m(2, 0) + m(3, 0),
             x * m(0, 1) + y * m(1, 1) + z * m(2, 1) + m(3, 1),
             x * m(0, 2) + y * m(1, 2) + z * m(2, 2) + m(3, 2));
    const T w = x * m(0, 3) + y * m(1, 3) + z * m(2, 3) + m(3, 3);
    if (!detail::isExactlyZero(w))
        r *= reciprocal(w);
    return r;
}

template <class T> point4<T> point3<T>::xyz0() const
{
    return point4<T>(x, y, z, T(0));
}
template <class T> point4<T> point3<T>::xyz1() const
{
    return point4<T>(x, y, z, T(1));
}

template class point3<int>;
template class point3<float>;
template class point3<double>;

} // namespace MATH
} // namespace RIR
