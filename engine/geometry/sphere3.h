// Sphere given by its centre and radius; a negative radius marks the empty sphere.
#pragma once

#include "engine/geometry/boundingVolume.h"
#include "engine/math/point3.h"

namespace RIR
{
namespace MATH
{

template <class T> class sphere3 : public boundingVolume<T>
{
public:
    point3<T> center;
    T radius;

    // The empty sphere: centre (0, 0, 0), radius -1.
    sphere3();
    sphere3(const point3<T>& c, T r);
    sphere3(const sphere3&) = default;
    sphere3& operator=(const sphere3&) = default;

    // True when the radius is below 0.
    bool isNull() const { return radius < T(0); }
    point3<T> getCenter() const override { return center; }
};

extern template class sphere3<int>;
extern template class sphere3<float>;
extern template class sphere3<double>;

} // namespace MATH
} // namespace RIR
