#include "engine/renderer/img.h"

#include "engine/io/ioFile.h"
#include "engine/system/pathUtilities.h"
#include "kits/imaging/bitmap.h"
#include "kits/imaging/codecs.h"
#include "platform/sdlWindow.h"
#include "platform/windowCapture.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace RIR
{
namespace TEXTURE
{

namespace
{

using IO::ioTexture;

bool decode(unsigned long format, const std::uint8_t* data, std::size_t size, IMAGING::bitmap& out)
{
    switch (format)
    {
    case ioTexture::FT_BMP:
        return IMAGING::decodeBmp(data, size, out);
    case ioTexture::FT_JPEG:
        return IMAGING::decodeJpeg(data, size, out);
    case ioTexture::FT_GIF:
        return IMAGING::decodeGif(data, size, out);
    case ioTexture::FT_TGA:
        return IMAGING::decodeTga(data, size, out);
    case ioTexture::FT_TIFF:
        return IMAGING::decodeTiff(data, size, out);
    case ioTexture::FT_PNG:
        return IMAGING::decodePng(data, size, out);
    default:
        return false;
    }
}

bool encode(ioTexture::FORMAT_TYPE format, const IMAGING::bitmap& image, IMAGING::bytes& out)
{
    switch (format)
    {
    case ioTexture::FT_BMP:
        return IMAGING::encodeBmp(image, out);
    case ioTexture::FT_JPEG:
        return IMAGING::encodeJpeg(image, 90, out);
    case ioTexture::FT_GIF:
        return IMAGING::encodeGif(image, out);
    case ioTexture::FT_TGA:
        return IMAGING::encodeTga(image, true, out);
    case ioTexture::FT_TIFF:
        return IMAGING::encodeTiff(image, out);
    case ioTexture::FT_PNG:
        return IMAGING::encodePng(image, out);
    default:
        return false;
    }
}

} // namespace

img::img() : image(std::make_unique<IMAGING::bitmap>()) {}

img::img(unsigned int width, unsigned int height, unsigned int colorBits) : img()
{
    if (width <= unsigned(IMAGING::bitmap::maxSide) && height <= unsigned(IMAGING::bitmap::maxSide))
        image->create(int(width), int(height), int(colorBits));
}

img::img(const PLATFORM::BITMAPINFOHEADER* header) : img()
{
    if (header && header->biHeight != INT32_MIN)
        image->create(header->biWidth, header->biHeight < 0 ? -header->biHeight : header->biHeight,
                      header->biBitCount);
}

img::img(const img& other) : image(std::make_unique<IMAGING::bitmap>(*other.image)) {}

img& img::operator=(const img& other)
{
    if (this != &other)
        *image = *other.image;
    return *this;
}

img::~img() = default;

bool img::create(int width, int height, int colorBits)
{
    return image->create(width, height, colorBits);
}

void img::destroyData()
{
    image->clear();
}

void img::resize(int width, int height, bool smooth)
{
    if (width < 1 || height < 1 || (width == getWidth() && height == getHeight()))
        return;
    if (smooth)
        image->resizeBilinear(width, height);
    else
        image->resizeNearest(width, height);
}

void img::convertTo24Bit()
{
    image->convertTo(24);
}

void img::convertTo32Bit()
{
    image->convertTo(32);
}

bool img::loadFromFileInMemory(const void* data, unsigned long size, unsigned long format)
{
    image->clear();
    try
    {
        return data && size > 0 && decode(format, static_cast<const std::uint8_t*>(data), size, *image);
    }
    catch (const std::bad_alloc&)
    {
        // A header announcing more than memory holds.
        image->clear();
        return false;
    }
}

bool img::loadFromZipFileInMemory(const void* archive, unsigned long archiveSize, const std::string& entryName)
{
    void* data = nullptr;
    unsigned long size = 0;
    if (!IO::ioFile::readFromMemoryZipFile(archive, archiveSize, entryName, data, size))
        return false;
    const auto format = ioTexture::getFormatFromFileExtension(ioTexture::getExtension(entryName));
    const bool loaded = loadFromFileInMemory(data, size, static_cast<unsigned long>(format));
    std::free(data);
    return loaded;
}

bool img::saveToFile(const std::string& path) const
{
    const ioTexture::FORMAT_TYPE format = getFormatTypeFromFileName(path);
    IMAGING::bytes file;
    try
    {
        if (format == ioTexture::FT_UNKNOWN || !encode(format, *image, file))
            return false;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    const void* data = file.data();
    return IO::ioFile::writeToFile(path, data, static_cast<unsigned long>(file.size()));
}

ioTexture::FORMAT_TYPE img::getFormatTypeFromFileName(const std::string& fileName)
{
    std::string extension;
    SYSTEM::getExtension(fileName, extension);
    for (char& c : extension)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    static const struct
    {
        const char* extension;
        ioTexture::FORMAT_TYPE format;
    } table[] = {{".BMP", ioTexture::FT_BMP},  {".JPG", ioTexture::FT_JPEG}, {".JPEG", ioTexture::FT_JPEG},
                 {".GIF", ioTexture::FT_GIF},  {".TGA", ioTexture::FT_TGA},  {".TIF", ioTexture::FT_TIFF},
                 {".TIFF", ioTexture::FT_TIFF}, {".PNG", ioTexture::FT_PNG}};
    for (const auto& row : table)
        if (extension == row.extension)
            return row.format;
    return ioTexture::FT_UNKNOWN;
}

int img::getWidth() const
{
    return image->getWidth();
}

int img::getHeight() const
{
    return image->getHeight();
}

int img::getColorBits() const
{
    return image->getBits();
}

unsigned int img::getRowBytes() const
{
    return static_cast<unsigned int>(image->getRowBytes());
}

unsigned char* img::getMemStart()
{
    return image->getPixels();
}

const unsigned char* img::getMemStart() const
{
    return image->getPixels();
}

unsigned char* img::getPixelMemStart(unsigned int x, unsigned int y)
{
    return const_cast<unsigned char*>(static_cast<const img*>(this)->getPixelMemStart(x, y));
}

const unsigned char* img::getPixelMemStart(unsigned int x, unsigned int y) const
{
    if (image->getBits() < 8 || x >= unsigned(getWidth()) || y >= unsigned(getHeight()))
        return nullptr;
    return image->row(int(y)) + std::size_t(x) * std::size_t(image->getBits() / 8);
}

bool img::takeSnapShot(PLATFORM::HDC dc, int x, int y, int width, int height)
{
    PLATFORM::RECT r;
    r.left = x;
    r.top = y;
    r.right = x + width;
    r.bottom = y + height;
    return takeSnapShot(dc, r);
}

bool img::takeSnapShot(PLATFORM::HDC dc, const PLATFORM::RECT& r)
{
    if (!dc || r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top)
        return false;
    const std::uint64_t window = PLATFORM::getWindowCaptureId(PLATFORM::windowFromDC(dc));
    // The copy starts at the client area's origin: the section reaches to the rectangle's far corner.
    PLATFORM::HBITMAP section = window ? PLATFORM::createDIBSection24(r.right, r.bottom) : nullptr;
    if (!section)
        return false;
    IMAGING::bitmap shot;
    const int width = r.right - r.left, height = r.bottom - r.top;
    const bool taken = PLATFORM::copyWindowToBitmap(window, section, 0, 0, r.right, r.bottom) &&
                       shot.create(width, height, 24);
    if (taken)
        for (int row = 0; row < height; ++row)
        {
            // Row 0 of the image is the rectangle's bottom row.
            const std::size_t fromTop = std::size_t(r.top) + std::size_t(height - 1 - row);
            const std::uint8_t* source = section->bits.data() +
                                         (std::size_t(r.bottom) - 1 - fromTop) * PLATFORM::dibRowBytes(r.right) +
                                         std::size_t(r.left) * 3;
            std::copy_n(source, std::size_t(width) * 3, shot.row(row));
        }
    PLATFORM::deleteObject(section);
    if (!taken)
        return false;
    *image = std::move(shot);
    return true;
}

} // namespace TEXTURE
} // namespace RIR
