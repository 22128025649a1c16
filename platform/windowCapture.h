// 24-bit device-independent bitmap sections, and copies of a window's client area into them from any
// thread (the stand-in for a screen copy from the window's device context).
#pragma once

#include "platform/bitmapHeader.h"
#include "platform/winTypes.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace PLATFORM
{

// Pixels stored bottom row first, blue-green-red, rows padded to 4 bytes; all zero (black) when made.
struct dibSection
{
    BITMAPINFOHEADER header;
    std::vector<std::uint8_t> bits;
};
typedef dibSection* HBITMAP;

// Largest side of a section.
const int DIB_SIDE_LIMIT = 16384;

// The bytes of one row of a 24-bit bitmap of that width.
inline std::uint32_t dibRowBytes(int width)
{
    return (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
}

// A 24-bit bottom-up section of width x height; null for sides outside 1 to DIB_SIDE_LIMIT.
HBITMAP createDIBSection24(int width, int height);
bool deleteObject(HBITMAP bitmap);
// Whether the handle is a section made here with consistent header and pixels.
bool isDIBSection(HBITMAP bitmap);

// The window's id on the display for copies from other threads; 0 when it has none. Call on the thread
// that runs the windows.
std::uint64_t getWindowCaptureId(HWND hwnd);
// Copies the client area from its origin, width x height, to position (x, y) of the bitmap (measured from
// its top-left corner), clipped to the window and the bitmap. False when the window cannot be read (it
// is gone, not shown, or the display's pixel format is not 24-bit colour).
bool copyWindowToBitmap(std::uint64_t captureId, HBITMAP bitmap, int x, int y, int width, int height);

} // namespace PLATFORM
} // namespace RIR
