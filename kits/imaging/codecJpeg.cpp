#include "kits/imaging/codecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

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
    bool endedEarly = false;
};

void jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<jumpError*>(info->err)->back, 1);
}

// Warnings are not shown; the one that says the data ended before the last row is kept, since the
// library fills the missing rows with grey and carries on.
void noteWarning(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<jumpError*>(info->err)->endedEarly = true;
}

// Errors jump back to the setjmp of the caller.
jpeg_error_mgr* jumpingErrors(jumpError& error)
{
    jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
    manager->error_exit = jumpBack;
    manager->emit_message = noteWarning;
    return manager;
}

// Every block of the first component takes at least one bit of a Huffman-coded file, so a header
// that claims more blocks than the file has bits describes a picture the file cannot hold.
bool fitsTheFile(const jpeg_decompress_struct& info, std::size_t size)
{
    if (info.arith_code || info.num_components < 1)
        return true;
    const jpeg_component_info& first = info.comp_info[0];
    return std::size_t(first.width_in_blocks) * std::size_t(first.height_in_blocks) / 8 <= size;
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
    if (!fitsTheFile(info, size))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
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
    if (error.endedEarly)
        out.clear();
    return !error.endedEarly;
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
