#include "app/setup/stageLabels.h"

#include "app/attachments/attachmentDescriptor.h"
#include "app/attachments/label3dModifier.h"
#include "app/segmentation/toothSegmentationDescriptor.h"
#include "app/setup/timeLineDescriptor.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "engine/meshnode/editMeshNode.h"

#include <memory>
#include <string>

using RIR::MESH::EDITING::editMeshNode;

namespace
{
std::string stageNumberText(std::int32_t number, bool withPrefix)
{
    return (withPrefix ? std::string("T-") : std::string()) + std::to_string(number);
}
} // namespace

virtualSetupModifier::stageLabelMaker makeStageLabelMaker(label3dModifier& editor, virtualSetupModifier& modifier,
                                                          const virtualSetupDescriptor& working,
                                                          const toothSegmentationDescriptor& segmentation,
                                                          bool rootMeshes)
{
    return [&editor, &modifier, &working, &segmentation, rootMeshes](timeLineStage& record,
                                                                     const std::list<label3dDescriptor>& labels,
                                                                     std::int32_t stageNumber, bool withPrefix) {
        record.labelNodes.reserve(record.labelNodes.size() + labels.size());
        for (const label3dDescriptor& label : labels)
        {
            const RIR::MATH::matrix4<float> frame =
                label.placement.getCurrentMatrix() * label.rotMatrix * label.traMatrix;
            const RIR::MATH::point3<float> anchor = RIR::MATH::point3<float>(0, 0, 0) * frame;
            editMeshNode* carrier = nullptr;
            unsigned toothPosition = stageItemNode::NO_TOOTH;
            if (label.sceneObjectType == label3dDescriptor::AUXILIARY_MODEL)
                carrier = &modifier.workMesh;
            else if (label.index < segmentation.toothIds.size() && segmentation.toothIds[label.index] >= 0)
            {
                bool extracted = false, fromLayer = false;
                carrier = working.getToothNode(record.layer, unsigned(segmentation.toothIds[label.index]),
                                               segmentation, rootMeshes, true, extracted, fromLayer);
                toothPosition = unsigned(label.index);
            }
            if (!carrier)
                continue;
            label3dDescriptor stageLabel;
            label.copyAllTo(stageLabel);
            stageLabel.numberText = stageNumberText(stageNumber, withPrefix);
            if (!editor.buildLabelOnTooth(true, &stageLabel, carrier, anchor) || !stageLabel.mesh)
                continue;
            std::unique_ptr<stageItemNode> node(new stageItemNode());
            node->mesh.clone(stageLabel.mesh);
            node->matrix = stageLabel.placement.getCurrentMatrix() * stageLabel.rotMatrix * stageLabel.traMatrix;
            node->toothPosition = toothPosition;
            node->mesh.setRender(modifier.workMesh.getRender());
            node->mesh.renderFlags = RIR::SYSTEM::flags<int>(1);
            record.labelNodes.push_back(std::move(node));
        }
    };
}
