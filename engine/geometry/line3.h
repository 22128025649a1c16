// Infinite line through an origin along a direction (unit length where the members say so).
#pragma once

#include "engine/math/point3.h"

namespace RIR
{
namespace MATH
{

template <class T> class line3
{
public:
    point3<T> origin;
    point3<T> direction;

    // Origin and direction (0, 0, 0).
    line3();
    line3(const point3<T>& point, const point3<T>& unitDirection);

    // Signed distance along the (unit) direction from the origin to the projection of p.
    T project(const point3<T>& p) const;

    // The point of a line with unit direction nearest to p.
    static point3<T> closestPointOnNormalizedLine(const line3& line, const point3<T>& p);
};

extern template class line3<float>;
extern template class line3<double>;

} // namespace MATH
} // namespace RIR
