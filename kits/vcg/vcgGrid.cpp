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

gridFrame fitGridToElements(const MATH::axisAlignedBox3<float>& box, unsigned n)
{
    gridFrame grid;
    grid.box = box;
    const float d = box.diag();
    if (d > 0.0f && n > 0)
    {
        const float grow = d / float(n);
        grid.box.min -= MATH::point3<float>(grow, grow, grow);
        grid.box.max += MATH::point3<float>(grow, grow, grow);
    }
    const MATH::point3<float> extent = grid.box.max - grid.box.min;
    grid.counts = bestGridDimension(n, extent);
    for (int k = 0; k < 3; ++k)
        grid.cellSize[k] = extent[k] / float(grid.counts[std::size_t(k)]);
    return grid;
}

bool cellSpan(const gridFrame& grid, const MATH::axisAlignedBox3<float>& b, int lo[3], int hi[3])
{
    for (int k = 0; k < 3; ++k)
    {
        const float mn = std::max(b.min[k], grid.box.min[k]);
        const float mx = std::min(b.max[k], grid.box.max[k]);
        if (!(mn <= mx))
            return false;
        const int last = grid.counts[std::size_t(k)] - 1;
        const auto cellOf = [&](float v) {
            const float s = grid.cellSize[k] > 0.0f ? (v - grid.box.min[k]) / grid.cellSize[k] : 0.0f;
            return int(std::min(s, float(last)));
        };
        lo[k] = cellOf(mn);
        hi[k] = cellOf(mx);
    }
    return true;
}

} // namespace VCG
} // namespace THIRD_PARTY
} // namespace RIR
