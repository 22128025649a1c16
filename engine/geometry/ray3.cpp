#include "engine/geometry/ray3.h"

namespace RIR
{
namespace MATH
{

template <class T> ray3<T>::ray3() : origin(T(0), T(0), T(0)), direction(T(0), T(0), T(0)) {}

template <class T> ray3<T>::ray3(const point3<T>& o, const point3<T>& dir) : origin(o), direction(dir) {}

template class ray3<int>;
template class ray3<float>;
template class ray3<double>;

} // namespace MATH
} // namespace RIR
