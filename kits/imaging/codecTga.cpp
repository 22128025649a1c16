#include "kits/imaging/byteFields.h"
#include "kits/imaging/codecs.h"

#include <algorithm>
#include <cstring>

namespace RIR
{
namespace IMAGING
{

namespace
{

constexpr std::size_t headerBytes = 18;

// One pixel of the file (b, g, r, a order for true colour; an index or a grey value otherwise).
bgra filePixel(const std::uint8_t* p, int depth)
{
    switch (depth)
    {
    case 32:
        return {p[0], p[1], p[2], p[3]};
    case 24:
        return {p[0], p[1], p[2], 255};
    case 15:
    case 16:
    {
        const unsigned v = unsigned(p[0]) | unsigned(p[1]) << 8;
        return {std::uint8_t((v & 31) * 255 / 31), std::uint8_t((v >> 5 & 31) * 255 / 31),
                std::uint8_t((v >> 10 & 31) * 255 / 31), 255};
    }
    default:
        return {p[0], p[0], p[0], 255};
    }
}

// The fewest bytes that can hold count pixels of pixelBytes each: a run-length packet stands for at
// most 128 pixels.
std::size_t leastStreamBytes(bool rle, std::size_t count, std::size_t pixelBytes)
{
    return rle ? (count + 127) / 128 * (1 + pixelBytes) : count * pixelBytes;
}

// Hands count pixels of pixelBytes each from the stream at data[at..size), plain or run-length coded,
// to put(index, pixel) in file order; false when the stream ends early.
template <typename Put>
bool readPixels(const std::uint8_t* data, std::size_t size, std::size_t at, bool rle, std::size_t count,
                std::size_t pixelBytes, Put put)
{
    std::size_t done = 0;
    while (done < count)
    {
        std::size_t run = count - done;
        bool repeat = false;
        if (rle)
        {
            if (at >= size)
                return false;
            const std::uint8_t packet = data[at++];
            repeat = (packet & 0x80) != 0;
            run = std::min<std::size_t>(run, (packet & 0x7F) + 1u);
        }
        const std::size_t need = repeat ? pixelBytes : run * pixelBytes;
        if (size - at < need)
            return false;
        for (std::size_t i = 0; i < run; ++i)
            put(done + i, data + at + (repeat ? 0 : i * pixelBytes));
        at += need;
        done += run;
    }
    return true;
}

void writeRun(byteWriter& w, const std::uint8_t* p, std::size_t pixelBytes, std::size_t count, bool repeat)
{
    w.u8(std::uint8_t((repeat ? 0x80 : 0) | (count - 1)));
    const std::size_t n = repeat ? pixelBytes : count * pixelBytes;
    for (std::size_t i = 0; i < n; ++i)
        w.u8(p[i]);
}

// One row as packets of at most 128 pixels: runs of two or more equal pixels repeat, the rest go raw.
void writeRleRow(byteWriter& w, const std::uint8_t* p, std::size_t width, std::size_t pixelBytes)
{
    auto same = [&](std::size_t a, std::size_t b) {
        return std::memcmp(p + a * pixelBytes, p + b * pixelBytes, pixelBytes) == 0;
    };
    std::size_t x = 0;
    while (x < width)
    {
        std::size_t run = 1;
        while (x + run < width && run < 128 && same(x, x + run))
            ++run;
        if (run >= 2)
        {
            writeRun(w, p + x * pixelBytes, pixelBytes, run, true);
            x += run;
            continue;
        }
        std::size_t raw = 1;
        while (x + raw < width && raw < 128 && !(x + raw + 1 < width && same(x + raw, x + raw + 1)))
            ++raw;
        writeRun(w, p + x * pixelBytes, pixelBytes, raw, false);
        x += raw;
    }
}

} // namespace

bool decodeTga(const std::uint8_t* data, std::size_t size, bitmap& out)
{
    out.clear();
    if (!data || size < headerBytes)
        return false;
    byteReader in(data, size);
    const int idLength = in.u8(0);
    const int mapType = in.u8(1);
    const int type = in.u8(2);
    const int mapFirst = in.u16(3);
    const int mapLength = in.u16(5);
    const int mapDepth = in.u8(7);
    const int width = in.u16(12);
    const int height = in.u16(14);
    const int depth = in.u8(16);
    const bool topDown = (in.u8(17) & 0x20) != 0;
    const bool rightToLeft = (in.u8(17) & 0x10) != 0;
    const int kind = type & 7;
    const bool rle = (type & 8) != 0;
    if (type & ~0xB || kind < 1 || kind > 3)
        return false;
    if ((kind == 1 && (depth != 8 || mapType != 1)) || (kind == 3 && depth != 8) ||
        (kind == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32))
        return false;
    std::size_t at = headerBytes + std::size_t(idLength);
    std::vector<bgra> palette(256);
    if (mapType == 1)
    {
        const std::size_t entryBytes = std::size_t(mapDepth + 7) / 8;
        if (entryBytes < 2 || entryBytes > 4 || size < at + entryBytes * std::size_t(mapLength))
            return false;
        for (int i = 0; i < mapLength; ++i, at += entryBytes)
            if (mapFirst + i < 256)
                palette[std::size_t(mapFirst + i)] = filePixel(data + at, mapDepth == 15 ? 16 : mapDepth);
    }
    const int outBits = kind == 2 ? (depth == 32 ? 32 : 24) : 8;
    const std::size_t pixelBytes = std::size_t(depth + 7) / 8;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // A header may claim any size: the picture is made only when the file can hold its pixels.
    if (at > size || size - at < leastStreamBytes(rle, count, pixelBytes) || !out.create(width, height, outBits))
        return out.clear(), false;
    if (kind == 1)
        std::copy(palette.begin(), palette.end(), out.getPalette().begin());
    const auto put = [&](std::size_t index, const std::uint8_t* p) {
        const int fy = int(index / std::size_t(width));
        const int fx = int(index % std::size_t(width));
        std::uint8_t* dst = out.row(topDown ? height - 1 - fy : fy);
        const std::size_t x = std::size_t(rightToLeft ? width - 1 - fx : fx);
        if (outBits == 8)
        {
            dst[x] = p[0];
            return;
        }
        const bgra c = filePixel(p, depth);
        std::uint8_t* d = dst + x * std::size_t(outBits / 8);
        d[0] = c.b;
        d[1] = c.g;
        d[2] = c.r;
        if (outBits == 32)
            d[3] = c.a;
    };
    if (!readPixels(data, size, at, rle, count, pixelBytes, put))
        return out.clear(), false;
    return true;
}

bool encodeTga(const bitmap& source, bool rle, bytes& out)
{
    if (source.isEmpty())
        return false;
    bitmap converted;
    const bitmap* image = &source;
    if (source.getBits() != 8 && source.getBits() != 24 && source.getBits() != 32)
    {
        converted = source;
        if (!converted.convertTo(24))
            return false;
        image = &converted;
    }
    const bool mapped = image->getBits() == 8;
    const int bits = image->getBits();
    byteWriter w(out);
    w.u8(0);
    w.u8(mapped ? 1 : 0);
    w.u8(std::uint8_t((mapped ? 1 : 2) | (rle ? 8 : 0)));
    w.u16(0);
    w.u16(mapped ? 256 : 0);
    w.u8(mapped ? 24 : 0);
    w.u16(0);
    w.u16(0);
    w.u16(std::uint16_t(image->getWidth()));
    w.u16(std::uint16_t(image->getHeight()));
    w.u8(std::uint8_t(bits));
    w.u8(bits == 32 ? 8 : 0);
    if (mapped)
        for (const bgra& c : image->getPalette())
            w.bytes({c.b, c.g, c.r});
    const std::size_t pixelBytes = std::size_t(bits / 8);
    const std::size_t width = std::size_t(image->getWidth());
    for (int y = 0; y < image->getHeight(); ++y)
    {
        if (rle)
            writeRleRow(w, image->row(y), width, pixelBytes);
        else
            out.insert(out.end(), image->row(y), image->row(y) + width * pixelBytes);
    }
    return true;
}

} // namespace IMAGING
} // namespace RIR
