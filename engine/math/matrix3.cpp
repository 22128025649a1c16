#include "engine/math/matrix3.h"

#include "engine/math/mathBase.h"
#include "engine/math/mathEval.h"
#include "engine/math/matrix4.h"

#include <algorithm>
#include <cstring>

namespace RIR
{
namespace MATH
{

using detail::evalAtan2;
using detail::evalCos;
using detail::evalSin;
using detail::evalSqrt;
using detail::reciprocal;

template <class T> matrix3<T>::matrix3(bool zero)
{
    if (zero)
        setZero();
    else
        setIdentity();
}

template <class T> matrix3<T>::matrix3(T m00, T m01, T m02, T m10, T m11, T m12, T m20, T m21, T m22)
{
    m[0] = m00;
    m[1] = m01;
    m[2] = m02;
    m[3] = m10;
    m[4] = m11;
    m[5] = m12;
    m[6] = m20;
    m[7] = m21;
    m[8] = m22;
}

template <class T> matrix3<T>::matrix3(const T* const values)
{
    std::memcpy(m, values, sizeof(m));
}

template <class T> matrix3<T>::matrix3(const point3<T>* vectors, bool asColumns)
{
    for (int k = 0; k < 3; ++k)
    {
        if (asColumns)
            setColumn(k, vectors[k]);
        else
            setRow(k, vectors[k]);
    }
}

template <class T>
matrix3<T>::matrix3(const point3<T>& u0, const point3<T>& u1, const point3<T>& u2, bool asColumns)
{
    const point3<T> vectors[3] = {u0, u1, u2};
    *this = matrix3(vectors, asColumns);
}

template <class T> matrix3<T>::matrix3(T d0, T d1, T d2)
{
    setDiagonal(d0, d1, d2);
}
template <class T> matrix3<T>::matrix3(const point3<T>& u, const point3<T>& v)
{
    setTensorProduct(u, v);
}
template <class T> matrix3<T>::matrix3(T angle, const point3<T>& axis)
{
    setRotateRad(angle, axis);
}

template <class T> matrix3<T> matrix3<T>::ZERO()
{
    return matrix3(true);
}
template <class T> matrix3<T> matrix3<T>::IDENTITY()
{
    return matrix3(false);
}

template <class T> matrix3<T>& matrix3<T>::setZero()
{
    for (T& e : m)
        e = T(0);
    return *this;
}

template <class T> matrix3<T>& matrix3<T>::setIdentity()
{
    setZero();
    m[0] = m[4] = m[8] = T(1);
    return *this;
}

template <class T> matrix3<T>& matrix3<T>::setDiagonal(T d0, T d1, T d2)
{
    setZero();
    m[0] = d0;
    m[4] = d1;
    m[8] = d2;
    return *this;
}

template <class T> matrix3<T>& matrix3<T>::setTensorProduct(const point3<T>& u, const point3<T>& v)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[indexOf(r, c)] = u[r] * v[c];
    return *this;
}

template <class T> void matrix3<T>::setExternalProduct(const point3<T>& u, const point3<T>& v)
{
    setTensorProduct(u, v);
}

template <class T> point3<T> matrix3<T>::getRow(int row) const
{
    return point3<T>(m[3 * row], m[3 * row + 1], m[3 * row + 2]);
}

template <class T> void matrix3<T>::setRow(int row, const point3<T>& p)
{
    m[3 * row] = p.x;
    m[3 * row + 1] = p.y;
    m[3 * row + 2] = p.z;
}

template <class T> point3<T> matrix3<T>::getColumn(int column) const
{
    return point3<T>(m[column], m[3 + column], m[6 + column]);
}

template <class T> void matrix3<T>::setColumn(int column, const point3<T>& p)
{
    m[column] = p.x;
    m[3 + column] = p.y;
    m[6 + column] = p.z;
}

template <class T> void matrix3<T>::getColumnMajor(T* out) const
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[3 * c + r] = m[indexOf(r, c)];
}

template <class T> T matrix3<T>::getTrace() const
{
    return m[0] + m[4] + m[8];
}

template <class T> int matrix3<T>::compareArrays(const matrix3& b) const
{
    return std::memcmp(m, b.m, sizeof(m));
}

template <class T> matrix3<T> matrix3<T>::operator+(const matrix3& b) const
{
    matrix3 r(*this);
    return r += b;
}

template <class T> matrix3<T> matrix3<T>::operator-(const matrix3& b) const
{
    matrix3 r(*this);
    return r -= b;
}

template <class T> matrix3<T>& matrix3<T>::operator+=(const matrix3& b)
{
    for (int k = 0; k < 9; ++k)
        m[k] += b.m[k];
    return *this;
}

template <class T> matrix3<T>& matrix3<T>::operator-=(const matrix3& b)
{
    for (int k = 0; k < 9; ++k)
        m[k] -= b.m[k];
    return *this;
}

template <class T> matrix3<T> matrix3<T>::operator-() const
{
    matrix3 r(*this);
    for (T& e : r.m)
        e = -e;
    return r;
}

template <class T> matrix3<T> matrix3<T>::operator*(T s) const
{
    matrix3 r(*this);
    return r *= s;
}

template <class T> matrix3<T>& matrix3<T>::operator*=(T s)
{
    for (T& e : m)
        e *= s;
    return *this;
}

template <class T> matrix3<T> matrix3<T>::operator/(T s) const
{
    matrix3 r(*this);
    return r /= s;
}

template <class T> matrix3<T>& matrix3<T>::operator/=(T s)
{
    if (detail::isExactlyZero(s))
    {
        for (T& e : m)
            e = mathBase<T>::MAX_T();
        return *this;
    }
    return *this *= reciprocal(s);
}

template <class T> matrix3<T> matrix3<T>::operator*(const matrix3& b) const
{
    matrix3 r(true);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            T s = T(0);
            for (int k = 0; k < 3; ++k)
                s += m[indexOf(i, k)] * b.m[indexOf(k, j)];
            r.m[indexOf(i, j)] = s;
        }
    return r;
}

template <class T> point3<T> matrix3<T>::operator*(const point3<T>& p) const
{
    point3<T> r;
    for (int i = 0; i < 3; ++i)
    {
        T s = T(0);
        s += m[indexOf(i, 0)] * p.x;
        s += m[indexOf(i, 1)] * p.y;
        s += m[indexOf(i, 2)] * p.z;
        r[i] = s;
    }
    return r;
}

template <class T> matrix3<T> matrix3<T>::timesDiagonal(const point3<T>& p) const
{
    matrix3 r(*this);
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c)
            r.m[indexOf(row, c)] *= p[c];
    return r;
}

template <class T> matrix3<T> matrix3<T>::diagonalTimes(const point3<T>& p) const
{
    matrix3 r(*this);
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c)
            r.m[indexOf(row, c)] *= p[row];
    return r;
}

template <class T> T matrix3<T>::qForm(const point3<T>& u, const point3<T>& v) const
{
    T s = T(0);
    for (int i = 0; i < 3; ++i)
    {
        T mv = T(0);
        for (int j = 0; j < 3; ++j)
            mv += m[indexOf(i, j)] * v[j];
        s += u[i] * mv;
    }
    return s;
}

template <class T> matrix3<T> matrix3<T>::getTranspose() const
{
    matrix3 r(*this);
    return r.setTranspose();
}

template <class T> matrix3<T>& matrix3<T>::setTranspose()
{
    std::swap(m[1], m[3]);
    std::swap(m[2], m[6]);
    std::swap(m[5], m[7]);
    return *this;
}

template <class T> matrix3<T> matrix3<T>::transposeTimes(const matrix3& b) const
{
    return getTranspose() * b;
}

template <class T> matrix3<T> matrix3<T>::timesTranspose(const matrix3& b) const
{
    return *this * b.getTranspose();
}

template <class T> T matrix3<T>::determinant() const
{
    return (m[5] * m[6] - m[3] * m[8]) * m[1] + (m[4] * m[8] - m[7] * m[5]) * m[0] +
           (m[7] * m[3] - m[4] * m[6]) * m[2];
}

template <class T> matrix3<T> matrix3<T>::adjoint() const
{
    return matrix3(m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
                   m[6] * m[5] - m[3] * m[8], m[0] * m[8] - m[6] * m[2], m[3] * m[2] - m[0] * m[5],
                   m[3] * m[7] - m[6] * m[4], m[6] * m[1] - m[0] * m[7], m[0] * m[4] - m[3] * m[1]);
}

template <class T> matrix3<T> matrix3<T>::inverse() const
{
    matrix3 a = adjoint();
    const T det = m[0] * a.m[0] + m[1] * a.m[3] + m[2] * a.m[6];
    if (detail::isExactlyZero(det))
        return matrix3(true);
    return a /= det;
}

template <class T> matrix3<T>& matrix3<T>::setRotateRad(T angle, const point3<T>& axis)
{
    const T c = evalCos(angle);
    const T s = evalSin(angle);
    const T g = T(1) - c;
    const T x = axis.x, y = axis.y, z = axis.z;
    m[0] = x * x * g + c;
    m[1] = x * y * g - z * s;
    m[2] = x * z * g + y * s;
    m[3] = x * y * g + z * s;
    m[4] = y * y * g + c;
    m[5] = y * z * g - x * s;
    m[6] = x * z * g - y * s;
    m[7] = y * z * g + x * s;
    m[8] = z * z * g + c;
    return *this;
}

template <class T> matrix3<T>& matrix3<T>::setRotateRad(T angle, T x, T y, T z)
{
    return setRotateRad(angle, point3<T>(x, y, z));
}

namespace
{
template <class T> matrix3<T> rotationX(T a)
{
    const T c = evalCos(a), s = evalSin(a);
    return matrix3<T>(T(1), T(0), T(0), T(0), c, -s, T(0), s, c);
}
template <class T> matrix3<T> rotationY(T a)
{
    const T c = evalCos(a), s = evalSin(a);
    return matrix3<T>(c, T(0), s, T(0), T(1), T(0), -s, T(0), c);
}
template <class T> matrix3<T> rotationZ(T a)
{
    const T c = evalCos(a), s = evalSin(a);
    return matrix3<T>(c, -s, T(0), s, c, T(0), T(0), T(0), T(1));
}
} // namespace

template <class T> matrix3<T>& matrix3<T>::fromEulerAnglesXYZ(T a1, T a2, T a3)
{
    return *this = rotationX(a1) * (rotationY(a2) * rotationZ(a3));
}
template <class T> matrix3<T>& matrix3<T>::fromEulerAnglesXZY(T a1, T a2, T a3)
{
    return *this = rotationX(a1) * (rotationZ(a2) * rotationY(a3));
}
template <class T> matrix3<T>& matrix3<T>::fromEulerAnglesYXZ(T a1, T a2, T a3)
{
    return *this = rotationY(a1) * (rotationX(a2) * rotationZ(a3));
}
template <class T> matrix3<T>& matrix3<T>::fromEulerAnglesYZX(T a1, T a2, T a3)
{
    return *this = rotationY(a1) * (rotationZ(a2) * rotationX(a3));
}
template <class T> matrix3<T>& matrix3<T>::fromEulerAnglesZXY(T a1, T a2, T a3)
{
    return *this = rotationZ(a1) * (rotationX(a2) * rotationY(a3));
}
template <class T> matrix3<T>& matrix3<T>::fromEulerAnglesZYX(T a1, T a2, T a3)
{
    return *this = rotationZ(a1) * (rotationY(a2) * rotationX(a3));
}

template <class T> matrix3<T>& matrix3<T>::setScale(T sx, T sy)
{
    return setDiagonal(sx, sy, T(1));
}

template <class T> matrix3<T>& matrix3<T>::setTranslate(T tx, T ty)
{
    setIdentity();
    m[6] = tx;
    m[7] = ty;
    return *this;
}

template <class T> void matrix3<T>::orthonormalize()
{
    const point3<T> c0 = getColumn(0), c1 = getColumn(1), c2 = getColumn(2);
    const point3<T> q0 = c0 * reciprocal(c0.length());
    point3<T> q1 = c1 - q0 * q0.dot(c1);
    q1 = q1 * reciprocal(q1.length());
    point3<T> q2 = c2 - q1 * q1.dot(c2) - q0 * q0.dot(c2);
    q2 = q2 * reciprocal(q2.length());
    setColumn(0, q0);
    setColumn(1, q1);
    setColumn(2, q2);
}

template <class T>
void matrix3<T>::setCrossCovariance(const std::vector<point3<T>>& P, const std::vector<point3<T>>& Q,
                                    point3<T>& centroidP, point3<T>& centroidQ)
{
    setZero();
    centroidP.setZero();
    centroidQ.setZero();
    // Pairs exist only as far as the shorter list reaches.
    const size_t pairs = std::min(P.size(), Q.size());
    for (size_t i = 0; i < pairs; ++i)
    {
        centroidP += P[i];
        centroidQ += Q[i];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[indexOf(r, c)] += P[i][r] * Q[i][c];
    }
    centroidP /= static_cast<T>(P.size());
    centroidQ /= static_cast<T>(Q.size());
    *this /= static_cast<T>(P.size());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[indexOf(r, c)] -= centroidP[r] * centroidQ[c];
}

namespace
{
// The angles of one Euler order: unique when the key lies strictly inside
// (-1, 1); otherwise the gimbal fallback of the matching side. A key that is
// not a number takes the upper side.
template <class T> struct eulerReading
{
    T first, middle, last;
    bool unique;
};

template <class T> T halfPi(T sign)
{
    return mathBase<T>::PI() * (sign * static_cast<T>(0.5));
}

template <class T> bool keyIsInside(T key)
{
    return key > T(-1) && key < T(1);
}
} // namespace

template <class T> bool matrix3<T>::toEulerAnglesXYZ(T& x, T& y, T& z) const
{
    const T key = m[2];
    if (keyIsInside(key))
    {
        x = evalAtan2(-m[5], m[8]);
        y = mathBase<T>::aSin(key);
        z = evalAtan2(-m[1], m[0]);
        return true;
    }
    if (key <= T(-1))
    {
        x = -evalAtan2(m[3], m[4]);
        y = halfPi(T(-1));
    }
    else
    {
        x = evalAtan2(m[3], m[4]);
        y = halfPi(T(1));
    }
    z = T(0);
    return false;
}

template <class T> bool matrix3<T>::toEulerAnglesXZY(T& x, T& z, T& y) const
{
    const T key = m[1];
    if (keyIsInside(key))
    {
        x = evalAtan2(m[7], m[4]);
        z = mathBase<T>::aSin(-key);
        y = evalAtan2(m[2], m[0]);
        return true;
    }
    if (key <= T(-1))
    {
        x = evalAtan2(m[6], m[8]);
        z = halfPi(T(1));
    }
    else
    {
        x = evalAtan2(-m[6], m[8]);
        z = halfPi(T(-1));
    }
    y = T(0);
    return false;
}

template <class T> bool matrix3<T>::toEulerAnglesYXZ(T& y, T& x, T& z) const
{
    const T key = m[5];
    if (keyIsInside(key))
    {
        y = evalAtan2(m[2], m[8]);
        x = mathBase<T>::aSin(-key);
        z = evalAtan2(m[3], m[4]);
        return true;
    }
    if (key <= T(-1))
    {
        y = evalAtan2(m[1], m[0]);
        x = halfPi(T(1));
    }
    else
    {
        y = evalAtan2(-m[1], m[0]);
        x = halfPi(T(-1));
    }
    z = T(0);
    return false;
}

template <class T> bool matrix3<T>::toEulerAnglesYZX(T& y, T& z, T& x) const
{
    const T key = m[3];
    if (keyIsInside(key))
    {
        y = evalAtan2(-m[6], m[0]);
        z = mathBase<T>::aSin(key);
        x = evalAtan2(-m[5], m[4]);
        return true;
    }
    if (key <= T(-1))
    {
        y = -evalAtan2(m[7], m[8]);
        z = halfPi(T(-1));
    }
    else
    {
        y = evalAtan2(m[7], m[8]);
        z = halfPi(T(1));
    }
    x = T(0);
    return false;
}

template <class T> bool matrix3<T>::toEulerAnglesZXY(T& z, T& x, T& y) const
{
    const T key = m[7];
    if (keyIsInside(key))
    {
        z = evalAtan2(-m[1], m[4]);
        x = mathBase<T>::aSin(key);
        y = evalAtan2(-m[6], m[8]);
        return true;
    }
    if (key <= T(-1))
    {
        z = -evalAtan2(m[2], m[0]);
        x = halfPi(T(-1));
    }
    else
    {
        z = evalAtan2(m[2], m[0]);
        x = halfPi(T(1));
    }
    y = T(0);
    return false;
}

template <class T> bool matrix3<T>::toEulerAnglesZYX(T& z, T& y, T& x) const
{
    const T key = m[6];
    if (keyIsInside(key))
    {
        z = evalAtan2(m[3], m[0]);
        y = mathBase<T>::aSin(-key);
        x = evalAtan2(m[7], m[8]);
        return true;
    }
    if (key <= T(-1))
    {
        z = -evalAtan2(m[1], m[2]);
        y = halfPi(T(1));
    }
    else
    {
        z = evalAtan2(-m[1], -m[2]);
        y = halfPi(T(-1));
    }
    x = T(0);
    return false;
}

template <class T> void matrix3<T>::toAxisAngle(point3<T>& axis, T& angle) const
{
    const T x = (m[0] + m[4] + m[8] - T(1)) * static_cast<T>(0.5);
    angle = mathBase<T>::aCos(x);
    if (!(angle > T(0)))
    {
        axis = point3<T>(T(1), T(0), T(0));
        return;
    }
    if (angle < mathBase<T>::PI())
    {
        axis = point3<T>(m[7] - m[5], m[2] - m[6], m[3] - m[1]);
        axis.normalize();
        return;
    }
    // A half turn: the axis from the largest diagonal element.
    const T half = static_cast<T>(0.5);
    if (m[0] >= m[4] && m[0] >= m[8])
    {
        axis.x = evalSqrt(m[0] - m[4] - m[8] + T(1)) * half;
        const T f = half / axis.x;
        axis.y = m[1] * f;
        axis.z = m[2] * f;
    }
    else if (m[0] < m[4] && m[4] >= m[8])
    {
        axis.y = evalSqrt(m[4] - m[0] - m[8] + T(1)) * half;
        const T f = half / axis.y;
        axis.x = m[1] * f;
        axis.z = m[5] * f;
    }
    else
    {
        axis.z = evalSqrt(m[8] - m[0] - m[4] + T(1)) * half;
        const T f = half / axis.z;
        axis.x = m[2] * f;
        axis.y = m[5] * f;
    }
}

template <class T> matrix3<T> matrix3<T>::slerp(T t, const matrix3& R0, const matrix3& R1)
{
    const matrix3 d = R0.transposeTimes(R1);
    point3<T> axis;
    T angle;
    d.toAxisAngle(axis, angle);
    return matrix3(t * angle, axis);
}

template <class T> matrix4<T> matrix3<T>::toMatrix4() const
{
    return matrix4<T>(m[0], m[1], m[2], T(0), m[3], m[4], m[5], T(0), m[6], m[7], m[8], T(0), T(0), T(0),
                      T(0), T(1));
}

template class matrix3<float>;
template class matrix3<double>;

// The int matrix is only a plain 3x3 array with the identity as default.
template matrix3<int>::matrix3(bool);
template matrix3<int>::matrix3(int, int, int, int, int, int, int, int, int);
template matrix3<int>& matrix3<int>::setZero();
template matrix3<int>& matrix3<int>::setIdentity();

} // namespace MATH
} // namespace RIR
