// Small files whose headers claim huge pictures: the decoders refuse them before they allocate, and
// allocate one picture at most. Every plain operator new of the process is watched for the largest
// single request made while a decoder runs.
#include "kits/imaging/codecs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

namespace
{

std::atomic<bool> watching{false};
std::atomic<std::size_t> largestRequest{0};

void* allocate(std::size_t size)
{
    if (watching.load(std::memory_order_relaxed))
    {
        std::size_t seen = largestRequest.load(std::memory_order_relaxed);
        while (size > seen && !largestRequest.compare_exchange_weak(seen, size))
        {
        }
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace
{

using namespace RIR::IMAGING;
using decoder = std::function<bool(const std::uint8_t*, std::size_t, bitmap&)>;

constexpr std::size_t smallRequest = std::size_t(1) << 20;

void putLe16(bytes& b, std::size_t at, unsigned v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void putBe16(bytes& b, std::size_t at, unsigned v)
{
    b[at] = std::uint8_t(v >> 8);
    b[at + 1] = std::uint8_t(v);
}

void appendLe(bytes& b, std::uint32_t v, int count)
{
    for (int i = 0; i < count; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

bitmap pattern(int width, int height)
{
    bitmap picture;
    picture.create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            picture.row(y)[x] = std::uint8_t((x * 7 + y * 13) % 251);
    return picture;
}

bytes tgaHeader(int width, int height, int depth, int type)
{
    bytes b(18, 0);
    b[2] = std::uint8_t(type);
    putLe16(b, 12, unsigned(width));
    putLe16(b, 14, unsigned(height));
    b[16] = std::uint8_t(depth);
    return b;
}

// A GIF of an 8 x 5 picture with the logical screen, or the frame itself, claiming another size.
bytes gif(bool claimScreen, unsigned width, unsigned height)
{
    bytes b;
    EXPECT_TRUE(encodeGif(pattern(8, 5), b));
    if (claimScreen)
    {
        putLe16(b, 6, width);
        putLe16(b, 8, height);
        return b;
    }
    const std::size_t palette = (b[10] & 0x80) ? 3u << ((b[10] & 7) + 1) : 0;
    std::size_t at = 13 + palette;
    while (at < b.size() && b[at] != 0x2C)
        ++at;
    putLe16(b, at + 5, width);
    putLe16(b, at + 7, height);
    return b;
}

// A JPEG of a 64 x 64 picture; its frame header claiming another size, or its data cut short.
bytes jpeg(unsigned width, unsigned height, std::size_t keep)
{
    bytes b;
    EXPECT_TRUE(encodeJpeg(pattern(64, 64), 90, b));
    for (std::size_t at = 0; width && at + 9 < b.size(); ++at)
        if (b[at] == 0xFF && b[at + 1] == 0xC0)
        {
            putBe16(b, at + 5, height);
            putBe16(b, at + 7, width);
            break;
        }
    if (keep)
        b.resize(keep);
    return b;
}

struct tiffEntry
{
    std::uint16_t tag;
    std::uint16_t type; // 3 short, 4 long
    std::uint32_t value;
};

// A little-endian TIFF of one strip holding stripBytes of data, with the strip's byte count as claimed.
bytes tiff(std::uint32_t width, std::uint32_t height, int compression, std::uint32_t claimedBytes,
           const bytes& strip, int orientation = 1)
{
    const std::uint32_t entries = 10;
    const std::uint32_t dataAt = 8 + 2 + entries * 12 + 4;
    const tiffEntry table[entries] = {{256, 4, width},       {257, 4, height},          {258, 3, 8},
                                      {259, 3, std::uint32_t(compression)}, {262, 3, 1}, {273, 4, dataAt},
                                      {274, 3, std::uint32_t(orientation)}, {277, 3, 1}, {278, 4, height},
                                      {279, 4, claimedBytes}};
    bytes b = {'I', 'I', 42, 0};
    appendLe(b, 8, 4);
    appendLe(b, entries, 2);
    for (const tiffEntry& e : table)
    {
        appendLe(b, e.tag, 2);
        appendLe(b, e.type, 2);
        appendLe(b, 1, 4);
        appendLe(b, e.value, e.type == 3 ? 2 : 4);
        if (e.type == 3)
            appendLe(b, 0, 2);
    }
    appendLe(b, 0, 4);
    b.insert(b.end(), strip.begin(), strip.end());
    return b;
}

struct runResult
{
    bool decoded;
    std::size_t largest;
};

runResult run(const decoder& decode, const bytes& file, bitmap& picture)
{
    largestRequest = 0;
    watching = true;
    const bool decoded = decode(file.data(), file.size(), picture);
    watching = false;
    return {decoded, largestRequest.load()};
}

TEST(claimedSize, headersClaimingHugePicturesAreRefusedBeforeAnythingLargeIsAllocated)
{
    const struct
    {
        const char* name;
        decoder decode;
        bytes file;
    } cases[] = {
        {"TGA 16384 x 16384 at 32 bits, no pixels", decodeTga, tgaHeader(16384, 16384, 32, 2)},
        {"TGA run-length 16384 x 16384, one packet", decodeTga,
         [] { bytes b = tgaHeader(16384, 16384, 24, 10); b.insert(b.end(), {0xFF, 1, 2, 3}); return b; }()},
        {"GIF frame claiming 12040 x 8452", decodeGif, gif(false, 12040, 8452)},
        {"JPEG claiming 25091 x 773", decodeJpeg, jpeg(25091, 773, 0)},
        {"TIFF LZW 18000 x 18000 in ten bytes", decodeTiff, tiff(18000, 18000, 5, 10, bytes(10, 0x80))},
        {"TIFF plain 16648 x 12549, strip beyond the file", decodeTiff,
         tiff(16648, 12549, 1, 16648u * 12549u, bytes(16, 0))},
        {"TIFF plain 4000 x 4000, strip shorter than the rows", decodeTiff, tiff(4000, 4000, 1, 16, bytes(16, 0))},
    };
    for (const auto& c : cases)
    {
        bitmap picture;
        ASSERT_TRUE(picture.create(4, 4, 24));
        const runResult result = run(c.decode, c.file, picture);
        EXPECT_FALSE(result.decoded) << c.name;
        EXPECT_TRUE(picture.isEmpty()) << c.name;
        EXPECT_LT(result.largest, smallRequest) << c.name << ": " << result.largest << " bytes asked for at once";
    }
}

TEST(claimedSize, gifTakesTheFramesSizeNotTheLogicalScreens)
{
    const bytes file = gif(true, 12040, 8452);
    bitmap picture;
    const runResult result = run(decodeGif, file, picture);
    ASSERT_TRUE(result.decoded);
    EXPECT_EQ(picture.getWidth(), 8);
    EXPECT_EQ(picture.getHeight(), 5);
    EXPECT_LT(result.largest, smallRequest);
    const bitmap source = pattern(8, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const bgra got = picture.read(x, y);
            const bgra want = source.read(x, y);
            EXPECT_EQ(std::make_tuple(got.r, got.g, got.b), std::make_tuple(want.r, want.g, want.b)) << x << "," << y;
        }
}

TEST(claimedSize, aJpegWhoseDataEndsBeforeTheLastRowIsRefused)
{
    const bytes whole = jpeg(0, 0, 0);
    bitmap picture;
    ASSERT_TRUE(decodeJpeg(whole.data(), whole.size(), picture));
    const bytes cut = jpeg(0, 0, whole.size() / 2);
    EXPECT_FALSE(decodeJpeg(cut.data(), cut.size(), picture));
    EXPECT_TRUE(picture.isEmpty());
}

// Grey TIFFs go through the library's RGBA reader a band of rows at a time: rows stay in place across
// band borders for files stored top row first and bottom row first, and a short strip fails.
TEST(claimedSize, greyTiffsAreReadBandByBandInTheirOwnOrientation)
{
    const int width = 3, height = 70;
    bytes rows(std::size_t(width * height));
    for (int i = 0; i < width * height; ++i)
        rows[std::size_t(i)] = std::uint8_t(i);
    for (const int orientation : {1, 4})
    {
        const bytes file = tiff(width, height, 1, std::uint32_t(rows.size()), rows, orientation);
        bitmap picture;
        ASSERT_TRUE(decodeTiff(file.data(), file.size(), picture)) << orientation;
        ASSERT_EQ(picture.getHeight(), height);
        for (int fileRow = 0; fileRow < height; ++fileRow)
            for (int x = 0; x < width; ++x)
            {
                const int y = orientation == 1 ? height - 1 - fileRow : fileRow;
                EXPECT_EQ(picture.read(x, y).g, std::uint8_t(fileRow * width + x)) << orientation << " " << fileRow;
            }
    }
}

} // namespace
