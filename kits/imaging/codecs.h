// Decoders and encoders of the imaging kit. A decoder replaces the picture with the one in the bytes and
// leaves it empty when they cannot be decoded; an encoder appends the file's bytes to out. Both answer
// false on failure and never throw. BMP and TGA are the kit's own; PNG, JPEG, GIF and TIFF go through
// libpng, libjpeg, giflib and libtiff.
#pragma once

#include "kits/imaging/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace RIR
{
namespace IMAGING
{

using bytes = std::vector<std::uint8_t>;

// Any depth of an uncompressed bitmap, bottom-up or top-down, 16 and 32 bits also with bit fields.
bool decodeBmp(const std::uint8_t* data, std::size_t size, bitmap& out);
// The picture's own depth, palette included.
bool encodeBmp(const bitmap& image, bytes& out);

// Colour-mapped, true-colour and grey images, plain or run-length encoded.
bool decodeTga(const std::uint8_t* data, std::size_t size, bitmap& out);
// Run-length encoded when rle: image type 9 for 8-bit pictures (colour-mapped), 10 for true colour;
// other depths are written at 24 bits.
bool encodeTga(const bitmap& image, bool rle, bytes& out);

// Colour, palette and grey images become 24-bit pictures, or 32-bit ones when they carry alpha.
bool decodePng(const std::uint8_t* data, std::size_t size, bitmap& out);
bool encodePng(const bitmap& image, bytes& out);

// Grey images become 8-bit pictures with a grey palette, colour images 24-bit ones.
bool decodeJpeg(const std::uint8_t* data, std::size_t size, bitmap& out);
// quality 1 to 100.
bool encodeJpeg(const bitmap& image, int quality, bytes& out);

// The first frame as an 8-bit palette picture of the frame's own size (the transparent colour and the
// frame's place on the logical screen are not kept).
bool decodeGif(const std::uint8_t* data, std::size_t size, bitmap& out);
// 8-bit pictures keep their palette; deeper ones are reduced to a palette of their own colours when
// they have at most 256, otherwise to a fixed 6x7x6 colour cube.
bool encodeGif(const bitmap& image, bytes& out);

// The first directory, as 24-bit picture or 32-bit one when it has an alpha sample.
bool decodeTiff(const std::uint8_t* data, std::size_t size, bitmap& out);
bool encodeTiff(const bitmap& image, bytes& out);

} // namespace IMAGING
} // namespace RIR
