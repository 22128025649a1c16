#include "engine/geometry/capsule3.h"

namespace RIR
{
namespace MATH
{

template <class T> capsule3<T>::capsule3() : segment(), radius(T(0)) {}

template <class T> capsule3<T>::capsule3(const segment3<T>& s, T r) : segment(s), radius(r) {}

template class capsule3<float>;
template class capsule3<double>;

} // namespace MATH
} // namespace RIR
