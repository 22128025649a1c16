// The tooth-width measures of one model set: per arch (0 upper, 1 lower) one polyline per tooth slot
// 0 to 15. A measure is complete with exactly two control points; the width is their distance. Each
// control point carries the arch mesh it lies on.
#pragma once

#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/math/matrix4.h"

#include <string>
#include <vector>

namespace RIR
{
namespace IO
{
namespace XML
{
class xmlNode;
}
} // namespace IO
} // namespace RIR

class measurementTeethData
{
public:
    using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
    using xmlNode = RIR::IO::XML::xmlNode;

    static const unsigned SLOT_COUNT = 16;

    // 16 empty polylines per arch.
    measurementTeethData();
    virtual ~measurementTeethData() = default;

    // Appends elementName under parent with the arch's 16 polylines as "M0" to "M15". False for an
    // arch other than 0 or 1 or a null parent.
    virtual bool saveToXML(unsigned arch, xmlNode* parent, const std::string& elementName) const;
    // Clears the arch's polylines, then reads polyline k from the child "Mk" of node where present.
    // False for an arch other than 0 or 1 or a null node.
    virtual bool openFromXML(unsigned arch, const xmlNode* node);

    // Every polyline of both arches cleared (points and meshes).
    void clear();
    // Arch k's positions by matrices[k]; an arch without its matrix stays.
    void transform(const std::vector<RIR::MATH::matrix4<float>>& matrices);
    // Null for an arch other than 0 or 1.
    std::vector<polylineDescriptor>* measures(unsigned arch);
    const std::vector<polylineDescriptor>* measures(unsigned arch) const;

    std::vector<polylineDescriptor> upperMeasures;
    std::vector<polylineDescriptor> lowerMeasures;
};
