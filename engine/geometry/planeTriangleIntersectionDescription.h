// How a plane meets a triangle: the kind of contact and its points.
#pragma once

#include "engine/math/point3.h"

namespace RIR
{
namespace MATH
{

template <class T> class planeTriangleIntersectionDescription
{
public:
    enum KIND
    {
        NO_CONTACT = 0,
        // One corner on the plane, the other two strictly on one side.
        POINT = 1,
        // The plane cuts the triangle in the segment p[0]-p[1] (an edge when two corners lie on it).
        SEGMENT = 2,
        // The whole triangle lies in the plane; p holds its corners.
        TRIANGLE = 3
    };

    int kind;
    point3<T> p[3];
    // How many entries of p are used.
    unsigned count;

    planeTriangleIntersectionDescription();
};

extern template class planeTriangleIntersectionDescription<float>;
extern template class planeTriangleIntersectionDescription<double>;

} // namespace MATH
} // namespace RIR
