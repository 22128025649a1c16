// Ray from an origin along a direction; the direction is used as stored, never renormalised.
#pragma once

#include "engine/math/point3.h"

namespace RIR
{
namespace MATH
{

template <class T> class ray3
{
public:
    point3<T> origin;
    point3<T> direction;

    // Origin and direction (0, 0, 0).
    ray3();
    ray3(const point3<T>& o, const point3<T>& dir);
};

extern template class ray3<int>;
extern template class ray3<float>;
extern template class ray3<double>;

} // namespace MATH
} // namespace RIR
