#include "engine/system/field.h"

#include "tests/engine/system/valueSamples.h"

#include <gtest/gtest.h>

#include <string>

using namespace RIR;
using SYSTEM::field;
using namespace roveze_test;

namespace
{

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
