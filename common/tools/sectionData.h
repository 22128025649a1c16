// The data of the section tool: the section outlines of every model (black for the 3-D page, in the
// model's colour for the 2-D page), the two patches of the section plane, the current plane and the
// list of saved sections, each with its plane type, its plane-slider value and its ruler.
#pragma once

#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/geometry/plane3.h"
#include "engine/math/xmlForward.h"
#include "engine/meshnode/editMeshNode.h"

#include <list>
#include <string>
#include <vector>

class sectionData
{
public:
    // The plane types, as stored.
    enum PLANE_TYPE : unsigned
    {
        PLANE_XZ = 0,
        PLANE_YZ = 1,
        PLANE_XY = 2,
    };

    // Final, so that deleting one through its own type is always whole.
    struct sectionItem final
    {
        sectionItem() = default;
        // An element name under parent with "Caption", "PlaneType" and "Offset" and the ruler as its
        // child "MEASURES0".
        virtual bool saveToXML(RIR::IO::XML::xmlNode* parent, const std::string& name) const;
        // Missing attributes read as an empty caption, plane type 0 and offset 0; the last child
        // "MEASURES0" is the ruler. Never fails.
        virtual bool openFromXML(const RIR::IO::XML::xmlElement& element);

        std::wstring caption;
        unsigned int planeType = PLANE_YZ;
        // The plane-slider value, -50 to 50.
        float offset = 0.0f;
        RIR::MESH::EDITING::MODIFIER::polylineDescriptor measure;
    };

    sectionData() = default;
    virtual ~sectionData();
    sectionData(const sectionData&) = delete;
    sectionData& operator=(const sectionData&) = delete;

    // Outlines and patches emptied, the plane through the origin with normal (1, 0, 0), every item
    // deleted.
    virtual void onNew();
    virtual void clear() { onNew(); }
    // An element name under parent with one child "SECTION<i>" per item, in list order.
    virtual bool saveToXML(RIR::IO::XML::xmlNode* parent, const std::string& name) const;
    // Every item deleted; then each child named "SECTION<i>", i being its position among all the
    // children, becomes an item. Other children are skipped; never fails.
    virtual bool openFromXML(const RIR::IO::XML::xmlElement& element);

    // The element name of the item at index.
    static std::string itemElementName(std::size_t index) { return "SECTION" + std::to_string(index); }
    // The normal of a plane type; zero for an unknown type.
    static RIR::MATH::point3<float> planeNormal(unsigned int planeType);
    void deleteItems();

    std::vector<RIR::MESH::EDITING::editMeshNode> outlines3D;
    std::vector<RIR::MESH::EDITING::editMeshNode> outlines2D;
    RIR::MESH::EDITING::editMeshNode planePatch3D;
    RIR::MESH::EDITING::editMeshNode planePatch2D;
    RIR::MATH::plane3<float> plane;
    // Owned.
    std::list<sectionItem*> items;
};
