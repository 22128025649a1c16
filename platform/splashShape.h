// Bitmaps and colour-keyed window shapes for the splash window.
#pragma once

#include "platform/winTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RIR
{
namespace PLATFORM
{

// Top-down 24-bit pixels, three bytes each (blue, green, red), rows of exactly width * 3 bytes.
struct bitmap24
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Which pixels of a window are part of its shape.
struct colourKeyRegion
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> inside; // width * height, 1 = shown, rows from the top

    bool contains(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && inside[static_cast<size_t>(y) * width + x] != 0;
    }
};

// Reads a BMP file; false, image untouched, when it cannot be read.
bool loadBitmapFile(const std::string& path, bitmap24& image);
// Reads a BMP image held in memory; false, image untouched, when it cannot be read.
bool loadBitmapData(const void* data, unsigned long size, bitmap24& image);
// The shape of a colour-keyed bitmap: the bitmap's width rounded down to a multiple of 4 by its height,
// less every pixel whose three bytes equal those of the top-left pixel.
colourKeyRegion colourKeyRegionOf(const bitmap24& image);
// Gives a WS_POPUP window the shape; pixels outside the region's rectangle are cut away too.
bool setWindowShape(HWND hwnd, const colourKeyRegion& region);
// Draws the bitmap at the window's top-left corner.
bool paintBitmap(HWND hwnd, const bitmap24& image);

} // namespace PLATFORM
} // namespace RIR
