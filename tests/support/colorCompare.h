// Colour comparison with the channels of both colours in the failure message.
#pragma once

#include "engine/core/color.h"

#include <gtest/gtest.h>

namespace roveze_test
{

inline ::testing::AssertionResult isColor(const RIR::CORE::color& c, int r, int g, int b, int a)
{
    if (c.r == r && c.g == g && c.b == b && c.a == a)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
           << "), expected (" << r << ", " << g << ", " << b << ", " << a << ")";
}

} // namespace roveze_test
