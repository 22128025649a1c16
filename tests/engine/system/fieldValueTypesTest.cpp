#include "engine/system/field.h"

#include <gtest/gtest.h>

#include <string>

using namespace RIR;
using SYSTEM::field;

namespace
{

template <class T> struct tag
{
};

// A value unlike the default of each type.
template <class T> T sample(tag<T>)
{
    return T(3);
}
MESH::EDITING::editMeshNode* sample(tag<MESH::EDITING::editMeshNode*>)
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
std::string sample(tag<std::string>)
{
    return "text";
}
CORE::color sample(tag<CORE::color>)
{
    return CORE::color(1, 2, 3, 4);
}
SYSTEM::flags<int> sample(tag<SYSTEM::flags<int>>)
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
bool same(const SYSTEM::flags<int>& a, const SYSTEM::flags<int>& b)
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
bool isDefault(const std::string& s)
{
    return s.empty();
}
bool isDefault(const CORE::color& c)
{
    return c == CORE::color(0, 0, 0, 0);
}
bool isDefault(const SYSTEM::flags<int>& f)
{
    return f.getMask() == 0;
}

struct counter
{
    int calls = 0;
    void hit() { ++calls; }
};

} // namespace

template <class T> class fieldOf : public ::testing::Test
{
};

using valueTypes =
    ::testing::Types<bool, char, unsigned char, short, unsigned short, int, unsigned int, unsigned long,
                     float, double, MESH::EDITING::editMeshNode*, MATH::point2<int>, MATH::point2<float>,
                     MATH::point2<double>, MATH::point3<int>, MATH::point3<float>, MATH::point3<double>,
                     MATH::point4<int>, MATH::point4<float>, MATH::point4<double>, MATH::matrix3<float>,
                     MATH::matrix3<double>, MATH::matrix4<float>, MATH::matrix4<double>,
                     MATH::axisAlignedBox3<float>, MATH::axisAlignedBox3<double>, MATH::orientedBox3<float>,
                     MATH::orientedBox3<double>, MATH::sphere3<float>, MATH::sphere3<double>, std::string,
                     CORE::color, SYSTEM::flags<int>>;
TYPED_TEST_SUITE(fieldOf, valueTypes);

TYPED_TEST(fieldOf, defaultValue)
{
    field<TypeParam> f;
    EXPECT_TRUE(isDefault(f.cV()));
    field<TypeParam> master;
    field<TypeParam> connected(&master, true);
    EXPECT_TRUE(isDefault(connected.V()));
    EXPECT_TRUE(connected.isConnectTo(&master));
}

TYPED_TEST(fieldOf, valuesTravelByPullAndCopy)
{
    const TypeParam v = sample(tag<TypeParam>());
    field<TypeParam> master;
    field<TypeParam> slave(TypeParam(), &master, true);
    counter heard;
    slave.registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&counter::hit>(&heard));

    master.setValue(v);
    EXPECT_EQ(heard.calls, 1);
    EXPECT_TRUE(same(slave.cV(), v));
    EXPECT_TRUE(same(static_cast<TypeParam>(slave), v));
    EXPECT_TRUE(isDefault(slave.V()));

    field<TypeParam> copy(slave);
    EXPECT_TRUE(same(copy.cV(), v));
    field<TypeParam> assigned;
    assigned = slave;
    EXPECT_TRUE(same(assigned.cV(), v));
    field<TypeParam> fromValue(v);
    EXPECT_TRUE(same(fromValue.cV(), v));
}
