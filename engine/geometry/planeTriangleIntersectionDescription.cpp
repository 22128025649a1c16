#include "engine/geometry/planeTriangleIntersectionDescription.h"

namespace RIR
{
namespace MATH
{

template <class T>
planeTriangleIntersectionDescription<T>::planeTriangleIntersectionDescription()
    : kind(NO_CONTACT), p{point3<T>(T(0), T(0), T(0)), point3<T>(T(0), T(0), T(0)),
                          point3<T>(T(0), T(0), T(0))},
      count(0)
{
}

template class planeTriangleIntersectionDescription<float>;
template class planeTriangleIntersectionDescription<double>;

} // namespace MATH
} // namespace RIR
