#include "kits/imaging/bitmap.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace RIR
{
namespace IMAGING
{

std::size_t bitmap::rowBytes(int width, int bits)
{
    if (width < 1 || width > maxSide || !isValidDepth(bits))
        return 0;
    return (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4;
}

bool bitmap::isValidDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool bitmap::create(int newWidth, int newHeight, int newBits)
{
    clear();
    const std::size_t stride = rowBytes(newWidth, newBits);
    if (stride == 0 || newHeight < 1 || newHeight > maxSide || stride * std::size_t(newHeight) > maxBytes)
        return false;
    try
    {
        pixelBytes.assign(stride * std::size_t(newHeight), 0);
        if (newBits <= 8)
        {
            const int count = 1 << newBits;
            palette.resize(std::size_t(count));
            for (int i = 0; i < count; ++i)
            {
                const auto grey = static_cast<std::uint8_t>(i * 255 / (count - 1));
                palette[std::size_t(i)] = {grey, grey, grey, 0};
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        clear();
        return false;
    }
    width = newWidth;
    height = newHeight;
    bits = newBits;
    return true;
}

void bitmap::clear()
{
    width = height = bits = 0;
    std::vector<std::uint8_t>().swap(pixelBytes);
    palette.clear();
}

bgra bitmap::read(int x, int y) const
{
    const std::uint8_t* p = row(y);
    bgra c;
    c.a = 255;
    switch (bits)
    {
    case 32:
        p += std::size_t(x) * 4;
        return {p[0], p[1], p[2], p[3]};
    case 24:
        p += std::size_t(x) * 3;
        c.b = p[0];
        c.g = p[1];
        c.r = p[2];
        return c;
    case 16:
    {
        p += std::size_t(x) * 2;
        const unsigned v = unsigned(p[0]) | unsigned(p[1]) << 8;
        c.b = static_cast<std::uint8_t>((v & 31) * 255 / 31);
        c.g = static_cast<std::uint8_t>((v >> 5 & 31) * 255 / 31);
        c.r = static_cast<std::uint8_t>((v >> 10 & 31) * 255 / 31);
        return c;
    }
    default:
    {
        const std::size_t bit = std::size_t(x) * std::size_t(bits);
        const unsigned shift = unsigned(8 - bits) - unsigned(bit % 8);
        const unsigned index = unsigned(p[bit / 8]) >> shift & ((1u << bits) - 1);
        if (index < palette.size())
            c = palette[index];
        c.a = 255;
        return c;
    }
    }
}

bool bitmap::hasTransparency() const
{
    if (bits != 32)
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (row(y)[std::size_t(x) * 4 + 3] != 255)
                return true;
    return false;
}

bool bitmap::convertTo(int newBits)
{
    if ((newBits != 24 && newBits != 32) || isEmpty())
        return false;
    if (newBits == bits)
        return true;
    bitmap out;
    if (!out.create(width, height, newBits))
        return false;
    const std::size_t step = std::size_t(newBits / 8);
    for (int y = 0; y < height; ++y)
    {
        std::uint8_t* d = out.row(y);
        for (int x = 0; x < width; ++x, d += step)
        {
            const bgra c = read(x, y);
            d[0] = c.b;
            d[1] = c.g;
            d[2] = c.r;
            if (step == 4)
                d[3] = c.a;
        }
    }
    *this = std::move(out);
    return true;
}

bool bitmap::resizeNearest(int newWidth, int newHeight)
{
    if (isEmpty() || bits < 8)
        return false;
    bitmap out;
    if (!out.create(newWidth, newHeight, bits))
        return false;
    out.palette = palette;
    const std::size_t step = std::size_t(bits / 8);
    for (int y = 0; y < newHeight; ++y)
    {
        const int sy = static_cast<int>(std::int64_t(y) * height / newHeight);
        for (int x = 0; x < newWidth; ++x)
        {
            const int sx = static_cast<int>(std::int64_t(x) * width / newWidth);
            std::copy_n(row(sy) + std::size_t(sx) * step, step, out.row(y) + std::size_t(x) * step);
        }
    }
    *this = std::move(out);
    return true;
}

bool bitmap::resizeBilinear(int newWidth, int newHeight)
{
    if (isEmpty() || (bits != 24 && bits != 32))
        return false;
    bitmap out;
    if (!out.create(newWidth, newHeight, bits))
        return false;
    const int step = bits / 8;
    // Pixel centres map onto pixel centres; samples beyond the border repeat the border.
    const double fx = double(width) / newWidth;
    const double fy = double(height) / newHeight;
    for (int y = 0; y < newHeight; ++y)
    {
        const double sy = std::clamp((y + 0.5) * fy - 0.5, 0.0, double(height - 1));
        const int y0 = static_cast<int>(sy);
        const int y1 = std::min(y0 + 1, height - 1);
        const double ty = sy - y0;
        for (int x = 0; x < newWidth; ++x)
        {
            const double sx = std::clamp((x + 0.5) * fx - 0.5, 0.0, double(width - 1));
            const int x0 = static_cast<int>(sx);
            const int x1 = std::min(x0 + 1, width - 1);
            const double tx = sx - x0;
            std::uint8_t* d = out.row(y) + std::size_t(x) * std::size_t(step);
            for (int c = 0; c < step; ++c)
            {
                const double a = row(y0)[x0 * step + c] * (1 - tx) + row(y0)[x1 * step + c] * tx;
                const double b = row(y1)[x0 * step + c] * (1 - tx) + row(y1)[x1 * step + c] * tx;
                d[c] = static_cast<std::uint8_t>(std::lround(a * (1 - ty) + b * ty));
            }
        }
    }
    *this = std::move(out);
    return true;
}

} // namespace IMAGING
} // namespace RIR
