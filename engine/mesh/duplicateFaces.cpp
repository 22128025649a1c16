#include "engine/mesh/duplicateFaces.h"

#include "engine/mesh/faceKeyOrder.h"

#include <algorithm>
#include <unordered_map>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

namespace
{

std::uint64_t side(unsigned from, unsigned to)
{
    return std::uint64_t(from) << 32 | to;
}

// How often the faces run through each directed side that a face of a group has, in either
// direction; only those sides are counted.
class sideCounts
{
public:
    void want(unsigned a, unsigned b)
    {
        counts.emplace(side(a, b), 0);
        counts.emplace(side(b, a), 0);
    }
    void count(unsigned a, unsigned b)
    {
        const auto it = counts.find(side(a, b));
        if (it != counts.end())
            ++it->second;
    }
    int of(unsigned a, unsigned b) const { return counts.at(side(a, b)); }

private:
    std::unordered_map<std::uint64_t, int> counts;
};

template <class Visit>
void forEachSide(const std::vector<unsigned>& corners, const std::vector<std::uint32_t>& first, unsigned f,
                 Visit visit)
{
    const std::uint32_t begin = first[f], end = first[f + 1];
    for (std::uint32_t k = begin; k < end; ++k)
        visit(corners[k], corners[k + 1 < end ? k + 1 : begin]);
}

} // namespace

unsigned markDuplicateFaces(const std::vector<unsigned>& corners, const std::vector<std::uint32_t>& first,
                            std::vector<bool>& drop)
{
    const unsigned n = first.empty() ? 0 : unsigned(first.size() - 1);
    drop.assign(n, false);
    // Each face's corners sorted, so that the faces of a group sort next to each other.
    std::vector<unsigned> keys(corners);
    std::vector<unsigned> order;
    order.reserve(n);
    for (unsigned f = 0; f < n; ++f)
        if (first[f + 1] > first[f])
        {
            std::sort(keys.begin() + first[f], keys.begin() + first[f + 1]);
            order.push_back(f);
        }
    auto keyOf = [&](unsigned f) { return keys.data() + first[f]; };
    auto sizeOf = [&](unsigned f) { return std::size_t(first[f + 1] - first[f]); };
    auto less = [&](unsigned x, unsigned y) { return faceKeyLess(keyOf(x), sizeOf(x), keyOf(y), sizeOf(y)); };
    std::stable_sort(order.begin(), order.end(), less);

    // The groups as runs of order: [start, end).
    std::vector<std::pair<std::size_t, std::size_t>> groups;
    for (std::size_t i = 0; i < order.size();)
    {
        std::size_t j = i + 1;
        while (j < order.size() && !less(order[i], order[j]))
            ++j;
        if (j - i > 1)
            groups.emplace_back(i, j);
        i = j;
    }
    if (groups.empty())
        return 0;
    sideCounts counts;
    for (const auto& group : groups)
        for (std::size_t i = group.first; i < group.second; ++i)
            forEachSide(corners, first, order[i], [&](unsigned a, unsigned b) { counts.want(a, b); });
    for (unsigned f = 0; f < n; ++f)
        forEachSide(corners, first, f, [&](unsigned a, unsigned b) { counts.count(a, b); });

    unsigned marked = 0;
    for (const auto& group : groups)
    {
        // The group's own faces run through its sides too: take them out of the counts.
        sideCounts own;
        for (std::size_t i = group.first; i < group.second; ++i)
            forEachSide(corners, first, order[i], [&](unsigned a, unsigned b) { own.want(a, b); });
        for (std::size_t i = group.first; i < group.second; ++i)
            forEachSide(corners, first, order[i], [&](unsigned a, unsigned b) { own.count(a, b); });
        std::size_t keep = group.first;
        long bestScore = 0;
        for (std::size_t i = group.first; i < group.second; ++i)
        {
            long score = 0;
            forEachSide(corners, first, order[i], [&](unsigned a, unsigned b) {
                score += (counts.of(b, a) - own.of(b, a)) - (counts.of(a, b) - own.of(a, b));
            });
            if (i == group.first || score >= bestScore)
            {
                keep = i;
                bestScore = score;
            }
        }
        for (std::size_t i = group.first; i < group.second; ++i)
            if (i != keep)
            {
                drop[order[i]] = true;
                ++marked;
            }
    }
    return marked;
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
