#include "engine/geometry/axisAlignedBox3.h"

#include "engine/math/matrix4.h"

namespace RIR
{
namespace MATH
{

template <class T>
axisAlignedBox3<T>::axisAlignedBox3()
    : boundingVolume<T>(boundingVolume<T>::AXIS_ALIGNED_BOX), min(T(1), T(1), T(1)), max(T(-1), T(-1), T(-1))
{
}

template <class T>
axisAlignedBox3<T>::axisAlignedBox3(const point3<T>& minimum, const point3<T>& maximum)
    : boundingVolume<T>(boundingVolume<T>::AXIS_ALIGNED_BOX), min(minimum), max(maximum)
{
}

template <class T> void axisAlignedBox3<T>::setNull()
{
    min(T(1), T(1), T(1));
    max(T(-1), T(-1), T(-1));
}

template <class T> bool axisAlignedBox3<T>::isNull() const
{
    return min.x > max.x || min.y > max.y || min.z > max.z;
}

template <class T> void axisAlignedBox3<T>::add(const point3<T>& p)
{
    if (isNull())
    {
        min = p;
        max = p;
        return;
    }
    growCorners(min, max, p);
}

template <class T> void axisAlignedBox3<T>::add(const axisAlignedBox3& box)
{
    if (box.isNull())
        return;
    if (isNull())
    {
        min = box.min;
        max = box.max;
        return;
    }
    add(box.min);
    add(box.max);
}

template <class T> point3<T> axisAlignedBox3<T>::getCenter() const
{
    if (isNull())
        return point3<T>(T(0), T(0), T(0));
    // Halving by division is exact for float and double and stays meaningful for int.
    return point3<T>((min.x + max.x) / T(2), (min.y + max.y) / T(2), (min.z + max.z) / T(2));
}

template <class T> T axisAlignedBox3<T>::diag() const
{
    if (isNull())
        return T(0);
    return (max - min).length();
}

template <class T> T axisAlignedBox3<T>::getRadius() const
{
    return diag() / T(2);
}

template <class T> T axisAlignedBox3<T>::dimX() const
{
    return isNull() ? T(0) : max.x - min.x;
}

template <class T> T axisAlignedBox3<T>::dimY() const
{
    return isNull() ? T(0) : max.y - min.y;
}

template <class T> T axisAlignedBox3<T>::dimZ() const
{
    return isNull() ? T(0) : max.z - min.z;
}

template <class T> void axisAlignedBox3<T>::transform(const matrix4<T>& m)
{
    if (isNull())
        return;
    point3<T> corners[8];
    getVertices(corners);
    setNull();
    for (const point3<T>& c : corners)
        add(c * m);
}

template <class T> void axisAlignedBox3<T>::getVertices(point3<T> out[8]) const
{
    for (int i = 0; i < 8; ++i)
        out[i](i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
}

template <class T> bool axisAlignedBox3<T>::operator==(const axisAlignedBox3& b) const
{
    return min == b.min && max == b.max;
}

template <class T> bool axisAlignedBox3<T>::operator!=(const axisAlignedBox3& b) const
{
    return !(*this == b);
}

template class axisAlignedBox3<int>;
template class axisAlignedBox3<float>;
template class axisAlignedBox3<double>;

} // namespace MATH
} // namespace RIR
