// Line segment kept as centre, unit direction and half length; the ends are centre -/+ halfLength ·
// direction.
#pragma once

#include "engine/math/point3.h"

namespace RIR
{
namespace MATH
{

template <class T> class segment3
{
public:
    point3<T> center;
    point3<T> direction;
    T halfLength;

    // The zero-length segment at the origin with direction (0, 0, 0).
    segment3();
    // From the two ends; equal ends give direction (0, 0, 0) and half length 0.
    segment3(const point3<T>& a, const point3<T>& b);
    segment3(const point3<T>& c, const point3<T>& unitDirection, T half);

    // The ends recomputed from centre, direction and half length.
    point3<T> getStart() const { return center - direction * halfLength; }
    point3<T> getEnd() const { return center + direction * halfLength; }
};

extern template class segment3<float>;
extern template class segment3<double>;

} // namespace MATH
} // namespace RIR
