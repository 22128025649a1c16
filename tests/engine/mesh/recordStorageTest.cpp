#include "engine/mesh/recordStorage.h"

#include <gtest/gtest.h>

#include <cstdint>

using RIR::MESH::reserveRecords;
using RIR::MESH::resizeRecords;

namespace
{

struct record
{
    std::uint32_t a, b, c;
};

} // namespace

// Room is made as reserve makes it, small or large: the records present stay in order, a
// request within the capacity changes nothing, and resizing fills with the value given.
TEST(recordStorage, roomKeepsTheRecordsAndTheirOrder)
{
    const size_t large = RIR::PLATFORM::largePageBlockBytes / sizeof(record) + 100;
    for (const size_t present : {size_t(0), size_t(5), size_t(1000)})
        for (const size_t wanted : {size_t(3), size_t(2000), large})
        {
            std::vector<record> records;
            for (size_t i = 0; i < present; ++i)
                records.push_back(record{std::uint32_t(i), std::uint32_t(3 * i), 7});
            const size_t before = records.capacity();
            const record* place = records.data();
            reserveRecords(records, wanted);
            ASSERT_EQ(records.size(), present);
            EXPECT_GE(records.capacity(), std::max(wanted, before));
            if (wanted <= before)
            {
                EXPECT_EQ(records.data(), place);
            }
            for (size_t i = 0; i < present; ++i)
                ASSERT_TRUE(records[i].a == i && records[i].b == 3 * i && records[i].c == 7);

            resizeRecords(records, present + wanted, record{1, 2, 3});
            ASSERT_EQ(records.size(), present + wanted);
            EXPECT_TRUE(records[present - (present ? 1 : 0)].a == (present ? present - 1 : 1));
            for (size_t i = present; i < records.size(); ++i)
                ASSERT_TRUE(records[i].a == 1 && records[i].b == 2 && records[i].c == 3);
            resizeRecords(records, 2, record{});
            EXPECT_EQ(records.size(), 2u);
        }
}
