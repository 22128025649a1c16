#include "engine/math/mathBase.h"

#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using RIR::MATH::mathBase;
using F = mathBase<float>;
using D = mathBase<double>;
using I = mathBase<int>;

TEST(mathBase, constantsFollowTheirDerivation)
{
    const double pi = std::atan(1.0) * 4.0;
    EXPECT_EQ(D::PI(), pi);
    EXPECT_EQ(D::DEG_TO_RAD(), pi / 180.0);
    EXPECT_EQ(D::INV_TWO_PI(), 1.0 / (pi * 2.0));
    const float pf = static_cast<float>(pi);
    EXPECT_EQ(F::PI(), pf);
    EXPECT_EQ(F::RAD_TO_DEG(), 180.0f / pf);
    EXPECT_EQ(F::HALF_PI(), 1.57079637f);
    EXPECT_EQ(F::DEG_TO_RAD() * 180.0f, F::PI());
    EXPECT_EQ(F::EPSILON(), std::ldexp(1.0f, -23));
    EXPECT_EQ(D::EPSILON(), std::ldexp(1.0, -52));
    EXPECT_EQ(F::ZERO_TOLERANCE(), 1e-6f);
    EXPECT_EQ(D::ZERO_TOLERANCE(), 1e-8);
    EXPECT_EQ(F::MAX_T(), std::numeric_limits<float>::max());
    EXPECT_GT(F::MIN_T(), 0.0f);
    EXPECT_EQ(F::MIN_T(), std::numeric_limits<float>::min());
    EXPECT_EQ(D::MIN_T(), std::numeric_limits<double>::min());
}

TEST(mathBase, intConstantsAreTruncated)
{
    struct Case
    {
        int value, expected;
    } cases[] = {{I::PI(), 3},
                 {I::TWO_PI(), 6},
                 {I::HALF_PI(), 1},
                 {I::INV_PI(), 0},
                 {I::INV_TWO_PI(), 0},
                 {I::DEG_TO_RAD(), 0},
                 {I::RAD_TO_DEG(), 57},
                 {I::EPSILON(), 0},
                 {I::ZERO_TOLERANCE(), 0},
                 {I::MAX_T(), 2147483647},
                 {I::MIN_T(), std::numeric_limits<int>::min()}};
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected);
}

TEST(mathBase, clampedArcFunctions)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(F::aCos(1.5f), 0.0f);
    EXPECT_EQ(F::aCos(-1.0f), F::PI());
    EXPECT_EQ(F::aCos(nan), F::PI());
    EXPECT_EQ(F::aCos(0.5f), static_cast<float>(std::acos(0.5)));
    EXPECT_EQ(F::aSin(1.0f), F::HALF_PI());
    EXPECT_EQ(F::aSin(-2.0f), -F::HALF_PI());
    EXPECT_EQ(F::aSin(nan), -F::HALF_PI());
    EXPECT_EQ(I::aCos(-1), 3);
    EXPECT_EQ(I::aCos(0), 1);
    EXPECT_EQ(I::aCos(1), 0);
    EXPECT_EQ(I::aSin(-5), -1);
    EXPECT_EQ(I::aSin(0), 0);
    EXPECT_EQ(I::aSin(1), 1);
}

TEST(mathBase, floatWrappersRoundTheDoubleResult)
{
    const float a = 0.7f;
    EXPECT_EQ(F::sin(a), static_cast<float>(std::sin(0.7f * 1.0)));
    EXPECT_EQ(F::sqrt(2.0f), static_cast<float>(std::sqrt(2.0)));
    EXPECT_EQ(F::invSqrt(2.0f), 1.0f / static_cast<float>(std::sqrt(2.0)));
    EXPECT_EQ(F::invSqrt(0.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(F::fAbs(-3.5f), 3.5f);
    EXPECT_EQ(D::aTan2(1.0, -1.0), std::atan2(1.0, -1.0));
}

TEST(mathBase, intWrappersTruncate)
{
    EXPECT_EQ(I::sqrt(10), 3);
    EXPECT_EQ(I::ceil(4), 4);
    EXPECT_EQ(I::floor(-4), -4);
    EXPECT_EQ(I::sqr(-7), 49);
    EXPECT_EQ(I::invSqrt(1), 1);
    EXPECT_EQ(I::invSqrt(3), 1);
    EXPECT_EQ(I::invSqrt(4), 0);
    EXPECT_EQ(I::invSqrt(0), 0);
    EXPECT_EQ(I::roundOff(0), 0);
    EXPECT_EQ(I::sign(-9), -1);
}

TEST(mathBase, signAndRoundOff)
{
    EXPECT_EQ(F::sign(-0.0f), 0.0f);
    EXPECT_EQ(F::sign(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(F::sign(-2.0f), -1.0f);
    EXPECT_EQ(F::sign(1e-30f), 1.0f);
    EXPECT_EQ(F::roundOff(0.00009f), 0.0f);
    EXPECT_EQ(F::roundOff(-0.0001f), -0.0001f);
    EXPECT_EQ(F::roundOff(0.5f), 0.5f);
    EXPECT_TRUE(std::isnan(F::roundOff(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(D::roundOff(-0.00009), 0.0);
}

TEST(mathBase, seededRandomsRepeatAndUnseededContinue)
{
    const float a = F::unitRandom(7);
    const float b = F::unitRandom(7);
    EXPECT_EQ(a, b);
    EXPECT_GE(a, 0.0f);
    EXPECT_LE(a, 1.0f);

    F::unitRandom(11);
    const float next1 = F::unitRandom(0);
    const float next2 = F::unitRandom(0);
    F::unitRandom(11);
    EXPECT_EQ(F::unitRandom(0), next1);
    EXPECT_EQ(F::unitRandom(0), next2);

    for (unsigned seed = 1; seed < 50; ++seed)
    {
        const double s = D::symmetricRandom(seed);
        EXPECT_GE(s, -1.0);
        EXPECT_LE(s, 1.0);
        const float v = F::intervalRandom(2.0f, 9.0f, seed);
        EXPECT_GE(v, 2.0f);
        EXPECT_LE(v, 9.0f);
    }
}

TEST(mathBase, intIntervalRandomGivesMinUnlessTheTopDraw)
{
    int sawMax = 0;
    for (unsigned seed = 1; seed < 2000; ++seed)
    {
        // The same draw again tells which value the generator produced.
        const float u = F::unitRandom(seed);
        const int v = I::intervalRandom(2, 9, seed);
        EXPECT_EQ(v, u == 1.0f ? 9 : 2);
        sawMax += v == 9;
    }
    EXPECT_LE(sawMax, 2);
}
