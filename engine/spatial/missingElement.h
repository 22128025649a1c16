// The position the element wrappers read for an element the mesh no longer has.
#pragma once

#include "engine/math/point3.h"

#include <limits>

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

// Not a number on every axis: every element test fails on it and box growth ignores it, so a
// tree built before its mesh shrank answers for the elements that are left.
inline const point3<float>& missingPosition()
{
    static const point3<float> none(std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::quiet_NaN());
    return none;
}

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
