#include "app/bases/polygonizer2d/hnodeLookup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace RIR
{
namespace POLYGONIZER2D
{

namespace
{

// A thousand times the tolerance: the tolerance box around a point mostly lies in one cell.
constexpr double HASH_CELL = 1e3 * POINT_TOLERANCE;

} // namespace

HNodeLookup::cellKey HNodeLookup::KeyOf(double x, double y)
{
    // Where the division would overflow, points within the tolerance are equal and are their own key.
    // Adding 0.0 turns -0.0 into 0.0, which hashes as the equal 0.0 does.
    const auto key = [](double v) { return (std::fabs(v) < 1e280 ? std::floor(v / HASH_CELL) : v) + 0.0; };
    return {key(x), key(y)};
}

std::size_t HNodeLookup::cellKeyHash::operator()(const cellKey& key) const
{
    const std::size_t hx = std::hash<double>()(key.kx);
    const std::size_t hy = std::hash<double>()(key.ky);
    return hx ^ (hy + 0x9e3779b97f4a7c15ull + (hx << 6) + (hx >> 2));
}

NodeHandle HNodeLookup::Find(double x, double y, bool& found) const
{
    // Rounding is monotonic, so every node within the tolerance has its key between these two.
    const cellKey low = KeyOf(x - POINT_TOLERANCE, y - POINT_TOLERANCE);
    const cellKey high = KeyOf(x + POINT_TOLERANCE, y + POINT_TOLERANCE);
    // Keys are whole numbers; beyond 2^53 only every other one is a double, and k + 1 is k again.
    const auto nextKey = [](double k) { return std::max(k + 1.0, std::nextafter(k, HUGE_VAL)); };
    found = false;
    NodeHandle best{};
    if (!std::isfinite(x) || !std::isfinite(y))
        return best;
    std::size_t bestOrder = 0;
    for (double kx = low.kx; kx <= high.kx; kx = nextKey(kx))
        for (double ky = low.ky; ky <= high.ky; ky = nextKey(ky))
        {
            const auto range = cells.equal_range(cellKey{kx, ky});
            for (auto candidate = range.first; candidate != range.second; ++candidate)
            {
                const HGrdPnt& node = **candidate->second.node;
                if (std::fabs(node.x - x) <= POINT_TOLERANCE && std::fabs(node.y - y) <= POINT_TOLERANCE &&
                    (!found || candidate->second.order < bestOrder))
                {
                    found = true;
                    best = candidate->second.node;
                    bestOrder = candidate->second.order;
                }
            }
        }
    return best;
}

void HNodeLookup::Add(NodeHandle node)
{
    if (!std::isfinite((*node)->x) || !std::isfinite((*node)->y))
        return;
    cells.emplace(KeyOf((*node)->x, (*node)->y), entry{node, added++});
}

} // namespace POLYGONIZER2D
} // namespace RIR
