#include "engine/math/bucketSort.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using RIR::MATH::bucketSort;

TEST(bucketSort, byKeyThenOrderKeepingTiesInInputOrder)
{
    // (key, order, input position); one bucket large enough for the stable_sort path.
    struct item
    {
        std::size_t key;
        int order, input;
    };
    std::vector<item> items;
    for (int i = 0; i < 120; ++i)
        items.push_back({std::size_t(i % 3 == 0 ? 2 : i % 2), (i * 7) % 4, i});
    std::vector<item> expected = items;
    std::stable_sort(expected.begin(), expected.end(), [](const item& a, const item& b) {
        return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
    const std::vector<std::size_t> start =
        bucketSort(items, 4, [](const item& x) { return x.key; }, [](const item& a, const item& b) { return a.order < b.order; });
    ASSERT_EQ(start.size(), 5u);
    EXPECT_EQ(start.back(), 120u);
    EXPECT_EQ(start[3], start[4]) << "an empty last bucket";
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].input, expected[i].input) << i;
}
