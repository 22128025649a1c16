#include "tests/e2e/mainRoadSteps.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace roveze_test
{
namespace road
{

namespace
{

// The corners in cubes of a side, each found again from any point by the 27 cubes round it.
class cornerGrid
{
public:
    cornerGrid(const std::vector<V>& corners, float side) : corners(corners), side(side)
    {
        for (std::size_t i = 0; i < corners.size(); ++i)
            cubes[key(cube(corners[i][0]), cube(corners[i][1]), cube(corners[i][2]))].push_back(i);
    }
    // The nearest corner within a cube's side; false when there is none.
    bool nearest(const V& p, V& found) const
    {
        float least = side * side;
        bool any = false;
        const long long cx = cube(p[0]), cy = cube(p[1]), cz = cube(p[2]);
        for (long long x = cx - 1; x <= cx + 1; ++x)
            for (long long y = cy - 1; y <= cy + 1; ++y)
                for (long long z = cz - 1; z <= cz + 1; ++z)
                {
                    const auto at = cubes.find(key(x, y, z));
                    if (at == cubes.end())
                        continue;
                    for (std::size_t i : at->second)
                    {
                        const V d = minus(corners[i], p);
                        if (dot(d, d) < least)
                        {
                            least = dot(d, d);
                            found = corners[i];
                            any = true;
                        }
                    }
                }
        return any;
    }

    // Every corner within a distance.
    std::vector<V> within(const V& p, float distance) const
    {
        std::vector<V> out;
        const long long reach = static_cast<long long>(std::ceil(distance / side));
        const long long cx = cube(p[0]), cy = cube(p[1]), cz = cube(p[2]);
        for (long long x = cx - reach; x <= cx + reach; ++x)
            for (long long y = cy - reach; y <= cy + reach; ++y)
                for (long long z = cz - reach; z <= cz + reach; ++z)
                {
                    const auto at = cubes.find(key(x, y, z));
                    if (at != cubes.end())
                        for (std::size_t i : at->second)
                            if (dot(minus(corners[i], p), minus(corners[i], p)) < distance * distance)
                                out.push_back(corners[i]);
                }
        return out;
    }

private:
    long long cube(float v) const { return static_cast<long long>(std::floor(v / side)); }
    static long long key(long long x, long long y, long long z)
    {
        return ((x & 0x1FFFFF) << 42) | ((y & 0x1FFFFF) << 21) | (z & 0x1FFFFF);
    }
    const std::vector<V>& corners;
    float side;
    std::unordered_map<long long, std::vector<std::size_t>> cubes;
};

} // namespace

std::array<V, 3> matchingCorners(const std::vector<V>& scan, const std::array<V, 3>& points,
                                 const rigidMove& placed, const std::vector<V>& corners, float reach)
{
    // The patch spans a few of the scan's spacings; the grid's cubes about one.
    const float patchRadius = 1.5f, cubeSide = 0.5f;
    const cornerGrid grid(corners, cubeSide);
    std::array<V, 3> found = {};
    for (int k = 0; k < 3; ++k)
    {
        const V centre = points[k];
        std::vector<V> patch;
        for (const V& p : scan)
            if (dot(minus(p, centre), minus(p, centre)) < patchRadius * patchRadius)
                patch.push_back(placed.turned(minus(p, centre)));
        const V meant = placed.moved(centre);
        float best = 1e30f;
        found[k] = meant;
        for (const V& candidate : grid.within(meant, reach))
        {
            float misfit = 0.0f;
            for (std::size_t i = 0; i < patch.size() && misfit < best; ++i)
            {
                const V at{candidate[0] + patch[i][0], candidate[1] + patch[i][1],
                           candidate[2] + patch[i][2]};
                V near;
                misfit +=
                    grid.nearest(at, near) ? std::sqrt(dot(minus(near, at), minus(near, at))) : cubeSide;
            }
            if (misfit < best)
            {
                best = misfit;
                found[k] = candidate;
            }
        }
    }
    return found;
}

} // namespace road
} // namespace roveze_test
