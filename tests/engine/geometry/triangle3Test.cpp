#include "engine/geometry/triangle3.h"

#include <gtest/gtest.h>

using RIR::MATH::point3;
using RIR::MATH::triangle3AreaVector;
using P3 = point3<float>;

TEST(triangle3, areaVector)
{
    EXPECT_EQ(triangle3AreaVector(P3(1, 1, 1), P3(3, 1, 1), P3(1, 4, 1)), P3(0, 0, 3));
    EXPECT_EQ(triangle3AreaVector(P3(1, 1, 1), P3(1, 4, 1), P3(3, 1, 1)), P3(0, 0, -3));
    EXPECT_EQ(triangle3AreaVector(P3(0, 0, 0), P3(1, 1, 1), P3(2, 2, 2)), P3(0, 0, 0));
}
