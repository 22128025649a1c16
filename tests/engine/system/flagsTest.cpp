#include "engine/system/flags.h"

#include <gtest/gtest.h>

using RIR::SYSTEM::flags;

template <class T> class flagsWidths : public ::testing::Test
{
};
using widths = ::testing::Types<char, short, int, long long>;
TYPED_TEST_SUITE(flagsWidths, widths);

TYPED_TEST(flagsWidths, testsAndUpdates)
{
    using T = TypeParam;
    flags<T> f(T(5));
    EXPECT_TRUE(f.isFlagSet(T(6)));
    EXPECT_FALSE(f.areFlagsSet(T(6)));
    EXPECT_TRUE(f.isNotFlagSet(T(10)));
    EXPECT_FALSE(f.isFlagSet(T(0)));
    EXPECT_TRUE(f.areFlagsSet(T(0)));
    EXPECT_TRUE(f.isNotFlagSet(T(0)));

    f.setFlag(T(4), false);
    EXPECT_EQ(f.getMask(), T(1));
    f.setFlag(T(8), true);
    EXPECT_EQ(f.getMask(), T(9));
    f.clearFlag(T(1));
    EXPECT_EQ(f.getMask(), T(8));
    f.clearAllFlags();
    EXPECT_EQ(f.getMask(), T(0));
    EXPECT_EQ(flags<T>().getMask(), T(0));
}

TYPED_TEST(flagsWidths, topBitIsAnOrdinaryBit)
{
    using T = TypeParam;
    const T top = T(T(1) << (sizeof(T) * 8 - 1));
    flags<T> f;
    f.setFlag(top);
    EXPECT_TRUE(f.isFlagSet(top));
    EXPECT_TRUE(f.areFlagsSet(top));
    EXPECT_FALSE(f.isNotFlagSet(top));
    EXPECT_TRUE(f.isNotFlagSet(T(~top)));
    f.setFlag(T(1));
    f.clearFlag(top);
    EXPECT_EQ(f.getMask(), T(1));

    flags<T> all(T(~T(0)));
    EXPECT_TRUE(all.areFlagsSet(T(~T(0))));
    flags<T> copy(all);
    EXPECT_EQ(copy.getMask(), T(~T(0)));
    copy = f;
    EXPECT_EQ(copy.getMask(), T(1));
    copy.setMask(T(3));
    EXPECT_EQ(copy.getMask(), T(3));
}
