// The engine's picture in memory: width, height, colour depth and pixels, decoded from and encoded to
// files by the imaging kit (kits/imaging). The pixel memory is the kit's one layout: rows from the
// bottom row of the picture upward, each row width x bytes-per-pixel bytes padded to a multiple of 4
// (getRowBytes), pixels blue, green, red, then alpha at 32 bits. Textures keep their pixels in it and
// the renderer uploads it unchanged.
#pragma once

#include "engine/renderer/ioTexture.h"
#include "platform/bitmapHeader.h"
#include "platform/winTypes.h"

#include <memory>
#include <string>

namespace RIR
{
namespace IMAGING
{
class bitmap;
}

namespace TEXTURE
{

class img
{
public:
    // Empty: no pixels, size 0.
    img();
    // That size and depth, every pixel byte 0 (empty when the kit cannot make it).
    img(unsigned int width, unsigned int height, unsigned int colorBits);
    // The size and depth the header gives (a negative height counts as its size); pixels are not copied.
    explicit img(const PLATFORM::BITMAPINFOHEADER* header);
    img(const img& other);
    img& operator=(const img& other);
    virtual ~img();

    // Frees the pixels, then makes an image of that size and depth with all pixel bytes 0. False, the
    // image left empty, for a side below 1 or a depth other than 1, 4, 8, 16, 24 or 32.
    bool create(int width, int height, int colorBits);
    void destroyData();
    // Bilinear (smooth, 24 and 32 bits only) or nearest-neighbour (8 bits and more) resampling; a size
    // below 1 or equal to the current one changes nothing.
    void resize(int width, int height, bool smooth);
    void convertTo24Bit();
    void convertTo32Bit();

    // Frees the image, then decodes size bytes with the decoder of the FORMAT_TYPE; false, the image
    // left empty, without a decoder or when decoding fails.
    bool loadFromFileInMemory(const void* data, unsigned long size, unsigned long format);
    // The entry of a ZIP archive held in memory, format from the entry name's extension.
    bool loadFromZipFileInMemory(const void* archive, unsigned long archiveSize, const std::string& entryName);
    // Encodes into the file, the format by the extension of the path's file name regardless of case:
    // BMP, JPEG (quality 90), GIF, TGA (run-length encoded), TIFF, PNG. False, writing nothing, for
    // any other extension or an empty image, and when encoding or writing fails.
    bool saveToFile(const std::string& path) const;
    // The format of the extension of the file name (dot included, any case).
    static IO::ioTexture::FORMAT_TYPE getFormatTypeFromFileName(const std::string& fileName);

    int getWidth() const;
    int getHeight() const;
    int getColorBits() const;
    // Bytes of one row, padding included.
    unsigned int getRowBytes() const;
    // Null for an empty image.
    unsigned char* getMemStart();
    const unsigned char* getMemStart() const;
    // Pixel (x, y), row y from the bottom, for depths of 8 bits and more; null for smaller depths and
    // for coordinates outside the image.
    unsigned char* getPixelMemStart(unsigned int x, unsigned int y);
    const unsigned char* getPixelMemStart(unsigned int x, unsigned int y) const;

    // The rectangle (left x, top y, right x + width, bottom y + height, measured from the top-left of
    // the window's client area) of the window behind dc as a 24-bit image. False, the image unchanged,
    // for an empty rectangle and when the window cannot be read (not shown, or not 24-bit colour). Call
    // on the thread that runs the windows.
    bool takeSnapShot(PLATFORM::HDC dc, int x, int y, int width, int height);
    bool takeSnapShot(PLATFORM::HDC dc, const PLATFORM::RECT& rectangle);

protected:
    IMAGING::bitmap& picture() { return *image; }
    const IMAGING::bitmap& picture() const { return *image; }

private:
    std::unique_ptr<IMAGING::bitmap> image;
};

} // namespace TEXTURE
} // namespace RIR
