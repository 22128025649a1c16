// The time line of one arch's set-up: the stages that split the movement between consecutive layers,
// and per layer the item nodes the stages show. It lives only while the program runs: it is never
// written with the case, and reading a case empties it. Each stage's model is a scratch file of the
// program's own that goes with the stage.
#pragma once

#include "app/setup/stepDataBase.h"
#include "engine/math/matrix4.h"
#include "engine/meshnode/editMeshNode.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An item shown on a stage: its own mesh, its placement and the tooth position it sits on.
struct stageItemNode
{
    static constexpr unsigned NO_TOOTH = 0xFFFFFFFFu;

    RIR::MESH::EDITING::editMeshNode mesh;
    RIR::MATH::matrix4<float> matrix;
    unsigned toothPosition = NO_TOOTH;
};

// One stage of the time line.
struct timeLineStage
{
    enum KIND : std::int32_t
    {
        LAYER_STAGE = 0,
        ITEM_STAGE = 1,
        INTERMEDIATE_STAGE = 2,
    };

    std::wstring caption;
    std::int32_t kind = LAYER_STAGE;
    // The layer reached (layer stage) or the target layer of the pair.
    std::uint64_t layer = 0;
    // By tooth position.
    std::array<RIR::MATH::matrix4<float>, 16> toothMatrices;
    // Full path of the stage's model file; deleted with the stage.
    std::string modelFile;
    std::vector<std::unique_ptr<stageItemNode>> labelNodes;

    timeLineStage();
};

class timeLineDescriptor : public stepDataBase
{
public:
    using itemNodes = std::vector<std::unique_ptr<stageItemNode>>;

    timeLineDescriptor();
    timeLineDescriptor(const timeLineDescriptor&) = delete;
    timeLineDescriptor& operator=(const timeLineDescriptor&) = delete;
    // Resets, so the stage files go too.
    ~timeLineDescriptor() override;

    // Deletes each stage's model file (a failure is ignored), then empties every list.
    void reset() override;
    // At least one stage.
    bool isComputed() const override;
    // Nothing to write: true.
    bool saveToXML(xmlElement* parent, const std::string& folder, callBack* progress) override;
    // Resets; true.
    bool openFromXML(const xmlElement* element) override;
    // A time line is not copied: does nothing.
    void copyTo(timeLineDescriptor& target, std::vector<std::string>& files) const;

    std::vector<std::unique_ptr<timeLineStage>> stages;
    // Per layer index: the nodes of the layer's attachments, brackets and derived brackets.
    std::vector<itemNodes> layerAttachments;
    std::vector<itemNodes> layerBrackets;
    std::vector<itemNodes> layerDerivedBrackets;
};
