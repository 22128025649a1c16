#include "kits/vcg/vcgGrid.h"

#include <algorithm>
#include <cmath>

namespace RIR
{
namespace THIRD_PARTY
{
namespace VCG
{

std::array<int, 3> bestGridDimension(unsigned n, const MATH::point3<float>& size)
{
    const float eps = 1e-4f * size.length();
    const float cells = float(std::max(n, 1u));
    std::array<int, 3> counts{1, 1, 1};
    int longAxes[3];
    int longCount = 0;
    for (int k = 0; k < 3; ++k)
        if (size[k] > eps)
            longAxes[longCount++] = k;
    if (longCount == 3)
    {
        const double k = std::pow(double(cells / (size.x * size.y * size.z)), 1.0 / 3.0);
        for (int a = 0; a < 3; ++a)
            counts[std::size_t(a)] = int(double(size[a]) * k);
    }
    else if (longCount == 2)
    {
        const float a = size[longAxes[0]], b = size[longAxes[1]];
        counts[std::size_t(longAxes[0])] = int(std::sqrt(cells * a / b));
        counts[std::size_t(longAxes[1])] = int(std::sqrt(cells * b / a));
    }
    else if (longCount == 1)
        counts[std::size_t(longAxes[0])] = int(cells);
    for (int& c : counts)
        c = std::max(c, 1);
    return counts;
}

} // namespace VCG
} // namespace THIRD_PARTY
} // namespace RIR
