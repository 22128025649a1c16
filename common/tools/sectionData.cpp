#include "common/tools/sectionData.h"

#include "engine/io/xmlDocument.h"

using namespace RIR;
using IO::XML::xmlElement;
using IO::XML::xmlNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;

namespace
{
const char* const measureElement = "MEASURES0";
}

bool sectionData::sectionItem::saveToXML(xmlNode* parent, const std::string& name) const
{
    xmlElement* e = xmlElement(name).connect(parent, true);
    if (!e)
        return false;
    e->setAttribute("Caption", caption);
    e->setAttribute("PlaneType", planeType);
    e->setAttribute("Offset", offset);
    return measure.saveToXML(e, measureElement);
}

bool sectionData::sectionItem::openFromXML(const xmlElement& element)
{
    caption = element.getAttributeValueW("Caption");
    planeType = 0;
    offset = 0.0f;
    measure.clear();
    element.queryUnsignedIntValue("PlaneType", planeType);
    element.queryFloatValue("Offset", offset);
    for (const xmlElement* m : polylineDescriptor::childElements(element, measureElement))
        measure.openFromXML(*m);
    return true;
}

sectionData::~sectionData()
{
    deleteItems();
}

void sectionData::deleteItems()
{
    for (sectionItem* item : items)
        delete item;
    items.clear();
}

void sectionData::onNew()
{
    outlines3D.clear();
    outlines2D.clear();
    planePatch3D.clear();
    planePatch2D.clear();
    plane = MATH::plane3<float>(MATH::point3<float>(1.0f, 0.0f, 0.0f), MATH::point3<float>(0.0f, 0.0f, 0.0f));
    deleteItems();
}

bool sectionData::saveToXML(xmlNode* parent, const std::string& name) const
{
    xmlElement* e = xmlElement(name).connect(parent, true);
    if (!e)
        return false;
    std::size_t i = 0;
    for (const sectionItem* item : items)
        item->saveToXML(e, itemElementName(i++));
    return true;
}

bool sectionData::openFromXML(const xmlElement& element)
{
    deleteItems();
    for (int i = 0; i < element.getSlavesCount(); ++i)
    {
        const xmlNode* child = element.getChildNode(i);
        const auto* e = dynamic_cast<const xmlElement*>(child);
        if (!e || child->getType() != IO::XML::XML_ELEMENT || e->getValue() != itemElementName(std::size_t(i)))
            continue;
        auto* item = new sectionItem();
        item->openFromXML(*e);
        items.push_back(item);
    }
    return true;
}

MATH::point3<float> sectionData::planeNormal(unsigned int planeType)
{
    switch (planeType)
    {
    case PLANE_XZ:
        return MATH::point3<float>(0.0f, 1.0f, 0.0f);
    case PLANE_YZ:
        return MATH::point3<float>(1.0f, 0.0f, 0.0f);
    case PLANE_XY:
        return MATH::point3<float>(0.0f, 0.0f, 1.0f);
    default:
        return MATH::point3<float>(0.0f, 0.0f, 0.0f);
    }
}
