// Vertex ids of positions merged by their bytes while a file is read (internal to the file formats).
#pragma once

#include "engine/math/point3.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace RIR
{
namespace IO
{
namespace detail
{

// Positions whose 12 bytes are equal share one id; a new position is appended to the
// positions and gets the next id, so ids run in the order positions are first seen.
// +0 and -0 are different positions, a NaN equals a NaN of the same bits.
class positionIds
{
public:
    // Ids count from the end the positions have now.
    explicit positionIds(std::vector<MATH::point3<float>>& out) : positions(out), base(out.size()) {}

    // Room for about this many lookups without growing.
    void reserve(size_t lookups)
    {
        size_t wanted = 16;
        while (wanted < lookups / 3)
            wanted *= 2;
        if (wanted > slots.size())
            rehash(wanted);
    }

    std::uint32_t idOf(const float* p)
    {
        if (2 * (count + 1) > slots.size())
            rehash(slots.empty() ? 16 : 2 * slots.size());
        const size_t mask = slots.size() - 1;
        for (size_t i = hash(p) & mask;; i = (i + 1) & mask)
        {
            const std::uint32_t id = slots[i];
            if (id == EMPTY)
            {
                positions.emplace_back(p[0], p[1], p[2]);
                slots[i] = count;
                return count++;
            }
            if (std::memcmp(&positions[base + id], p, 3 * sizeof(float)) == 0)
                return id;
        }
    }

private:
    static constexpr std::uint32_t EMPTY = 0xFFFFFFFFu;

    static size_t hash(const void* p)
    {
        std::uint32_t w[3];
        std::memcpy(w, p, sizeof w);
        std::uint64_t h = (std::uint64_t(w[0]) | std::uint64_t(w[1]) << 32) * 0x9E3779B97F4A7C15ull;
        h ^= (h >> 29) ^ std::uint64_t(w[2]) * 0xC2B2AE3D27D4EB4Full;
        h *= 0xFF51AFD7ED558CCDull;
        return size_t(h ^ (h >> 32));
    }

    void rehash(size_t size)
    {
        std::vector<std::uint32_t>(size, EMPTY).swap(slots);
        const size_t mask = size - 1;
        for (std::uint32_t id = 0; id < count; ++id)
        {
            size_t i = hash(&positions[base + id]) & mask;
            while (slots[i] != EMPTY)
                i = (i + 1) & mask;
            slots[i] = id;
        }
    }

    std::vector<MATH::point3<float>>& positions;
    size_t base;
    std::uint32_t count = 0;
    std::vector<std::uint32_t> slots;
};

} // namespace detail
} // namespace IO
} // namespace RIR
