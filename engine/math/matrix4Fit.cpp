// The computing members of matrix4: cyclic Jacobi for symmetric matrices, the
// rigid point-set fit by the quaternion method, and rotation blending.
#include "engine/math/matrix4.h"

#include "engine/math/mathEval.h"
#include "engine/math/quaternion.h"

namespace RIR
{
namespace MATH
{

using detail::evalAbs;
using detail::evalSqrt;

namespace
{
const int maxSweeps = 50;

// One Jacobi rotation of the pair (g, h) = (a_ij, a_kl).
template <class T> void rotatePair(T& aij, T& akl, T s, T tau)
{
    const T g = aij, h = akl;
    aij = g - s * (h + g * tau);
    akl = h + s * (g - h * tau);
}

// The sine, cosine-related tau and the shift h = t a_pq of the rotation that
// annihilates a_pq, given g = 100 |a_pq| and the current diagonal d_p, d_q.
template <class T> void jacobiAngle(T apq, T dp, T dq, T g, T& s, T& tau, T& h)
{
    h = dq - dp;
    T t;
    if (evalAbs(h) + g == evalAbs(h))
    {
        t = detail::divide(apq, h);
    }
    else
    {
        const T theta = detail::divide(static_cast<T>(0.5) * h, apq);
        t = detail::reciprocal(evalAbs(theta) + evalSqrt(theta * theta + T(1)));
        if (theta < T(0))
            t = -t;
    }
    const T c = detail::reciprocal(evalSqrt(t * t + T(1)));
    s = t * c;
    tau = detail::divide(s, T(1) + c);
    h = t * apq;
}
} // namespace

template <class T> void matrix4<T>::jacobiRotate(matrix4& a, T s, T tau, int i, int j, int k, int l)
{
    rotatePair(a.m[I(i, j)], a.m[I(k, l)], s, tau);
}

template <class T> void matrix4<T>::jacobi(matrix4& a, point4<T>& d, matrix4& v, int& nrot)
{
    v.setIdentity();
    T b[4], z[4];
    for (int p = 0; p < 4; ++p)
    {
        b[p] = d[p] = a.m[I(p, p)];
        z[p] = T(0);
    }
    nrot = 0;
    for (int sweep = 0; sweep < maxSweeps; ++sweep)
    {
        T sm = T(0);
        for (int p = 0; p < 3; ++p)
            for (int q = p + 1; q < 4; ++q)
                sm += evalAbs(a.m[I(p, q)]);
        if (sm == T(0))
            return;
        const T tresh = sweep < 4 ? sm * static_cast<T>(0.2) * static_cast<T>(0.0625) : T(0);
        for (int p = 0; p < 3; ++p)
        {
            for (int q = p + 1; q < 4; ++q)
            {
                T& apq = a.m[I(p, q)];
                const T g = T(100) * evalAbs(apq);
                if (sweep > 4 && evalAbs(d[p]) + g == evalAbs(d[p]) && evalAbs(d[q]) + g == evalAbs(d[q]))
                {
                    apq = T(0);
                    continue;
                }
                if (!(evalAbs(apq) > tresh))
                    continue;
                T s, tau, h;
                jacobiAngle(apq, d[p], d[q], g, s, tau, h);
                z[p] -= h;
                z[q] += h;
                d[p] -= h;
                d[q] += h;
                apq = T(0);
                for (int j = 0; j < p; ++j)
                    rotatePair(a.m[I(j, p)], a.m[I(j, q)], s, tau);
                for (int j = p + 1; j < q; ++j)
                    rotatePair(a.m[I(p, j)], a.m[I(j, q)], s, tau);
                for (int j = q + 1; j < 4; ++j)
                    rotatePair(a.m[I(p, j)], a.m[I(q, j)], s, tau);
                for (int j = 0; j < 4; ++j)
                    rotatePair(v.m[I(j, p)], v.m[I(j, q)], s, tau);
                ++nrot;
            }
        }
        for (int p = 0; p < 4; ++p)
        {
            b[p] += z[p];
            d[p] = b[p];
            z[p] = T(0);
        }
    }
}

template <class T>
bool matrix4<T>::computeRigidMatchMatrix(matrix4& result, const std::vector<point3<T>>& A,
                                         const std::vector<point3<T>>& B, quaternion<T>& q, point3<T>& t)
{
    if (B.empty() || A.size() < B.size())
        return false;

    // The cross-covariance of the pairs, B first. Points of A beyond the last
    // pair take no part, in the centroid neither.
    matrix3<T> S;
    point3<T> meanB, meanA;
    if (A.size() == B.size())
        S.setCrossCovariance(B, A, meanB, meanA);
    else
        S.setCrossCovariance(B, std::vector<point3<T>>(A.begin(), A.begin() + B.size()), meanB, meanA);

    // The symmetric 4x4 matrix whose top eigenvector is the rotation.
    const T tr = S(0, 0) + S(1, 1) + S(2, 2);
    const point3<T> delta(S(1, 2) - S(2, 1), S(2, 0) - S(0, 2), S(0, 1) - S(1, 0));
    matrix4 N(true);
    N(0, 0) = tr;
    for (int r = 0; r < 3; ++r)
    {
        N(0, r + 1) = N(r + 1, 0) = delta[r];
        for (int c = 0; c < 3; ++c)
            N(r + 1, c + 1) = S(r, c) + S(c, r);
        N(r + 1, r + 1) -= tr;
    }
    point4<T> d;
    matrix4 V;
    int nrot;
    jacobi(N, d, V, nrot);

    // The eigenvector rule compares magnitudes against the last signed pick.
    // No eigenvalue above 0 in magnitude: the identity rotation.
    quaternion<T> rotation = quaternion<T>::IDENTITY();
    double best = 0;
    for (int k = 0; k < 4; ++k)
    {
        if (static_cast<double>(evalAbs(d[k])) > best)
        {
            rotation = quaternion<T>(V(0, k), V(1, k), V(2, k), V(3, k));
            best = static_cast<double>(d[k]);
        }
    }

    matrix4 R;
    rotation.ToMatrix(R);
    const point3<T> move = meanA - meanB * R;
    result = R * matrix4().setTranslate(move);
    q = rotation;
    t = move;
    return true;
}

template <class T>
bool matrix4<T>::computeRigidMatchMatrix(matrix4& result, const std::vector<point3<T>>& A,
                                         const std::vector<point3<T>>& B)
{
    quaternion<T> q;
    point3<T> t;
    return computeRigidMatchMatrix(result, A, B, q, t);
}

template <class T>
matrix3<T> matrix4<T>::interpolateRotationMatricex(const matrix4& A, const matrix4& B, float t)
{
    quaternion<T> qA(A.toMatrix3()), qB(B.toMatrix3());
    qA.normalize();
    qB.normalize();
    // A quaternion and its negative are one rotation: blend along the shorter arc.
    if (qA.dot(qB) < T(0))
        qB = -qB;
    quaternion<T> q;
    q.slerp(static_cast<T>(t), qA, qB);
    q.normalize();
    matrix3<T> r;
    q.toRotationMatrix(r);
    return r;
}

#define ROVEZE_MATRIX4_FITS(T)                                                                               \
    template void matrix4<T>::jacobi(matrix4<T>&, point4<T>&, matrix4<T>&, int&);                            \
    template void matrix4<T>::jacobiRotate(matrix4<T>&, T, T, int, int, int, int);
ROVEZE_MATRIX4_FITS(int)
ROVEZE_MATRIX4_FITS(float)
ROVEZE_MATRIX4_FITS(double)
#undef ROVEZE_MATRIX4_FITS

#define ROVEZE_MATRIX4_RIGID(T)                                                                              \
    template bool matrix4<T>::computeRigidMatchMatrix(matrix4<T>&, const std::vector<point3<T>>&,            \
                                                      const std::vector<point3<T>>&, quaternion<T>&,         \
                                                      point3<T>&);                                           \
    template bool matrix4<T>::computeRigidMatchMatrix(matrix4<T>&, const std::vector<point3<T>>&,            \
                                                      const std::vector<point3<T>>&);                        \
    template matrix3<T> matrix4<T>::interpolateRotationMatricex(const matrix4<T>&, const matrix4<T>&, float);
ROVEZE_MATRIX4_RIGID(float)
ROVEZE_MATRIX4_RIGID(double)
#undef ROVEZE_MATRIX4_RIGID

} // namespace MATH
} // namespace RIR
