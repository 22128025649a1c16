// Sample values of the value types shared by fields and computed values, and their comparisons.
#pragma once

#include "engine/mesh/meshFieldTypes.h"
#include "engine/system/field.h"

#include <string>

namespace roveze_test
{

using namespace RIR;

template <class T> struct tag
{
};

// A value unlike the default of each type.
template <class T> T sample(tag<T>)
{
    return T(3);
}
inline MESH::EDITING::editMeshNode* sample(tag<MESH::EDITING::editMeshNode*>)
{
    static long long node;
    return reinterpret_cast<MESH::EDITING::editMeshNode*>(&node); // never dereferenced
}
template <class U> MATH::point2<U> sample(tag<MATH::point2<U>>)
{
    return MATH::point2<U>(U(1), U(2));
}
template <class U> MATH::point3<U> sample(tag<MATH::point3<U>>)
{
    return MATH::point3<U>(U(1), U(2), U(3));
}
template <class U> MATH::point4<U> sample(tag<MATH::point4<U>>)
{
    return MATH::point4<U>(U(1), U(2), U(3), U(4));
}
template <class U> MATH::matrix3<U> sample(tag<MATH::matrix3<U>>)
{
    return MATH::matrix3<U>(U(1), U(2), U(3), U(4), U(5), U(6), U(7), U(8), U(9));
}
template <class U> MATH::matrix4<U> sample(tag<MATH::matrix4<U>>)
{
    MATH::matrix4<U> m;
    for (int i = 0; i < 16; ++i)
        m(i / 4, i % 4) = U(i + 1);
    return m;
}
template <class U> MATH::axisAlignedBox3<U> sample(tag<MATH::axisAlignedBox3<U>>)
{
    return MATH::axisAlignedBox3<U>(MATH::point3<U>(U(0), U(0), U(0)), MATH::point3<U>(U(1), U(2), U(3)));
}
template <class U> MATH::orientedBox3<U> sample(tag<MATH::orientedBox3<U>>)
{
    MATH::orientedBox3<U> b;
    b.center = MATH::point3<U>(U(1), U(2), U(3));
    for (int i = 0; i < 3; ++i)
    {
        b.axis[i] = MATH::point3<U>(U(i), U(1), U(0));
        b.extent[i] = U(4 + i);
    }
    return b;
}
template <class U> MATH::sphere3<U> sample(tag<MATH::sphere3<U>>)
{
    return MATH::sphere3<U>(MATH::point3<U>(U(1), U(2), U(3)), U(4));
}
inline std::string sample(tag<std::string>)
{
    return "text";
}
inline CORE::color sample(tag<CORE::color>)
{
    return CORE::color(1, 2, 3, 4);
}
inline SYSTEM::flags<int> sample(tag<SYSTEM::flags<int>>)
{
    return SYSTEM::flags<int>(5);
}

template <class T> bool same(const T& a, const T& b)
{
    return a == b;
}
template <class U> bool same(const MATH::orientedBox3<U>& a, const MATH::orientedBox3<U>& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(a.axis[i] == b.axis[i]) || a.extent[i] != b.extent[i])
            return false;
    return a.center == b.center && a.type == b.type;
}
template <class U> bool same(const MATH::sphere3<U>& a, const MATH::sphere3<U>& b)
{
    return a.center == b.center && a.radius == b.radius && a.type == b.type;
}
inline bool same(const SYSTEM::flags<int>& a, const SYSTEM::flags<int>& b)
{
    return a.getMask() == b.getMask();
}

// What a default-constructed field holds. Scalars, pointers and vectors are
// zeroed by the field.
template <class T> bool isDefault(const T& v)
{
    return v == T(0);
}
template <class U> bool isDefault(const MATH::point2<U>& v)
{
    return v.x == U(0) && v.y == U(0);
}
template <class U> bool isDefault(const MATH::point3<U>& v)
{
    return v.x == U(0) && v.y == U(0) && v.z == U(0);
}
template <class U> bool isDefault(const MATH::point4<U>& v)
{
    return v.x == U(0) && v.y == U(0) && v.z == U(0) && v.w == U(0);
}
template <class U> bool isDefault(const MATH::matrix3<U>& m)
{
    return m == MATH::matrix3<U>(U(1), U(0), U(0), U(0), U(1), U(0), U(0), U(0), U(1));
}
template <class U> bool isDefault(const MATH::matrix4<U>& m)
{
    for (int i = 0; i < 16; ++i)
        if (m(i / 4, i % 4) != U(i / 4 == i % 4 ? 1 : 0))
            return false;
    return true;
}
template <class U> bool isDefault(const MATH::axisAlignedBox3<U>& b)
{
    return b.isNull() && b.min == MATH::point3<U>(1, 1, 1) && b.max == MATH::point3<U>(-1, -1, -1) &&
           b.type == 1;
}
template <class U> bool isDefault(const MATH::orientedBox3<U>& b)
{
    return b.extent[0] == U(-1) && b.extent[1] == U(-1) && b.extent[2] == U(-1) && b.type == 2;
}
template <class U> bool isDefault(const MATH::sphere3<U>& s)
{
    return isDefault(s.center) && s.radius == U(-1) && s.type == 0;
}
inline bool isDefault(const std::string& s)
{
    return s.empty();
}
inline bool isDefault(const CORE::color& c)
{
    return c == CORE::color(0, 0, 0, 0);
}
inline bool isDefault(const SYSTEM::flags<int>& f)
{
    return f.getMask() == 0;
}

} // namespace roveze_test
