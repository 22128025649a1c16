#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/separator.h"
#include "engine/gui/winMain.h"
#include "engine/io/ioFile.h"
#include "engine/io/xmlDocument.h"
#include "engine/io/xmlNode.h"
#include "platform/resources.h"
#include "platform/sdlWindow.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace RIR
{
namespace GUI
{

namespace
{

using INSTANCE = RENDERING::INSTANCING::textureInstance;

const char* const COLOR_CLASS_NAMES[guiController::COLOR_CLASS_COUNT] = {
    "WCC_BUTTON",       "WCC_CHECK_RADIO",       "WCC_BUTTON_ARROW",  "WCC_INPUT_AREA", "WCC_MENU",
    "WCC_BAR",          "WCC_PANEL",             "WCC_CURSOR_SLIDER", "WCC_BUTTON_RESTORE",
    "WCC_BUTTON_CLOSE", "WCC_ARROW",             "WCC_WINDOW_CLIENT_AREA", "WCC_WINDOW_BORDER", "WCC_TEXT",
    "WCC_ITEM",         "WCC_SEPARATOR",         "WCC_ICON",          "WCC_TOOLTIP",    "WCC_CUSTOM_WIDGET"};

const char* const SKIN_IDS[] = {"GUI_DEFAULT_SKIN", "GUI_XP_SKIN", "GUI_PLASTIQUE_SKIN", "GUI_RAG_SKIN",
                                "GUI_IBRID_SKIN"};

// The built-in table, red, green, blue, alpha per state (normal, highlighted, disabled, down).
const unsigned char DEFAULT_SCHEMA[guiController::COLOR_CLASS_COUNT][guiController::COLOR_STATE_COUNT][4] = {
    {{192, 192, 192, 255}, {230, 230, 230, 255}, {65, 65, 65, 255}, {92, 92, 92, 255}},
    {{255, 255, 255, 255}, {230, 230, 230, 255}, {65, 65, 65, 255}, {92, 92, 92, 255}},
    {{169, 219, 246, 255}, {227, 244, 252, 255}, {65, 65, 65, 255}, {111, 202, 240, 255}},
    {{255, 255, 255, 255}, {129, 129, 129, 255}, {65, 65, 65, 255}, {255, 255, 255, 255}},
    {{215, 215, 215, 255}, {255, 255, 255, 255}, {65, 65, 65, 255}, {255, 255, 255, 255}},
    {{169, 219, 246, 255}, {255, 255, 255, 255}, {65, 65, 65, 255}, {255, 255, 255, 255}},
    {{210, 210, 210, 255}, {255, 255, 255, 255}, {70, 70, 70, 255}, {255, 255, 255, 255}},
    {{89, 89, 255, 255}, {170, 170, 255, 255}, {65, 65, 65, 255}, {127, 127, 255, 255}},
    {{89, 255, 89, 255}, {170, 255, 170, 255}, {65, 65, 65, 255}, {127, 255, 127, 255}},
    {{255, 89, 89, 255}, {255, 170, 170, 255}, {65, 65, 65, 255}, {255, 127, 127, 255}},
    {{0, 0, 0, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
    {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
    {{192, 192, 255, 255}, {170, 170, 255, 255}, {65, 65, 65, 255}, {127, 127, 255, 255}},
    {{6, 6, 6, 255}, {255, 255, 255, 255}, {157, 157, 157, 255}, {255, 255, 255, 255}},
    {{255, 255, 255, 0}, {169, 219, 246, 255}, {255, 255, 255, 0}, {111, 202, 240, 255}},
    {{255, 255, 255, 255}, {255, 255, 255, 255}, {65, 65, 65, 255}, {255, 255, 255, 255}},
    {{255, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 75}, {255, 255, 255, 255}},
    {{255, 255, 225, 255}, {255, 255, 225, 255}, {255, 255, 225, 255}, {255, 255, 225, 255}},
    {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}};

bool inTable(int cls, int state)
{
    return cls >= 0 && cls < guiController::COLOR_CLASS_COUNT && state >= 0 &&
           state < guiController::COLOR_STATE_COUNT;
}

std::string entryName(int cls, int state)
{
    return std::string(COLOR_CLASS_NAMES[cls]) + "_" + std::to_string(state);
}

} // namespace

// Skin ------------------------------------------------------------------------------------------------

void guiController::setSkin(GUI_SKIN skin)
{
    currentSkin = skin;
    if (skin >= GUI_DEFAULT_SKIN && skin <= GUI_IBRID_SKIN)
    {
        skinTextureState.enable = true;
        skinTextureState.applyMode = INSTANCE::AM_MODULATE;
        skinTextureState.wrapS = skinTextureState.wrapT = INSTANCE::WM_REPEAT;
        skinTextureState.connectToResourceStorage(SKIN_IDS[skin]);
    }
    else
    {
        skinTextureState.enable = false;
        skinTextureState.disconnectToResourceStorage();
    }
}

guiControllerInterface::GUI_SKIN guiController::getSkin() const
{
    return currentSkin >= GUI_DEFAULT_SKIN && currentSkin <= GUI_IBRID_SKIN ? currentSkin : GUI_DEFAULT_SKIN;
}

// Colour table --------------------------------------------------------------------------------------------

void guiController::recolorWidgets(bool schemaOnly)
{
    for (int i = 0; i < widgetTable.getEntryCount(); ++i)
    {
        widget* w = widgetTable.getEntry(i).get();
        if (w && (!schemaOnly || w->getUseSchemaColor()))
            w->setjustColor(w->getClassColor());
    }
}

void guiController::setColorSchema(GUI_COLOR_SCHEMA schema)
{
    colorSchema = schema;
    if (schema != GUI_DEFAULT_COLOR_SCHEMA)
        return;
    for (int cls = 0; cls < COLOR_CLASS_COUNT; ++cls)
        for (int state = 0; state < COLOR_STATE_COUNT; ++state)
        {
            const unsigned char* c = DEFAULT_SCHEMA[cls][state];
            setColor(static_cast<WIDGET_CLASS_COLOR>(cls), CORE::color(c[0], c[1], c[2], c[3]), state);
        }
}

void guiController::setColor(WIDGET_CLASS_COLOR cls, const CORE::color& c, int state)
{
    if (!inTable(cls, state))
        return;
    colorTable[cls][state] = c;
    recolorWidgets(true);
    refresh();
}

const CORE::color& guiController::getColor(WIDGET_CLASS_COLOR cls, int state) const
{
    static const CORE::color outside(0, 0, 0, 255);
    return inTable(cls, state) ? colorTable[cls][state] : outside;
}

bool guiController::openColorTableFromXmlElement(const IO::XML::xmlElement& element)
{
    for (int i = 0; i < element.getSlavesCount(); ++i)
    {
        const auto* child = dynamic_cast<const IO::XML::xmlElement*>(element.getChildNode(i));
        if (!child)
            continue;
        for (int cls = 0; cls < COLOR_CLASS_COUNT; ++cls)
            for (int state = 0; state < COLOR_STATE_COUNT; ++state)
                if (child->getValue() == entryName(cls, state))
                {
                    // A channel that is missing or not an integer keeps this entry's value.
                    CORE::color c = colorTable[cls][state];
                    int v = 0;
                    unsigned char* channels[4] = {&c.r, &c.g, &c.b, &c.a};
                    const char* names[4] = {"Red", "Green", "Blue", "Alpha"};
                    for (int k = 0; k < 4; ++k)
                        if (child->queryIntValue(names[k], v))
                            *channels[k] = static_cast<unsigned char>(v & 0xFF);
                    setColor(static_cast<WIDGET_CLASS_COLOR>(cls), c, state);
                    cls = COLOR_CLASS_COUNT;
                    break;
                }
    }
    return true;
}

bool guiController::saveColorTableToXmlElement(IO::XML::xmlElement& element) const
{
    for (int cls = 0; cls < COLOR_CLASS_COUNT; ++cls)
        for (int state = 0; state < COLOR_STATE_COUNT; ++state)
            colorTable[cls][state].saveToXML(&element, entryName(cls, state), "Red", "Green", "Blue", "Alpha");
    return true;
}

bool guiController::saveColorTableToFile(const std::string& path) const
{
    IO::XML::xmlDocument doc;
    IO::XML::xmlComment("Colour table of the engine's GUI").connect(&doc, true);
    IO::XML::xmlComment("RIR - gui descriptor").connect(&doc, true);
    IO::XML::xmlDeclaration("1.0", "", "").connect(&doc, true);
    IO::XML::xmlElement* root = IO::XML::xmlElement("RIR_GUI_PROJECT").connect(&doc, true);
    IO::XML::xmlElement* table = IO::XML::xmlElement("COLOR_CLASS").connect(root, true);
    return table && saveColorTableToXmlElement(*table) && doc.writeToFile(path);
}

bool guiController::openColorTableFromString(const std::string& xmlText)
{
    IO::XML::xmlDocument doc;
    if (!doc.readFrom(xmlText))
        return false;
    const IO::XML::xmlElement* root = nullptr;
    for (int i = 0; i < doc.getSlavesCount() && !root; ++i)
    {
        const IO::XML::xmlNode* node = doc.getChildNode(i);
        if (node && node->getValue() == "RIR_GUI_PROJECT")
            root = dynamic_cast<const IO::XML::xmlElement*>(node);
    }
    if (!root)
        return false;
    for (int i = 0; i < root->getSlavesCount(); ++i)
    {
        const auto* child = dynamic_cast<const IO::XML::xmlElement*>(root->getChildNode(i));
        if (child && child->getValue() == "COLOR_CLASS")
            openColorTableFromXmlElement(*child);
    }
    recolorWidgets(false);
    if (desktop)
        desktop->sizePositionChanged();
    refresh();
    return true;
}

bool guiController::openColorTableFromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !in.bad() && openColorTableFromString(content);
}

bool guiController::openColorTableFromResource(PLATFORM::HRSRC resource, PLATFORM::HINSTANCE module)
{
    void* data = nullptr;
    unsigned long size = 0;
    if (!IO::ioFile::readFromResource(resource, module, data, size) || !data)
        return false;
    const char* bytes = static_cast<const char*>(data);
    const void* zero = std::memchr(bytes, 0, size);
    return openColorTableFromString(
        std::string(bytes, zero ? static_cast<const char*>(zero) - bytes : static_cast<std::ptrdiff_t>(size)));
}

bool guiController::openColorTableFromResource(const std::string& name, const std::string& type)
{
    PLATFORM::HINSTANCE module = PLATFORM::getModuleHandle();
    PLATFORM::HRSRC resource = PLATFORM::findResource(module, name, type);
    return resource && openColorTableFromResource(resource, module);
}

// Factories and lookups of the panel family, labels and picture boxes ---------------------------------

panel* guiController::addPanel(const std::string& name, window* parent)
{
    return addInto<panel>(name, parent);
}

panel* guiController::addPanel(window* parent)
{
    return addPanel(getUniqueId(), parent);
}

label* guiController::addLabel(const std::string& name, window* parent)
{
    return addInto<label>(name, parent);
}

label* guiController::addLabel(window* parent)
{
    return addLabel(getUniqueId(), parent);
}

separator* guiController::addSeparator(const std::string& name, window* parent)
{
    return addInto<separator>(name, parent);
}

separator* guiController::addSeparator(window* parent)
{
    return addSeparator(getUniqueId(), parent);
}

picturebox* guiController::addPicturebox(const std::string& name, window* parent)
{
    return addInto<picturebox>(name, parent);
}

picturebox* guiController::addPicturebox(window* parent)
{
    return addPicturebox(getUniqueId(), parent);
}

panel* guiController::getPanel(const std::string& name)
{
    return static_cast<panel*>(getWidgetOfClass(name, WC_PANEL));
}

label* guiController::getLabel(const std::string& name)
{
    return static_cast<label*>(getWidgetOfClass(name, WC_LABEL));
}

separator* guiController::getSeparator(const std::string& name)
{
    return static_cast<separator*>(getWidgetOfClass(name, WC_SEPARATOR));
}

picturebox* guiController::getPicturebox(const std::string& name)
{
    return static_cast<picturebox*>(getWidgetOfClass(name, WC_PICTUREBOX));
}

} // namespace GUI
} // namespace RIR
