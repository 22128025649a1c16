// Byte-order marks at the start of the mesh texts (internal to the file formats).
#pragma once

#include <cstddef>

namespace RIR
{
namespace IO
{
namespace TEXT
{

// Whether the text starts with the byte-order mark of UTF-16, in either byte order.
inline bool startsWithUtf16Mark(const void* text, std::size_t size)
{
    const unsigned char* b = static_cast<const unsigned char*>(text);
    return size >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF));
}

// The length of the UTF-8 byte-order mark at the start of the text, or 0 without one.
inline std::size_t utf8MarkLength(const void* text, std::size_t size)
{
    const unsigned char* b = static_cast<const unsigned char*>(text);
    return size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
}

} // namespace TEXT
} // namespace IO
} // namespace RIR
