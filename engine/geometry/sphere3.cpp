#include "engine/geometry/sphere3.h"

namespace RIR
{
namespace MATH
{

template <class T>
sphere3<T>::sphere3() : boundingVolume<T>(boundingVolume<T>::SPHERE), center(T(0), T(0), T(0)), radius(T(-1))
{
}

template <class T>
sphere3<T>::sphere3(const point3<T>& c, T r)
    : boundingVolume<T>(boundingVolume<T>::SPHERE), center(c), radius(r)
{
}

template class sphere3<int>;
template class sphere3<float>;
template class sphere3<double>;

} // namespace MATH
} // namespace RIR
