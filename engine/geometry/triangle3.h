// Free helpers on triangles given by their three corners.
#pragma once

#include "engine/math/point3.h"

namespace RIR
{
namespace MATH
{

// Half the cross product (b - a) × (c - a): the triangle's normal scaled to its area.
template <class T> point3<T> triangle3AreaVector(const point3<T>& a, const point3<T>& b, const point3<T>& c);

extern template point3<float> triangle3AreaVector<float>(const point3<float>&, const point3<float>&,
                                                         const point3<float>&);
extern template point3<double> triangle3AreaVector<double>(const point3<double>&, const point3<double>&,
                                                           const point3<double>&);

} // namespace MATH
} // namespace RIR
