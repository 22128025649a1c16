// Oriented box: a centre, three unit axes and the half extent along each; a negative extent marks it empty.
#pragma once

#include "engine/geometry/boundingVolume.h"
#include "engine/math/point3.h"

namespace RIR
{
namespace MATH
{

template <class T> class orientedBox3 : public boundingVolume<T>
{
public:
    point3<T> center;
    point3<T> axis[3];
    T extent[3];

    // The empty box: extents -1, centre (0, 0, 0) and the coordinate axes.
    orientedBox3();
    orientedBox3(const orientedBox3&) = default;
    orientedBox3& operator=(const orientedBox3&) = default;

    // True when any extent is below 0.
    bool isNull() const;
    point3<T> getCenter() const override { return center; }

    // Carries the box through m: the centre as a row vector (divided by w), each axis by the upper
    // 3 × 3 block, its extent scaled by the length of the carried axis and the axis normalised.
    // An empty box stays as it is.
    void transform(const matrix4<T>& m);
};

extern template class orientedBox3<float>;
extern template class orientedBox3<double>;

} // namespace MATH
} // namespace RIR
