#include "kits/imaging/codecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace RIR
{
namespace IMAGING
{

namespace
{

// libjpeg reports errors through a jump back to the call that started the work; nothing it left
// behind needs a destructor.
struct jumpError
{
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<jumpError*>(info->err)->back, 1);
}

void keepQuiet(j_common_ptr, int) {}

// Errors jump back to the setjmp of the caller; warnings are dropped.
jpeg_error_mgr* jumpingErrors(jumpError& error)
{
    jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
    manager->error_exit = jumpBack;
    manager->emit_message = keepQuiet;
    return manager;
}

bool readJpeg(const std::uint8_t* data, std::size_t size, bitmap& out)
{
    jpeg_decompress_struct info;
    jumpError error;
    info.err = jumpingErrors(error);
    if (setjmp(error.back))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    if (info.output_width > unsigned(bitmap::maxSide) || info.output_height > unsigned(bitmap::maxSide) ||
        !out.create(int(info.output_width), int(info.output_height), grey ? 8 : 24))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = out.row(int(info.output_height - 1 - info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool writeJpeg(const bitmap& image, int quality, unsigned char*& buffer, unsigned long& length)
{
    jpeg_compress_struct info;
    jumpError error;
    info.err = jumpingErrors(error);
    if (setjmp(error.back))
    {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = JDIMENSION(image.getWidth());
    info.image_height = JDIMENSION(image.getHeight());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(image.row(int(info.image_height - 1 - info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool decodeJpeg(const std::uint8_t* data, std::size_t size, bitmap& out)
{
    out.clear();
    if (!data || size == 0 || !readJpeg(data, size, out))
    {
        out.clear();
        return false;
    }
    return true;
}

bool encodeJpeg(const bitmap& source, int quality, bytes& out)
{
    if (source.isEmpty() || quality < 1 || quality > 100)
        return false;
    bitmap image = source;
    if (!image.convertTo(24))
        return false;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    const bool written = writeJpeg(image, quality, buffer, length);
    if (written)
        out.insert(out.end(), buffer, buffer + length);
    std::free(buffer);
    return written;
}

} // namespace IMAGING
} // namespace RIR
