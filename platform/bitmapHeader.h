// The header of device-independent bitmaps, as stored in bitmap and AVI files.
#pragma once

#include <cstdint>

namespace RIR
{
namespace PLATFORM
{

// Bitmap compression kinds.
enum : std::uint32_t
{
    BI_RGB = 0,
};

// The 40-byte header of a device-independent bitmap; a positive height is stored bottom row first.
struct BITMAPINFOHEADER
{
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = BI_RGB;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "bitmap header layout");

} // namespace PLATFORM
} // namespace RIR
