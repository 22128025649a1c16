#include "engine/renderer/ioTexture.h"

#include "engine/io/ioFile.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/texture.h"
#include "platform/resources.h"
#include "platform/sdlWindow.h"

#include <cmath>
#include <cstdlib>

namespace RIR
{
namespace IO
{

namespace
{

// A block read by ioFile, freed when the loader is done with it.
struct ownedBlock
{
    void* data = nullptr;
    unsigned long size = 0;
    ~ownedBlock() { std::free(data); }
};

} // namespace

ioTexture::FORMAT_TYPE ioTexture::getFormatFromFileExtension(const std::string& extension)
{
    static const struct
    {
        const char* lower;
        const char* upper;
        FORMAT_TYPE format;
    } table[] = {{"bmp", "BMP", FT_BMP}, {"jpg", "JPG", FT_JPEG}, {"jpeg", "JPEG", FT_JPEG},
                 {"gif", "GIF", FT_GIF}, {"tga", "TGA", FT_TGA},  {"tif", "TIF", FT_TIFF},
                 {"tiff", "TIFF", FT_TIFF}, {"png", "PNG", FT_PNG}};
    for (const auto& row : table)
        if (extension == row.lower || extension == row.upper)
            return row.format;
    return FT_UNKNOWN;
}

std::string ioTexture::getExtension(const std::string& fileName)
{
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

int ioTexture::nearestPowerOfTwo(int side)
{
    if (side < 1)
        return side;
    const float e = std::log(float(side)) / std::log(2.0f);
    float k = std::ceil(e);
    if (k - e > 0.5f)
        k = std::floor(e);
    return 1 << static_cast<int>(k);
}

bool ioTexture::loadTextureFromFileInMemory(void*& data, unsigned long size, TEXTURE::texture* texture,
                                            FORMAT_TYPE format, bool powerOfTwo)
{
    if (!data || size == 0 || !texture || format >= FT_UNKNOWN || format < 0)
        return false;
    texture->clear();
    if (!texture->loadFromFileInMemory(data, size, static_cast<unsigned long>(format)))
        return false;
    RENDERING::renderer* render = texture->getRender();
    if (powerOfTwo && render && !render->getTextureNonPowerOfTwo())
    {
        const int width = nearestPowerOfTwo(texture->getWidth());
        const int height = nearestPowerOfTwo(texture->getHeight());
        if (width != texture->getWidth() || height != texture->getHeight())
        {
            if (texture->getColorBits() < 24)
                texture->convertTo24Bit();
            texture->resize(width, height, true);
        }
    }
    if (texture->getColorBits() != 24 && texture->getColorBits() != 32)
        texture->convertTo24Bit();
    return true;
}

bool ioTexture::loadTextureFromFile(const std::string& path, TEXTURE::texture* texture, bool powerOfTwo)
{
    ownedBlock file;
    if (!texture || !ioFile::readFromFile(path, file.data, file.size, true))
        return false;
    return loadTextureFromFileInMemory(file.data, file.size, texture,
                                       getFormatFromFileExtension(getExtension(path)), powerOfTwo);
}

bool ioTexture::loadTextureFromZipFile(const std::string& archivePath, const std::string& entryName,
                                       TEXTURE::texture* texture, bool powerOfTwo)
{
    ownedBlock entry;
    if (!texture || !ioFile::readFromZipFile(archivePath, entryName, entry.data, entry.size))
        return false;
    return loadTextureFromFileInMemory(entry.data, entry.size, texture,
                                       getFormatFromFileExtension(getExtension(entryName)), powerOfTwo);
}

bool ioTexture::loadTextureFromZipFileInMemory(const void* archive, unsigned long archiveSize,
                                               const std::string& entryName, TEXTURE::texture* texture,
                                               bool powerOfTwo)
{
    ownedBlock entry;
    if (!texture || !ioFile::readFromMemoryZipFile(archive, archiveSize, entryName, entry.data, entry.size))
        return false;
    return loadTextureFromFileInMemory(entry.data, entry.size, texture,
                                       getFormatFromFileExtension(getExtension(entryName)), powerOfTwo);
}

bool ioTexture::loadTextureFromResource(PLATFORM::HRSRC resource, PLATFORM::HINSTANCE module,
                                        TEXTURE::texture* texture, FORMAT_TYPE format, bool powerOfTwo)
{
    void* data = nullptr;
    unsigned long size = 0;
    if (!ioFile::readFromResource(resource, module, data, size))
        return false;
    // The module's own read-only bytes: the loader only reads them.
    return loadTextureFromFileInMemory(data, size, texture, format, powerOfTwo);
}

bool ioTexture::loadTextureFromResource(const std::string& name, const std::string& type,
                                        TEXTURE::texture* texture, FORMAT_TYPE format, bool powerOfTwo)
{
    PLATFORM::HINSTANCE module = PLATFORM::getModuleHandle();
    PLATFORM::HRSRC resource = PLATFORM::findResource(module, name, type);
    return resource && loadTextureFromResource(resource, module, texture, format, powerOfTwo);
}

bool ioTexture::saveTextureToFile(const std::string& path, const TEXTURE::texture* texture)
{
    return texture && texture->saveToFile(path);
}

} // namespace IO
} // namespace RIR
