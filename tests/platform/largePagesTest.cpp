#include "platform/largePages.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using RIR::PLATFORM::adviseLargePages;
using RIR::PLATFORM::largePageBlockBytes;
using RIR::PLATFORM::reserveLarge;
using RIR::PLATFORM::resizeLarge;

// The advice never changes what a block holds nor whether it can be written, whatever its
// size or alignment; a missing block is ignored.
TEST(largePages, adviceKeepsTheContentAndTheBlockWritable)
{
    for (const std::size_t bytes : {std::size_t(0), std::size_t(4096), largePageBlockBytes - 1,
                                    largePageBlockBytes, 3 * largePageBlockBytes + 12345})
        for (const std::size_t skew : {std::size_t(0), std::size_t(4), std::size_t(4096 + 8)})
        {
            std::vector<std::uint32_t> block((bytes + skew) / 4 + 1);
            for (std::size_t i = 0; i < block.size(); i += 997)
                block[i] = std::uint32_t(i * 2654435761u);
            adviseLargePages(reinterpret_cast<unsigned char*>(block.data()) + skew, bytes);
            for (std::size_t i = 0; i < block.size(); ++i)
                ASSERT_EQ(block[i], i % 997 == 0 ? std::uint32_t(i * 2654435761u) : 0u)
                    << bytes << " " << skew;
            for (std::size_t i = 0; i < block.size(); i += 1024)
                block[i] = 7;
            EXPECT_EQ(block[(block.size() - 1) / 1024 * 1024], 7u);
        }
    adviseLargePages(nullptr, largePageBlockBytes);
}

namespace
{

struct record
{
    std::uint32_t a, b, c;
};

} // namespace

// Room is made as reserve makes it, small or large: the records present stay in order, a
// request within the capacity changes nothing, and resizing fills with the value given.
TEST(largePages, roomKeepsTheRecordsAndTheirOrder)
{
    const size_t large = largePageBlockBytes / sizeof(record) + 100;
    for (const size_t present : {size_t(0), size_t(5), size_t(1000)})
        for (const size_t wanted : {size_t(3), size_t(2000), large})
        {
            std::vector<record> records;
            for (size_t i = 0; i < present; ++i)
                records.push_back(record{std::uint32_t(i), std::uint32_t(3 * i), 7});
            const size_t before = records.capacity();
            const record* place = records.data();
            reserveLarge(records, wanted);
            ASSERT_EQ(records.size(), present);
            EXPECT_GE(records.capacity(), std::max(wanted, before));
            if (wanted <= before)
            {
                EXPECT_EQ(records.data(), place);
            }
            for (size_t i = 0; i < present; ++i)
                ASSERT_TRUE(records[i].a == i && records[i].b == 3 * i && records[i].c == 7);

            resizeLarge(records, present + wanted, record{1, 2, 3});
            ASSERT_EQ(records.size(), present + wanted);
            EXPECT_TRUE(records[present - (present ? 1 : 0)].a == (present ? present - 1 : 1));
            for (size_t i = present; i < records.size(); ++i)
                ASSERT_TRUE(records[i].a == 1 && records[i].b == 2 && records[i].c == 3);
            resizeLarge(records, 2, record{});
            EXPECT_EQ(records.size(), 2u);
        }
}

// Once the program keeps freed blocks, a list of several megabytes comes from the process's own
// memory instead of a mapping of its own, and the next one of its size takes the freed room again
// instead of growing the process.
TEST(largePages, freedBlocksServeTheNextOnes)
{
    if (!RIR::PLATFORM::keepFreedBlocksForReuse())
        GTEST_SKIP() << "this allocator takes no such setting";
    const std::size_t bytes = std::size_t(8) << 20;
    const struct mallinfo2 start = mallinfo2();
    std::vector<unsigned char>* first = new std::vector<unsigned char>(bytes, 1);
    const struct mallinfo2 held = mallinfo2();
    EXPECT_EQ(held.hblkhd, start.hblkhd) << "the block was mapped apart";
    delete first;
    std::vector<unsigned char> second(bytes, 2);
    const struct mallinfo2 again = mallinfo2();
    EXPECT_EQ(again.hblkhd, start.hblkhd);
    EXPECT_LE(again.arena, held.arena) << "the freed room was not taken again";
    EXPECT_EQ(second[bytes - 1], 2);
}

// The whole pages of freed blocks go back to the system: the resident memory falls by most of what was
// freed between blocks still held, whose content stays.
TEST(largePages, freedPagesGoBackAndHeldBlocksKeepTheirContent)
{
    auto residentKiB = []
    {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.compare(0, 6, "VmRSS:") == 0)
                return std::atol(line.c_str() + 6);
        return 0l;
    };
    const std::size_t blocks = 512, bytes = std::size_t(64) << 10;
    std::vector<std::vector<unsigned char>> held;
    for (std::size_t k = 0; k < blocks; ++k)
        held.emplace_back(bytes, static_cast<unsigned char>(k));
    for (std::size_t k = 0; k < blocks; k += 2)
        std::vector<unsigned char>().swap(held[k]);
    const long before = residentKiB();
    if (!RIR::PLATFORM::returnFreedPages())
        GTEST_SKIP() << "this allocator gives nothing back";
    const long after = residentKiB();
    EXPECT_LT(after, before - long(blocks / 2 * bytes / 1024) / 2);
    for (std::size_t k = 1; k < blocks; k += 2)
    {
        EXPECT_EQ(held[k].front(), static_cast<unsigned char>(k));
        EXPECT_EQ(held[k].back(), static_cast<unsigned char>(k));
    }
}
