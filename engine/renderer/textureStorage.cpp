#include "engine/renderer/textureStorage.h"

namespace RIR
{
namespace CORE
{

using IO::ioTexture;
using TEXTURE::texture;
using texturePointer = SYSTEM::sharedPointer<texture>;

textureStorage::textureStorage(RENDERING::renderer* render)
    : resourceStorage<SYSTEM::sharedPointer<textureServer>>(render)
{
}

textureStorage::~textureStorage() = default;

template <class Decode>
bool textureStorage::addNew(const std::string& id, TEXTURE::FILTER filter, float priority,
                            SRS_MEMORY_MANAGEMENT mode, Decode decode)
{
    if (id.empty() || isValid(id))
        return false;
    texturePointer made(new texture(render));
    if (!decode(*made))
        return false;
    made->setFilter(filter);
    made->setPriority(priority);
    SYSTEM::sharedPointer<textureServer> server(new textureServer(made));
    server->setMemoryManagement(mode);
    return addEntry(id, server);
}

template <class Decode>
bool textureStorage::reloadHeld(const std::string& id, TEXTURE::FILTER filter, float priority,
                                SRS_MEMORY_MANAGEMENT mode, Decode decode)
{
    SYSTEM::sharedPointer<textureServer> server = getEntry(id);
    texturePointer held = server ? server->getSharedResource() : texturePointer();
    if (!held || !decode(*held))
        return false;
    held->setFilter(filter);
    held->setPriority(priority);
    server->setMemoryManagement(mode);
    return true;
}

bool textureStorage::loadTextureFromFile(const std::string& path, const std::string& id, TEXTURE::FILTER filter,
                                         float priority, SRS_MEMORY_MANAGEMENT mode, bool reload)
{
    auto decode = [&](texture& t) { return ioTexture::loadTextureFromFile(path, &t, true); };
    if (reload && isValid(id))
        return reloadHeld(id, filter, priority, mode, decode);
    return addNew(id, filter, priority, mode, decode);
}

bool textureStorage::loadTextureFromFileInMemory(void*& data, std::uint32_t size, ioTexture::FORMAT_TYPE format,
                                                 const std::string& id, TEXTURE::FILTER filter, float priority,
                                                 SRS_MEMORY_MANAGEMENT mode, bool reload)
{
    if (!data || size == 0)
        return false;
    auto decode = [&](texture& t) { return ioTexture::loadTextureFromFileInMemory(data, size, &t, format, true); };
    if (reload && isValid(id))
        return reloadHeld(id, filter, priority, mode, decode);
    return addNew(id, filter, priority, mode, decode);
}

bool textureStorage::loadTextureFromZipFile(const std::string& archivePath, const std::string& entryName,
                                            const std::string& id, TEXTURE::FILTER filter, float priority,
                                            SRS_MEMORY_MANAGEMENT mode, bool)
{
    return addNew(id, filter, priority, mode,
                  [&](texture& t) { return ioTexture::loadTextureFromZipFile(archivePath, entryName, &t, true); });
}

bool textureStorage::loadTextureFromZipFileInMemory(const void* archive, std::uint32_t archiveSize,
                                                    const std::string& entryName, const std::string& id,
                                                    TEXTURE::FILTER filter, float priority,
                                                    SRS_MEMORY_MANAGEMENT mode, bool powerOfTwo, bool)
{
    return addNew(id, filter, priority, mode, [&](texture& t) {
        if (!ioTexture::loadTextureFromZipFileInMemory(archive, archiveSize, entryName, &t, powerOfTwo))
            return false;
        t.setFilename(entryName);
        return true;
    });
}

bool textureStorage::loadTextureFromResource(PLATFORM::HRSRC resource, PLATFORM::HINSTANCE module,
                                             ioTexture::FORMAT_TYPE format, const std::string& id,
                                             TEXTURE::FILTER filter, float priority, SRS_MEMORY_MANAGEMENT mode,
                                             bool)
{
    return addNew(id, filter, priority, mode, [&](texture& t) {
        return ioTexture::loadTextureFromResource(resource, module, &t, format, true);
    });
}

bool textureStorage::loadTextureFromResource(const std::string& name, const std::string& type,
                                             ioTexture::FORMAT_TYPE format, const std::string& id,
                                             TEXTURE::FILTER filter, float priority, SRS_MEMORY_MANAGEMENT mode,
                                             bool)
{
    return addNew(id, filter, priority, mode,
                  [&](texture& t) { return ioTexture::loadTextureFromResource(name, type, &t, format, true); });
}

bool textureStorage::loadEmptyTexture(std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                                      const std::string& id, TEXTURE::FILTER filter, float priority,
                                      SRS_MEMORY_MANAGEMENT mode)
{
    return addNew(id, filter, priority, mode, [&](texture& t) {
        return width <= 0x7FFFFFFFu && height <= 0x7FFFFFFFu && t.create(int(width), int(height), int(bits));
    });
}

texturePointer textureStorage::getTexture(const std::string& id) const
{
    const SYSTEM::sharedPointer<textureServer>& server = getEntry(id);
    return server ? server->getSharedResource() : texturePointer();
}

} // namespace CORE
} // namespace RIR
