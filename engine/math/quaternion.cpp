#include "engine/math/quaternion.h"

#include "engine/math/mathBase.h"
#include "engine/math/mathEval.h"
#include "engine/math/matrix3.h"
#include "engine/math/matrix4.h"

#include <cstring>

namespace RIR
{
namespace MATH
{

using detail::evalAbs;
using detail::evalCos;
using detail::evalSin;
using detail::evalSqrt;
using detail::reciprocal;

template <class T> const int quaternion<T>::ms_iNext[3] = {1, 2, 0};

namespace
{
// 2 s and 1 - 2 s of a float product sum: the factor and the subtraction in
// double, rounded once. Integer components stay in integer arithmetic.
template <class T> T twice(T s)
{
    if constexpr (std::is_integral<T>::value)
        return T(2) * s;
    else
        return static_cast<T>(2.0 * static_cast<double>(s));
}
template <class T> T oneMinusTwice(T s)
{
    if constexpr (std::is_integral<T>::value)
        return T(1) - T(2) * s;
    else
        return static_cast<T>(1.0 - 2.0 * static_cast<double>(s));
}
} // namespace

template <class T> quaternion<T>::quaternion(const matrix3<T>& rotation)
{
    fromRotationMatrix(rotation);
}

template <class T> quaternion<T>::quaternion(const point3<T> columns[3])
{
    fromRotationMatrix(columns);
}

template <class T> quaternion<T>::quaternion(const point3<T>& axis, T angle)
{
    fromAxisAngle(axis, angle);
}

template <class T> const quaternion<T>& quaternion<T>::IDENTITY()
{
    static const quaternion q(T(1), T(0), T(0), T(0));
    return q;
}

template <class T> const quaternion<T>& quaternion<T>::ZERO()
{
    static const quaternion q(T(0), T(0), T(0), T(0));
    return q;
}

template <class T> quaternion<T> quaternion<T>::operator/(T s) const
{
    quaternion r(*this);
    return r /= s;
}

template <class T> quaternion<T>& quaternion<T>::operator+=(const quaternion& q)
{
    w += q.w;
    x += q.x;
    y += q.y;
    z += q.z;
    return *this;
}

template <class T> quaternion<T>& quaternion<T>::operator-=(const quaternion& q)
{
    w -= q.w;
    x -= q.x;
    y -= q.y;
    z -= q.z;
    return *this;
}

template <class T> quaternion<T>& quaternion<T>::operator*=(T s)
{
    w *= s;
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

template <class T> quaternion<T>& quaternion<T>::operator/=(T s)
{
    if (detail::isExactlyZero(s))
    {
        w = x = y = z = mathBase<T>::MAX_T();
        return *this;
    }
    return *this *= reciprocal(s);
}

template <class T> quaternion<T> quaternion<T>::operator*(const quaternion& q) const
{
    return quaternion(w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
                      w * q.y + y * q.w + z * q.x - x * q.z, w * q.z + z * q.w + x * q.y - y * q.x);
}

template <class T> T quaternion<T>::norm() const
{
    return evalSqrt(squaredNorm());
}

template <class T> T quaternion<T>::length() const
{
    return evalSqrt(squaredNorm());
}

template <class T> quaternion<T>& quaternion<T>::normalize()
{
    const T len = length();
    if (len > T(0))
        return *this *= reciprocal(len);
    w = x = y = z = T(0);
    return *this;
}

template <class T> quaternion<T> quaternion<T>::conjugate() const
{
    return quaternion(w, -x, -y, -z);
}

template <class T> quaternion<T> quaternion<T>::inverse() const
{
    const T n = squaredNorm();
    if (!(n > T(0)))
        return ZERO();
    return conjugate() *= reciprocal(n);
}

namespace
{
// (w, f x, f y, f z) when sin(a) is not 0, otherwise (w, x, y, z): the vector
// part of exp (f = sin(a) / a) and log (f = a / sin(a)).
template <class T> quaternion<T> withScaledVector(T w, const quaternion<T>& q, T a, bool sineOverAngle)
{
    const T s = evalSin(a);
    if (!(evalAbs(s) > T(0)))
        return quaternion<T>(w, q.x, q.y, q.z);
    const T f = sineOverAngle ? s / a : a / s;
    return quaternion<T>(w, q.x * f, q.y * f, q.z * f);
}
} // namespace

template <class T> quaternion<T> quaternion<T>::exp() const
{
    const T a = evalSqrt((x * x + y * y) + z * z);
    return withScaledVector(evalCos(a), *this, a, true);
}

template <class T> quaternion<T> quaternion<T>::log() const
{
    if (!(evalAbs(w) < T(1)))
        return quaternion(T(0), x, y, z);
    return withScaledVector(T(0), *this, mathBase<T>::aCos(w), false);
}

template <class T> quaternion<T>& quaternion<T>::fromAxisAngle(const point3<T>& axis, T angle)
{
    const T half = angle * static_cast<T>(0.5);
    const T s = evalSin(half);
    w = evalCos(half);
    x = s * axis.x;
    y = s * axis.y;
    z = s * axis.z;
    return *this;
}

template <class T> void quaternion<T>::toAxisAngle(point3<T>& axis, T& angle) const
{
    const T s2 = (x * x + y * y) + z * z;
    if (detail::isExactlyZero(s2))
    {
        angle = T(0);
        axis = point3<T>(T(1), T(0), T(0));
        return;
    }
    angle = T(2) * mathBase<T>::aCos(w);
    const T r = reciprocal(evalSqrt(s2));
    axis = point3<T>(x * r, y * r, z * r);
}

template <class T> void quaternion<T>::rotationElements(T r[9]) const
{
    r[0] = oneMinusTwice(y * y + z * z);
    r[1] = twice(x * y - w * z);
    r[2] = twice(x * z + w * y);
    r[3] = twice(x * y + w * z);
    r[4] = oneMinusTwice(x * x + z * z);
    r[5] = twice(y * z - w * x);
    r[6] = twice(x * z - w * y);
    r[7] = twice(y * z + w * x);
    r[8] = oneMinusTwice(x * x + y * y);
}

template <class T> void quaternion<T>::fromRotationElements(const T r[9])
{
    const T half = static_cast<T>(0.5);
    const T trace = r[0] + r[4] + r[8];
    if (trace > T(0))
    {
        const T s = evalSqrt(trace + T(1));
        w = half * s;
        const T f = detail::divide(half, s);
        x = (r[7] - r[5]) * f;
        y = (r[2] - r[6]) * f;
        z = (r[3] - r[1]) * f;
        return;
    }
    int i = 0;
    if (r[4] > r[0])
        i = 1;
    if (r[8] > r[4 * i])
        i = 2;
    const int j = ms_iNext[i];
    const int k = ms_iNext[j];
    auto at = [r](int row, int column) { return r[3 * row + column]; };
    const T s = evalSqrt(at(i, i) - at(j, j) - at(k, k) + T(1));
    T* v = &x;
    v[i] = half * s;
    const T f = detail::divide(half, s);
    w = (at(k, j) - at(j, k)) * f;
    v[j] = (at(j, i) + at(i, j)) * f;
    v[k] = (at(k, i) + at(i, k)) * f;
}

template <class T> quaternion<T>& quaternion<T>::fromRotationMatrix(const matrix3<T>& rotation)
{
    T r[9];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            r[3 * row + column] = rotation(row, column);
    fromRotationElements(r);
    return *this;
}

template <class T> quaternion<T>& quaternion<T>::fromRotationMatrix(const point3<T> columns[3])
{
    T r[9];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            r[3 * row + column] = columns[column][row];
    fromRotationElements(r);
    return *this;
}

template <class T> void quaternion<T>::toRotationMatrix(matrix3<T>& rotation) const
{
    T r[9];
    rotationElements(r);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation(row, column) = r[3 * row + column];
}

template <class T> void quaternion<T>::toRotationMatrix(point3<T> columns[3]) const
{
    T r[9];
    rotationElements(r);
    for (int column = 0; column < 3; ++column)
        columns[column] = point3<T>(r[column], r[3 + column], r[6 + column]);
}

template <class T> void quaternion<T>::ToMatrix(matrix3<T>& rotation) const
{
    T r[9];
    rotationElements(r);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation(row, column) = r[3 * column + row];
}

template <class T> void quaternion<T>::ToMatrix(matrix4<T>& rotation) const
{
    T r[9];
    rotationElements(r);
    rotation.setIdentity();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation(row, column) = r[3 * column + row];
}

template <class T> point3<T> quaternion<T>::rotate(const point3<T>& v) const
{
    T r[9];
    rotationElements(r);
    return point3<T>(r[0] * v.x + r[1] * v.y + r[2] * v.z, r[3] * v.x + r[4] * v.y + r[5] * v.z,
                     r[6] * v.x + r[7] * v.y + r[8] * v.z);
}

template <class T> quaternion<T>& quaternion<T>::align(const point3<T>& d1, const point3<T>& d2)
{
    point3<T> b = d1 + d2;
    b.normalize();
    w = d1.dot(b);
    if (!detail::isExactlyZero(w))
    {
        const point3<T> c = d1.cross(b);
        x = c.x;
        y = c.y;
        z = c.z;
        return *this;
    }
    // Opposite directions: a half turn about an axis perpendicular to d1.
    if (evalAbs(d1.x) >= evalAbs(d1.y))
    {
        const T r = reciprocal(evalSqrt(d1.x * d1.x + d1.z * d1.z));
        x = -d1.z * r;
        y = T(0);
        z = d1.x * r;
    }
    else
    {
        const T r = reciprocal(evalSqrt(d1.y * d1.y + d1.z * d1.z));
        x = T(0);
        y = d1.z * r;
        z = -d1.y * r;
    }
    return *this;
}

namespace
{
// c0 p + c1 q; the inputs are read before the result is formed.
template <class T> quaternion<T> blend(T c0, const quaternion<T>& p, T c1, const quaternion<T>& q)
{
    return quaternion<T>(c0 * p.w + c1 * q.w, c0 * p.x + c1 * q.x, c0 * p.y + c1 * q.y, c0 * p.z + c1 * q.z);
}
} // namespace

template <class T> quaternion<T>& quaternion<T>::slerp(T t, const quaternion& p, const quaternion& q)
{
    const T a = mathBase<T>::aCos(p.dot(q));
    if (!(evalAbs(a) > T(0)))
        return *this = p;
    const T invSin = reciprocal(evalSin(a));
    const T c0 = evalSin((T(1) - t) * a) * invSin;
    const T c1 = evalSin(t * a) * invSin;
    return *this = blend(c0, p, c1, q);
}

template <class T>
quaternion<T>& quaternion<T>::slerpExtraSpins(T t, const quaternion& p, const quaternion& q, int extraSpins)
{
    const T a = mathBase<T>::aCos(p.dot(q));
    if (!(evalAbs(a) > T(0)))
        return *this = p;
    const T invSin = reciprocal(evalSin(a));
    const T phase = mathBase<T>::PI() * static_cast<T>(extraSpins) * t;
    const T c0 = evalSin((T(1) - t) * a - phase) * invSin;
    const T c1 = evalSin(t * a + phase) * invSin;
    return *this = blend(c0, p, c1, q);
}

template <class T>
quaternion<T>& quaternion<T>::intermediate(const quaternion& q0, const quaternion& q1, const quaternion& q2)
{
    const quaternion c = q1.conjugate();
    const quaternion g = ((c * q0).log() + (c * q2).log()) * static_cast<T>(-0.25);
    return *this = q1 * g.exp();
}

template <class T>
quaternion<T>& quaternion<T>::squad(T t, const quaternion& q0, const quaternion& a0, const quaternion& a1,
                                    const quaternion& q1)
{
    quaternion s1, s2;
    s1.slerp(t, q0, q1);
    s2.slerp(t, a0, a1);
    return slerp(T(2) * t * (T(1) - t), s1, s2);
}

template <class T>
void quaternion<T>::decomposeTwistTimesSwing(const point3<T>& d1, quaternion& twist, quaternion& swing) const
{
    quaternion s;
    s.align(d1, rotate(d1));
    const quaternion t = *this * s.conjugate();
    swing = s;
    twist = t;
}

template <class T>
void quaternion<T>::decomposeSwingTimesTwist(const point3<T>& d1, quaternion& swing, quaternion& twist) const
{
    quaternion s;
    s.align(d1, rotate(d1));
    const quaternion t = s.conjugate() * *this;
    swing = s;
    twist = t;
}

template <class T> int quaternion<T>::compareArrays(const quaternion& q) const
{
    return std::memcmp(&w, &q.w, 4 * sizeof(T));
}

template class quaternion<float>;
template class quaternion<double>;

// The int quaternion: a plain 4-tuple with the matrix conversions.
template const quaternion<int>& quaternion<int>::IDENTITY();
template const quaternion<int>& quaternion<int>::ZERO();
template quaternion<int>& quaternion<int>::fromRotationMatrix(const matrix3<int>&);
template quaternion<int>& quaternion<int>::fromRotationMatrix(const point3<int>*);
template void quaternion<int>::toRotationMatrix(matrix3<int>&) const;
template void quaternion<int>::toRotationMatrix(point3<int>*) const;

} // namespace MATH
} // namespace RIR
