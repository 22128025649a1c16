// The imaging kit's picture: a device-independent bitmap held in memory. Rows run from the bottom row
// of the picture upward; every row is padded to a multiple of 4 bytes (rowBytes); pixels are stored
// blue, green, red, then alpha at 32 bits; 1-, 4- and 8-bit pixels index the palette and 16-bit pixels
// hold 5 bits each of red, green and blue (x1r5g5b5). This one layout is what the decoders produce,
// the encoders read and the renderer uploads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace RIR
{
namespace IMAGING
{

struct bgra
{
    std::uint8_t b = 0, g = 0, r = 0, a = 0;
};

class bitmap
{
public:
    // Sides above this, or more bytes than maxBytes, are refused (a damaged header must not allocate
    // gigabytes).
    static constexpr int maxSide = 32768;
    static constexpr std::size_t maxBytes = std::size_t(1) << 30;

    // Bytes of one row of that width and depth, padding included; 0 for a width or depth out of range.
    static std::size_t rowBytes(int width, int bits);
    static bool isValidDepth(int bits);

    // A new picture of that size and depth, every pixel byte 0; pictures of 8 bits or fewer get a grey
    // ramp as palette. False, leaving the picture empty, for a side below 1 or above maxSide, a depth
    // other than 1, 4, 8, 16, 24 or 32, or too many bytes.
    bool create(int width, int height, int bits);
    // No pixels, size 0.
    void clear();
    bool isEmpty() const { return pixelBytes.empty(); }

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getBits() const { return bits; }
    std::size_t getRowBytes() const { return rowBytes(width, bits); }
    std::uint8_t* getPixels() { return pixelBytes.empty() ? nullptr : pixelBytes.data(); }
    const std::uint8_t* getPixels() const { return pixelBytes.empty() ? nullptr : pixelBytes.data(); }
    // Row y counted from the bottom; the caller keeps y inside the picture.
    std::uint8_t* row(int y) { return pixelBytes.data() + std::size_t(y) * getRowBytes(); }
    const std::uint8_t* row(int y) const { return pixelBytes.data() + std::size_t(y) * getRowBytes(); }
    // 2^bits entries for depths of 8 bits or fewer, none otherwise.
    std::vector<bgra>& getPalette() { return palette; }
    const std::vector<bgra>& getPalette() const { return palette; }

    // The colour of a pixel whatever the depth (alpha 255 below 32 bits); the caller keeps x and y inside.
    bgra read(int x, int y) const;
    // Whether any pixel of a 32-bit picture has alpha below 255.
    bool hasTransparency() const;

    // The same picture at 24 or 32 bits (alpha 255 when coming from fewer bits; dropped going to 24).
    bool convertTo(int newBits);
    // Resampled to the new size: bilinear for 24- and 32-bit pictures (other depths unchanged, false),
    // nearest-neighbour for depths of 8 bits and more. False and unchanged for a bad size.
    bool resizeBilinear(int newWidth, int newHeight);
    bool resizeNearest(int newWidth, int newHeight);

private:
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<std::uint8_t> pixelBytes;
    std::vector<bgra> palette;
};

} // namespace IMAGING
} // namespace RIR
