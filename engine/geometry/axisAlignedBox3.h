// Axis-aligned box given by its minimum and maximum corners; empty while min exceeds max on an axis.
#pragma once

#include "engine/geometry/boundingVolume.h"
#include "engine/math/point3.h"

namespace RIR
{
namespace MATH
{

template <class T> class axisAlignedBox3 : public boundingVolume<T>
{
public:
    // The minimum corner is stored before the maximum corner.
    point3<T> min, max;

    // The empty box: min (1, 1, 1), max (-1, -1, -1).
    axisAlignedBox3();
    axisAlignedBox3(const point3<T>& minimum, const point3<T>& maximum);
    axisAlignedBox3(const axisAlignedBox3&) = default;
    axisAlignedBox3& operator=(const axisAlignedBox3&) = default;

    void setNull();
    // True when, on any axis, the minimum exceeds the maximum.
    bool isNull() const;

    // An empty box becomes the point; otherwise the corners grow to include it.
    void add(const point3<T>& p);
    // The union; adding an empty box changes nothing.
    void add(const axisAlignedBox3& box);

    // The midpoint of the corners; (0, 0, 0) for an empty box.
    point3<T> getCenter() const override;
    // Length of the diagonal, half of it, and the extents per axis; all 0 for an empty box.
    T diag() const;
    T getRadius() const;
    T dimX() const;
    T dimY() const;
    T dimZ() const;

    // Replaces the box by the box of its eight corners, each multiplied as a row vector by m
    // (divided by w). An empty box stays empty.
    void transform(const matrix4<T>& m);

    // The eight corners: bit 0 of the index selects max x, bit 1 max y, bit 2 max z,
    // so corners 0 to 3 share the minimum z and 0, 1, 3, 2 run round that face.
    void getVertices(point3<T> out[8]) const;

    // Both corners compared as the point comparison does (bytewise).
    bool operator==(const axisAlignedBox3& b) const;
    bool operator!=(const axisAlignedBox3& b) const;
};

// The corners low and high grown to include p axis by axis, as add grows a box that is not
// empty: a NaN coordinate of a corner stays, one of p is passed over.
template <class T> inline void growCorners(point3<T>& low, point3<T>& high, const point3<T>& p)
{
    for (int i = 0; i < 3; ++i)
    {
        if (p[i] < low[i])
            low[i] = p[i];
        if (p[i] > high[i])
            high[i] = p[i];
    }
}

extern template class axisAlignedBox3<int>;
extern template class axisAlignedBox3<float>;
extern template class axisAlignedBox3<double>;

} // namespace MATH
} // namespace RIR
