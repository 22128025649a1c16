// GoogleTest printers for the math value types, so failures show components, not addresses.
#pragma once

#include "engine/math/point2.h"
#include "engine/math/point3.h"
#include "engine/math/point4.h"

#include <ostream>

namespace RIR
{
namespace MATH
{

template <class T> void PrintTo(const point2<T>& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
template <class T> void PrintTo(const point3<T>& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}
template <class T> void PrintTo(const point4<T>& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ", " << p.z << ", " << p.w << ")";
}

template <class T> class matrix3;
template <class T> class matrix4;
template <class T> class quaternion;

// (w, x, y, z), storage order.
template <class T> void PrintTo(const quaternion<T>& q, std::ostream* os)
{
    *os << "(" << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
}

// Elements in storage (row-major) order.
template <class T, int N> void printElements(const T* e, std::ostream* os)
{
    *os << "[";
    for (int k = 0; k < N; ++k)
        *os << (k ? ", " : "") << e[k];
    *os << "]";
}
template <class T> void PrintTo(const matrix3<T>& m, std::ostream* os)
{
    printElements<T, 9>(m.getArray(), os);
}
template <class T> void PrintTo(const matrix4<T>& m, std::ostream* os)
{
    printElements<T, 16>(m.getArray(), os);
}

} // namespace MATH
} // namespace RIR
