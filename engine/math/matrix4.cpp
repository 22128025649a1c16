#include "engine/math/matrix4.h"

#include "engine/math/mathBase.h"
#include "engine/math/mathEval.h"
#include "engine/math/quaternion.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace RIR
{
namespace MATH
{

using detail::evalAbs;
using detail::evalCos;
using detail::evalSin;
using detail::reciprocal;

template <class T> matrix4<T>::matrix4(bool zero)
{
    if (zero)
        setZero();
    else
        setIdentity();
}

template <class T>
matrix4<T>::matrix4(T m00, T m01, T m02, T m03, T m10, T m11, T m12, T m13, T m20, T m21, T m22, T m23, T m30,
                    T m31, T m32, T m33)
{
    const T v[16] = {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33};
    std::memcpy(m, v, sizeof(m));
}

template <class T> matrix4<T>::matrix4(const T* values)
{
    std::memcpy(m, values, sizeof(m));
}

template <class T> matrix4<T>::matrix4(const quaternion<T>& q)
{
    const T w = q.w, x = q.x, y = q.y, z = q.z;
    const T n = ((x * x + y * y) + z * z) + w * w;
    const T s = n > T(0) ? T(2) / n : T(0);
    // The column-vector rotation, then transposed for row vectors.
    *this = matrix4(T(1) - s * (y * y + z * z), s * (x * y - w * z), s * (x * z + w * y), T(0), //
                    s * (x * y + w * z), T(1) - s * (x * x + z * z), s * (y * z - w * x), T(0), //
                    s * (x * z - w * y), s * (y * z + w * x), T(1) - s * (x * x + y * y), T(0), //
                    T(0), T(0), T(0), T(1));
    setTranspose();
}

template <class T> matrix4<T>& matrix4<T>::setZero()
{
    for (T& e : m)
        e = T(0);
    return *this;
}

template <class T> matrix4<T>& matrix4<T>::setIdentity()
{
    setZero();
    m[0] = m[5] = m[10] = m[15] = T(1);
    return *this;
}

template <class T> const matrix4<T>& matrix4<T>::ZERO()
{
    static const matrix4 zero(true);
    return zero;
}

template <class T> const matrix4<T>& matrix4<T>::IDENTITY()
{
    static const matrix4 identity(false);
    return identity;
}

template <class T> point4<T> matrix4<T>::getRow(int row) const
{
    return point4<T>(m + 4 * row);
}

template <class T> void matrix4<T>::setRow(int row, const point4<T>& p)
{
    for (int c = 0; c < 4; ++c)
        m[I(row, c)] = p[c];
}

template <class T> point4<T> matrix4<T>::getColumn(int column) const
{
    return point4<T>(m[column], m[4 + column], m[8 + column], m[12 + column]);
}

template <class T> void matrix4<T>::setColumn(int column, const point4<T>& p)
{
    for (int r = 0; r < 4; ++r)
        m[I(r, column)] = p[r];
}

template <class T> void matrix4<T>::getColumnMajor(T* out) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * c + r] = m[I(r, c)];
}

template <class T> point3<T> matrix4<T>::getTranslateVector() const
{
    return point3<T>(m[12], m[13], m[14]);
}
template <class T> point3<T> matrix4<T>::getScaleVector() const
{
    return point3<T>(m[0], m[5], m[10]);
}

template <class T> matrix3<T> matrix4<T>::toMatrix3() const
{
    return matrix3<T>(m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]);
}

template <class T> int matrix4<T>::compareArrays(const matrix4& b) const
{
    return std::memcmp(m, b.m, sizeof(m));
}

template <class T> matrix4<T> matrix4<T>::operator+(const matrix4& b) const
{
    matrix4 r(*this);
    return r += b;
}

template <class T> matrix4<T> matrix4<T>::operator-(const matrix4& b) const
{
    matrix4 r(*this);
    return r -= b;
}

template <class T> matrix4<T>& matrix4<T>::operator+=(const matrix4& b)
{
    for (int k = 0; k < 16; ++k)
        m[k] += b.m[k];
    return *this;
}

template <class T> matrix4<T>& matrix4<T>::operator-=(const matrix4& b)
{
    for (int k = 0; k < 16; ++k)
        m[k] -= b.m[k];
    return *this;
}

template <class T> matrix4<T> matrix4<T>::operator-() const
{
    matrix4 r(*this);
    for (T& e : r.m)
        e = -e;
    return r;
}

template <class T> matrix4<T> matrix4<T>::operator*(T s) const
{
    matrix4 r(*this);
    return r *= s;
}

template <class T> matrix4<T>& matrix4<T>::operator*=(T s)
{
    for (T& e : m)
        e *= s;
    return *this;
}

template <class T> matrix4<T> matrix4<T>::operator/(T s) const
{
    matrix4 r(*this);
    return r /= s;
}

template <class T> matrix4<T>& matrix4<T>::operator/=(T s)
{
    if (detail::isExactlyZero(s))
    {
        for (T& e : m)
            e = mathBase<T>::MAX_T();
        return *this;
    }
    return *this *= reciprocal(s);
}

namespace
{
// (a * b), (a^T * b) or (a * b^T), each element a four-term sum.
template <class T, bool transposeA, bool transposeB>
matrix4<T> product(const matrix4<T>& a, const matrix4<T>& b)
{
    matrix4<T> r(true);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            T e[4];
            for (int k = 0; k < 4; ++k)
                e[k] = (transposeA ? a(k, i) : a(i, k)) * (transposeB ? b(j, k) : b(k, j));
            r(i, j) = e[0] + e[1] + e[2] + e[3];
        }
    return r;
}
} // namespace

template <class T> matrix4<T> matrix4<T>::operator*(const matrix4& b) const
{
    return product<T, false, false>(*this, b);
}

template <class T> matrix4<T>& matrix4<T>::operator*=(const matrix4& b)
{
    const matrix4 r = product<T, false, false>(*this, b);
    return *this = r;
}

template <class T> matrix4<T> matrix4<T>::transposeTimes(const matrix4& b) const
{
    return product<T, true, false>(*this, b);
}

template <class T> matrix4<T> matrix4<T>::timesTranspose(const matrix4& b) const
{
    return product<T, false, true>(*this, b);
}

template <class T> point4<T> matrix4<T>::operator*(const point4<T>& p) const
{
    point4<T> r;
    for (int i = 0; i < 4; ++i)
        r[i] = m[I(i, 0)] * p.x + m[I(i, 1)] * p.y + m[I(i, 2)] * p.z + m[I(i, 3)] * p.w;
    return r;
}

template <class T> point3<T> matrix4<T>::operator*(const point3<T>& p) const
{
    point3<T> r(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
    const T w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
    if (!detail::isExactlyZero(w))
        r *= reciprocal(w);
    return r;
}

template <class T> T matrix4<T>::qForm(const point4<T>& u, const point4<T>& v) const
{
    return u.dot(*this * v);
}

template <class T> T matrix4<T>::getNorm() const
{
    T n = evalAbs(m[0]);
    const T n1 = evalAbs(m[5]), n2 = evalAbs(m[10]);
    if (n1 > n)
        n = n1;
    if (n2 > n)
        n = n2;
    return n;
}

template <class T> matrix4<T> matrix4<T>::getTranspose() const
{
    matrix4 r(*this);
    return r.setTranspose();
}

template <class T> matrix4<T>& matrix4<T>::setTranspose()
{
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < r; ++c)
            std::swap(m[I(r, c)], m[I(c, r)]);
    return *this;
}

namespace
{
// The 2x2 minors of the two upper rows (a) and the two lower rows (b).
template <class T> struct minors
{
    T a[6], b[6];
    explicit minors(const T* m)
    {
        a[0] = m[0] * m[5] - m[1] * m[4];
        a[1] = m[0] * m[6] - m[2] * m[4];
        a[2] = m[0] * m[7] - m[3] * m[4];
        a[3] = m[1] * m[6] - m[2] * m[5];
        a[4] = m[1] * m[7] - m[3] * m[5];
        a[5] = m[2] * m[7] - m[3] * m[6];
        b[0] = m[8] * m[13] - m[9] * m[12];
        b[1] = m[8] * m[14] - m[10] * m[12];
        b[2] = m[8] * m[15] - m[11] * m[12];
        b[3] = m[9] * m[14] - m[10] * m[13];
        b[4] = m[9] * m[15] - m[11] * m[13];
        b[5] = m[10] * m[15] - m[11] * m[14];
    }
    T determinant() const
    {
        return a[0] * b[5] - a[1] * b[4] + a[2] * b[3] + a[3] * b[2] - a[4] * b[1] + a[5] * b[0];
    }
};

template <class T> matrix4<T> adjugate(const T* m, const minors<T>& n)
{
    const T* a = n.a;
    const T* b = n.b;
    return matrix4<T>(m[5] * b[5] - m[6] * b[4] + m[7] * b[3], -m[1] * b[5] + m[2] * b[4] - m[3] * b[3],
                      m[13] * a[5] - m[14] * a[4] + m[15] * a[3], -m[9] * a[5] + m[10] * a[4] - m[11] * a[3],
                      -m[4] * b[5] + m[6] * b[2] - m[7] * b[1], m[0] * b[5] - m[2] * b[2] + m[3] * b[1],
                      -m[12] * a[5] + m[14] * a[2] - m[15] * a[1], m[8] * a[5] - m[10] * a[2] + m[11] * a[1],
                      m[4] * b[4] - m[5] * b[2] + m[7] * b[0], -m[0] * b[4] + m[1] * b[2] - m[3] * b[0],
                      m[12] * a[4] - m[13] * a[2] + m[15] * a[0], -m[8] * a[4] + m[9] * a[2] - m[11] * a[0],
                      -m[4] * b[3] + m[5] * b[1] - m[6] * b[0], m[0] * b[3] - m[1] * b[1] + m[2] * b[0],
                      -m[12] * a[3] + m[13] * a[1] - m[14] * a[0], m[8] * a[3] - m[9] * a[1] + m[10] * a[0]);
}
} // namespace

template <class T> T matrix4<T>::determinant() const
{
    return minors<T>(m).determinant();
}

template <class T> matrix4<T> matrix4<T>::adjoint() const
{
    return adjugate(m, minors<T>(m));
}

template <class T> matrix4<T> matrix4<T>::getInverse() const
{
    const minors<T> n(m);
    const T det = n.determinant();
    if (detail::isExactlyZero(evalAbs(det)))
        return ZERO();
    return adjugate(m, n) *= reciprocal(det);
}

template <class T> matrix4<T>& matrix4<T>::setInverse()
{
    return *this = getInverse();
}

template <class T> matrix4<T>& matrix4<T>::setScale(T sx, T sy, T sz)
{
    setZero();
    m[0] = sx;
    m[5] = sy;
    m[10] = sz;
    m[15] = T(1);
    return *this;
}

template <class T> matrix4<T>& matrix4<T>::setScale(const point3<T>& s)
{
    return setScale(s.x, s.y, s.z);
}
template <class T> matrix4<T> matrix4<T>::getScale(T sx, T sy, T sz) const
{
    return matrix4().setScale(sx, sy, sz);
}
template <class T> matrix4<T> matrix4<T>::getScale(const point3<T>& s) const
{
    return matrix4().setScale(s);
}

template <class T> matrix4<T>& matrix4<T>::setTranslate(T x, T y, T z)
{
    setIdentity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return *this;
}

template <class T> matrix4<T>& matrix4<T>::setTranslate(const point3<T>& t)
{
    return setTranslate(t.x, t.y, t.z);
}
template <class T> matrix4<T> matrix4<T>::getTranslate(T x, T y, T z) const
{
    return matrix4().setTranslate(x, y, z);
}
template <class T> matrix4<T> matrix4<T>::getTranslate(const point3<T>& t) const
{
    return matrix4().setTranslate(t);
}

template <class T> matrix4<T>& matrix4<T>::setRotateRad(T angle, const point3<T>& axis)
{
    const T c = evalCos(angle);
    const T s = evalSin(angle);
    const T t = T(1) - c;
    point3<T> u = axis;
    u.normalize();
    const T x = u.x, y = u.y, z = u.z;
    *this = matrix4(x * x * t + c, x * y * t + z * s, x * z * t - y * s, T(0), //
                    x * y * t - z * s, y * y * t + c, y * z * t + x * s, T(0), //
                    x * z * t + y * s, y * z * t - x * s, z * z * t + c, T(0), //
                    T(0), T(0), T(0), T(1));
    return *this;
}

template <class T> matrix4<T>& matrix4<T>::setRotateRad(T angle, T x, T y, T z)
{
    return setRotateRad(angle, point3<T>(x, y, z));
}

template <class T> matrix4<T>& matrix4<T>::setRotateDeg(T angle, const point3<T>& axis)
{
    return setRotateRad(mathBase<T>::DEG_TO_RAD() * angle, axis);
}

template <class T> matrix4<T>& matrix4<T>::setRotateDeg(T angle, T x, T y, T z)
{
    return setRotateDeg(angle, point3<T>(x, y, z));
}

template <class T> matrix4<T> matrix4<T>::getRotateRad(T angle, const point3<T>& axis) const
{
    return matrix4().setRotateRad(angle, axis);
}
template <class T> matrix4<T> matrix4<T>::getRotateRad(T angle, T x, T y, T z) const
{
    return matrix4().setRotateRad(angle, x, y, z);
}
template <class T> matrix4<T> matrix4<T>::getRotateDeg(T angle, const point3<T>& axis) const
{
    return matrix4().setRotateDeg(angle, axis);
}
template <class T> matrix4<T> matrix4<T>::getRotateDeg(T angle, T x, T y, T z) const
{
    return matrix4().setRotateDeg(angle, x, y, z);
}

template <class T> matrix4<T> matrix4<T>::getRandomTransform(T a, T b, T c, T d)
{
    point3<T> axis(b, c, d);
    axis.normalize();
    matrix4 r;
    r = r * matrix4().setTranslate(c, d, a + b);
    r = r * matrix4().setScale(a + d, c, c);
    r = r * matrix4().setRotateDeg(a, axis);
    return r;
}

template <class T> matrix4<T> matrix4<T>::getRandomTransform(unsigned int seed)
{
    std::srand(seed);
    const T range = T(32767);
    const int r1 = detail::runtimeRand();
    const int r2 = detail::runtimeRand();
    const int r3 = detail::runtimeRand();
    const int r4 = detail::runtimeRand();
    const T a = T(r1 + 1) / range * T(360);
    const T b = T(1) + T(r2 + 1) / range;
    const T c = T(1) + T(r3 + 1) / range;
    const T d = T(1) + T(r4 + 1) / range;
    return getRandomTransform(a, b, c, d);
}

template class matrix4<float>;
template class matrix4<double>;

// The int matrix is a plain 4x4 array for the Jacobi iteration.
template matrix4<int>::matrix4(bool);
template matrix4<int>& matrix4<int>::setZero();
template matrix4<int>& matrix4<int>::setIdentity();
template int matrix4<int>::getNorm() const;

} // namespace MATH
} // namespace RIR
