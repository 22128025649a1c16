#include "engine/geometry/orientedBox3.h"

#include "engine/math/matrix3.h"
#include "engine/math/matrix4.h"

namespace RIR
{
namespace MATH
{

template <class T>
orientedBox3<T>::orientedBox3()
    : boundingVolume<T>(boundingVolume<T>::ORIENTED_BOX),
      center(T(0), T(0), T(0)), axis{point3<T>(T(1), T(0), T(0)), point3<T>(T(0), T(1), T(0)),
                                     point3<T>(T(0), T(0), T(1))},
      extent{T(-1), T(-1), T(-1)}
{
}

template <class T> bool orientedBox3<T>::isNull() const
{
    return extent[0] < T(0) || extent[1] < T(0) || extent[2] < T(0);
}

template <class T> void orientedBox3<T>::transform(const matrix4<T>& m)
{
    if (isNull())
        return;
    center = center * m;
    const matrix3<T> linear = m.toMatrix3();
    for (int i = 0; i < 3; ++i)
    {
        const point3<T> a = axis[i] * linear;
        extent[i] *= a.length();
        axis[i] = a;
        axis[i].normalize();
    }
}

template class orientedBox3<float>;
template class orientedBox3<double>;

} // namespace MATH
} // namespace RIR
