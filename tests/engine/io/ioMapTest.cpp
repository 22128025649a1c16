#include "engine/io/ioMap.h"

#include "engine/io/ioFile.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using RIR::IO::ioFile;
using RIR::IO::ioMap;
using RIR::SYSTEM::map;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace
{

std::vector<unsigned char> countingBytes(unsigned n)
{
    std::vector<unsigned char> bytes(n);
    for (unsigned i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

template <class V> std::vector<unsigned char> bytesOf(const std::vector<V>& elements)
{
    std::vector<unsigned char> bytes(elements.size() * sizeof(V));
    std::memcpy(bytes.data(), elements.data(), bytes.size());
    return bytes;
}

template <class T> std::vector<T> valuesOf(const map<T>& g)
{
    return std::vector<T>(g.getArray(), g.getArray() + g.getWidth() * g.getHeight());
}

// One element loaded as a 1 x 1 grid of type T.
template <class T, class V> T loadOne(V element)
{
    std::vector<unsigned char> bytes = bytesOf(std::vector<V>{element});
    map<T> g;
    EXPECT_TRUE(ioMap<map<T>>::loadMapRAWFromMemory(bytes.data(), unsigned(bytes.size()), 1, 1, g));
    return g.getValue(0u);
}

struct squareOnly : map<float>
{
    using map<float>::set;
    bool set(unsigned int width, unsigned int height, float value) override
    {
        return width == height && map<float>::set(width, height, value);
    }
};

} // namespace

TEST(ioMap, squareDataIsReadColumnByColumn)
{
    std::vector<unsigned char> bytes = countingBytes(9);
    map<unsigned char> g;
    ASSERT_TRUE(ioMap<map<unsigned char>>::loadMapRAWFromMemory(bytes.data(), 9, 3, 3, g));
    EXPECT_EQ(g.getWidth(), 3u);
    EXPECT_EQ(g.getHeight(), 3u);
    EXPECT_EQ(g.getValue(1u, 0u), 3);
    EXPECT_EQ(g.getValue(0u, 1u), 1);
    EXPECT_EQ(valuesOf(g), (std::vector<unsigned char>{0, 3, 6, 1, 4, 7, 2, 5, 8}));
}

TEST(ioMap, otherProportionsFillEveryCellColumnByColumn)
{
    std::vector<unsigned char> bytes = countingBytes(6);
    map<unsigned char> g;
    ASSERT_TRUE(ioMap<map<unsigned char>>::loadMapRAWFromMemory(bytes.data(), 6, 3, 2, g));
    EXPECT_EQ(valuesOf(g), (std::vector<unsigned char>{0, 2, 4, 1, 3, 5}));
}

TEST(ioMap, elementWidthFollowsFromTheSize)
{
    std::vector<float> floats = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<unsigned char> bytes = bytesOf(floats);
    map<float> g;
    ASSERT_TRUE(ioMap<map<float>>::loadMapRAWFromMemory(bytes.data(), 36, 3, 3, g));
    EXPECT_EQ(valuesOf(g), (std::vector<float>{0, 3, 6, 1, 4, 7, 2, 5, 8}));

    bytes.push_back(0xEE); // one trailing byte is ignored
    ASSERT_TRUE(ioMap<map<float>>::loadMapRAWFromMemory(bytes.data(), 37, 3, 3, g));
    EXPECT_EQ(valuesOf(g), (std::vector<float>{0, 3, 6, 1, 4, 7, 2, 5, 8}));

    std::vector<double> doubles = {0.1, -2.5};
    std::vector<unsigned char> wide = bytesOf(doubles);
    map<double> d;
    ASSERT_TRUE(ioMap<map<double>>::loadMapRAWFromMemory(wide.data(), 16, 2, 1, d));
    EXPECT_EQ(valuesOf(d), doubles);
    ASSERT_TRUE(ioMap<map<float>>::loadMapRAWFromMemory(wide.data(), 16, 2, 1, g));
    EXPECT_EQ(valuesOf(g), (std::vector<float>{0.1f, -2.5f}));

    std::vector<std::uint16_t> shorts = {0x1234, 0xFFFF};
    std::vector<unsigned char> two = bytesOf(shorts);
    map<unsigned short> s;
    ASSERT_TRUE(ioMap<map<unsigned short>>::loadMapRAWFromMemory(two.data(), 4, 2, 1, s));
    EXPECT_EQ(valuesOf(s), (std::vector<unsigned short>{0x1234, 0xFFFF}));
}

TEST(ioMap, refusedElementWidthLeavesTheNewZeroGrid)
{
    std::vector<unsigned char> bytes = countingBytes(27);
    map<float> g(2, 2, 5.0f);
    EXPECT_FALSE(ioMap<map<float>>::loadMapRAWFromMemory(bytes.data(), 27, 3, 3, g)); // E = 3
    EXPECT_EQ(g.getWidth(), 3u);
    EXPECT_EQ(g.getLevel(), 1);
    float zero;
    map<float>::setZero(zero);
    EXPECT_EQ(valuesOf(g), std::vector<float>(9, zero));
}

TEST(ioMap, refusedArgumentsLeaveTheGrid)
{
    std::vector<unsigned char> bytes = countingBytes(64);
    map<unsigned char> g(2, 1, 7);
    const struct
    {
        unsigned char* data;
        unsigned size;
        int width, height;
    } cases[] = {
        {bytes.data(), 8, 3, 3},          // width * height exceeds the size
        {bytes.data(), 0, 1, 1},          // no data
        {nullptr, 9, 3, 3},               // no buffer
        {bytes.data(), 9, 0, 3},          // no columns
        {bytes.data(), 9, 3, -3},         // negative rows
        {bytes.data(), 16, 65536, 65536}, // a count that wraps to 0 in 32 bits
        {bytes.data(), 64, 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(ioMap<map<unsigned char>>::loadMapRAWFromMemory(c.data, c.size, c.width, c.height, g))
            << c.size << " bytes as " << c.width << " x " << c.height;
        EXPECT_EQ(valuesOf(g), std::vector<unsigned char>(2, 7));
    }

    // A derived grid may refuse the shape.
    squareOnly square;
    ASSERT_TRUE(square.set(2u, 2u, 1.0f));
    EXPECT_FALSE(ioMap<map<float>>::loadMapRAWFromMemory(bytes.data(), 64, 4, 2, square));
    EXPECT_EQ(square.getWidth(), 2u);
    EXPECT_TRUE(ioMap<map<float>>::loadMapRAWFromMemory(bytes.data(), 64, 4, 4, square));
}

TEST(ioMap, levelFormsLoadSquares)
{
    std::vector<unsigned char> bytes = countingBytes(25);
    map<unsigned char> g;
    EXPECT_FALSE(ioMap<map<unsigned char>>::loadMapRAWFromMemory(bytes.data(), 24, 2ul, g));
    ASSERT_TRUE(ioMap<map<unsigned char>>::loadMapRAWFromMemory(bytes.data(), 25, 2ul, g));
    EXPECT_EQ(g.getWidth(), 5u);
    EXPECT_EQ(g.getHeight(), 5u);
    EXPECT_EQ(g.getLevel(), 2);
    EXPECT_EQ(g.getValue(1u, 0u), 5);
    ASSERT_TRUE(ioMap<map<unsigned char>>::loadMapRAWFromMemory(bytes.data(), 4, 0ul, g));
    EXPECT_EQ(g.getWidth(), 2u);
    // Levels above 15 cannot be held; levels of 32 and more have no side at all.
    EXPECT_FALSE(ioMap<map<unsigned char>>::loadMapRAWFromMemory(bytes.data(), 25, 16ul, g));
    EXPECT_FALSE(ioMap<map<unsigned char>>::loadMapRAWFromMemory(bytes.data(), 25, 40ul, g));
    EXPECT_EQ(g.getWidth(), 2u);
}

TEST(ioMap, conversionIntoTheGridType)
{
    EXPECT_EQ((loadOne<int>(2.9f)), 2);
    EXPECT_EQ((loadOne<int>(-2.9f)), -2);
    EXPECT_EQ((loadOne<short>(-7.75)), -7);
    EXPECT_EQ((loadOne<unsigned char>(std::uint16_t(0x1234))), 0x34);
    EXPECT_EQ((loadOne<short>(std::uint16_t(0xFFFF))), -1);
    EXPECT_EQ((loadOne<char>(std::uint8_t(200))), -56);
    EXPECT_EQ((loadOne<float>(std::uint8_t(200))), 200.0f);
    EXPECT_EQ((loadOne<double>(std::uint16_t(40000))), 40000.0);
    EXPECT_EQ((loadOne<double>(0.1f)), double(0.1f));
    // Out of the integer type's range: limited to it; NaN gives 0.
    EXPECT_EQ((loadOne<unsigned char>(300.0f)), 255);
    EXPECT_EQ((loadOne<int>(-1e20)), INT32_MIN);
    EXPECT_EQ((loadOne<unsigned int>(-5.0f)), 0u);
    EXPECT_EQ((loadOne<int>(std::numeric_limits<float>::quiet_NaN())), 0);
}

TEST(ioMap, savedSquareComesBackTransposed)
{
    tempFolder folder;
    const std::string path = folder.file("grid.raw");
    map<float> g;
    float values[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(g.set(values, 3, 3));
    ASSERT_TRUE(ioMap<map<float>>::saveMapRAWToFile(path, g));
    EXPECT_EQ(readBytes(path).size(), 36u);

    map<float> back;
    ASSERT_TRUE(ioMap<map<float>>::loadMapRAWFromFile(path, 3, 3, back));
    for (unsigned x = 0; x < 3; ++x)
        for (unsigned y = 0; y < 3; ++y)
            EXPECT_EQ(back.getValue(y, x), g.getValue(x, y)) << x << ", " << y;
    ASSERT_TRUE(ioMap<map<float>>::loadMapRAWFromFile(path, 1ul, back));
    EXPECT_EQ(back.getValue(1u, 0u), 3.0f);

    // Integer grids are written as their bits and read back as single-precision numbers.
    map<int> ints(3, 3, 1);
    ASSERT_TRUE(ioMap<map<int>>::saveMapRAWToFile(path, ints));
    map<int> intsBack;
    ASSERT_TRUE(ioMap<map<int>>::loadMapRAWFromFile(path, 3, 3, intsBack));
    EXPECT_EQ(valuesOf(intsBack), std::vector<int>(9, 0));
}

TEST(ioMap, savedNarrowGridsKeepTheirWidth)
{
    tempFolder folder;
    const std::string path = folder.file("bytes.raw");
    map<unsigned char> g;
    unsigned char values[4] = {1, 2, 3, 4};
    ASSERT_TRUE(g.set(values, 2, 2));
    ASSERT_TRUE(ioMap<map<unsigned char>>::saveMapRAWToFile(path, g));
    EXPECT_EQ(readBytes(path), std::string("\x01\x02\x03\x04", 4));
    map<double> d(1, 1, 0.25);
    ASSERT_TRUE(ioMap<map<double>>::saveMapRAWToFile(path, d));
    map<double> back;
    ASSERT_TRUE(ioMap<map<double>>::loadMapRAWFromFile(path, 1, 1, back));
    EXPECT_EQ(back.getValue(0u), 0.25);
}

TEST(ioMap, saveAndFileFailures)
{
    tempFolder folder;
    map<float> never;
    map<float> filled(2, 2, 1.0f);
    EXPECT_FALSE(ioMap<map<float>>::saveMapRAWToFile("", filled));
    EXPECT_FALSE(ioMap<map<float>>::saveMapRAWToFile(folder.file("never.raw"), never));
    EXPECT_FALSE(std::filesystem::exists(folder.file("never.raw")));
    EXPECT_FALSE(ioMap<map<float>>::saveMapRAWToFile(folder.file("no/such/folder.raw"), filled));

    map<float> g(2, 2, 3.0f);
    EXPECT_FALSE(ioMap<map<float>>::loadMapRAWFromFile(folder.file("missing.raw"), 2, 2, g));
    ASSERT_TRUE(writeBytes(folder.file("empty.raw"), ""));
    EXPECT_FALSE(ioMap<map<float>>::loadMapRAWFromFile(folder.file("empty.raw"), 2, 2, g));
    EXPECT_EQ(valuesOf(g), std::vector<float>(4, 3.0f));
}

TEST(ioMap, gridFromAZipEntry)
{
    tempFolder folder;
    const std::string raw = folder.file("height.raw");
    std::vector<unsigned char> bytes = countingBytes(9);
    ASSERT_TRUE(writeBytes(raw, std::string(bytes.begin(), bytes.end())));
    const std::string archive = folder.file("maps.zip");
    ASSERT_TRUE(ioFile::writeToZipFile(archive, {"terrain/height.raw"}, {raw}, nullptr));

    map<unsigned char> g;
    ASSERT_TRUE(ioMap<map<unsigned char>>::loadMapRAWFromZipFile(archive, "TERRAIN/Height.RAW", 3, 3, g));
    EXPECT_EQ(valuesOf(g), (std::vector<unsigned char>{0, 3, 6, 1, 4, 7, 2, 5, 8}));
    map<float> f;
    ASSERT_TRUE(ioMap<map<float>>::loadMapRAWFromZipFile(archive, "terrain/height.raw", 1ul, f));
    EXPECT_EQ(f.getValue(0u, 1u), 1.0f);

    map<unsigned char> kept(1, 1, 9);
    EXPECT_FALSE(ioMap<map<unsigned char>>::loadMapRAWFromZipFile(archive, "other.raw", 3, 3, kept));
    EXPECT_FALSE(ioMap<map<unsigned char>>::loadMapRAWFromZipFile(folder.file("none.zip"),
                                                                  "terrain/height.raw", 3, 3, kept));
    EXPECT_FALSE(ioMap<map<unsigned char>>::loadMapRAWFromZipFile(archive, "terrain/height.raw", 4, 4, kept));
    EXPECT_EQ(valuesOf(kept), std::vector<unsigned char>(1, 9));
}
