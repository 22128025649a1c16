#include "engine/geometry/mathUtils.h"

#include "engine/math/mathBase.h"

namespace RIR
{
namespace MATH
{
namespace UTILS
{

template <class T>
ray3<T> transformRay(const point3<T>& origin, const point3<T>& direction, const matrix4<T>& m)
{
    const matrix4<T> inverse = m.getInverse();
    point3<T> d = direction * inverse.toMatrix3();
    d.normalize();
    return ray3<T>(origin * inverse, d);
}

template <class T>
void planePlaneIntersection(const plane3<T>& a, const plane3<T>& b, point3<T>& point, point3<T>& direction,
                            int& result)
{
    const point3<T> u = a.normal.cross(b.normal);
    const T uu = u.squaredLength();
    // Parallel when sin(angle) between the normals is below the precision of T.
    const T eps = mathBase<T>::EPSILON();
    if (!(uu > eps * eps * a.normal.squaredLength() * b.normal.squaredLength()))
    {
        result = 0;
        return;
    }
    // The point on both planes with no component along the line.
    point = (b.normal.cross(u) * a.d + u.cross(a.normal) * b.d) / uu;
    direction = u;
    direction.normalize();
    result = 1;
}

template ray3<float> transformRay(const point3<float>&, const point3<float>&, const matrix4<float>&);
template ray3<double> transformRay(const point3<double>&, const point3<double>&, const matrix4<double>&);
template void planePlaneIntersection(const plane3<float>&, const plane3<float>&, point3<float>&,
                                     point3<float>&, int&);
template void planePlaneIntersection(const plane3<double>&, const plane3<double>&, point3<double>&,
                                     point3<double>&, int&);

} // namespace UTILS
} // namespace MATH
} // namespace RIR
