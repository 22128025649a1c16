#include "engine/math/point4.h"

#include "engine/math/mathBase.h"
#include "engine/math/mathEval.h"
#include "engine/math/matrix4.h"

#include <cstring>

namespace RIR
{
namespace MATH
{

using detail::evalSqrt;
using detail::reciprocal;

template <class T> void point4<T>::from(const void* p)
{
    std::memcpy(&x, p, 4 * sizeof(T));
}

template <class T> point4<T> point4<T>::operator/(T s) const
{
    point4 r(*this);
    r /= s;
    return r;
}

template <class T> point4<T>& point4<T>::operator/=(T s)
{
    if (detail::isExactlyZero(s))
    {
        x = y = z = w = mathBase<T>::MAX_T();
        return *this;
    }
    const T r = reciprocal(s);
    return *this *= r;
}

template <class T> point4<T> point4<T>::operator*(const matrix4<T>& m) const
{
    point4 r;
    for (int j = 0; j < 4; ++j)
        r[j] = x * m(0, j) + y * m(1, j) + z * m(2, j) + w * m(3, j);
    return r;
}

template <class T> point4<T>& point4<T>::operator*=(const matrix4<T>& m)
{
    return *this = *this * m;
}

template <class T> void point4<T>::computeExtremes(int count, const point4* points, point4& min, point4& max)
{
    detail::componentExtremes<4>(count, points, min, max);
}

template <class T> point4<T> point4<T>::interpolate(const point4& a, const point4& b, T t)
{
    const T s = T(1) - t;
    return point4(s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z, s * a.w + t * b.w);
}

template class point4<int>;
template class point4<float>;
template class point4<double>;

} // namespace MATH
} // namespace RIR
