#include "engine/math/point2.h"

#include "engine/math/mathBase.h"
#include "engine/math/mathEval.h"

#include <cstring>

namespace RIR
{
namespace MATH
{

using detail::evalAbs;
using detail::evalSqrt;
using detail::reciprocal;

template <class T> void point2<T>::from(const void* p)
{
    std::memcpy(&x, p, 2 * sizeof(T));
}

template <class T> point2<T> point2<T>::operator/(T s) const
{
    point2 r(*this);
    r /= s;
    return r;
}

template <class T> point2<T>& point2<T>::operator/=(T s)
{
    if (detail::isExactlyZero(s))
    {
        x = y = mathBase<T>::MAX_T();
        return *this;
    }
    const T r = reciprocal(s);
    x *= r;
    y *= r;
    return *this;
}

template <class T> point2<T> point2<T>::unitPerp() const
{
    point2 p = perp();
    p.normalize();
    return p;
}

template <class T> void point2<T>::computeExtremes(int count, const point2* points, point2& min, point2& max)
{
    detail::componentExtremes<2>(count, points, min, max);
}

template <class T> point2<T> point2<T>::interpolate(const point2& a, const point2& b, T t)
{
    const T s = T(1) - t;
    return point2(s * a.x + t * b.x, s * a.y + t * b.y);
}

template <class T> void point2<T>::orthonormalize(point2& u, point2& v)
{
    u.normalize();
    v -= u * u.dot(v);
    v.normalize();
}

template <class T> void point2<T>::generateOrthonormalBasis(point2& u, point2& v, bool unitLengthV)
{
    if (!unitLengthV)
        v.normalize();
    u = v.perp();
}

template <class T>
void point2<T>::getBarycentrics(const point2& p0, const point2& p1, const point2& p2, T bary[3]) const
{
    point2 d0 = p0 - p2;
    point2 d1 = p1 - p2;
    point2 d2 = *this - p2;

    T m = T(0);
    const T comps[4] = {d0.x, d0.y, d1.x, d1.y};
    for (T c : comps)
    {
        const T a = evalAbs(c);
        if (a > m)
            m = a;
    }
    if (m > T(1))
    {
        const T inv = reciprocal(m);
        d0 *= inv;
        d1 *= inv;
        d2 *= inv;
    }

    const T det = d0.x * d1.y - d0.y * d1.x;
    if (evalAbs(det) > T(0))
    {
        const T r = reciprocal(det);
        bary[0] = (d2.x * d1.y - d2.y * d1.x) * r;
        bary[1] = (d0.x * d2.y - d0.y * d2.x) * r;
        bary[2] = T(1) - bary[0] - bary[1];
        return;
    }

    // Degenerate triangle: the longest edge carries the weights.
    int edge = 2;
    T maxLen = (p0 - p1).squaredLength();
    const T len1 = d1.squaredLength();
    if (len1 > maxLen)
    {
        edge = 1;
        maxLen = len1;
    }
    const T len0 = d0.squaredLength();
    if (len0 > maxLen)
    {
        edge = 0;
        maxLen = len0;
    }
    if (detail::isExactlyZero(maxLen))
    {
        bary[0] = bary[1] = bary[2] = T(1) / T(3);
        return;
    }
    const T r = reciprocal(maxLen);
    switch (edge)
    {
    case 0:
        bary[0] = d2.dot(d0) * r;
        bary[1] = T(0);
        bary[2] = T(1) - bary[0];
        break;
    case 1:
        bary[0] = T(0);
        bary[1] = d2.dot(d1) * r;
        bary[2] = T(1) - bary[1];
        break;
    default:
        bary[0] = (*this - p1).dot(p0 - p1) * r;
        bary[1] = T(1) - bary[0];
        bary[2] = T(0);
        break;
    }
}

template class point2<int>;
template class point2<float>;
template class point2<double>;

} // namespace MATH
} // namespace RIR
