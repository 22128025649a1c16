// Point comparisons of the tool tests.
#pragma once

#include "engine/math/point3.h"

#include <gtest/gtest.h>

namespace roveze_test
{

inline void expectNear(const RIR::MATH::point3<float>& a, const RIR::MATH::point3<float>& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace roveze_test
