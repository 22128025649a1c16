#include "engine/geometry/segment3.h"

namespace RIR
{
namespace MATH
{

template <class T>
segment3<T>::segment3() : center(T(0), T(0), T(0)), direction(T(0), T(0), T(0)), halfLength(T(0))
{
}

template <class T> segment3<T>::segment3(const point3<T>& a, const point3<T>& b)
{
    center = (a + b) * T(0.5);
    direction = b - a;
    halfLength = direction.length() * T(0.5);
    direction.normalize();
}

template <class T>
segment3<T>::segment3(const point3<T>& c, const point3<T>& unitDirection, T half)
    : center(c), direction(unitDirection), halfLength(half)
{
}

template class segment3<float>;
template class segment3<double>;

} // namespace MATH
} // namespace RIR
