#include "app/attachments/iprDescriptor.h"

#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/io/xmlNode.h"

#include <iostream>

namespace
{

using RIR::IO::XML::xmlElement;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;

// The reductions sit in an element of the layer's own name, nested in the layer.
const char* const NESTED_ELEMENT = "LayerDescriptor";
const char* const RECORD_ELEMENT = "IprData";

} // namespace

bool iprRecord::saveToXML(xmlElement* parent, const std::string& elementName) const
{
    if (!parent)
        return false;
    xmlElement element(elementName);
    element.setAttribute("ToothAbsIndex0", toothAbsIndex0);
    element.setAttribute("ToothAbsIndex1", toothAbsIndex1);
    element.setAttribute("Thickness", thickness);
    return element.connect(parent, true) != nullptr;
}

bool iprRecord::openFromXML(const xmlElement& element)
{
    unsigned first = 0, second = 0;
    float value = 0.0f;
    if (!element.queryUnsignedIntValue("ToothAbsIndex0", first) ||
        !element.queryUnsignedIntValue("ToothAbsIndex1", second) || !element.queryFloatValue("Thickness", value))
        return false;
    toothAbsIndex0 = first;
    toothAbsIndex1 = second;
    thickness = value;
    return true;
}

iprDescriptor::iprDescriptor()
{
    reset();
}

void iprDescriptor::reset()
{
    teeth.reset();
    rootedTeeth.reset();
    records.clear();
}

bool iprDescriptor::openFromXML(const xmlElement* layer)
{
    reset();
    const xmlElement* nested = layer ? polylineDescriptor::childElement(*layer, NESTED_ELEMENT) : nullptr;
    if (!nested)
        return true;
    for (const xmlElement* child : polylineDescriptor::childElements(*nested, ""))
    {
        iprRecord record;
        if (!record.openFromXML(*child))
            continue;
        records.push_back(record);
        std::cout << "found id: " << record.toothAbsIndex0 << " " << record.toothAbsIndex1 << " -> "
                  << record.thickness << std::endl;
    }
    return true;
}

void iprDescriptor::copyTo(iprDescriptor& target, std::vector<std::string>& files) const
{
    if (this == &target)
        return;
    target.teeth.reset();
    teeth.copyTo(target.teeth, files);
    target.rootedTeeth.reset();
    rootedTeeth.copyTo(target.rootedTeeth, files);
    target.records = records;
}

bool iprDescriptor::saveToXML(xmlElement* layer) const
{
    xmlElement* nested = layer ? xmlElement(NESTED_ELEMENT).connect(layer, true) : nullptr;
    if (!nested)
        return false;
    for (const iprRecord& record : records)
        record.saveToXML(nested, RECORD_ELEMENT);
    return true;
}
