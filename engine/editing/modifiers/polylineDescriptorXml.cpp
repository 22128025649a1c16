// The XML form of a polyline: an element with "CurrCP" and one child per control point.
#include "engine/editing/modifiers/polylineDescriptor.h"

#include "engine/io/textNumbers.h"
#include "engine/io/xmlDocument.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

namespace
{

using IO::XML::xmlElement;
using IO::XML::xmlNode;

// A number the whole attribute's text starts with; false, out untouched, otherwise.
bool readDouble(const xmlElement& e, const char* name, double& out)
{
    const IO::XML::xmlAttribute* a = e.getAttribute(name);
    if (!a)
        return false;
    const std::string& text = a->getValue();
    return IO::TEXT::leadingDouble(text.data(), text.data() + text.size(), out);
}

bool readCoordinate(const xmlElement& e, const char* name, float& out)
{
    double value = 0;
    if (!readDouble(e, name, value))
        return false;
    out = float(value);
    return true;
}

} // namespace

bool polylineDescriptor::polylineControlPoint::saveToXML(xmlNode* parent, const std::string& name) const
{
    xmlElement* e = xmlElement(name).connect(parent, true);
    xmlElement* pos = xmlElement("POS").connect(e, true);
    pos->setAttribute("X", double(position.x));
    pos->setAttribute("Y", double(position.y));
    pos->setAttribute("Z", double(position.z));
    e->setAttribute("F", face);
    e->setAttribute("MeshIndex", meshIndex);
    return true;
}

bool polylineDescriptor::polylineControlPoint::openFromXML(const xmlElement& element)
{
    bool read = element.queryUnsignedIntValue("F", face);
    read = element.queryUnsignedIntValue("MeshIndex", meshIndex) && read;
    const xmlElement* pos = childElement(element, "POS");
    if (!pos)
        return false;
    read = readCoordinate(*pos, "X", position.x) && read;
    read = readCoordinate(*pos, "Y", position.y) && read;
    return readCoordinate(*pos, "Z", position.z) && read;
}

std::vector<const xmlElement*> polylineDescriptor::childElements(const xmlNode& parent, const std::string& name)
{
    std::vector<const xmlElement*> out;
    for (int i = 0; i < parent.getSlavesCount(); ++i)
    {
        const xmlNode* child = parent.getChildNode(i);
        if (child && child->getType() == IO::XML::XML_ELEMENT && (name.empty() || child->getValue() == name))
            if (const auto* e = dynamic_cast<const xmlElement*>(child))
                out.push_back(e);
    }
    return out;
}

const xmlElement* polylineDescriptor::childElement(const xmlNode& parent, const std::string& name)
{
    const std::vector<const xmlElement*> found = childElements(parent, name);
    return found.empty() ? nullptr : found.front();
}

std::string polylineDescriptor::controlPointElementName(unsigned index)
{
    return (index < 10 ? "CP0" : "CP") + std::to_string(index);
}

bool polylineDescriptor::saveToXML(xmlNode* parent, const std::string& name) const
{
    xmlElement* e = xmlElement(name).connect(parent, true);
    e->setAttribute("CurrCP", currentControlPoint.cV());
    for (std::size_t i = 0; i < controlPoints.size(); ++i)
        controlPoints[i].saveToXML(e, controlPointElementName(unsigned(i)));
    return true;
}

bool polylineDescriptor::saveToXML(const std::string& path) const
{
    IO::XML::xmlDocument doc;
    IO::XML::xmlDeclaration("1.0", "", "").connect(&doc, true);
    xmlElement* root = xmlElement("polylineDescriptor").connect(&doc, true);
    saveToXML(root, "POLYLINE");
    return doc.writeToFile(path);
}

bool polylineDescriptor::openFromXML(const xmlElement& element)
{
    clear();
    unsigned current = NONE;
    const bool hasCurrent = element.queryUnsignedIntValue("CurrCP", current);
    if (hasCurrent)
        currentControlPoint = current;
    bool allRead = hasCurrent;
    for (unsigned i = 0;; ++i)
    {
        const xmlElement* cp = childElement(element, controlPointElementName(i));
        if (!cp)
            break;
        controlPoints.emplace_back();
        allRead = controlPoints.back().openFromXML(*cp) && allRead;
    }
    return allRead;
}

bool polylineDescriptor::openFromXML(const std::string& path)
{
    clear();
    IO::XML::xmlDocument doc;
    if (!doc.readFromFile(path))
        return false;
    const xmlElement* root = childElement(doc, "polylineDescriptor");
    const xmlElement* element = root ? childElement(*root, "POLYLINE") : nullptr;
    return element && openFromXML(*element);
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
