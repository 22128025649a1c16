// The virtual set-up of one arch: its layers (layer n is element n of the list, counted from 1; layer
// 0, the teeth's starting position, is not stored here), the arch's 3-D labels and one maximum
// movement per crown index.
//
// XML: "VirtualSetup" holding "ToothMaxMovement" (16 "MaxMovement" with "value"), "Label" (one
// "Label3dDescriptor" per label), then one "LayerDescriptor" per layer.
#pragma once

#include "app/attachments/attachmentDescriptor.h"
#include "app/setup/stepDataBase.h"
#include "app/setup/vsLayerDescriptor.h"
#include "engine/system/field.h"

#include <array>
#include <cstdint>
#include <list>

class toothSegmentationDescriptor;

class virtualSetupDescriptor : public stepDataBase
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;

    static const char* const ELEMENT_NAME;
    static constexpr unsigned TOOTH_COUNT = vsLayerDescriptor::TOOTH_COUNT;
    // The largest finite float: the tooth may move without limit.
    static constexpr float NO_LIMIT = 3.4028235e38f;
    // Whether a limit means none: at least the largest float as earlier versions wrote it (3.402823e38).
    static constexpr bool isNoLimit(float limit) { return limit >= 3.402823e38f; }
    // Codes of isValid.
    enum VALIDITY : int
    {
        NO_LAYER = 0,
        REPEATED_LAYER = 1,
        VALID = 2,
    };
    static constexpr std::uint64_t NO_POSITION = ~std::uint64_t(0);

    virtualSetupDescriptor();
    // Copies go through copyTo, which also settles the model files.
    virtualSetupDescriptor(const virtualSetupDescriptor&) = delete;
    virtualSetupDescriptor& operator=(const virtualSetupDescriptor&) = delete;

    // No layer, no label, no movement limit.
    void reset() override;
    // isValid's answer.
    bool isComputed() const override;
    // Resets, then reads the child "VirtualSetup" of element, its children by name in any order (none:
    // an empty set-up). A layer stays whatever its reader answers; a label its reader refuses is left
    // out; only the first 16 "MaxMovement" count, a missing value keeps no limit and one that
    // isNoLimit reads as NO_LIMIT. True.
    bool openFromXML(const xmlElement* element) override;

    // Every layer moves some tooth against the one before it (the first against identity). False with
    // NO_LAYER and NO_POSITION without a layer; false with REPEATED_LAYER and the zero-based list
    // position of the first layer whose 16 tooth matrices equal the previous ones; else true with
    // VALID and NO_POSITION. The two failures print a trace line.
    bool isValid(int& code, std::uint64_t& position) const;
    // target reset, then an equal copy; target's obsolete model file names go to files.
    void copyTo(virtualSetupDescriptor& target, std::vector<std::string>& files) const;
    // Appends one "VirtualSetup" under parent; true (false for a null parent).
    using stepDataBase::saveToXML;
    bool saveToXML(xmlElement* parent, callBack* progress);

    // Layer n of the list (1 the first); null for 0 or beyond the list.
    vsLayerDescriptor* getLayer(std::uint64_t n);
    const vsLayerDescriptor* getLayer(std::uint64_t n) const;
    // The mesh that shows the tooth of a crown index in a layer; null when the segmentation has no such
    // tooth. Layer 0, a set-up without layers or a layer beyond the list: the segmentation's tooth, with
    // its root when withRoot is set. A tooth extracted in the layer: the segmentation's gum plug at the
    // tooth's position (extracted set). A tooth the layer reduced, when layerMeshes allows it: the
    // layer's reduced tooth, rooted with withRoot (fromLayer set); otherwise the segmentation's tooth.
    editMeshNode* getToothNode(std::uint64_t layer, unsigned crownIndex, const toothSegmentationDescriptor& segmentation,
                               bool withRoot, bool layerMeshes, bool& extracted, bool& fromLayer) const;
    // The same with layer meshes allowed.
    editMeshNode* getToothNode(std::uint64_t layer, unsigned crownIndex, const toothSegmentationDescriptor& segmentation,
                               bool withRoot, bool& extracted) const;
    // Whether layers a and b carry the same attachments (isNear) on every tooth that neither extracts;
    // a null a (the base layer) carries none.
    bool sameAttachments(const toothSegmentationDescriptor& segmentation, const vsLayerDescriptor* a,
                         const vsLayerDescriptor& b) const;
    // The same for the brackets (isSameBracket).
    bool sameBrackets(const toothSegmentationDescriptor& segmentation, const vsLayerDescriptor* a,
                      const vsLayerDescriptor& b) const;

    // By crown index.
    std::array<RIR::SYSTEM::field<float>, TOOTH_COUNT> toothMaxMovement;
    std::list<vsLayerDescriptor> layers;
    std::list<label3dDescriptor> labels;
};
