#include "engine/renderer/fontStorage.h"

#include "engine/io/xmlDocument.h"
#include "engine/system/pathUtilities.h"

#include <cstdio>

namespace RIR
{
namespace CORE
{

namespace
{

using IO::XML::xmlDocument;
using IO::XML::xmlElement;

const char* const rootName = "fontStorage";
const int defaultSize = 12;

} // namespace

fontStorage::fontStorage() = default;

fontStorage::fontStorage(RENDERING::renderer* render) : resourceStorage(render) {}

fontStorage::~fontStorage()
{
    clear();
}

std::string fontStorage::getFontListPath()
{
    std::string path;
    SYSTEM::getApplicationPath(path);
    return path + "fonts/fonts.xml";
}

fontPointer fontStorage::getFont(const std::string& id) const
{
    const auto& server = getEntry(id);
    return server ? server->getSharedResource() : fontPointer();
}

const std::string* fontStorage::findEqual(const std::string& name, int size) const
{
    for (const auto& entry : entries)
    {
        const fontPointer f = entry.second ? entry.second->getSharedResource() : fontPointer();
        if (f && f->getFontName() == name && f->getFontSize() == size)
            return &entry.first;
    }
    return nullptr;
}

bool fontStorage::addNewFont(const std::string& id, const std::string& name, int size)
{
    fontPointer f(new GUI::font(render));
    f->setFontName(name);
    f->setFontSize(size);
    return addEntry(id, SYSTEM::sharedPointer<fontServer>(new fontServer(f)));
}

const std::string& fontStorage::_addFont(const std::string& id, const std::string& name, int size)
{
    std::printf("fontStorage::addFont %s %s %d\n", id.c_str(), name.c_str(), size);
    if (const std::string* equal = findEqual(name, size))
        return *equal;
    if (id.empty() || isValid(id))
        return nullName;
    return addNewFont(id, name, size) ? entries.find(id)->first : nullName;
}

const std::string& fontStorage::_addFont(const std::string& name, int size)
{
    if (const std::string* equal = findEqual(name, size))
        return *equal;
    const std::string id = getUniqueId();
    return addNewFont(id, name, size) ? entries.find(id)->first : nullName;
}

bool fontStorage::openFromXml()
{
    return openFromXml(getFontListPath());
}

bool fontStorage::openFromXml(const std::string& path)
{
    xmlDocument doc;
    if (!doc.readFromFile(path))
        return false;
    const xmlElement* root = nullptr;
    for (int i = 0; i < doc.getSlavesCount() && !root; ++i)
    {
        const auto* e = dynamic_cast<const xmlElement*>(doc.getChildNode(i));
        if (e && e->getValue() == rootName)
            root = e;
    }
    if (!root)
        return false;
    for (int i = 0; i < root->getSlavesCount(); ++i)
    {
        const auto* e = dynamic_cast<const xmlElement*>(root->getChildNode(i));
        if (!e)
            continue;
        const std::string id = e->getAttributeValue("Id");
        int size = defaultSize;
        if (!e->queryIntValue("Size", size))
            size = defaultSize;
        _addFont(id, e->getAttributeValue("Name"), size);
        // Only an entry of the element's own id is cached (nothing for an empty id or a font stored
        // under another id).
        if (const fontPointer f = getFont(id))
            f->cache();
    }
    return true;
}

bool fontStorage::saveToXml() const
{
    return saveToXml(getFontListPath());
}

bool fontStorage::saveToXml(const std::string& path) const
{
    xmlDocument doc;
    IO::XML::xmlComment(IO::XML::ENGINE_BANNER).connect(&doc, true);
    IO::XML::xmlComment("FontStorage - config").connect(&doc, true);
    IO::XML::xmlDeclaration("1.0", "UTF-8", "").connect(&doc, true);
    xmlElement* root = xmlElement(rootName).connect(&doc, true);
    for (const auto& entry : entries)
    {
        const fontPointer f = entry.second ? entry.second->getSharedResource() : fontPointer();
        if (!f)
            continue;
        xmlElement e("Font");
        e.setAttribute("Id", entry.first);
        e.setAttribute("Name", f->getFontName());
        e.setAttribute("Size", f->getFontSize());
        e.connect(root, true);
    }
    return doc.writeToFile(path);
}

} // namespace CORE
} // namespace RIR
