// Element-wise distance of two math values for tests that compare up to rounding.
#pragma once

#include <algorithm>
#include <cmath>

namespace RIR
{
namespace MATH
{

// The largest absolute difference between corresponding elements of two
// values of one math type (points, quaternions, matrices: plain arrays of T).
template <template <class> class V, class T> double maxDifference(const V<T>& a, const V<T>& b)
{
    const T* pa = reinterpret_cast<const T*>(&a);
    const T* pb = reinterpret_cast<const T*>(&b);
    double d = 0;
    for (size_t k = 0; k < sizeof(V<T>) / sizeof(T); ++k)
        d = std::max(d, std::fabs(double(pa[k]) - double(pb[k])));
    return d;
}

} // namespace MATH
} // namespace RIR
