#include "platform/largePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using RIR::PLATFORM::adviseLargePages;
using RIR::PLATFORM::largePageBlockBytes;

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
