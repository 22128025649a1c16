// The descriptor form of a widget: its "WIDGET" element with the common attributes, position, size,
// layout, colours, text and nested widgets.
#include "engine/gui/guiController.h"
#include "engine/gui/widget.h"
#include "engine/io/xmlDocument.h"
#include "engine/io/xmlNode.h"
#include "engine/system/winBase.h"

#include <array>
#include <cmath>
#include <limits>

namespace RIR
{
namespace GUI
{

using IO::XML::xmlElement;
using IO::XML::xmlNode;

namespace
{

// The eight colour elements, in the writer's order (the order of widget::colorMembers).
const char* const COLOR_ELEMENTS[8] = {
    "WIDGET_COLOR_NORMAL",      "WIDGET_COLOR_DISABLED",      "WIDGET_COLOR_HIGHLIGHTED",      "WIDGET_COLOR_DOWN",
    "WIDGET_TEXT_COLOR_NORMAL", "WIDGET_TEXT_COLOR_DISABLED", "WIDGET_TEXT_COLOR_HIGHLIGHTED", "WIDGET_TEXT_COLOR_DOWN",
};

// The setters of the eight colour elements, in the same order.
void (widget::*const COLOR_SETTERS[8])(const CORE::color&) = {
    &widget::setColorNormal,     &widget::setColorDisabled,     &widget::setColorHighlighted,
    &widget::setColorDown,       &widget::setTextColorNormal,   &widget::setTextColorDisabled,
    &widget::setTextColorHighlighted, &widget::setTextColorDown,
};

// A boolean attribute: present and a whole integer; non-zero is true.
bool readFlag(const xmlElement& e, const char* name, bool& out)
{
    int v = 0;
    if (!e.queryIntValue(name, v))
        return false;
    out = v != 0;
    return true;
}

// Set and notify: the value stored straight into the field, then announced once.
template <class T> void setAndNotify(SYSTEM::field<T>& f, const T& v)
{
    f.V() = v;
    f.touch();
}

bool readReal(const xmlElement& e, const char* name, float& out)
{
    double v = 0.0;
    if (!e.isAttribute(name) || !e.queryDoubleValue(name, v))
        return false;
    out = static_cast<float>(v);
    return true;
}

// Whole numbers of the 32-bit range as integers, other finite values as reals that read back to the
// same float; what is no finite number as the smallest 32-bit value, the form descriptors already
// carry for such values.
void writeValue(xmlElement* e, const char* name, float v)
{
    if (!std::isfinite(v))
        e->setAttribute(name, std::numeric_limits<int>::min());
    else if (v >= -2147483648.0f && v < 2147483648.0f && v == std::trunc(v))
        e->setAttribute(name, static_cast<int>(v));
    else
        e->setAttribute(name, static_cast<double>(v));
}

void readPoint(const xmlElement& e, MATH::point3<float>& p)
{
    readReal(e, "X", p.x);
    readReal(e, "Y", p.y);
    readReal(e, "Z", p.z);
}

void writePoint(xmlNode* parent, const char* name, const MATH::point3<float>& p)
{
    xmlElement e(name);
    e.setAttribute("X", p.x);
    e.setAttribute("Y", p.y);
    e.setAttribute("Z", p.z);
    e.connect(parent, true);
}

} // namespace

std::array<CORE::color*, 8> widget::colorMembers()
{
    return {&colorNormal,     &colorDisabled,     &colorHighlighted,     &colorDown,
            &textColorNormal, &textColorDisabled, &textColorHighlighted, &textColorDown};
}

bool widget::openAttrib(xmlElement& e)
{
    int v = 0;
    bool on = false;
    if (e.queryIntValue("WIDGET_SHADOW", v))
        shadow = static_cast<WIDGET_SHADOW>(v);
    if (e.queryIntValue("WIDGET_ORIENTATION", v))
    {
        orientation = static_cast<WIDGET_ORIENTATION>(v);
        setFlag(WFLAGS_ORIENTATION_DIRTY, true);
    }
    if (readFlag(e, "WIDGET_ENABLED", on))
        setAndNotify(enabled, on);
    if (readFlag(e, "WIDGET_VISIBLE", on))
        setAndNotify(visible, on);
    if (readFlag(e, "WIDGET_CHECKED", on))
        setAndNotify(checked, on);
    if (e.queryIntValue("WIDGET_VALUE_TYPE", v))
        valueType = static_cast<WIDGET_VALUE_TYPE>(v);
    float real = 0.0f;
    for (SYSTEM::field<float>* f : {&value, &valueMin, &valueMax})
    {
        const char* name = f == &value ? "WIDGET_VALUE" : f == &valueMin ? "WIDGET_VALUE_MIN" : "WIDGET_VALUE_MAX";
        if (readReal(e, name, real))
            setAndNotify(*f, real);
    }
    setToolTip(e.getAttributeValueW("WIDGET_TOOLTIP"));
    // The four values announced again, in order, whatever was read.
    for (SYSTEM::field<float>* f : {&value, &valueMin, &valueMax})
        f->touch();
    if (window)
        window->refresh();
    if (readFlag(e, "WIDGET_USE_SCHEMA_COLOR", on))
        setFlag(WFLAGS_CUSTOM_COLOR, !on);
    return true;
}

bool widget::saveAttrib(xmlElement* e) const
{
    e->setAttribute("WIDGET_ID", id);
    e->setAttribute("WIDGET_CLASS", static_cast<int>(widgetClass));
    e->setAttribute("WIDGET_SHADOW", static_cast<int>(shadow));
    e->setAttribute("WIDGET_ORIENTATION", static_cast<int>(orientation));
    e->setAttribute("WIDGET_ENABLED", enabled.cV() ? 1 : 0);
    e->setAttribute("WIDGET_VISIBLE", visible.cV() ? 1 : 0);
    e->setAttribute("WIDGET_CHECKED", checked.cV() ? 1 : 0);
    e->setAttribute("WIDGET_VALUE_TYPE", static_cast<int>(valueType));
    writeValue(e, "WIDGET_VALUE", value.cV());
    writeValue(e, "WIDGET_VALUE_MIN", valueMin.cV());
    writeValue(e, "WIDGET_VALUE_MAX", valueMax.cV());
    if (!toolTip.empty())
        e->setAttribute("WIDGET_TOOLTIP", toolTip);
    e->setAttribute("WIDGET_USE_SCHEMA_COLOR", hasFlag(WFLAGS_CUSTOM_COLOR) ? 0 : 1);
    return true;
}

bool widget::saveChilds(xmlNode* parent) const
{
    for (widget* child : const_cast<widget*>(this)->getChildrenNow())
        child->saveToXML(parent);
    return true;
}

void widget::attachDescriptorChild(widget* child, bool)
{
    child->connect(this, true);
}

bool widget::openFromXML(xmlElement& element, pendingSubMenuList& pendingSubMenus, const std::string& prefix)
{
    guiController* gui = getGuiController();
    // Lists that read sub-menu names defer them into this load's list.
    widget::pendingSubMenuList* outer = gui ? gui->loadingSubMenus : nullptr;
    if (gui)
        gui->loadingSubMenus = &pendingSubMenus;
    openAttrib(element);
    invalidate();
    for (int i = 0; i < element.getSlavesCount(); i++)
    {
        xmlElement* child = dynamic_cast<xmlElement*>(element.getChildNode(i));
        if (!child)
            continue;
        const std::string& name = child->getValue();
        if (name == "WIDGET_POSITION")
        {
            readPoint(*child, position);
            setPositionX(position.x);
            setPositionY(position.y);
        }
        else if (name == "WIDGET_SIZE")
            readPoint(*child, size);
        else if (name == "LAYOUT")
            layout.openFromXML(*child);
        else if (name == "FONT_ISTANCE")
            readText(*child);
        else if (name == "WIDGET")
        {
            invalidate();
            widget* made = gui ? gui->addFromDescriptor(*child, prefix) : nullptr;
            if (!made)
                continue;
            std::weak_ptr<char> alive = made->getAliveToken();
            made->openFromXML(*child, pendingSubMenus, prefix);
            if (alive.expired())
                continue;
            attachDescriptorChild(made, true);
            // A radio button read checked before it had siblings takes the check from those read before it.
            if (made->getClass() == WC_RADIOBUTTON && made->checked.cV() && !alive.expired())
                made->onCheckedChange();
        }
        else
            for (std::size_t c = 0; c < 8; c++)
                if (name == COLOR_ELEMENTS[c])
                {
                    CORE::color* member = colorMembers()[c];
                    member->openFromXML(*child, "Red", "Green", "Blue", "Alpha");
                    (this->*COLOR_SETTERS[c])(CORE::color(*member));
                }
    }
    if (gui)
        gui->loadingSubMenus = outer;
    return true;
}

void widget::readText(const xmlElement& element)
{
    text.openFromXML(element);
    setIdFont(text.getResourceId(), true);
    // The caption the instance now holds, in wide form.
    const std::wstring shown = element.getAttributeValueW("CAPTION");
    if (widgetClass == WC_ITEM)
        setCaptionAutosize(shown, true);
    else
        setCaption(shown, true);
    setTextHorizontalAlign(text.getHorizontalAlign());
    setTextVerticalAlign(text.getVerticalAlign());
}

bool widget::openFromXML(xmlElement& element, const std::string& prefix)
{
    pendingSubMenuList own;
    return openFromXML(element, own, prefix);
}

bool widget::saveToXML(xmlNode* parent) const
{
    if (isPrivate() || !parent)
        return true;
    xmlElement* e = xmlElement("WIDGET").connect(parent, true);
    saveAttrib(e);
    writePoint(e, "WIDGET_POSITION", position);
    writePoint(e, "WIDGET_SIZE", size);
    layout.saveToXML(e);
    if (hasFlag(WFLAGS_CUSTOM_COLOR))
    {
        const std::array<CORE::color*, 8> colors = const_cast<widget*>(this)->colorMembers();
        for (std::size_t c = 0; c < 8; c++)
            colors[c]->saveToXML(e, COLOR_ELEMENTS[c], "Red", "Green", "Blue", "Alpha");
    }
    text.saveToXML(e, "FONT_ISTANCE");
    saveChilds(e);
    return true;
}

bool widget::saveToXML(const std::string& path) const
{
    IO::XML::xmlDocument doc;
    xmlElement* root = guiController::startDescriptor(doc);
    saveToXML(root);
    return doc.writeToFile(path);
}

} // namespace GUI
} // namespace RIR
