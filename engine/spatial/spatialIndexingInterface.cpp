#include "engine/spatial/spatialIndexingInterface.h"

#include <limits>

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

template <class T>
bool spatialIndexingInterface<T>::getNearestElementIntersectedFromRay(const ray3<T>& ray, point& hit,
                                                                      unsigned int& element)
{
    pointList hits;
    indexList elements;
    getElementsIntersectedFromRay(ray, hits, elements);
    if (hits.size() != elements.size())
        return false;
    std::size_t best = hits.size();
    T bestDistance = std::numeric_limits<T>::infinity();
    for (std::size_t i = 0; i < hits.size(); ++i)
    {
        const T d = (hits[i] - ray.origin).squaredLength();
        if (d < bestDistance)
        {
            bestDistance = d;
            best = i;
        }
    }
    if (best == hits.size())
        return false;
    hit = hits[best];
    element = elements[best];
    return true;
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
