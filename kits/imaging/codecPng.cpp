#include "kits/imaging/codecs.h"

#include <png.h>

#include <cstring>

namespace RIR
{
namespace IMAGING
{

bool decodePng(const std::uint8_t* data, std::size_t size, bitmap& out)
{
    out.clear();
    if (!data || size == 0)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return false;
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    if (image.width > unsigned(bitmap::maxSide) || image.height > unsigned(bitmap::maxSide) ||
        !out.create(int(image.width), int(image.height), alpha ? 32 : 24))
    {
        png_image_free(&image);
        return false;
    }
    // A negative stride stores the top row of the file last: the bitmap's bottom-up order.
    const png_int_32 stride = -png_int_32(out.getRowBytes());
    if (!png_image_finish_read(&image, nullptr, out.getPixels(), stride, nullptr))
    {
        png_image_free(&image);
        out.clear();
        return false;
    }
    return true;
}

bool encodePng(const bitmap& source, bytes& out)
{
    if (source.isEmpty())
        return false;
    bitmap converted;
    const bitmap* picture = &source;
    if (source.getBits() != 24 && source.getBits() != 32)
    {
        converted = source;
        if (!converted.convertTo(24))
            return false;
        picture = &converted;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture->getWidth());
    image.height = png_uint_32(picture->getHeight());
    image.format = picture->getBits() == 32 ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    const png_int_32 stride = -png_int_32(picture->getRowBytes());
    png_alloc_size_t needed = 0;
    if (!png_image_write_to_memory(&image, nullptr, &needed, 0, picture->getPixels(), stride, nullptr))
        return false;
    const std::size_t start = out.size();
    out.resize(start + needed);
    if (!png_image_write_to_memory(&image, out.data() + start, &needed, 0, picture->getPixels(), stride, nullptr))
    {
        out.resize(start);
        return false;
    }
    out.resize(start + needed);
    return true;
}

} // namespace IMAGING
} // namespace RIR
