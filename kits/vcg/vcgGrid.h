// The best-dimension rule of a uniform grid: cell counts per axis that give about one element per
// cell over a box of the given size.
#pragma once

#include "engine/math/point3.h"

#include <array>

namespace RIR
{
namespace THIRD_PARTY
{
namespace VCG
{

// n is taken as at least 1 and eps = 1e-4 |size|; axes longer than eps share the cells: three long
// axes get extent * (n / volume)^(1/3) (the quotient in single precision, the root in double), two
// long axes a, b get sqrt(n a / b) and sqrt(n b / a), one long axis gets n; every count is at
// least 1 and truncated.
std::array<int, 3> bestGridDimension(unsigned n, const MATH::point3<float>& size);

} // namespace VCG
} // namespace THIRD_PARTY
} // namespace RIR
