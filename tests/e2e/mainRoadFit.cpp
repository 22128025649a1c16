#include "tests/e2e/mainRoadSteps.h"

#include "engine/spatial/kdTree.h"

#include <cmath>

namespace roveze_test
{
namespace road
{

std::array<V, 3> matchingCorners(const std::vector<V>& scan, const std::array<V, 3>& points,
                                 const rigidMove& placed, const std::vector<V>& corners, float reach)
{
    static_assert(sizeof(V) == 3 * sizeof(float), "the corners are read as one list of coordinates");
    // The patch spans a few of the scan's spacings; a patch point farther than one spacing from every
    // corner misfits by that spacing.
    const float patchRadius = 1.5f, spacing = 0.5f;
    std::array<V, 3> found = {};
    for (int k = 0; k < 3; ++k)
        found[k] = placed.moved(points[k]);
    if (corners.empty())
        return found;
    const RIR::MATH::SPATIAL::kdTree<float> tree(corners.front().data(), int(corners.size()));
    const auto distance = [](const V& a, const V& b) { return std::sqrt(dot(minus(a, b), minus(a, b))); };
    for (int k = 0; k < 3; ++k)
    {
        const V centre = points[k];
        std::vector<V> patch;
        for (const V& p : scan)
            if (distance(p, centre) < patchRadius)
                patch.push_back(placed.turned(minus(p, centre)));
        const V meant = found[k];
        float best = 1e30f;
        for (const V& candidate : corners)
        {
            if (distance(candidate, meant) >= reach)
                continue;
            float misfit = 0.0f;
            for (std::size_t i = 0; i < patch.size() && misfit < best; ++i)
            {
                const V at{candidate[0] + patch[i][0], candidate[1] + patch[i][1],
                           candidate[2] + patch[i][2]};
                const float* near = tree.closest_to_pt(at.data(), spacing * spacing);
                misfit += near ? distance(V{near[0], near[1], near[2]}, at) : spacing;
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
