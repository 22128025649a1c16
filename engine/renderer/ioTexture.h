// Static image input-output of textures: the decoder picked by a file extension, loading from a file,
// a ZIP archive on disk or in memory, a memory block or a resource of the running program, optional
// power-of-two sides, and saving.
#pragma once

#include "platform/winTypes.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace TEXTURE
{
class texture;
}

namespace IO
{

class ioTexture
{
public:
    // The decoder used when loading; 1, 7 and 8 have none, 9 is a format not recognised (and so is
    // every value above it).
    enum FORMAT_TYPE : std::int32_t
    {
        FT_BMP = 0,
        FT_NONE_1 = 1,
        FT_JPEG = 2,
        FT_GIF = 3,
        FT_TGA = 4,
        FT_TIFF = 5,
        FT_PNG = 6,
        FT_NONE_7 = 7,
        FT_NONE_8 = 8,
        FT_UNKNOWN = 9,
    };

    // The extension without its dot, in all lower or all upper case ("png", "PNG"); mixed case and
    // anything else give FT_UNKNOWN.
    static FORMAT_TYPE getFormatFromFileExtension(const std::string& extension);
    // What follows the last "." of the whole string (folders included); empty without one.
    static std::string getExtension(const std::string& fileName);

    // The loaders answer false, leaving the texture as it was, when the source cannot be read, the
    // format is not recognised or the texture is null; once the bytes are read the texture is cleared
    // (GPU copy discarded, image freed) and a failed decoding leaves it empty. A loaded texture holds a
    // 24- or 32-bit image and is not cached. powerOfTwo brings both sides to the nearest power of two
    // when the texture's renderer cannot use other sizes.
    static bool loadTextureFromFile(const std::string& path, TEXTURE::texture* texture, bool powerOfTwo);
    static bool loadTextureFromZipFile(const std::string& archivePath, const std::string& entryName,
                                       TEXTURE::texture* texture, bool powerOfTwo);
    static bool loadTextureFromZipFileInMemory(const void* archive, unsigned long archiveSize,
                                               const std::string& entryName, TEXTURE::texture* texture,
                                               bool powerOfTwo);
    static bool loadTextureFromFileInMemory(void*& data, unsigned long size, TEXTURE::texture* texture,
                                            FORMAT_TYPE format, bool powerOfTwo);
    static bool loadTextureFromResource(PLATFORM::HRSRC resource, PLATFORM::HINSTANCE module,
                                        TEXTURE::texture* texture, FORMAT_TYPE format, bool powerOfTwo);
    // A resource of the running program, by name and type.
    static bool loadTextureFromResource(const std::string& name, const std::string& type,
                                        TEXTURE::texture* texture, FORMAT_TYPE format, bool powerOfTwo);
    // False for a null texture; otherwise as img::saveToFile.
    static bool saveTextureToFile(const std::string& path, const TEXTURE::texture* texture);

    // The side a power-of-two load gives: 2 to the power of log2(side) rounded to the nearest whole
    // number, a half rounding up (600 -> 512, 725 -> 1024, 3 -> 4).
    static int nearestPowerOfTwo(int side);
};

} // namespace IO
} // namespace RIR
