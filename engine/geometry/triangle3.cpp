#include "engine/geometry/triangle3.h"

namespace RIR
{
namespace MATH
{

template <class T> point3<T> triangle3AreaVector(const point3<T>& a, const point3<T>& b, const point3<T>& c)
{
    return (b - a).cross(c - a) * T(0.5);
}

template point3<float> triangle3AreaVector<float>(const point3<float>&, const point3<float>&,
                                                  const point3<float>&);
template point3<double> triangle3AreaVector<double>(const point3<double>&, const point3<double>&,
                                                    const point3<double>&);

} // namespace MATH
} // namespace RIR
