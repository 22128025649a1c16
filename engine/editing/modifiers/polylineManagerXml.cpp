// The XML form of the polyline manager: its polylines and its edges.
#include "engine/editing/modifiers/polylineControlPointPositionModifierManager.h"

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
using manager = polylineControlPointPositionModifierManager;
const char* const ROOT = "polylineControlPointPositionModifierManager";

} // namespace

bool manager::edge::saveToXML(xmlNode* parent, const std::string& name) const
{
    xmlElement* e = xmlElement(name).connect(parent, true);
    e->setAttribute("FromName", FromName);
    e->setAttribute("From", From);
    e->setAttribute("ToName", ToName);
    e->setAttribute("To", To);
    return true;
}

bool manager::edge::openFromXML(const xmlElement& element)
{
    return element.queryUnsignedIntValue("FromName", FromName) && element.queryUnsignedIntValue("From", From) &&
           element.queryUnsignedIntValue("ToName", ToName) && element.queryUnsignedIntValue("To", To);
}

bool manager::saveToXML(xmlNode* parent) const
{
    xmlElement* polylines = xmlElement("Polylines").connect(parent, true);
    for (const polylineScheme& s : schemes)
        s.descriptor->saveToXML(polylines, "PolylineDescriptor");
    xmlElement* edgeList = xmlElement("Edges").connect(parent, true);
    for (const edge& e : edges)
        e.saveToXML(edgeList, "Edge");
    return true;
}

bool manager::saveToXML(const std::string& path) const
{
    IO::XML::xmlDocument doc;
    IO::XML::xmlDeclaration("1.0", "", "").connect(&doc, true);
    saveToXML(xmlElement(ROOT).connect(&doc, true));
    return doc.writeToFile(path);
}

bool manager::openFromXML(const xmlElement& element)
{
    clear();
    const xmlElement* polylines = polylineDescriptor::childElement(element, "Polylines");
    if (!polylines)
        return false;
    for (const xmlElement* p : polylineDescriptor::childElements(*polylines, ""))
    {
        polylineDescriptor d;
        d.openFromXML(*p);
        addNewScheme(d);
    }
    const xmlElement* edgeList = polylineDescriptor::childElement(element, "Edges");
    if (!edgeList)
        return false;
    for (const xmlElement* e : polylineDescriptor::childElements(*edgeList, ""))
    {
        edge read;
        if (read.openFromXML(*e))
            edges.push_back(read);
    }
    return true;
}

bool manager::openFromXML(const std::string& path)
{
    clear();
    IO::XML::xmlDocument doc;
    if (!doc.readFromFile(path))
        return false;
    const xmlElement* root = polylineDescriptor::childElement(doc, ROOT);
    return root && openFromXML(*root);
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
