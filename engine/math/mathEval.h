// Evaluation rules shared by the math kernel's sources: float math goes through
// the double runtime functions and is rounded once; int math truncates toward zero.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace RIR
{
namespace MATH
{
namespace detail
{

// A double result brought back to T: rounded for float, truncated for int
// (saturated at the int range, not-a-number as 0, so no int result is undefined).
template <class T> inline T fromDouble(double v)
{
    if constexpr (std::is_integral<T>::value)
    {
        if (!(v == v))
            return 0;
        if (v >= 2147483647.0)
            return std::numeric_limits<T>::max();
        if (v <= -2147483648.0)
            return std::numeric_limits<T>::min();
        return static_cast<T>(v);
    }
    else
    {
        return static_cast<T>(v);
    }
}

template <class T> inline T evalSqrt(T x)
{
    return fromDouble<T>(std::sqrt(static_cast<double>(x)));
}
template <class T> inline T evalCos(T x)
{
    return fromDouble<T>(std::cos(static_cast<double>(x)));
}
template <class T> inline T evalSin(T x)
{
    return fromDouble<T>(std::sin(static_cast<double>(x)));
}
template <class T> inline T evalTan(T x)
{
    return fromDouble<T>(std::tan(static_cast<double>(x)));
}
template <class T> inline T evalAbs(T x)
{
    return fromDouble<T>(std::fabs(static_cast<double>(x)));
}
template <class T> inline T evalAtan2(T y, T x)
{
    return fromDouble<T>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
template <class T> inline T evalAcos(T x)
{
    return fromDouble<T>(std::acos(static_cast<double>(x)));
}

// a / b in T. Int divisions by zero, which the kernel leaves without meaning,
// give 0 instead of stopping the process.
template <class T> inline T divide(T a, T b)
{
    if constexpr (std::is_integral<T>::value)
    {
        if (b == 0 || (b == -1 && a == std::numeric_limits<T>::min()))
            return b == 0 ? 0 : std::numeric_limits<T>::max();
    }
    return a / b;
}

template <class T> inline T reciprocal(T b)
{
    return divide<T>(T(1), b);
}

// Exact zero test of the kernel: 0 and -0 count, not-a-number does not.
template <class T> inline bool isExactlyZero(T v)
{
    return v == T(0);
}

// Component-wise minimum and maximum of count vectors of N components;
// nothing is written for an empty list.
template <int N, class V> inline void componentExtremes(int count, const V* points, V& min, V& max)
{
    if (count < 1 || !points)
        return;
    min = points[0];
    max = points[0];
    for (int i = 1; i < count; ++i)
    {
        for (int c = 0; c < N; ++c)
        {
            const auto v = points[i][c];
            if (v < min[c])
                min[c] = v;
            else if (v > max[c])
                max[c] = v;
        }
    }
}

} // namespace detail
} // namespace MATH
} // namespace RIR
