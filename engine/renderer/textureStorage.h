// The texture storage of a rendering context: shared texture servers by id (resourceStorage.h) and the
// loaders that put a texture under an id from a file, raw image bytes, a ZIP archive on disk or in
// memory, a resource of the program, or an empty image; the built-in skins and icons; and the resource
// descriptors that load many textures at once and write them back.
#pragma once

#include "engine/renderer/ioTexture.h"
#include "engine/renderer/resourceStorage.h"
#include "engine/renderer/texture.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace CORE
{

using textureServer = sharedResourceServer<SYSTEM::sharedPointer<TEXTURE::texture>>;

class textureStorage : public resourceStorage<SYSTEM::sharedPointer<textureServer>>
{
public:
    using SRS_MEMORY_MANAGEMENT = textureServer::SRS_MEMORY_MANAGEMENT;

    // Textures made here belong to the renderer (not owned).
    explicit textureStorage(RENDERING::renderer* render);
    ~textureStorage() override;

    // Each loader answers false and adds nothing for an empty id, an id already held (unless reload
    // is allowed), a source that cannot be read and an image that cannot be decoded. A new texture
    // gets the filter and priority, its server the memory mode (automatic mode discards it at once:
    // it is uploaded on first use). Loaders without a power-of-two argument bring the sides to powers
    // of two where the renderer needs it.
    //
    // Reload of a held id decodes into the texture the entry already has (same server and texture,
    // so connected instances see the new picture); a source that cannot be read leaves it as it was,
    // one that cannot be decoded leaves it without image and answers false.
    bool loadTextureFromFile(const std::string& path, const std::string& id, TEXTURE::FILTER filter, float priority,
                             SRS_MEMORY_MANAGEMENT mode, bool reload);
    bool loadTextureFromFileInMemory(void*& data, std::uint32_t size, IO::ioTexture::FORMAT_TYPE format,
                                     const std::string& id, TEXTURE::FILTER filter, float priority,
                                     SRS_MEMORY_MANAGEMENT mode, bool reload);
    // The last bool of these has no effect.
    bool loadTextureFromZipFile(const std::string& archivePath, const std::string& entryName, const std::string& id,
                                TEXTURE::FILTER filter, float priority, SRS_MEMORY_MANAGEMENT mode, bool unused);
    // The texture's file name becomes the entry name.
    bool loadTextureFromZipFileInMemory(const void* archive, std::uint32_t archiveSize, const std::string& entryName,
                                        const std::string& id, TEXTURE::FILTER filter, float priority,
                                        SRS_MEMORY_MANAGEMENT mode, bool powerOfTwo, bool unused);
    bool loadTextureFromResource(PLATFORM::HRSRC resource, PLATFORM::HINSTANCE module,
                                 IO::ioTexture::FORMAT_TYPE format, const std::string& id, TEXTURE::FILTER filter,
                                 float priority, SRS_MEMORY_MANAGEMENT mode, bool unused);
    bool loadTextureFromResource(const std::string& name, const std::string& type, IO::ioTexture::FORMAT_TYPE format,
                                 const std::string& id, TEXTURE::FILTER filter, float priority,
                                 SRS_MEMORY_MANAGEMENT mode, bool unused);
    // An image of that size and depth with every byte 0; false, adding nothing, when the image layer
    // cannot make it.
    bool loadEmptyTexture(std::uint32_t width, std::uint32_t height, std::uint32_t bits, const std::string& id,
                          TEXTURE::FILTER filter, float priority, SRS_MEMORY_MANAGEMENT mode);

    // The built-in skins, icons and logo from the program's skin and icon pack (resource "#2000" of
    // type "ZIP"): 33 textures in a fixed order, manual memory mode, sizes as drawn. False without the
    // pack; a row that cannot be loaded (missing entry, undecodable image, id already held) stops the
    // loading with false, keeping the rows before it. Once all are loaded they are marked private.
    bool loadDefaultTexture();
    // The same from a pack held in memory.
    bool loadDefaultTexture(const void* pack, std::uint32_t packSize);

    // Resource descriptors (XML, root "RIR_RCC", one "RESOURCE_TEXTURE" element per texture with the
    // attributes FILE, ID, FILTER and PRIORITY) load every texture they list, in automatic memory
    // mode with power-of-two sides where needed; a texture that fails loads nothing and the reading
    // goes on. False only when the descriptor cannot be obtained or parsed.
    // FILE is relative to the descriptor's folder; reload decodes held ids again in place.
    bool loadTextureResourceFromFile(const std::string& path, bool reload);
    // FILE names another resource of the program: its name without the extension, the extension as
    // type and format. Only the first root is read; false without one.
    bool loadTextureResourceFromResourceFile(const std::string& name, const std::string& type, bool reload);
    // FILE names an entry of the same archive by its last path component; with extractFolder set each
    // entry is also written there. reload has no effect.
    bool loadTextureResourceFromMemoryZipFile(const void* archive, std::uint32_t archiveSize,
                                              const std::string& descriptorEntry, bool reload);
    bool loadTextureResourceFromZipFile(const std::string& archivePath, const std::string& descriptorEntry,
                                        bool reload);
    bool loadTextureResourceFromResourceFileZip(const std::string& name, const std::string& type,
                                                const std::string& descriptorEntry, bool reload);
    // Writes a descriptor of every texture with a file name that is not private, in insertion order.
    // folder has no effect (no picture is copied).
    bool saveResourceToXML(const std::string& path, const std::string& folder);

    // The texture of an entry; empty for an id not held.
    SYSTEM::sharedPointer<TEXTURE::texture> getTexture(const std::string& id) const;

    // When not empty, the textures a descriptor of a ZIP archive names are also written here as files.
    std::string extractFolder;

private:
    // Decodes into a new texture and adds it; decode(texture) answers whether the image was loaded.
    template <class Decode>
    bool addNew(const std::string& id, TEXTURE::FILTER filter, float priority, SRS_MEMORY_MANAGEMENT mode,
                Decode decode);
    template <class Decode>
    bool reloadHeld(const std::string& id, TEXTURE::FILTER filter, float priority, SRS_MEMORY_MANAGEMENT mode,
                    Decode decode);
};

} // namespace CORE
} // namespace RIR
