// Stable ordering of items by a small integer key and, within one key, by a comparison: a counting
// sort into buckets, then each bucket sorted stably (most buckets of the mesh edge tables hold a few
// items, which an insertion sort handles best). Items of equal key and order keep their input order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace RIR
{
namespace MATH
{

// Rearranges items; returns buckets + 1 offsets: bucket b holds items[start[b]] to items[start[b + 1] - 1].
// Every key must be below buckets.
template <class Item, class KeyOf, class Less>
std::vector<std::size_t> bucketSort(std::vector<Item>& items, std::size_t buckets, KeyOf keyOf, Less less)
{
    std::vector<std::size_t> start(buckets + 1, 0);
    for (const Item& item : items)
        ++start[keyOf(item) + 1];
    for (std::size_t b = 0; b < buckets; ++b)
        start[b + 1] += start[b];
    std::vector<Item> sorted(items.size());
    std::vector<std::size_t> cursor(start.begin(), start.end() - 1);
    for (const Item& item : items)
        sorted[cursor[keyOf(item)]++] = item;
    for (std::size_t b = 0; b < buckets; ++b)
    {
        const auto first = sorted.begin() + std::ptrdiff_t(start[b]), last = sorted.begin() + std::ptrdiff_t(start[b + 1]);
        if (last - first > 32)
            std::stable_sort(first, last, less);
        else
            for (auto it = first; it != last; ++it)
                for (auto back = it; back != first && less(*back, *(back - 1)); --back)
                    std::iter_swap(back, back - 1);
    }
    items.swap(sorted);
    return start;
}

} // namespace MATH
} // namespace RIR
