#include "engine/renderer/textureStorage.h"

#include "engine/io/ioFile.h"
#include "platform/resources.h"
#include "platform/sdlWindow.h"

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

namespace
{

struct builtInPicture
{
    const char* id;
    const char* entry;
    TEXTURE::FILTER filter;
};

// In load order: the logo is drawn smoothed with mipmaps, skins and icons pixel for pixel.
const builtInPicture builtInPictures[] = {
    {"VAZ3I_SDK_LOGO", "logo.png", TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR},
    {"GUI_DEFAULT_SKIN", "defaultSkin.png", TEXTURE::FILTER_NEAREST},
    {"GUI_PLASTIQUE_SKIN", "plastiqueSkin.png", TEXTURE::FILTER_NEAREST},
    {"GUI_XP_SKIN", "xpSkin.png", TEXTURE::FILTER_NEAREST},
    {"GUI_RAG_SKIN", "ragSkin.png", TEXTURE::FILTER_NEAREST},
    {"GUI_IBRID_SKIN", "ibrid.png", TEXTURE::FILTER_NEAREST},
    {"GUI_NULL_ICON", "null.png", TEXTURE::FILTER_NEAREST},
    {"GUI_AXIS_ICON", "axis.png", TEXTURE::FILTER_NEAREST},
    {"GUI_BUNNY_ICON", "bunny.png", TEXTURE::FILTER_NEAREST},
    {"GUI_COPY_ICON", "edit_copy.png", TEXTURE::FILTER_NEAREST},
    {"GUI_CUT_ICON", "edit_cut.png", TEXTURE::FILTER_NEAREST},
    {"GUI_PASTE_ICON", "edit_paste.png", TEXTURE::FILTER_NEAREST},
    {"GUI_EXIT_ICON", "exit.png", TEXTURE::FILTER_NEAREST},
    {"GUI_FILE_NEW_ICON", "file_new.png", TEXTURE::FILTER_NEAREST},
    {"GUI_FILE_OPEN_ICON", "file_open.png", TEXTURE::FILTER_NEAREST},
    {"GUI_FILE_SAVE_ICON", "file_save.png", TEXTURE::FILTER_NEAREST},
    {"GUI_FILE_SAVE_AS_ICON", "file_save_as.png", TEXTURE::FILTER_NEAREST},
    {"GUI_FULLSCREEN_ICON", "fullscreen.png", TEXTURE::FILTER_NEAREST},
    {"GUI_HELP_ICON", "help.png", TEXTURE::FILTER_NEAREST},
    {"GUI_LIST_ADD_ICON", "list_add.png", TEXTURE::FILTER_NEAREST},
    {"GUI_LIST_REMOVE_ICON", "list_remove.png", TEXTURE::FILTER_NEAREST},
    {"GUI_MOUSE_ICON", "mouse.png", TEXTURE::FILTER_NEAREST},
    {"GUI_PRINT_ICON", "print.png", TEXTURE::FILTER_NEAREST},
    {"GUI_REDO_ICON", "redo.png", TEXTURE::FILTER_NEAREST},
    {"GUI_UNDO_ICON", "undo.png", TEXTURE::FILTER_NEAREST},
    {"GUI_REFRESH_ICON", "refresh.png", TEXTURE::FILTER_NEAREST},
    {"GUI_SEARCH_ICON", "search.png", TEXTURE::FILTER_NEAREST},
    {"GUI_TOOLS_ICON", "tools.png", TEXTURE::FILTER_NEAREST},
    {"GUI_TRACKBALL_ICON", "trackball.png", TEXTURE::FILTER_NEAREST},
    {"GUI_ARROW_LEFT_ICON", "arrow_left.png", TEXTURE::FILTER_NEAREST},
    {"GUI_ARROW_RIGHT_ICON", "arrow_right.png", TEXTURE::FILTER_NEAREST},
    {"GUI_ARROW_UP_ICON", "arrow_up.png", TEXTURE::FILTER_NEAREST},
    {"GUI_ARROW_DOWN_ICON", "arrow_down.png", TEXTURE::FILTER_NEAREST},
};

} // namespace

bool textureStorage::loadDefaultTexture()
{
    PLATFORM::HINSTANCE module = PLATFORM::getModuleHandle();
    void* pack = nullptr;
    unsigned long size = 0;
    if (!IO::ioFile::readFromResource(PLATFORM::findResource(module, "#2000", "ZIP"), module, pack, size) ||
        size > 0xFFFFFFFFul)
        return false;
    return loadDefaultTexture(pack, std::uint32_t(size));
}

bool textureStorage::loadDefaultTexture(const void* pack, std::uint32_t packSize)
{
    if (!pack || packSize == 0)
        return false;
    for (const builtInPicture& p : builtInPictures)
        if (!loadTextureFromZipFileInMemory(pack, packSize, p.entry, p.id, p.filter, 1.0f, textureServer::SRS_MANUAL,
                                            false, false))
            return false;
    for (const builtInPicture& p : builtInPictures)
        getTexture(p.id)->setPrivate(true);
    return true;
}

texturePointer textureStorage::getTexture(const std::string& id) const
{
    const SYSTEM::sharedPointer<textureServer>& server = getEntry(id);
    return server ? server->getSharedResource() : texturePointer();
}

} // namespace CORE
} // namespace RIR
