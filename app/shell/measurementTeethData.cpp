#include "app/shell/measurementTeethData.h"

#include "engine/io/xmlNode.h"

namespace
{

std::string measureName(unsigned slot)
{
    return "M" + std::to_string(slot);
}

} // namespace

measurementTeethData::measurementTeethData() : upperMeasures(SLOT_COUNT), lowerMeasures(SLOT_COUNT) {}

std::vector<measurementTeethData::polylineDescriptor>* measurementTeethData::measures(unsigned arch)
{
    return arch == 0 ? &upperMeasures : arch == 1 ? &lowerMeasures : nullptr;
}

const std::vector<measurementTeethData::polylineDescriptor>* measurementTeethData::measures(unsigned arch) const
{
    return arch == 0 ? &upperMeasures : arch == 1 ? &lowerMeasures : nullptr;
}

bool measurementTeethData::saveToXML(unsigned arch, xmlNode* parent, const std::string& elementName) const
{
    const std::vector<polylineDescriptor>* lines = measures(arch);
    RIR::IO::XML::xmlElement* element =
        lines && parent ? RIR::IO::XML::xmlElement(elementName).connect(parent, true) : nullptr;
    if (!element)
        return false;
    for (unsigned slot = 0; slot < lines->size(); ++slot)
        (*lines)[slot].saveToXML(element, measureName(slot));
    return true;
}

bool measurementTeethData::openFromXML(unsigned arch, const xmlNode* node)
{
    std::vector<polylineDescriptor>* lines = measures(arch);
    if (!lines || !node)
        return false;
    for (unsigned slot = 0; slot < lines->size(); ++slot)
    {
        polylineDescriptor& line = (*lines)[slot];
        line.clear();
        if (const RIR::IO::XML::xmlElement* child = polylineDescriptor::childElement(*node, measureName(slot)))
            line.openFromXML(*child);
    }
    return true;
}

void measurementTeethData::clear()
{
    for (polylineDescriptor& line : upperMeasures)
        line.clear();
    for (polylineDescriptor& line : lowerMeasures)
        line.clear();
}

void measurementTeethData::transform(const std::vector<RIR::MATH::matrix4<float>>& matrices)
{
    for (unsigned arch = 0; arch < 2 && arch < matrices.size(); ++arch)
        for (polylineDescriptor& line : *measures(arch))
            line.transform(matrices[arch]);
}
