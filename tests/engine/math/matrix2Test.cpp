#include "engine/math/matrix2.h"

#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cstring>

using RIR::MATH::matrix2;
using RIR::MATH::point2;
using M2 = matrix2<float>;

static_assert(sizeof(M2) == 4 * sizeof(float), "matrix2 is exactly four elements");

TEST(matrix2, columnMajorStorageAndDeterminant)
{
    const M2 a(1, 2, 3, 4);
    EXPECT_EQ(a(0, 1), 2.0f);
    EXPECT_EQ(a(1, 0), 3.0f);
    float raw[4];
    std::memcpy(raw, &a, sizeof(raw));
    EXPECT_EQ(raw[0], 1.0f);
    EXPECT_EQ(raw[1], 3.0f);
    EXPECT_EQ(raw[2], 2.0f);
    EXPECT_EQ(raw[3], 4.0f);
    EXPECT_EQ(a.determinant(), -2.0f);
}

TEST(matrix2, invert)
{
    M2 a(1, 2, 3, 4);
    EXPECT_TRUE(a.invert());
    EXPECT_EQ(a(0, 0), -2.0f);
    EXPECT_EQ(a(0, 1), 1.0f);
    EXPECT_EQ(a(1, 0), 1.5f);
    EXPECT_EQ(a(1, 1), -0.5f);

    M2 singular(1, 2, 2, 4);
    EXPECT_FALSE(singular.invert());
    EXPECT_EQ(singular(0, 0), 1.0f);
    EXPECT_EQ(singular(0, 1), 2.0f);
    EXPECT_EQ(singular(1, 0), 2.0f);
    EXPECT_EQ(singular(1, 1), 4.0f);

    matrix2<double> d(2, 0, 0, 4);
    EXPECT_TRUE(d.invert());
    EXPECT_EQ(d(1, 1), 0.25);
}

TEST(matrix2, transformVecAndSelfAssignment)
{
    M2 a(1, 2, 3, 4);
    point2<float> out;
    a.transformVec(point2<float>(1, 1), out);
    EXPECT_EQ(out, point2<float>(3, 7));
    // The same point as input and output gives the same result.
    point2<float> p(1, 1);
    a.transformVec(p, p);
    EXPECT_EQ(p, point2<float>(3, 7));
    M2& self = a;
    a = self;
    EXPECT_EQ(a(1, 0), 3.0f);
}
