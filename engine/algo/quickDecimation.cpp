#include "engine/algo/remeshing.h"

#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace REMESHING
{

namespace
{
constexpr std::uint64_t EMPTY = 0xFFFFFFFFu;

struct voxelSlot
{
    std::int32_t key[3];
    std::uint64_t cluster;
};

std::int32_t voxelKey(float coordinate, float inverse)
{
    const float k = std::floor(coordinate * inverse);
    // Far outside the int range (or not a number): the nearest representable key.
    if (!(k > -2147483648.0f))
        return std::numeric_limits<std::int32_t>::min();
    if (!(k < 2147483648.0f))
        return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(k);
}
} // namespace

int computeQuickDecimate(const std::vector<MATH::point3<float>>& positions, const std::vector<unsigned>& indices,
                         float voxelSize, std::vector<MATH::point3<float>>& outPositions,
                         std::vector<unsigned>& outIndices)
{
    if (!(voxelSize > 0.0f) || !std::isfinite(voxelSize))
        return -1;
    const std::size_t vertexCount = positions.size(), cornerCount = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < cornerCount; ++i)
        if (indices[i] >= vertexCount)
            return -1;
    std::cout << "voxelsize " << voxelSize << std::endl;
    const float inverse = 1.0f / voxelSize;
    const std::uint64_t slots = 2 * std::uint64_t(vertexCount);
    std::vector<voxelSlot> table(slots, voxelSlot{{0, 0, 0}, EMPTY});
    std::vector<MATH::point3<float>> sums;
    std::vector<unsigned> counts, clusterOf(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i)
    {
        const MATH::point3<float>& p = positions[i];
        const std::int32_t kx = voxelKey(p.x, inverse), ky = voxelKey(p.y, inverse), kz = voxelKey(p.z, inverse);
        const std::int64_t h = std::int64_t(ky) * 161803409 + std::int64_t(kx) * 100000007 + std::int64_t(kz) * 423606823;
        std::uint64_t s = std::uint64_t(h) % slots;
        while (table[s].cluster != EMPTY &&
               (table[s].key[0] != kx || table[s].key[1] != ky || table[s].key[2] != kz))
            s = s + 1 == slots ? 0 : s + 1;
        voxelSlot& slot = table[s];
        if (slot.cluster == EMPTY)
        {
            slot = voxelSlot{{kx, ky, kz}, sums.size()};
            sums.emplace_back(0.0f, 0.0f, 0.0f);
            counts.push_back(0);
        }
        const std::size_t c = std::size_t(slot.cluster);
        sums[c] += p;
        ++counts[c];
        clusterOf[i] = unsigned(c);
    }
    std::vector<MATH::point3<float>> averages(sums.size());
    for (std::size_t c = 0; c < sums.size(); ++c)
        averages[c] = sums[c] / float(counts[c]);
    std::vector<unsigned> kept;
    kept.reserve(std::min(3 * sums.size(), cornerCount / 3) * 3);
    for (std::size_t i = 0; i < cornerCount; i += 3)
    {
        const unsigned a = clusterOf[indices[i]], b = clusterOf[indices[i + 1]], c = clusterOf[indices[i + 2]];
        if (a != b && b != c && a != c)
        {
            kept.push_back(a);
            kept.push_back(b);
            kept.push_back(c);
        }
    }
    outPositions.swap(averages);
    outIndices.swap(kept);
    return 0;
}

} // namespace REMESHING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
