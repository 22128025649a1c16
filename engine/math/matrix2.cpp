#include "engine/math/matrix2.h"

namespace RIR
{
namespace MATH
{

template <class T> matrix2<T>::matrix2(T a, T b, T c, T d)
{
    m[0] = a;
    m[1] = c;
    m[2] = b;
    m[3] = d;
}

template <class T> T matrix2<T>::determinant() const
{
    return m[3] * m[0] - m[2] * m[1];
}

template <class T> bool matrix2<T>::invert()
{
    const T det = determinant();
    if (det == T(0))
        return false;
    const T a = m[0], c = m[1], b = m[2], d = m[3];
    m[0] = d / det;
    m[2] = -b / det;
    m[1] = -c / det;
    m[3] = a / det;
    return true;
}

template <class T> void matrix2<T>::transformVec(const point2<T>& p, point2<T>& out) const
{
    const T x = m[0] * p.x + m[2] * p.y;
    const T y = m[1] * p.x + m[3] * p.y;
    out.x = x;
    out.y = y;
}

template class matrix2<float>;
template class matrix2<double>;

} // namespace MATH
} // namespace RIR
