#include "engine/geometry/line3.h"

namespace RIR
{
namespace MATH
{

template <class T> line3<T>::line3() : origin(T(0), T(0), T(0)), direction(T(0), T(0), T(0)) {}

template <class T>
line3<T>::line3(const point3<T>& point, const point3<T>& unitDirection)
    : origin(point), direction(unitDirection)
{
}

template <class T> T line3<T>::project(const point3<T>& p) const
{
    return direction * (p - origin);
}

template <class T> point3<T> line3<T>::closestPointOnNormalizedLine(const line3& line, const point3<T>& p)
{
    return line.origin + line.direction * line.project(p);
}

template class line3<float>;
template class line3<double>;

} // namespace MATH
} // namespace RIR
