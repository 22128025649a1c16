#include "engine/spatial/spatialIndexingInterface.h"

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

template <class T> spatialIndexingInterface<T>::~spatialIndexingInterface() = default;

template <class T>
unsigned int spatialIndexingInterface<T>::getNClosestPoints(const point&, const T&, const T&, std::vector<T>&,
                                                            pointList&, indexList&)
{
    return 0;
}

template <class T> unsigned int spatialIndexingInterface<T>::getNumLeaves()
{
    return 0;
}

template <class T> unsigned int spatialIndexingInterface<T>::getNumElements()
{
    return 0;
}

template class spatialIndexingInterface<float>;
template class spatialIndexingInterface<double>;

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
