// The factorisations of matrix3: eigen (Householder + implicit QL), singular
// value (bidiagonalisation + Golub-Kahan steps) and QDU (Gram-Schmidt).
#include "engine/math/matrix3.h"

#include "engine/math/mathBase.h"
#include "engine/math/mathEval.h"

#include <algorithm>

namespace RIR
{
namespace MATH
{

using detail::evalAbs;
using detail::evalSqrt;
using detail::reciprocal;

namespace
{
const int maxPasses = 32;

// (Q_ri, Q_rj) <- (c Q_ri - s Q_rj, s Q_ri + c Q_rj) for every row r.
template <class T> void rotateColumns(matrix3<T>& q, int i, int j, T c, T s)
{
    for (int r = 0; r < 3; ++r)
    {
        const T a = q(r, i), b = q(r, j);
        q(r, i) = c * a - s * b;
        q(r, j) = s * a + c * b;
    }
}

// The same on rows i and j.
template <class T> void rotateRows(matrix3<T>& q, int i, int j, T c, T s)
{
    for (int k = 0; k < 3; ++k)
    {
        const T a = q(i, k), b = q(j, k);
        q(i, k) = c * a - s * b;
        q(j, k) = s * a + c * b;
    }
}

// The eigenvectors of a 2x2 block (d_a, d_b, off) in closed form, applied to
// columns ia, ib. Equal diagonal entries with a zero off-diagonal need no
// rotation (c = s = 0 would give no direction at all).
template <class T> void solveBlock2x2(matrix3<T>& q, int ia, int ib, T& da, T& db, T off)
{
    const T diff = da - db;
    const T disc = evalSqrt(diff * diff + T(4) * off * off);
    const T e0 = (da + db - disc) * static_cast<T>(0.5);
    const T e1 = (da + db + disc) * static_cast<T>(0.5);
    T c, s;
    if (diff >= T(0))
    {
        c = off;
        s = da - e0;
    }
    else
    {
        c = db - e0;
        s = off;
    }
    const T lenSq = c * c + s * s;
    if (lenSq == T(0))
    {
        c = T(1);
        s = T(0);
    }
    else
    {
        const T r = reciprocal(evalSqrt(lenSq));
        c *= r;
        s *= r;
    }
    rotateColumns(q, ia, ib, c, s);
    da = e0;
    db = e1;
}

template <class T> bool negligible(T off, T a, T b)
{
    const T scale = evalAbs(a) + evalAbs(b);
    return evalAbs(off) + scale == scale;
}

// Givens pair from (y, z): c = -y / len, s = z / len.
template <class T> void givens(T y, T z, T& c, T& s)
{
    const T r = reciprocal(evalSqrt(y * y + z * z));
    c = -y * r;
    s = z * r;
}
} // namespace

template <class T> bool matrix3<T>::tridiagonalize(T diag[3], T subd[2])
{
    const T m00 = m[0], m01 = m[1], m02 = m[2], m11 = m[4], m12 = m[5], m22 = m[8];
    diag[0] = m00;
    if (evalAbs(m02) >= mathBase<T>::ZERO_TOLERANCE())
    {
        const T len = evalSqrt(m02 * m02 + m01 * m01);
        subd[0] = len;
        const T inv = reciprocal(len);
        const T a = m01 * inv, b = m02 * inv;
        const T g = (m22 - m11) * b + T(2) * a * m12;
        diag[1] = m11 + g * b;
        diag[2] = m22 - g * b;
        subd[1] = m12 - g * a;
        *this = matrix3(T(1), T(0), T(0), T(0), a, b, T(0), b, -a);
        return true;
    }
    diag[1] = m11;
    diag[2] = m22;
    subd[0] = m01;
    subd[1] = m12;
    setIdentity();
    return false;
}

template <class T> bool matrix3<T>::qLAlgorithm(T diag[3], T subd[2])
{
    T& d0 = diag[0];
    T& d1 = diag[1];
    T& d2 = diag[2];
    T& s0 = subd[0];
    T& s1 = subd[1];
    for (int pass = 0; pass < maxPasses; ++pass)
    {
        if (negligible(s0, d0, d1))
        {
            solveBlock2x2(*this, 1, 2, d1, d2, s1);
            s0 = s1 = T(0);
            return true;
        }
        if (negligible(s1, d1, d2))
        {
            solveBlock2x2(*this, 0, 1, d0, d1, s0);
            s0 = s1 = T(0);
            return true;
        }

        const T ratio = (d1 - d0) / (T(2) * s0);
        const T root = evalSqrt(ratio * ratio + T(1));
        T a = ratio >= T(0) ? d2 - d0 + s0 / (ratio + root) : d2 - d0 + s0 / (ratio - root);
        T b = s1;
        T c, s, t;
        if (evalAbs(b) >= evalAbs(a))
        {
            t = a / b;
            s = reciprocal(evalSqrt(t * t + T(1)));
            c = t * s;
        }
        else
        {
            t = b / a;
            c = reciprocal(evalSqrt(t * t + T(1)));
            s = t * c;
        }
        rotateColumns(*this, 1, 2, c, s);

        const T p = (d1 - d2) * s + T(2) * s1 * c;
        const T q = c * s0;
        b = s * s0;
        a = c * p - s1;
        T c2, s2;
        if (evalAbs(b) >= evalAbs(a))
        {
            t = a / b;
            const T r = evalSqrt(t * t + T(1));
            s1 = b * r;
            s2 = reciprocal(r);
            c2 = t * s2;
        }
        else
        {
            t = b / a;
            const T r = evalSqrt(t * t + T(1));
            s1 = a * r;
            c2 = reciprocal(r);
            s2 = t * c2;
        }
        rotateColumns(*this, 0, 1, c2, s2);

        const T u = p * s;
        d2 = d2 + u;
        const T w = d1 - u;
        const T v = (d0 - w) * s2 + T(2) * q * c2;
        s0 = v * c2 - q;
        d1 = w + v * s2;
        d0 = d0 - v * s2;
    }
    return false;
}

template <class T> void matrix3<T>::eigenDecomposition(matrix3& rotation, matrix3& diagonal) const
{
    T diag[3], subd[2];
    rotation = *this;
    bool parity = rotation.tridiagonalize(diag, subd);
    // A pass limit reached leaves the partly diagonalised result.
    rotation.qLAlgorithm(diag, subd);

    const int pairs[3][2] = {{0, 1}, {1, 2}, {0, 1}};
    for (const auto& pr : pairs)
    {
        const int i = pr[0], j = pr[1];
        if (diag[i] > diag[j])
        {
            std::swap(diag[i], diag[j]);
            const point3<T> ci = rotation.getColumn(i);
            rotation.setColumn(i, rotation.getColumn(j));
            rotation.setColumn(j, ci);
            parity = !parity;
        }
    }
    diagonal.setDiagonal(diag[0], diag[1], diag[2]);
    if (parity)
        rotation.setColumn(2, -rotation.getColumn(2));
}

template <class T> void matrix3<T>::bidiagonalize(matrix3& a, matrix3& left, matrix3& right)
{
    // Column 0.
    bool leftIsIdentity = false;
    T n = evalSqrt(a(0, 0) * a(0, 0) + a(1, 0) * a(1, 0) + a(2, 0) * a(2, 0));
    if (n > T(0))
    {
        const T sigma = a(0, 0) > T(0) ? T(1) : T(-1);
        const T t1 = a(0, 0) + sigma * n;
        const T inv = reciprocal(t1);
        const T h1 = a(1, 0) * inv, h2 = a(2, 0) * inv;
        const T t2 = T(-2) / (T(1) + h1 * h1 + h2 * h2);
        T w[3];
        for (int j = 0; j < 3; ++j)
            w[j] = t2 * (a(0, j) + a(1, j) * h1 + a(2, j) * h2);
        a(0, 0) += w[0];
        a(0, 1) += w[1];
        a(0, 2) += w[2];
        a(1, 1) += h1 * w[1];
        a(1, 2) += h1 * w[2];
        a(2, 1) += h2 * w[1];
        a(2, 2) += h2 * w[2];
        left = matrix3(T(1) + t2, t2 * h1, t2 * h2, t2 * h1, T(1) + t2 * h1 * h1, t2 * h1 * h2, t2 * h2,
                       t2 * h1 * h2, T(1) + t2 * h2 * h2);
    }
    else
    {
        left.setIdentity();
        leftIsIdentity = true;
    }

    // Row 0.
    n = evalSqrt(a(0, 1) * a(0, 1) + a(0, 2) * a(0, 2));
    if (n > T(0))
    {
        const T sigma = a(0, 1) > T(0) ? T(1) : T(-1);
        const T t1 = a(0, 1) + sigma * n;
        const T v = a(0, 2) / t1;
        const T t2 = T(-2) / (T(1) + v * v);
        const T w0 = t2 * (a(0, 1) + a(0, 2) * v);
        const T w1 = t2 * (a(1, 1) + a(1, 2) * v);
        const T w2 = t2 * (a(2, 1) + a(2, 2) * v);
        a(0, 1) += w0;
        a(1, 1) += w1;
        a(1, 2) += w1 * v;
        a(2, 1) += w2;
        a(2, 2) += w2 * v;
        right = matrix3(T(1), T(0), T(0), T(0), T(1) + t2, t2 * v, T(0), t2 * v, T(1) + t2 * v * v);
    }
    else
    {
        right.setIdentity();
    }

    // Column 1.
    n = evalSqrt(a(1, 1) * a(1, 1) + a(2, 1) * a(2, 1));
    if (n > T(0))
    {
        const T sigma = a(1, 1) > T(0) ? T(1) : T(-1);
        const T t1 = a(1, 1) + sigma * n;
        const T v = a(2, 1) / t1;
        const T t2 = T(-2) / (T(1) + v * v);
        const T w1 = t2 * (a(1, 1) + a(2, 1) * v);
        const T w2 = t2 * (a(1, 2) + a(2, 2) * v);
        a(1, 1) += w1;
        a(1, 2) += w2;
        a(2, 2) += v * w2;
        const T alpha = T(1) + t2, beta = t2 * v, gamma = T(1) + beta * v;
        if (leftIsIdentity)
        {
            left = matrix3(T(1), T(0), T(0), T(0), alpha, beta, T(0), beta, gamma);
        }
        else
        {
            for (int r = 0; r < 3; ++r)
            {
                const T l1 = left(r, 1), l2 = left(r, 2);
                left(r, 1) = alpha * l1 + beta * l2;
                left(r, 2) = beta * l1 + gamma * l2;
            }
        }
    }
}

template <class T> void matrix3<T>::golubKahanStep(matrix3& a, matrix3& left, matrix3& right)
{
    const T t11 = a(0, 1) * a(0, 1) + a(1, 1) * a(1, 1);
    const T t22 = a(1, 2) * a(1, 2) + a(2, 2) * a(2, 2);
    const T t12 = a(1, 1) * a(1, 2);
    const T trace = t11 + t22;
    const T disc = evalSqrt((t11 - t22) * (t11 - t22) + T(4) * t12 * t12);
    const T root1 = (trace + disc) * static_cast<T>(0.5);
    const T root2 = (trace - disc) * static_cast<T>(0.5);

    // The shift is taken off a_00 itself.
    const T y = evalAbs(root2 - t22) >= evalAbs(root1 - t22) ? a(0, 0) - root1 : a(0, 0) - root2;
    T c, s;
    givens(y, a(0, 1), c, s);
    {
        const T a00 = a(0, 0), a01 = a(0, 1);
        a(0, 0) = c * a00 - s * a01;
        a(0, 1) = s * a00 + c * a01;
        a(1, 0) = -s * a(1, 1);
        a(1, 1) = c * a(1, 1);
        rotateRows(right, 0, 1, c, s);
    }

    givens(a(0, 0), a(1, 0), c, s);
    {
        a(0, 0) = c * a(0, 0) - s * a(1, 0);
        const T a01 = a(0, 1), a11 = a(1, 1);
        a(0, 1) = c * a01 - s * a11;
        a(1, 1) = s * a01 + c * a11;
        a(0, 2) = -s * a(1, 2);
        a(1, 2) = c * a(1, 2);
        rotateColumns(left, 0, 1, c, s);
    }

    givens(a(0, 1), a(0, 2), c, s);
    {
        a(0, 1) = c * a(0, 1) - s * a(0, 2);
        const T a11 = a(1, 1), a12 = a(1, 2);
        a(1, 1) = c * a11 - s * a12;
        a(1, 2) = s * a11 + c * a12;
        a(2, 1) = -s * a(2, 2);
        a(2, 2) = c * a(2, 2);
        rotateRows(right, 1, 2, c, s);
    }

    givens(a(1, 1), a(2, 1), c, s);
    {
        a(1, 1) = c * a(1, 1) - s * a(2, 1);
        const T a12 = a(1, 2), a22 = a(2, 2);
        a(1, 2) = c * a12 - s * a22;
        a(2, 2) = s * a12 + c * a22;
        rotateColumns(left, 1, 2, c, s);
    }
}

namespace
{
// The 2x2 upper block (p, q; 0, r) of a bidiagonal matrix in closed form:
// rotates columns i, j of left and rows i, j of right and gives the two
// singular values.
template <class T>
void solveBidiagonal2x2(T p, T q, T r, matrix3<T>& left, matrix3<T>& right, int i, int j, T& sigma0,
                        T& sigma1)
{
    const T tau = (p * p - r * r + q * q) / (q * r);
    const T tan0 = (tau + evalSqrt(tau * tau + T(4))) * static_cast<T>(0.5);
    const T c0 = reciprocal(evalSqrt(T(1) + tan0 * tan0));
    const T s0 = tan0 * c0;
    rotateColumns(left, i, j, c0, s0);
    const T tan1 = (q - r * tan0) / p;
    const T c1 = reciprocal(evalSqrt(T(1) + tan1 * tan1));
    const T s1 = -tan1 * c1;
    rotateRows(right, i, j, c1, s1);
    sigma0 = c0 * c1 * p - s1 * (c0 * q - s0 * r);
    sigma1 = s0 * s1 * p + c1 * (s0 * q + c0 * r);
}
} // namespace

template <class T>
void matrix3<T>::singularValueDecomposition(matrix3& left, matrix3& diagonal, matrix3& right) const
{
    matrix3 a(*this);
    bidiagonalize(a, left, right);
    diagonal.setZero();
    const T tolerance = static_cast<T>(0.0001);
    for (int pass = 0; pass < maxPasses; ++pass)
    {
        const bool upperDone = (evalAbs(a(0, 0)) + evalAbs(a(1, 1))) * tolerance >= evalAbs(a(0, 1));
        const bool lowerDone = (evalAbs(a(1, 1)) + evalAbs(a(2, 2))) * tolerance >= evalAbs(a(1, 2));
        if (upperDone && lowerDone)
        {
            diagonal.setDiagonal(a(0, 0), a(1, 1), a(2, 2));
            break;
        }
        if (upperDone)
        {
            T sigma1, sigma2;
            solveBidiagonal2x2(a(1, 1), a(1, 2), a(2, 2), left, right, 1, 2, sigma1, sigma2);
            diagonal.setDiagonal(a(0, 0), sigma1, sigma2);
            break;
        }
        if (lowerDone)
        {
            T sigma0, sigma1;
            solveBidiagonal2x2(a(0, 0), a(0, 1), a(1, 1), left, right, 0, 1, sigma0, sigma1);
            diagonal.setDiagonal(sigma0, sigma1, a(2, 2));
            break;
        }
        golubKahanStep(a, left, right);
    }
    for (int i = 0; i < 3; ++i)
    {
        if (diagonal(i, i) < T(0))
        {
            diagonal(i, i) = -diagonal(i, i);
            right.setRow(i, -right.getRow(i));
        }
    }
}

template <class T>
void matrix3<T>::singularValueComposition(const matrix3& left, const matrix3& diagonal, const matrix3& right)
{
    *this = left * (diagonal * right);
}

template <class T> void matrix3<T>::qDUDecomposition(matrix3& q, matrix3& d, matrix3& u) const
{
    const point3<T> c0 = getColumn(0), c1 = getColumn(1), c2 = getColumn(2);
    point3<T> q0 = c0 * reciprocal(evalSqrt(c0.dot(c0)));
    point3<T> q1 = c1 - q0 * q0.dot(c1);
    q1 = q1 * reciprocal(q1.length());
    point3<T> q2 = c2 - q0 * q0.dot(c2) - q1 * q1.dot(c2);
    q2 = q2 * reciprocal(q2.length());
    q = matrix3(q0, q1, q2, true);

    const T det = q(0, 0) * q(1, 1) * q(2, 2) + q(0, 1) * q(1, 2) * q(2, 0) + q(0, 2) * q(1, 0) * q(2, 1) -
                  q(0, 2) * q(1, 1) * q(2, 0) - q(0, 1) * q(1, 0) * q(2, 2) - q(0, 0) * q(1, 2) * q(2, 1);
    if (det < T(0))
    {
        q = -q;
        q0 = q.getColumn(0);
        q1 = q.getColumn(1);
        q2 = q.getColumn(2);
    }

    const T r00 = q0.dot(c0), r01 = q0.dot(c1), r02 = q0.dot(c2);
    const T r11 = q1.dot(c1), r12 = q1.dot(c2), r22 = q2.dot(c2);
    d.setDiagonal(r00, r11, r22);
    const T inv00 = reciprocal(r00);
    u = matrix3(T(1), r01 * inv00, r02 * inv00, T(0), T(1), r12 / r11, T(0), T(0), T(1));
}

#define ROVEZE_MATRIX3_DECOMPOSITIONS(T)                                                                     \
    template void matrix3<T>::eigenDecomposition(matrix3<T>&, matrix3<T>&) const;                            \
    template void matrix3<T>::singularValueDecomposition(matrix3<T>&, matrix3<T>&, matrix3<T>&) const;       \
    template void matrix3<T>::singularValueComposition(const matrix3<T>&, const matrix3<T>&,                 \
                                                       const matrix3<T>&);                                   \
    template void matrix3<T>::qDUDecomposition(matrix3<T>&, matrix3<T>&, matrix3<T>&) const;                 \
    template bool matrix3<T>::tridiagonalize(T*, T*);                                                        \
    template bool matrix3<T>::qLAlgorithm(T*, T*);                                                           \
    template void matrix3<T>::bidiagonalize(matrix3<T>&, matrix3<T>&, matrix3<T>&);                          \
    template void matrix3<T>::golubKahanStep(matrix3<T>&, matrix3<T>&, matrix3<T>&);
ROVEZE_MATRIX3_DECOMPOSITIONS(float)
ROVEZE_MATRIX3_DECOMPOSITIONS(double)
#undef ROVEZE_MATRIX3_DECOMPOSITIONS

} // namespace MATH
} // namespace RIR
