#include "app/segmentation/toothSegmentationDescriptor.h"
#include "app/setup/timeLineDescriptor.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "app/setup/virtualSetupModifier.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "engine/system/callBack.h"
#include "engine/system/winBase.h"

#include <memory>

namespace
{

using RIR::MESH::EDITING::editMeshNode;
using matrix4 = virtualSetupModifier::matrix4;
using stageBuild = virtualSetupModifier::stageBuild;

const RIR::CORE::color DEFAULT_GUM_COLOUR(202, 144, 144, 255);
const RIR::CORE::color DEFAULT_TOOTH_COLOUR(200, 200, 200, 255);

// Every position's matrix in a layer.
std::array<matrix4, vsLayerDescriptor::TOOTH_COUNT> layerMatrices(const vsLayerDescriptor& layer)
{
    std::array<matrix4, vsLayerDescriptor::TOOTH_COUNT> matrices;
    for (unsigned t = 0; t < vsLayerDescriptor::TOOTH_COUNT; ++t)
        matrices[t] = layer.getToothMatrix(t);
    return matrices;
}

bool hasFaces(const editMeshNode* node)
{
    return node && node->fn() > 0;
}

void advance(const stageBuild& build, float step)
{
    if (build.progress)
        build.progress->incrementOf(step);
}

} // namespace

void virtualSetupModifier::buildArchModel(const editMeshNode& base, const std::vector<const editMeshNode*>& teeth,
                                          const std::vector<matrix4>& matrices, editMeshNode& out,
                                          const RIR::CORE::color& baseColour, const RIR::CORE::color& toothColour)
{
    std::vector<const editMeshNode*> nodes{&base};
    nodes.insert(nodes.end(), teeth.begin(), teeth.end());
    std::vector<matrix4> placements{matrix4::IDENTITY()};
    placements.insert(placements.end(), matrices.begin(), matrices.end());
    out.clear();
    out.buildFrom(nodes, placements);
    out.setVertexColor(baseColour);
    for (unsigned f = base.fn(); f < out.fn(); ++f)
        for (unsigned k = 0; k < 3; ++k)
            out.vCol(f, k) = toothColour;
}

bool virtualSetupModifier::writeStageModel(const std::string& file, std::uint64_t layer, bool separateTeeth,
                                           bool rootMeshes) const
{
    const editMeshNode* base = gingivaEditor.gingivaMesh;
    if (!base)
        return false;
    std::vector<const editMeshNode*> teeth;
    std::vector<matrix4> matrices;
    const toothSegmentationDescriptor* segmentation = currentSegmentation();
    if (separateTeeth && descriptor && segmentation)
        for (unsigned k = 0; k < vsLayerDescriptor::TOOTH_COUNT; ++k)
        {
            bool extracted = false, fromLayer = false;
            if (const editMeshNode* node =
                    descriptor->getToothNode(layer, k, *segmentation, rootMeshes, true, extracted, fromLayer))
            {
                teeth.push_back(node);
                matrices.push_back(gingivaEditor.toothMatrices[k]);
            }
        }
    const applicationSettingsInterface* settings = application ? application->settings : nullptr;
    std::unique_ptr<editMeshNode> out(new editMeshNode());
    buildArchModel(*base, teeth, matrices, *out,
                   settings ? settings->FaceMaterialGengiva.frontAmbient.cV() : DEFAULT_GUM_COLOUR,
                   settings ? settings->FaceMaterialTooth.frontAmbient.cV() : DEFAULT_TOOTH_COLOUR);
    return out->writeEm2ToFile(file, true, false, false, false, false, nullptr);
}

bool virtualSetupModifier::buildStageModels(std::uint64_t from, std::uint64_t to, const point3& rotationLimits,
                                            const point3& translationLimits, const stageBuild& build)
{
    const vsLayerDescriptor* layerFrom = getLayer(from);
    const vsLayerDescriptor* layerTo = getLayer(to);
    std::string folder;
    if (!build.segmentation || !build.timeLine || !build.counter || !layerFrom || !layerTo || !application ||
        !application->getScratchFolder(folder))
        return false;
    const toothSegmentationDescriptor& segmentation = *build.segmentation;
    std::vector<std::unique_ptr<timeLineStage>>& stages = build.timeLine->stages;
    const bool itemsDiffer = layerItemsDiffer(from, to, segmentation);
    const std::uint64_t n = findStageCount(from, to, rotationLimits, translationLimits, segmentation);
    if (build.progress)
        build.progress->setValue(1.0f);
    currentLayer = to;
    const float step = 98.0f / (float(n) + (itemsDiffer ? 1.0f : 0.0f));
    folder += "/";
    const bool withLabels = build.makeLabels && build.labels && !build.labels->empty();
    const bool tree = treeFlag.cV();

    // A record is whole once its model file is written; a failure stops the pair there.
    auto appendWritten = [&](timeLineStage* record, std::uint64_t layer) {
        stages.emplace_back(record);
        RIR::SYSTEM::winBase::getUniqueFilename(record->modelFile, folder, "tlm_", ".tmp", true, false, true);
        return !record->modelFile.empty() &&
               writeStageModel(record->modelFile, layer, build.separateTeeth, build.rootMeshes);
    };
    // The teeth as a layer places them, every tooth with its root's faces moving the gum.
    auto placeAsLayer = [&](const vsLayerDescriptor& layer, timeLineStage& record) {
        record.toothMatrices = layerMatrices(layer);
        for (unsigned t = 0; t < vsLayerDescriptor::TOOTH_COUNT; ++t)
            if (hasFaces(segmentation.rootedTeeth.getModel(t)))
                gingivaEditor.setToothMatrix(t, record.toothMatrices[t], true);
        gingivaEditor.applyChanges(tree);
    };

    if (from == 0)
    {
        timeLineStage* record = new timeLineStage();
        placeAsLayer(baseLayer, *record);
        record->caption = application->getTranslation(arch == 0 ? TEXT_UPPER_ARCH : TEXT_LOWER_ARCH);
        record->kind = timeLineStage::LAYER_STAGE;
        record->layer = 0;
        if (!appendWritten(record, 0))
            return false;
    }
    if (itemsDiffer)
    {
        advance(build, step);
        timeLineStage* record = new timeLineStage();
        placeAsLayer(*layerFrom, *record);
        record->kind = timeLineStage::ITEM_STAGE;
        record->layer = to;
        if (!appendWritten(record, to))
            return false;
        if (withLabels)
            build.makeLabels(*record, *build.labels, *build.counter, true);
    }
    for (std::uint64_t f = 1; f <= n; ++f)
    {
        advance(build, step);
        const float u = stageFraction(f, n);
        timeLineStage* record = new timeLineStage();
        for (unsigned b = 0; b < vsLayerDescriptor::TOOTH_COUNT; ++b)
        {
            editMeshNode* crown = segmentation.teeth.getModel(b);
            if (!hasFaces(crown))
                continue;
            const matrix4 M = interpolatePlacement(crown->computedBoundingBoxRef(false).getCenter(),
                                                   layerFrom->getToothMatrix(b), layerTo->getToothMatrix(b), u);
            gingivaEditor.setToothMatrix(b, M, true);
            record->toothMatrices[b] = M;
        }
        gingivaEditor.applyChanges(tree);
        record->kind = timeLineStage::INTERMEDIATE_STAGE;
        record->layer = to;
        if (!appendWritten(record, to))
            return false;
        if (withLabels)
        {
            record->labelNodes.clear();
            build.makeLabels(*record, *build.labels, *build.counter, false);
        }
        ++*build.counter;
    }
    timeLineStage& last = *stages.back();
    last.kind = timeLineStage::LAYER_STAGE;
    last.caption = layerTo->caption;
    return true;
}
