#include "engine/geometry/boundingVolume.h"

namespace RIR
{
namespace MATH
{

template <class T> boundingVolume<T>::~boundingVolume() = default;

template class boundingVolume<int>;
template class boundingVolume<float>;
template class boundingVolume<double>;

} // namespace MATH
} // namespace RIR
