// The items the set-up places on teeth: an attachment, a 3-D text label and a bracket. Each owns its
// own mesh, remembers the library file it came from and the model it sits on (group and index in the
// set-up window's model table; for teeth the arch and the tooth position), and how it was placed: the
// tangent plane, RotMatrix (the item's up axis onto the surface normal), TraMatrix (to the point),
// BestFitMatrix and the manipulator's placement state. The item is drawn with
// placement * RotMatrix * TraMatrix * BestFitMatrix (row vectors).
//
// XML: the attachment writes "FileName", "Thickness", "IndexGroup", "Index" and the children "Plane",
// "RotMatrix", "TraMatrix", "ScaMatrix" (the placement state), "BestFitMatrix"; a bracket adds "Brand"
// and "Model"; a label writes "Prefix", "SCENE_OBJECT_TYPE", "IndexGroup", "Index", "HideNumbers" and
// "Thickness" with the same children (no file name; its number text is not stored). IndexGroup and
// Index are written as 32-bit integers, NONE as -1.
#pragma once

#include "app/setup/stepDataBase.h"
#include "common/tools/objManipulator.h"
#include "engine/geometry/plane3.h"
#include "engine/math/matrix4.h"
#include "engine/system/field.h"

#include <cstdint>
#include <string>

class attachmentDescriptor : public stepDataBase, public objManipulatorPositionData
{
public:
    using plane3 = RIR::MATH::plane3<float>;
    using matrix4 = RIR::MATH::matrix4<float>;

    // Owns its mesh node (none yet); reset.
    attachmentDescriptor();
    attachmentDescriptor(const attachmentDescriptor&) = delete;
    attachmentDescriptor& operator=(const attachmentDescriptor&) = delete;
    ~attachmentDescriptor() override;

    // The mesh (when there is a node) emptied, no file name, the placement and local-origin states
    // reset, plane normal 0 and constant 0, identity matrices, thickness 0.5, group and index NONE, an
    // empty box.
    void reset() override;
    // A library item is set (a file name).
    bool isComputed() const override;
    // Appends elementName under parent and writes the item into it; the attachment answers true, the
    // label and the bracket false (their callers do not use the answer).
    bool saveToXML(xmlElement* parent, const std::string& elementName, callBack* progress) override;
    // Resets, then reads an element saveToXML wrote, its children by name in any order. Thickness,
    // IndexGroup, Index, Plane, RotMatrix, TraMatrix and ScaMatrix are required: without one the item
    // is reset again and the answer is false. Without BestFitMatrix that matrix stays identity. A
    // placement whose shapes do not hold eight points each is reset.
    bool openFromXML(const xmlElement* element) override;
    // target reset, then this item's mesh (when it has faces), file name, placement points, plane,
    // thickness, matrices, group and index.
    void copyTo(attachmentDescriptor& target) const;
    // The attachment's attributes and children into an existing element; true.
    bool writeXmlAttributes(xmlElement* element) const;
    // Placed alike: plane constant and normal within 0.1, the same thickness, the placement's points
    // within 0.1 per coordinate, every element of the three matrices within 0.1. Neither file name nor
    // group nor index is compared. Not near when this placement holds fewer points than other's.
    bool isNear(const attachmentDescriptor& other) const;
    // Any stored field differs exactly (file name, plane, thickness, placement, matrices, group, index).
    bool differsFrom(const attachmentDescriptor& other) const;

    plane3 plane;
    RIR::SYSTEM::field<float> thickness{0.5f};
    matrix4 rotMatrix;
    matrix4 traMatrix;
    matrix4 bestFitMatrix;

protected:
    // The attachment's part of the reader; false when a required item is missing (nothing reset).
    bool readAttachment(const xmlElement& element);
    // The shared children: plane, matrices and placement; false when a required one is missing.
    bool readPlacement(const xmlElement& element);
    void writePlacement(xmlElement* element) const;
};

class label3dDescriptor : public attachmentDescriptor
{
public:
    // Placed on a model of the window's main table (a tooth) or of its auxiliary table (the gum).
    static constexpr std::int32_t MAIN_MODEL = 0;
    static constexpr std::int32_t AUXILIARY_MODEL = 1;
    static constexpr std::int32_t NO_MODEL = 2147483647;

    label3dDescriptor();

    // The attachment's reset, then no prefix, no number text, NO_MODEL, numbers shown.
    void reset() override;
    // Always.
    bool isComputed() const override;
    bool saveToXML(xmlElement* parent, const std::string& elementName, callBack* progress) override;
    // Resets, then reads Thickness, SCENE_OBJECT_TYPE, IndexGroup, Index (required), HideNumbers (not 0:
    // hidden; missing: shown), Prefix and the children as the attachment does.
    bool openFromXML(const xmlElement* element) override;
    // copyTo, then the number text, prefix, model kind and the hide flag.
    void copyAllTo(label3dDescriptor& target) const;

    std::int32_t sceneObjectType = NO_MODEL;
    // Shown in upper case.
    std::string prefix;
    // Appended to the prefix unless hidden; never stored.
    std::string numberText;
    bool hideNumbers = false;
};

class bracketDescriptor : public attachmentDescriptor
{
public:
    bracketDescriptor();

    // The attachment's reset, then no brand and no model.
    void reset() override;
    // A library item, a group, an index, a brand and a model.
    bool isComputed() const override;
    bool saveToXML(xmlElement* parent, const std::string& elementName, callBack* progress) override;
    // The attachment's reader, then "Brand" and "Model" (empty when missing).
    bool openFromXML(const xmlElement* element) override;
    // copyTo, then brand and model.
    void copyAllTo(bracketDescriptor& target) const;
    // The same file, plane, thickness, placement matrix, brand and model (exactly).
    bool isSameBracket(const bracketDescriptor& other) const;
    bool differsFromBracket(const bracketDescriptor& other) const { return !isSameBracket(other); }

    std::string brand;
    std::string model;
};
