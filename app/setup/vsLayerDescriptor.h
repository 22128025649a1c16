// One set-up layer: a target position for every tooth (one manipulator state per tooth position), the
// per-stage movement limits the time line applies when it stages the movement into this layer, the
// layer's attachments, brackets and reductions, and which teeth are extracted in it (by crown index).
//
// XML: "LayerDescriptor" with the wide attribute "Caption" and the children "StageToothMovement"
// (value0 to value5), "ToothManipulatorState" (16 "globalManipulatorState"), "ToothAttachment",
// "ToothBrackets", "ToothExtracted" (TE00 to TE15), then the reductions' nested "LayerDescriptor".
// The derived brackets are rebuilt by the time line and never stored.
#pragma once

#include "app/attachments/attachmentDescriptor.h"
#include "app/attachments/iprDescriptor.h"
#include "app/setup/stepDataBase.h"
#include "engine/editing/manipulators/globalManipulatorState.h"
#include "engine/system/field.h"

#include <array>
#include <list>
#include <string>
#include <vector>

class vsLayerDescriptor : public stepDataBase
{
public:
    using globalManipulatorState = RIR::MESH::EDITING::MANIPULATOR::globalManipulatorState;

    static constexpr unsigned TOOTH_COUNT = 16;
    // Entries 0 to 2 of stageToothMovement: degrees about X, Y, Z; 3 to 5: millimetres along them.
    static constexpr unsigned LIMIT_COUNT = 6;
    static constexpr float DEFAULT_ROTATION_LIMIT = 5.0f;
    static constexpr float DEFAULT_TRANSLATION_LIMIT = 0.3f;
    static const char* const ELEMENT_NAME;

    vsLayerDescriptor();
    // Copies go through copyTo, which also settles the model files.
    vsLayerDescriptor(const vsLayerDescriptor&) = delete;
    vsLayerDescriptor& operator=(const vsLayerDescriptor&) = delete;

    // No caption, the default limits, unit-cube tooth states, nothing extracted, no items, no
    // reductions.
    void reset() override;
    // A layer is always whole: true.
    bool isComputed() const override;
    // Resets, then reads a "LayerDescriptor" element, its children by name in any order; missing
    // values keep their reset values, only the first 16 tooth states count, and a tooth state whose
    // shapes do not hold eight points each stays reset. An item its reader refuses (or a bracket that
    // is not complete) is left out. False only when the element is not a "LayerDescriptor".
    bool openFromXML(const xmlElement* element) override;
    // target reset, then an equal copy (the derived brackets too); the reduced teeth's old file names
    // in target go to files.
    void copyTo(vsLayerDescriptor& target, std::vector<std::string>& files) const;
    // Appends one "LayerDescriptor" under parent; true (false for a null parent).
    using stepDataBase::saveToXML;
    bool saveToXML(xmlElement* parent, callBack* progress);

    // The current matrix of the tooth state at a position.
    RIR::MATH::matrix4<float> getToothMatrix(unsigned position) const;
    bool isExtracted(unsigned crownIndex) const { return crownIndex < TOOTH_COUNT && toothExtracted[crownIndex] != 0; }

    std::wstring caption;
    std::array<RIR::SYSTEM::field<float>, LIMIT_COUNT> stageToothMovement;
    // By tooth position.
    std::array<globalManipulatorState, TOOTH_COUNT> toothManipulatorState;
    iprDescriptor ipr;
    // By crown index; not 0 when the tooth is extracted in this layer.
    std::array<unsigned char, TOOTH_COUNT> toothExtracted;
    std::list<attachmentDescriptor> attachments;
    std::list<bracketDescriptor> brackets;
    std::list<bracketDescriptor> derivedBrackets;

private:
    void readToothStates(const xmlElement& element);
    void readExtracted(const xmlElement& element);
};
