// The camera builders of matrix4 (left-handed, row-vector, depth in [0, 1])
// and the column-form planar projections and reflection.
#include "engine/math/matrix4.h"

#include "engine/math/mathBase.h"
#include "engine/math/mathEval.h"

namespace RIR
{
namespace MATH
{

using detail::evalTan;

template <class T>
void matrix4<T>::setLookAtLH(const T& eyeX, const T& eyeY, const T& eyeZ, const T& targetX, const T& targetY,
                             const T& targetZ, const T& upX, const T& upY, const T& upZ)
{
    setLookAtLH(point3<T>(eyeX, eyeY, eyeZ), point3<T>(targetX, targetY, targetZ), point3<T>(upX, upY, upZ));
}

template <class T>
void matrix4<T>::setLookAtLH(const point3<T>& eye, const point3<T>& target, const point3<T>& up)
{
    point3<T> zaxis = target - eye;
    zaxis.normalize();
    point3<T> xaxis = up.cross(zaxis);
    xaxis.normalize();
    point3<T> yaxis = zaxis.cross(xaxis);
    yaxis.normalize();
    *this = matrix4(xaxis.x, yaxis.x, zaxis.x, T(0), //
                    xaxis.y, yaxis.y, zaxis.y, T(0), //
                    xaxis.z, yaxis.z, zaxis.z, T(0), //
                    -xaxis.dot(eye), -yaxis.dot(eye), -zaxis.dot(eye), T(1));
}

template <class T>
matrix4<T> matrix4<T>::getLookAtLH(const T& eyeX, const T& eyeY, const T& eyeZ, const T& targetX,
                                   const T& targetY, const T& targetZ, const T& upX, const T& upY,
                                   const T& upZ) const
{
    matrix4 r;
    r.setLookAtLH(eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ);
    return r;
}

template <class T>
matrix4<T> matrix4<T>::getLookAtLH(const point3<T>& eye, const point3<T>& target, const point3<T>& up) const
{
    matrix4 r;
    r.setLookAtLH(eye, target, up);
    return r;
}

template <class T> void matrix4<T>::setOrthoLH(T left, T right, T bottom, T top, T nearZ, T farZ)
{
    setZero();
    m[0] = T(2) / (right - left);
    m[5] = T(2) / (top - bottom);
    m[10] = T(1) / (farZ - nearZ);
    m[12] = (left + right) / (left - right);
    m[13] = (bottom + top) / (bottom - top);
    m[14] = nearZ / (nearZ - farZ);
    m[15] = T(1);
}

template <class T> matrix4<T> matrix4<T>::getOrthoLH(T left, T right, T bottom, T top, T nearZ, T farZ) const
{
    matrix4 r;
    r.setOrthoLH(left, right, bottom, top, nearZ, farZ);
    return r;
}

template <class T> void matrix4<T>::setFrustumLH(T left, T right, T bottom, T top, T nearZ, T farZ)
{
    setZero();
    const T twoNear = nearZ * T(2);
    m[0] = twoNear / (right - left);
    m[5] = twoNear / (top - bottom);
    m[8] = (left + right) / (left - right);
    m[9] = (bottom + top) / (bottom - top);
    m[10] = farZ / (farZ - nearZ);
    m[11] = T(1);
    m[14] = nearZ * farZ / (nearZ - farZ);
}

template <class T>
matrix4<T> matrix4<T>::getFrustumLH(T left, T right, T bottom, T top, T nearZ, T farZ) const
{
    matrix4 r;
    r.setFrustumLH(left, right, bottom, top, nearZ, farZ);
    return r;
}

namespace
{
// The symmetric perspective for h = tan(half the vertical field of view).
template <class T> void symmetricPerspective(T* m, T h, T aspect, T nearZ, T farZ)
{
    for (int k = 0; k < 16; ++k)
        m[k] = T(0);
    m[5] = T(1) / h;
    m[0] = m[5] / aspect;
    m[10] = farZ / (farZ - nearZ);
    m[11] = T(1);
    m[14] = -(nearZ * farZ / (farZ - nearZ));
}
} // namespace

template <class T> void matrix4<T>::setPerspectiveLHDeg(T fovY, T aspect, T nearZ, T farZ)
{
    const T half = mathBase<T>::PI() * fovY / T(360);
    symmetricPerspective(m, evalTan(half), aspect, nearZ, farZ);
}

template <class T> matrix4<T> matrix4<T>::getPerspectiveLHDeg(T fovY, T aspect, T nearZ, T farZ) const
{
    matrix4 r;
    r.setPerspectiveLHDeg(fovY, aspect, nearZ, farZ);
    return r;
}

template <class T> void matrix4<T>::setPerspectiveLHRad(T fovY, T aspect, T nearZ, T farZ)
{
    symmetricPerspective(m, evalTan(fovY * static_cast<T>(0.5)), aspect, nearZ, farZ);
}

template <class T> matrix4<T> matrix4<T>::getPerspectiveLHRad(T fovY, T aspect, T nearZ, T farZ) const
{
    matrix4 r;
    r.setPerspectiveLHRad(fovY, aspect, nearZ, farZ);
    return r;
}

template <class T>
matrix4<T> matrix4<T>::setProjectionMatrix(bool perspective, float fovDeg, float aspect, float nearZ,
                                           float farZ)
{
    if (perspective)
    {
        setPerspectiveLHDeg(T(fovDeg), T(aspect), T(nearZ), T(farZ));
        return *this;
    }
    // The box grows with the full field of view (not its half) and the near
    // distance; its bounds are float in every instantiation.
    const float h = evalTan(mathBase<float>::DEG_TO_RAD() * fovDeg) * nearZ;
    const float w = h * aspect;
    setOrthoLH(T(w * -100.0f), T(w * 100.0f), T(h * -100.0f), T(h * 100.0f), T(nearZ), T(farZ));
    return *this;
}

template <class T>
matrix4<T> matrix4<T>::getProjectionMatrix(bool perspective, float fovDeg, float aspect, float nearZ,
                                           float farZ) const
{
    matrix4 r;
    return r.setProjectionMatrix(perspective, fovDeg, aspect, nearZ, farZ);
}

template <class T>
void matrix4<T>::setObliqueProjection(const point3<T>& N, const point3<T>& P, const point3<T>& D)
{
    const T dND = N.dot(D);
    const T dNP = N.dot(P);
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            m[I(r, c)] = D[r] * N[c];
        m[I(r, r)] -= dND;
        m[I(r, 3)] = -dNP * D[r];
    }
    m[12] = m[13] = m[14] = T(0);
    m[15] = -dND;
}

template <class T>
void matrix4<T>::setPerspectiveProjection(const point3<T>& N, const point3<T>& P, const point3<T>& E)
{
    const T dNE = (E.x - P.x) * N.x + (E.y - P.y) * N.y + (E.z - P.z) * N.z;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            m[I(r, c)] = -N[c] * E[r];
        m[I(r, r)] += dNE;
        m[I(r, 3)] = -(m[I(r, 0)] * E.x + m[I(r, 1)] * E.y + m[I(r, 2)] * E.z);
    }
    m[12] = -N.x;
    m[13] = -N.y;
    m[14] = -N.z;
    m[15] = N.dot(E);
}

template <class T> void matrix4<T>::setReflection(const point3<T>& N, const point3<T>& P)
{
    const T k = T(2) * N.dot(P);
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            m[I(r, c)] = T(-2) * N[r] * N[c];
        m[I(r, r)] = T(1) - T(2) * N[r] * N[r];
        m[I(r, 3)] = k * N[r];
    }
    m[12] = m[13] = m[14] = T(0);
    m[15] = T(1);
}

#define ROVEZE_MATRIX4_PROJECTIONS(T)                                                                        \
    template void matrix4<T>::setLookAtLH(const T&, const T&, const T&, const T&, const T&, const T&,        \
                                          const T&, const T&, const T&);                                     \
    template void matrix4<T>::setLookAtLH(const point3<T>&, const point3<T>&, const point3<T>&);             \
    template matrix4<T> matrix4<T>::getLookAtLH(const T&, const T&, const T&, const T&, const T&, const T&,  \
                                                const T&, const T&, const T&) const;                         \
    template matrix4<T> matrix4<T>::getLookAtLH(const point3<T>&, const point3<T>&, const point3<T>&) const; \
    template void matrix4<T>::setOrthoLH(T, T, T, T, T, T);                                                  \
    template matrix4<T> matrix4<T>::getOrthoLH(T, T, T, T, T, T) const;                                      \
    template void matrix4<T>::setFrustumLH(T, T, T, T, T, T);                                                \
    template matrix4<T> matrix4<T>::getFrustumLH(T, T, T, T, T, T) const;                                    \
    template void matrix4<T>::setPerspectiveLHDeg(T, T, T, T);                                               \
    template matrix4<T> matrix4<T>::getPerspectiveLHDeg(T, T, T, T) const;                                   \
    template void matrix4<T>::setPerspectiveLHRad(T, T, T, T);                                               \
    template matrix4<T> matrix4<T>::getPerspectiveLHRad(T, T, T, T) const;                                   \
    template matrix4<T> matrix4<T>::setProjectionMatrix(bool, float, float, float, float);                   \
    template matrix4<T> matrix4<T>::getProjectionMatrix(bool, float, float, float, float) const;             \
    template void matrix4<T>::setObliqueProjection(const point3<T>&, const point3<T>&, const point3<T>&);    \
    template void matrix4<T>::setPerspectiveProjection(const point3<T>&, const point3<T>&,                   \
                                                       const point3<T>&);                                    \
    template void matrix4<T>::setReflection(const point3<T>&, const point3<T>&);
ROVEZE_MATRIX4_PROJECTIONS(float)
ROVEZE_MATRIX4_PROJECTIONS(double)
#undef ROVEZE_MATRIX4_PROJECTIONS

} // namespace MATH
} // namespace RIR
