// The resource descriptors of the texture storage (textureStorage.h).
#include "engine/io/ioFile.h"
#include "engine/io/xmlDocument.h"
#include "engine/renderer/textureStorage.h"
#include "engine/system/pathUtilities.h"
#include "platform/resources.h"
#include "platform/sdlWindow.h"

#include <cstdlib>
#include <iostream>

namespace RIR
{
namespace CORE
{

namespace
{

using IO::XML::xmlDocument;
using IO::XML::xmlElement;
using IO::XML::xmlNode;

const char* const rootName = "RIR_RCC";
const char* const textureElement = "RESOURCE_TEXTURE";

struct listedTexture
{
    std::string file;
    std::string id;
    TEXTURE::FILTER filter = TEXTURE::FILTER_NEAREST;
    float priority = 1.0f;
};

listedTexture readListed(const xmlElement& e)
{
    listedTexture t;
    t.file = e.getAttributeValue("FILE");
    t.id = e.getAttributeValue("ID");
    int filter = 0;
    if (const IO::XML::xmlAttribute* a = e.getAttribute("FILTER"))
        if (!a->queryIntValue(filter))
            filter = 0;
    t.filter = static_cast<TEXTURE::FILTER>(filter);
    e.queryFloatValue("PRIORITY", t.priority);
    return t;
}

// Calls load for every texture element of the roots named rootName (only the first when firstRootOnly);
// answers whether a root was found.
template <class Load> bool forEachListed(const xmlDocument& doc, bool firstRootOnly, Load load)
{
    bool found = false;
    for (int i = 0; i < doc.getSlavesCount(); ++i)
    {
        const auto* root = dynamic_cast<const xmlElement*>(doc.getChildNode(i));
        if (!root || root->getValue() != rootName)
            continue;
        found = true;
        for (int j = 0; j < root->getSlavesCount(); ++j)
        {
            const auto* e = dynamic_cast<const xmlElement*>(root->getChildNode(j));
            if (e && e->getValue() == textureElement)
                load(readListed(*e));
        }
        if (firstRootOnly)
            break;
    }
    return found;
}

// A resource of the running program as bytes.
bool programResource(const std::string& name, const std::string& type, void*& data, unsigned long& size)
{
    PLATFORM::HINSTANCE module = PLATFORM::getModuleHandle();
    return IO::ioFile::readFromResource(PLATFORM::findResource(module, name, type), module, data, size);
}

} // namespace

bool textureStorage::loadTextureResourceFromFile(const std::string& path, bool reload)
{
    xmlDocument doc;
    if (!doc.readFromFile(path))
        return false;
    std::string folder;
    SYSTEM::getPathFromFilename(path, folder);
    forEachListed(doc, false, [&](const listedTexture& t) {
        loadTextureFromFile(SYSTEM::rel2AbsPath(t.file, folder), t.id, t.filter, t.priority,
                            textureServer::SRS_AUTOMATIC, reload);
    });
    return true;
}

bool textureStorage::loadTextureResourceFromResourceFile(const std::string& name, const std::string& type,
                                                         bool reload)
{
    void* data = nullptr;
    unsigned long size = 0;
    xmlDocument doc;
    if (!programResource(name, type, data, size) || !doc.readFrom(std::string(static_cast<const char*>(data), size)))
        return false;
    return forEachListed(doc, true, [&](const listedTexture& t) {
        std::string resourceName = t.file;
        std::string resourceType;
        const std::size_t slash = t.file.find_last_of("/\\");
        const std::size_t dot = t.file.rfind('.');
        if (t.file.size() >= 4 && dot != std::string::npos && (slash == std::string::npos || dot > slash))
        {
            resourceName = t.file.substr(0, dot);
            resourceType = t.file.substr(dot + 1);
        }
        loadTextureFromResource(resourceName, resourceType, IO::ioTexture::getFormatFromFileExtension(resourceType), t.id,
                                t.filter, t.priority, textureServer::SRS_AUTOMATIC, reload);
    });
}

bool textureStorage::loadTextureResourceFromMemoryZipFile(const void* archive, std::uint32_t archiveSize,
                                                          const std::string& descriptorEntry, bool reload)
{
    void* text = nullptr;
    unsigned long size = 0;
    if (!IO::ioFile::readFromMemoryZipFile(archive, archiveSize, descriptorEntry, text, size))
        return false;
    xmlDocument doc;
    const bool parsed = doc.readFrom(std::string(static_cast<const char*>(text), size));
    std::free(text);
    if (!parsed)
        return false;
    forEachListed(doc, false, [&](const listedTexture& t) {
        std::string entry;
        SYSTEM::getFileNameExtension(t.file, entry);
        if (!extractFolder.empty())
        {
            void* bytes = nullptr;
            unsigned long length = 0;
            if (IO::ioFile::readFromMemoryZipFile(archive, archiveSize, entry, bytes, length))
            {
                // The copy is a side product: the texture still loads from the archive.
                const void* written = bytes;
                const std::string copy = extractFolder + "/" + entry;
                if (!IO::ioFile::writeToFile(copy, written, length))
                    std::cerr << "textureStorage: the entry could not be written to " << copy << std::endl;
                std::free(bytes);
            }
        }
        loadTextureFromZipFileInMemory(archive, archiveSize, entry, t.id, t.filter, t.priority,
                                       textureServer::SRS_AUTOMATIC, true, reload);
    });
    return true;
}

bool textureStorage::loadTextureResourceFromZipFile(const std::string& archivePath, const std::string& descriptorEntry,
                                                    bool reload)
{
    void* archive = nullptr;
    unsigned long size = 0;
    if (!IO::ioFile::readFromFile(archivePath, archive, size, true) || size > 0xFFFFFFFFul)
    {
        std::free(archive);
        return false;
    }
    const bool read = loadTextureResourceFromMemoryZipFile(archive, std::uint32_t(size), descriptorEntry, reload);
    std::free(archive);
    return read;
}

bool textureStorage::loadTextureResourceFromResourceFileZip(const std::string& name, const std::string& type,
                                                            const std::string& descriptorEntry, bool reload)
{
    void* archive = nullptr;
    unsigned long size = 0;
    return programResource(name, type, archive, size) && size <= 0xFFFFFFFFul &&
           loadTextureResourceFromMemoryZipFile(archive, std::uint32_t(size), descriptorEntry, reload);
}

bool textureStorage::saveResourceToXML(const std::string& path, const std::string&)
{
    xmlDocument doc;
    IO::XML::xmlComment(IO::XML::ENGINE_BANNER).connect(&doc, true);
    IO::XML::xmlComment("RIR - resources descriptor").connect(&doc, true);
    IO::XML::xmlDeclaration("1.0", "", "").connect(&doc, true);
    xmlElement* root = xmlElement(rootName).connect(&doc, true);
    for (int i = 0; i < getEntryCount(); ++i)
    {
        const auto t = getTexture(getName(i));
        if (!t || t->getFilename().empty() || t->isPrivate())
            continue;
        xmlElement e(textureElement);
        e.setAttribute("FILE", t->getFilename());
        e.setAttribute("ID", getName(i));
        e.setAttribute("FILTER", static_cast<int>(t->getFilter()));
        e.setAttribute("PRIORITY", t->getPriority());
        e.connect(root, true);
    }
    return doc.writeToFile(path);
}

} // namespace CORE
} // namespace RIR
