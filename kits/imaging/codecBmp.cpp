#include "kits/imaging/codecs.h"
#include "kits/imaging/byteFields.h"

#include <algorithm>

namespace RIR
{
namespace IMAGING
{

namespace
{

constexpr std::uint32_t fileHeaderBytes = 14;
constexpr std::uint32_t infoHeaderBytes = 40;

// Bit fields of 16- and 32-bit pixels: the channel's value scaled to 8 bits.
struct channelMask
{
    std::uint32_t mask = 0;
    int shift = 0;
    int width = 0;
    explicit channelMask(std::uint32_t m) : mask(m)
    {
        if (!m)
            return;
        while (!(m >> shift & 1))
            ++shift;
        while (width + shift < 32 && (m >> (shift + width) & 1))
            ++width;
    }
    std::uint8_t get(std::uint32_t v) const
    {
        if (width == 0)
            return 255;
        const std::uint32_t most = (width >= 32) ? 0xFFFFFFFFu : ((1u << width) - 1);
        return static_cast<std::uint8_t>(std::uint64_t((v & mask) >> shift) * 255 / most);
    }
};

} // namespace

bool decodeBmp(const std::uint8_t* data, std::size_t size, bitmap& out)
{
    out.clear();
    byteReader in(data, size);
    if (!data || size < fileHeaderBytes + infoHeaderBytes || data[0] != 'B' || data[1] != 'M')
        return false;
    const std::uint32_t pixelOffset = in.u32(10);
    const std::uint32_t headerSize = in.u32(14);
    const std::int32_t width = std::int32_t(in.u32(18));
    const std::int32_t rawHeight = std::int32_t(in.u32(22));
    const int bits = in.u16(28);
    const std::uint32_t compression = in.u32(30);
    std::uint32_t colours = in.u32(46);
    if (headerSize < infoHeaderBytes || rawHeight == 0 || rawHeight == INT32_MIN)
        return false;
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    // 0 plain; 3 bit fields (16 and 32 bits only).
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32)))
        return false;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    if (compression == 3)
    {
        const std::size_t at = fileHeaderBytes + (headerSize >= 52 ? infoHeaderBytes : headerSize);
        for (int i = 0; i < 3; ++i)
            masks[i] = in.u32(at + std::size_t(i) * 4);
        masks[3] = headerSize >= 56 ? in.u32(fileHeaderBytes + 52) : 0;
    }
    else if (bits == 16)
    {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    if (!in.ok() || !out.create(width, height, bits))
        return false;
    const std::size_t stride = out.getRowBytes();
    if (pixelOffset > size || (size - pixelOffset) / stride < std::size_t(height))
        return out.clear(), false;
    if (bits <= 8)
    {
        const std::size_t paletteAt = fileHeaderBytes + headerSize;
        const std::uint32_t most = 1u << bits;
        if (colours == 0 || colours > most)
            colours = most;
        for (std::uint32_t i = 0; i < colours; ++i)
        {
            const std::size_t at = paletteAt + std::size_t(i) * 4;
            if (at + 4 > pixelOffset)
                break;
            out.getPalette()[i] = {data[at], data[at + 1], data[at + 2], 0};
        }
    }
    const bool plainPixels = compression == 0 && bits != 16;
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* src = data + pixelOffset + std::size_t(topDown ? height - 1 - y : y) * stride;
        std::uint8_t* dst = out.row(y);
        if (plainPixels)
        {
            std::copy_n(src, stride, dst);
            continue;
        }
        // Bit fields become x1r5g5b5 at 16 bits and b, g, r, a at 32 bits.
        const channelMask r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
        for (int x = 0; x < width; ++x)
        {
            if (bits == 16)
            {
                const std::uint32_t v = std::uint32_t(src[x * 2]) | std::uint32_t(src[x * 2 + 1]) << 8;
                const unsigned packed = unsigned(r.get(v) >> 3) << 10 | unsigned(g.get(v) >> 3) << 5 |
                                        unsigned(b.get(v) >> 3);
                dst[x * 2] = static_cast<std::uint8_t>(packed);
                dst[x * 2 + 1] = static_cast<std::uint8_t>(packed >> 8);
            }
            else
            {
                const std::uint32_t v = byteReader(src + x * 4, 4).u32(0);
                dst[x * 4] = b.get(v);
                dst[x * 4 + 1] = g.get(v);
                dst[x * 4 + 2] = r.get(v);
                dst[x * 4 + 3] = masks[3] ? a.get(v) : 255;
            }
        }
    }
    return true;
}

bool encodeBmp(const bitmap& image, bytes& out)
{
    if (image.isEmpty())
        return false;
    const std::uint32_t paletteBytes = std::uint32_t(image.getPalette().size() * 4);
    const std::uint32_t pixelOffset = fileHeaderBytes + infoHeaderBytes + paletteBytes;
    const std::size_t pixelBytes = image.getRowBytes() * std::size_t(image.getHeight());
    byteWriter w(out);
    w.text("BM");
    w.u32(std::uint32_t(pixelOffset + pixelBytes));
    w.u32(0);
    w.u32(pixelOffset);
    w.u32(infoHeaderBytes);
    w.u32(std::uint32_t(image.getWidth()));
    w.u32(std::uint32_t(image.getHeight()));
    w.u16(1);
    w.u16(std::uint16_t(image.getBits()));
    w.u32(0);
    w.u32(std::uint32_t(pixelBytes));
    w.u32(2835);
    w.u32(2835);
    w.u32(std::uint32_t(image.getPalette().size()));
    w.u32(0);
    for (const bgra& c : image.getPalette())
        w.bytes({c.b, c.g, c.r, 0});
    out.insert(out.end(), image.getPixels(), image.getPixels() + pixelBytes);
    return true;
}

} // namespace IMAGING
} // namespace RIR
