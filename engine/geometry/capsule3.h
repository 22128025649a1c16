// Capsule: the points within radius of a segment.
#pragma once

#include "engine/geometry/segment3.h"

namespace RIR
{
namespace MATH
{

template <class T> class capsule3
{
public:
    segment3<T> segment;
    T radius;

    // A zero-length segment at the origin with radius 0.
    capsule3();
    capsule3(const segment3<T>& s, T r);
};

extern template class capsule3<float>;
extern template class capsule3<double>;

} // namespace MATH
} // namespace RIR
