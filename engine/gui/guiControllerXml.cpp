// Descriptors of the GUI: loading "RIR_GUI_PROJECT" documents from text, files and resources of the
// running program, and writing the desktop's widget trees back.
#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/listwidget.h"
#include "engine/gui/winMain.h"
#include "engine/io/ioFile.h"
#include "engine/io/xmlDocument.h"
#include "engine/io/xmlNode.h"
#include "platform/resources.h"
#include "platform/sdlWindow.h"

#include <cstdlib>
#include <cstring>

namespace RIR
{
namespace GUI
{

using IO::XML::xmlDocument;
using IO::XML::xmlElement;

namespace
{

const char* const ROOT = "RIR_GUI_PROJECT";

} // namespace

xmlElement* guiController::startDescriptor(xmlDocument& doc)
{
    IO::XML::xmlComment(IO::XML::ENGINE_BANNER).connect(&doc, true);
    IO::XML::xmlComment("RIR - gui descriptor").connect(&doc, true);
    IO::XML::xmlDeclaration("1.0", "", "").connect(&doc, true);
    return xmlElement(ROOT).connect(&doc, true);
}

widget* guiController::addFromDescriptor(const xmlElement& element, const std::string& prefix)
{
    int code = 0;
    if (!element.queryIntValue("WIDGET_CLASS", code))
        return nullptr;
    const std::string name = prefix + element.getAttributeValue("WIDGET_ID");
    if (name.empty() || code < 0 || code >= WC_COUNT)
        return nullptr;
    return add(static_cast<WIDGET_CLASS>(code), name);
}

bool guiController::openFromString(const std::string& text, widget* parent, const std::string& prefix,
                                   bool skipColorTable)
{
    xmlDocument doc;
    if (!doc.readFrom(text))
        return false;
    xmlElement* root = nullptr;
    for (int i = 0; i < doc.getSlavesCount() && !root; i++)
    {
        xmlElement* e = dynamic_cast<xmlElement*>(doc.getChildNode(i));
        if (e && e->getValue() == ROOT)
            root = e;
    }
    if (!root)
        return false;
    widget::pendingSubMenuList pending;
    widget::pendingSubMenuList* outer = loadingSubMenus;
    loadingSubMenus = &pending;
    std::weak_ptr<char> parentAlive = parent ? parent->getAliveToken() : std::weak_ptr<char>();
    for (int i = 0; i < root->getSlavesCount(); i++)
    {
        xmlElement* e = dynamic_cast<xmlElement*>(root->getChildNode(i));
        if (e && e->getValue() == "COLOR_CLASS" && !skipColorTable)
            openColorTableFromXmlElement(*e);
        // "MAIN_WINDOW" and other elements are passed over.
        if (!e || e->getValue() != "WIDGET")
            continue;
        widget* made = addFromDescriptor(*e, prefix);
        if (!made)
            continue;
        std::weak_ptr<char> alive = made->getAliveToken();
        if (parent && !parentAlive.expired())
            parent->attachDescriptorChild(made, false);
        if (!alive.expired())
            made->openFromXML(*e, pending, prefix);
    }
    loadingSubMenus = outer;
    resolvePendingSubMenus(pending);
    if (desktop)
        desktop->sizePositionChanged();
    refresh();
    return true;
}

void guiController::deferSubMenu(widget* entry, const std::string& menuName)
{
    if (loadingSubMenus && entry)
        loadingSubMenus->emplace_back(entry, menuName);
}

void guiController::resolvePendingSubMenus(const widget::pendingSubMenuList& pending)
{
    for (const std::pair<widget*, std::string>& p : pending)
    {
        if (!p.first || p.first->getClass() != WC_ITEM || !isValid(p.second))
            continue;
        item* entry = static_cast<item*>(p.first);
        if (listwidget* list = dynamic_cast<listwidget*>(entry->getItemOf()))
            list->convertItemToSubmenu(entry, p.second);
    }
}

bool guiController::openFromFile(const std::string& path, widget* parent, const std::string& prefix,
                                 bool skipColorTable)
{
    void* data = nullptr;
    unsigned long size = 0;
    if (!IO::ioFile::readFromFile(path, data, size, false))
        return false;
    // The block ends in a zero byte; the text ends at the first one.
    const std::string text(static_cast<const char*>(data));
    std::free(data);
    return openFromString(text, parent, prefix, skipColorTable);
}

bool guiController::openFromResource(PLATFORM::HRSRC resource, PLATFORM::HINSTANCE module, widget* parent,
                                     const std::string& prefix, bool skipColorTable)
{
    const char* bytes = static_cast<const char*>(PLATFORM::loadResource(module, resource));
    if (!bytes)
        return false;
    const unsigned long size = PLATFORM::sizeofResource(module, resource);
    const void* nul = std::memchr(bytes, 0, size);
    const std::string text(bytes, nul ? static_cast<const char*>(nul) - bytes : size);
    return openFromString(text, parent, prefix, skipColorTable);
}

bool guiController::openFromResource(const std::string& name, const std::string& type, widget* parent,
                                     const std::string& prefix, bool skipColorTable)
{
    PLATFORM::HINSTANCE module = PLATFORM::getModuleHandle();
    PLATFORM::HRSRC resource = PLATFORM::findResource(module, name, type);
    return resource && openFromResource(resource, module, parent, prefix, skipColorTable);
}

bool guiController::saveToFile(const std::string& path) const
{
    return saveToFile(path, nullptr);
}

bool guiController::saveToFile(const std::string& path, int mask) const
{
    return saveToFile(path, &mask);
}

bool guiController::saveToFile(const std::string& path, const int* mask) const
{
    xmlDocument doc;
    xmlElement* root = startDescriptor(doc);
    if (xmlElement* table = xmlElement("COLOR_CLASS").connect(root, true))
        saveColorTableToXmlElement(*table);
    if (desktop)
        for (widget* child : desktop->getChildrenNow())
            if (!mask || child->userFlags.isFlagSet(*mask))
                child->saveToXML(root);
    return doc.writeToFile(path);
}

} // namespace GUI
} // namespace RIR
