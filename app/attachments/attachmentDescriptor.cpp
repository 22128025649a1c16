#include "app/attachments/attachmentDescriptor.h"

#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/io/xmlNode.h"
#include "engine/meshnode/editMeshNode.h"

#include <cmath>
#include <vector>

namespace
{

using RIR::IO::XML::xmlElement;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using matrix4 = attachmentDescriptor::matrix4;
using plane3 = attachmentDescriptor::plane3;
using point3 = RIR::MATH::point3<float>;

const float NEAR_TOLERANCE = 0.1f;

void saveMatrix(xmlElement* parent, const std::string& name, const matrix4& m)
{
    m.saveToXML(parent, name, "fM00", "fM01", "fM02", "fM03", "fM10", "fM11", "fM12", "fM13", "fM20", "fM21", "fM22",
                "fM23", "fM30", "fM31", "fM32", "fM33");
}

void openMatrix(const xmlElement& element, matrix4& m)
{
    m.openFromXML(element, "fM00", "fM01", "fM02", "fM03", "fM10", "fM11", "fM12", "fM13", "fM20", "fM21", "fM22",
                  "fM23", "fM30", "fM31", "fM32", "fM33");
}

// The 32-bit form of a group or index: NONE is -1.
int toXml(std::uint64_t value)
{
    return int(std::int32_t(std::uint32_t(value)));
}

// A 32-bit value sign-extended, so -1 reads as NONE.
bool readIndex(const xmlElement& element, const std::string& name, std::uint64_t& out)
{
    int value = 0;
    if (!element.queryIntValue(name, value))
        return false;
    out = std::uint64_t(std::int64_t(value));
    return true;
}

bool near(float a, float b)
{
    return std::fabs(a - b) <= NEAR_TOLERANCE;
}

bool nearPoint(const point3& a, const point3& b)
{
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

// Each of other's points near the point at the same place in mine; fewer of mine is not near.
bool nearPoints(const std::vector<point3>& mine, const std::vector<point3>& other)
{
    if (mine.size() < other.size())
        return false;
    for (std::size_t i = 0; i < other.size(); ++i)
        if (!nearPoint(other[i], mine[i]))
            return false;
    return true;
}

bool nearMatrix(const matrix4& a, const matrix4& b)
{
    for (int i = 0; i < 16; ++i)
        if (!near(a.getArray()[i], b.getArray()[i]))
            return false;
    return true;
}

bool samePlane(const plane3& a, const plane3& b)
{
    return a.d == b.d && a.normal.x == b.normal.x && a.normal.y == b.normal.y && a.normal.z == b.normal.z;
}

const xmlElement* child(const xmlElement& element, const char* name)
{
    return polylineDescriptor::childElement(element, name);
}

// The element appended under parent, or null.
xmlElement* appendElement(xmlElement* parent, const std::string& name)
{
    return parent ? xmlElement(name).connect(parent, true) : nullptr;
}

} // namespace

attachmentDescriptor::attachmentDescriptor() : objManipulatorPositionData(false)
{
    reset();
}

attachmentDescriptor::~attachmentDescriptor() = default;

void attachmentDescriptor::reset()
{
    if (mesh)
        mesh->clear();
    fileName.clear();
    placement.reset();
    plane = plane3();
    userValue = 0;
    userFlags.clearAllFlags();
    rotMatrix = matrix4::IDENTITY();
    traMatrix = matrix4::IDENTITY();
    bestFitMatrix = matrix4::IDENTITY();
    thickness = 0.5f;
    group = NONE;
    index = NONE;
    localOrigoState.reset();
    localBox.setNull();
}

bool attachmentDescriptor::isComputed() const
{
    return !fileName.empty();
}

void attachmentDescriptor::writePlacement(xmlElement* element) const
{
    plane.saveToXML(element, "Plane", "Normal", "Constant");
    saveMatrix(element, "RotMatrix", rotMatrix);
    saveMatrix(element, "TraMatrix", traMatrix);
    placement.saveToXML(element, "ScaMatrix");
    saveMatrix(element, "BestFitMatrix", bestFitMatrix);
}

bool attachmentDescriptor::writeXmlAttributes(xmlElement* element) const
{
    if (!element)
        return false;
    element->setAttribute("FileName", fileName);
    element->setAttribute("Thickness", thickness.cV());
    element->setAttribute("IndexGroup", toXml(group));
    element->setAttribute("Index", toXml(index));
    writePlacement(element);
    return true;
}

bool attachmentDescriptor::saveToXML(xmlElement* parent, const std::string& elementName, callBack*)
{
    return writeXmlAttributes(appendElement(parent, elementName));
}

bool attachmentDescriptor::readPlacement(const xmlElement& element)
{
    const xmlElement* planeElement = child(element, "Plane");
    const xmlElement* rot = child(element, "RotMatrix");
    const xmlElement* tra = child(element, "TraMatrix");
    const xmlElement* sca = child(element, "ScaMatrix");
    if (!planeElement || !rot || !tra || !sca)
        return false;
    plane.openFromXML(*planeElement, "Normal", "Constant");
    openMatrix(*rot, rotMatrix);
    openMatrix(*tra, traMatrix);
    placement.openFromXML(const_cast<xmlElement&>(*sca));
    // A damaged placement would leave the item unmovable.
    if (!placement.isValid())
        placement.reset();
    if (const xmlElement* fit = child(element, "BestFitMatrix"))
        openMatrix(*fit, bestFitMatrix);
    return true;
}

bool attachmentDescriptor::readAttachment(const xmlElement& element)
{
    fileName = element.getAttributeValue("FileName");
    float value = 0.0f;
    if (!element.queryFloatValue("Thickness", value))
        return false;
    thickness = value;
    return readIndex(element, "IndexGroup", group) && readIndex(element, "Index", index) && readPlacement(element);
}

bool attachmentDescriptor::openFromXML(const xmlElement* element)
{
    reset();
    if (element && readAttachment(*element))
        return true;
    reset();
    return false;
}

void attachmentDescriptor::copyTo(attachmentDescriptor& target) const
{
    if (this == &target)
        return;
    target.reset();
    if (mesh && mesh->fn() > 0)
    {
        if (!target.mesh)
            target.mesh = new RIR::MESH::EDITING::editMeshNode();
        target.mesh->clone(mesh);
    }
    target.fileName = fileName;
    target.placement.referenceShape = placement.referenceShape;
    target.placement.manipShape = placement.manipShape;
    target.plane = plane;
    target.thickness = thickness.cV();
    target.rotMatrix = rotMatrix;
    target.traMatrix = traMatrix;
    target.bestFitMatrix = bestFitMatrix;
    target.group = group;
    target.index = index;
}

bool attachmentDescriptor::isNear(const attachmentDescriptor& other) const
{
    return near(other.plane.d, plane.d) && nearPoint(other.plane.normal, plane.normal) &&
           other.thickness.cV() == thickness.cV() && nearPoints(placement.manipShape, other.placement.manipShape) &&
           nearPoints(placement.referenceShape, other.placement.referenceShape) &&
           nearMatrix(rotMatrix, other.rotMatrix) && nearMatrix(traMatrix, other.traMatrix) &&
           nearMatrix(bestFitMatrix, other.bestFitMatrix);
}

bool attachmentDescriptor::differsFrom(const attachmentDescriptor& other) const
{
    return fileName != other.fileName || !samePlane(plane, other.plane) || thickness.cV() != other.thickness.cV() ||
           placement != other.placement || rotMatrix != other.rotMatrix || traMatrix != other.traMatrix ||
           bestFitMatrix != other.bestFitMatrix || group != other.group || index != other.index;
}

label3dDescriptor::label3dDescriptor()
{
    reset();
}

void label3dDescriptor::reset()
{
    attachmentDescriptor::reset();
    prefix.clear();
    numberText.clear();
    sceneObjectType = NO_MODEL;
    hideNumbers = false;
}

bool label3dDescriptor::isComputed() const
{
    return true;
}

bool label3dDescriptor::saveToXML(xmlElement* parent, const std::string& elementName, callBack*)
{
    if (xmlElement* element = appendElement(parent, elementName))
    {
        element->setAttribute("Prefix", prefix);
        element->setAttribute("SCENE_OBJECT_TYPE", int(sceneObjectType));
        element->setAttribute("IndexGroup", toXml(group));
        element->setAttribute("Index", toXml(index));
        element->setAttribute("HideNumbers", hideNumbers ? 1 : 0);
        element->setAttribute("Thickness", thickness.cV());
        writePlacement(element);
    }
    return false;
}

bool label3dDescriptor::openFromXML(const xmlElement* element)
{
    reset();
    float value = 0.0f;
    int type = 0;
    if (element && element->queryFloatValue("Thickness", value) && element->queryIntValue("SCENE_OBJECT_TYPE", type) &&
        readIndex(*element, "IndexGroup", group) && readIndex(*element, "Index", index))
    {
        thickness = value;
        sceneObjectType = type;
        int hide = 0;
        hideNumbers = element->queryIntValue("HideNumbers", hide) && hide != 0;
        prefix = element->getAttributeValue("Prefix");
        if (readPlacement(*element))
            return true;
    }
    reset();
    return false;
}

void label3dDescriptor::copyAllTo(label3dDescriptor& target) const
{
    copyTo(target);
    target.numberText = numberText;
    target.prefix = prefix;
    target.sceneObjectType = sceneObjectType;
    target.hideNumbers = hideNumbers;
}

bracketDescriptor::bracketDescriptor()
{
    reset();
}

void bracketDescriptor::reset()
{
    attachmentDescriptor::reset();
    brand.clear();
    model.clear();
}

bool bracketDescriptor::isComputed() const
{
    return !fileName.empty() && group != NONE && index != NONE && !brand.empty() && !model.empty();
}

bool bracketDescriptor::saveToXML(xmlElement* parent, const std::string& elementName, callBack*)
{
    if (xmlElement* element = appendElement(parent, elementName))
    {
        element->setAttribute("Brand", brand);
        element->setAttribute("Model", model);
        writeXmlAttributes(element);
    }
    return false;
}

bool bracketDescriptor::openFromXML(const xmlElement* element)
{
    reset();
    if (!element || !readAttachment(*element))
    {
        reset();
        return false;
    }
    brand = element->getAttributeValue("Brand");
    model = element->getAttributeValue("Model");
    return true;
}

void bracketDescriptor::copyAllTo(bracketDescriptor& target) const
{
    copyTo(target);
    target.brand = brand;
    target.model = model;
}

bool bracketDescriptor::isSameBracket(const bracketDescriptor& other) const
{
    return fileName == other.fileName && samePlane(plane, other.plane) && thickness.cV() == other.thickness.cV() &&
           placement.getCurrentMatrix() == other.placement.getCurrentMatrix() && brand == other.brand &&
           model == other.model;
}
