#include "kits/vcg/vcgGrid.h"

#include <gtest/gtest.h>

using P3 = RIR::MATH::point3<float>;

TEST(VcgGrid, BestGridDimension)
{
    struct
    {
        unsigned n;
        P3 size;
        std::array<int, 3> expected;
    } cases[] = {{8, P3(1, 1, 1), {2, 2, 2}},        {64, P3(1, 1, 1), {3, 3, 3}},
                 {1000, P3(1, 1, 1), {9, 9, 9}},     {100, P3(4, 1, 0), {20, 5, 1}},
                 {0, P3(5, 0, 0), {1, 1, 1}},        {50, P3(0, 0, 2), {1, 1, 50}},
                 {77, P3(0, 0, 0), {1, 1, 1}}};
    for (const auto& c : cases)
        EXPECT_EQ(RIR::THIRD_PARTY::VCG::bestGridDimension(c.n, c.size), c.expected) << c.n;
}
