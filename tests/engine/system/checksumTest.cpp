#include "engine/system/checksum.h"
#include "engine/system/memoryManagement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace RIR::SYSTEM;

TEST(checksum, workedExamples)
{
    struct example
    {
        std::vector<unsigned char> bytes;
        unsigned long sum;
    };
    std::vector<unsigned char> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<unsigned char>(i));
    const example examples[] = {
        {{}, 0},
        {{0}, 217}, // the high byte of 55665
        {{1, 2}, 221},
        {{'a', 'b', 'c'}, 413},
        {{'R', 'o', 'v', 'e', 'z', 'e'}, 945},
        {std::vector<unsigned char>(10, 0xFF), 835},
        {all, 34217},
    };
    for (const example& e : examples)
    {
        checksum c;
        c.add(e.bytes.data(), static_cast<unsigned int>(e.bytes.size()));
        EXPECT_EQ(c.get(), e.sum) << e.bytes.size() << " bytes";
        checksum oneByOne;
        for (unsigned char b : e.bytes)
            oneByOne.add(b);
        EXPECT_EQ(oneByOne.get(), e.sum);
    }
}

TEST(checksum, numbersGoInFromTheLowestByte)
{
    auto ofBytes = [](std::vector<unsigned char> bytes)
    {
        checksum c;
        c.add(bytes.data(), static_cast<unsigned int>(bytes.size()));
        return c.get();
    };
    checksum c;
    c.add(static_cast<unsigned short>(0x0201));
    EXPECT_EQ(c.get(), ofBytes({1, 2}));
    c.clear();
    c.add(0x04030201u);
    EXPECT_EQ(c.get(), ofBytes({1, 2, 3, 4}));
    c.clear();
    c.add(0xFFFFFFFF04030201ul); // four bytes, like an unsigned int
    EXPECT_EQ(c.get(), ofBytes({1, 2, 3, 4}));
    c.clear();
    c.add(true);
    EXPECT_EQ(c.get(), ofBytes({1, 0, 0, 0}));
    c.clear();
    c.add(false);
    EXPECT_EQ(c.get(), ofBytes({0, 0, 0, 0}));
    c.clear();
    c.add(std::string("abc"));
    EXPECT_EQ(c.get(), 413u);
    c.clear();
    c.add("abc");
    EXPECT_EQ(c.get(), 413u);
}

TEST(checksum, clearStartsAgain)
{
    checksum c;
    c.add(static_cast<unsigned char>(7));
    c.add(static_cast<unsigned char>(9));
    c.clear();
    EXPECT_EQ(c.get(), 0u);
    c.add(static_cast<unsigned char>(0));
    EXPECT_EQ(c.get(), 217u);
}

TEST(memoryManagement, freesMallocBlocksAndIgnoresNull)
{
    memoryManagement::freeMem(std::malloc(64));
    memoryManagement::freeMem(nullptr);
}
