#include "kits/imaging/codecs.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace RIR
{
namespace IMAGING
{

namespace
{

// The file the library reads or writes: bytes in memory, grown when written.
struct memoryFile
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    bytes* written = nullptr;
    std::size_t at = 0;
};

tsize_t readProc(thandle_t h, tdata_t to, tsize_t count)
{
    auto* f = static_cast<memoryFile*>(h);
    const std::uint8_t* base = f->written ? f->written->data() : f->data;
    const std::size_t size = f->written ? f->written->size() : f->size;
    const std::size_t n = f->at >= size ? 0 : std::min<std::size_t>(std::size_t(count), size - f->at);
    if (n)
        std::memcpy(to, base + f->at, n);
    f->at += n;
    return tsize_t(n);
}

tsize_t writeProc(thandle_t h, tdata_t from, tsize_t count)
{
    auto* f = static_cast<memoryFile*>(h);
    if (!f->written || count < 0)
        return 0;
    if (f->written->size() < f->at + std::size_t(count))
        f->written->resize(f->at + std::size_t(count));
    std::memcpy(f->written->data() + f->at, from, std::size_t(count));
    f->at += std::size_t(count);
    return count;
}

toff_t seekProc(thandle_t h, toff_t offset, int whence)
{
    auto* f = static_cast<memoryFile*>(h);
    const std::size_t size = f->written ? f->written->size() : f->size;
    std::uint64_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? size : 0;
    f->at = std::size_t(base + offset);
    return toff_t(f->at);
}

int closeProc(thandle_t) { return 0; }

toff_t sizeProc(thandle_t h)
{
    auto* f = static_cast<memoryFile*>(h);
    return toff_t(f->written ? f->written->size() : f->size);
}

int mapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapProc(thandle_t, tdata_t, toff_t) {}

void quiet(const char*, const char*, va_list) {}

TIFF* openMemory(memoryFile& file, const char* mode)
{
    // Damaged files are reported by the result, never on the console.
    TIFFSetErrorHandler(quiet);
    TIFFSetWarningHandler(quiet);
    return TIFFClientOpen("memory", mode, &file, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                          unmapProc);
}

// Plain 8-bit RGB or RGBA strips are read as they are (the general reader premultiplies alpha).
bool readPlainRgb(TIFF* tif, bitmap& out)
{
    std::uint16_t bitsPerSample = 0, samples = 0, photometric = 0, planar = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) || photometric != PHOTOMETRIC_RGB ||
        bitsPerSample != 8 || planar != PLANARCONFIG_CONTIG || samples != out.getBits() / 8 ||
        orientation != ORIENTATION_TOPLEFT || TIFFIsTiled(tif) ||
        TIFFScanlineSize(tif) != tmsize_t(out.getWidth()) * samples)
        return false;
    std::vector<std::uint8_t> line(std::size_t(out.getWidth()) * samples);
    for (int y = 0; y < out.getHeight(); ++y)
    {
        if (TIFFReadScanline(tif, line.data(), std::uint32_t(y), 0) != 1)
            return false;
        std::uint8_t* d = out.row(out.getHeight() - 1 - y);
        for (std::size_t x = 0; x < std::size_t(out.getWidth()); ++x, d += samples)
        {
            d[0] = line[x * samples + 2];
            d[1] = line[x * samples + 1];
            d[2] = line[x * samples];
            if (samples == 4)
                d[3] = line[x * samples + 3];
        }
    }
    return true;
}

// No codec of the format gives back more than this many bytes for one stored byte.
constexpr std::uint64_t mostBytesPerStoredByte = 1 << 14;

// Whether every strip or tile lies inside the file and the stored bytes can hold the picture: a
// directory may claim any size, and the picture is made only when the file can back it.
bool fitsTheFile(TIFF* tif, std::size_t size)
{
    const bool tiled = TIFFIsTiled(tif) != 0;
    const std::uint32_t count = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    std::uint64_t stored = 0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::uint64_t at = TIFFGetStrileOffset(tif, i);
        const std::uint64_t bytes = TIFFGetStrileByteCount(tif, i);
        if (bytes == 0 || at > size || bytes > size - at)
            return false;
        stored += bytes;
    }
    std::uint16_t compression = COMPRESSION_NONE, planar = PLANARCONFIG_CONTIG, samples = 1;
    std::uint32_t height = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    const std::uint64_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
    const std::uint64_t decoded =
        tiled ? std::uint64_t(count) * TIFFTileSize64(tif) : TIFFScanlineSize64(tif) * height * planes;
    if (count == 0 || decoded == 0)
        return false;
    return compression == COMPRESSION_NONE ? stored >= decoded : decoded / mostBytesPerStoredByte <= stored;
}

// Any other layout through the library's RGBA reader, a band of rows at a time; the reader hands
// each band bottom row first, and a damaged strip ends the read.
bool readRgbaBands(TIFF* tif, bitmap& out)
{
    char message[1024] = {};
    TIFFRGBAImage image;
    if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&image, tif, 1, message))
        return false;
    // Files stored top row first arrive flipped within each band.
    const bool topFirst = image.orientation == ORIENTATION_TOPLEFT || image.orientation == ORIENTATION_TOPRIGHT ||
                          image.orientation == ORIENTATION_LEFTTOP || image.orientation == ORIENTATION_RIGHTTOP;
    const int width = out.getWidth();
    const int height = out.getHeight();
    const bool alpha = out.getBits() == 32;
    constexpr int bandRows = 64;
    std::vector<std::uint32_t> band(std::size_t(width) * bandRows);
    bool ok = true;
    for (int first = 0; ok && first < height; first += bandRows)
    {
        const int rows = std::min(bandRows, height - first);
        image.row_offset = first;
        image.col_offset = 0;
        ok = TIFFRGBAImageGet(&image, band.data(), std::uint32_t(width), std::uint32_t(rows)) == 1;
        for (int j = 0; ok && j < rows; ++j)
        {
            const int fileRow = topFirst ? first + rows - 1 - j : first + j;
            std::uint8_t* d = out.row(topFirst ? height - 1 - fileRow : fileRow);
            const std::uint32_t* p = &band[std::size_t(j) * std::size_t(width)];
            for (int x = 0; x < width; ++x, ++p, d += alpha ? 4 : 3)
            {
                d[0] = std::uint8_t(TIFFGetB(*p));
                d[1] = std::uint8_t(TIFFGetG(*p));
                d[2] = std::uint8_t(TIFFGetR(*p));
                if (alpha)
                    d[3] = std::uint8_t(TIFFGetA(*p));
            }
        }
    }
    TIFFRGBAImageEnd(&image);
    return ok;
}

} // namespace

bool decodeTiff(const std::uint8_t* data, std::size_t size, bitmap& out)
{
    out.clear();
    if (!data || size == 0)
        return false;
    memoryFile file;
    file.data = data;
    file.size = size;
    TIFF* tif = openMemory(file, "rm");
    if (!tif)
        return false;
    std::uint32_t width = 0, height = 0;
    std::uint16_t extraCount = 0;
    std::uint16_t* extraTypes = nullptr;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    const bool alpha = extraCount > 0;
    const bool ok = width > 0 && height > 0 && width <= std::uint32_t(bitmap::maxSide) &&
                    height <= std::uint32_t(bitmap::maxSide) && fitsTheFile(tif, size) &&
                    out.create(int(width), int(height), alpha ? 32 : 24) &&
                    (readPlainRgb(tif, out) || readRgbaBands(tif, out));
    TIFFClose(tif);
    if (!ok)
        out.clear();
    return ok;
}

bool encodeTiff(const bitmap& source, bytes& out)
{
    if (source.isEmpty())
        return false;
    bitmap image = source;
    if (image.getBits() != 32 && !image.convertTo(24))
        return false;
    const bool alpha = image.getBits() == 32;
    const int samples = alpha ? 4 : 3;
    bytes written;
    memoryFile file;
    file.written = &written;
    TIFF* tif = openMemory(file, "w");
    if (!tif)
        return false;
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(image.getWidth()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(image.getHeight()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    if (alpha)
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    std::vector<std::uint8_t> line(std::size_t(image.getWidth()) * std::size_t(samples));
    bool ok = true;
    for (int y = 0; ok && y < image.getHeight(); ++y)
    {
        const std::uint8_t* s = image.row(image.getHeight() - 1 - y);
        for (int x = 0; x < image.getWidth(); ++x, s += samples)
        {
            std::uint8_t* d = &line[std::size_t(x) * std::size_t(samples)];
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            if (alpha)
                d[3] = s[3];
        }
        ok = TIFFWriteScanline(tif, line.data(), std::uint32_t(y), 0) == 1;
    }
    TIFFClose(tif);
    if (ok)
        out.insert(out.end(), written.begin(), written.end());
    return ok;
}

} // namespace IMAGING
} // namespace RIR
