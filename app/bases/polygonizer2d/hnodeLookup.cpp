#include "app/bases/polygonizer2d/hnodeLookup.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace RIR
{
namespace POLYGONIZER2D
{

namespace
{

// A thousand times the tolerance: points within the tolerance lie in the same or in adjacent cells,
// even where the division rounds.
constexpr double HASH_CELL = 1e3 * POINT_TOLERANCE;

} // namespace

HNodeLookup::cellKey HNodeLookup::KeyOf(double x, double y)
{
    // Adding 0.0 turns -0.0 into 0.0, which hashes as the equal 0.0 does.
    return {std::floor(x / HASH_CELL) + 0.0, std::floor(y / HASH_CELL) + 0.0};
}

std::size_t HNodeLookup::cellKeyHash::operator()(const cellKey& key) const
{
    const std::size_t hx = std::hash<double>()(key.kx);
    const std::size_t hy = std::hash<double>()(key.ky);
    return hx ^ (hy + 0x9e3779b97f4a7c15ull + (hx << 6) + (hx >> 2));
}

NodeHandle HNodeLookup::Find(double x, double y, bool& found) const
{
    const cellKey centre = KeyOf(x, y);
    found = false;
    NodeHandle best{};
    std::size_t bestOrder = 0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
        {
            const cellKey key{centre.kx + i + 0.0, centre.ky + j + 0.0};
            // Far from the origin k - 1, k and k + 1 can be one double: scan that cell once.
            if ((i != 0 && key.kx == centre.kx) || (j != 0 && key.ky == centre.ky))
                continue;
            const auto bucket = cells.find(key);
            if (bucket == cells.end())
                continue;
            for (const entry& candidate : bucket->second)
            {
                const HGrdPnt& node = **candidate.node;
                if (std::fabs(node.x - x) <= POINT_TOLERANCE && std::fabs(node.y - y) <= POINT_TOLERANCE &&
                    (!found || candidate.order < bestOrder))
                {
                    found = true;
                    best = candidate.node;
                    bestOrder = candidate.order;
                }
            }
        }
    return best;
}

void HNodeLookup::Add(NodeHandle node)
{
    cells[KeyOf((*node)->x, (*node)->y)].push_back({node, added++});
}

} // namespace POLYGONIZER2D
} // namespace RIR
