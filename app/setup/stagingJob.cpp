#include "app/setup/stagingJob.h"

#include "app/setup/setupDescriptor.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/system/callBack.h"
#include "platform/messageBox.h"

#include <list>
#include <memory>

namespace
{

using itemNodes = timeLineDescriptor::itemNodes;

int answer(const stagingJob& job, unsigned textId, unsigned boxType)
{
    return job.answerer ? job.answerer(textId, boxType) : 0;
}

// The pairs' records and one more for the base layer's stage.
std::size_t countRecords(const stagingJob& job, std::uint64_t layers)
{
    const virtualSetupModifier& modifier = *job.modifier;
    const toothSegmentationDescriptor& segmentation = job.setup->segmentation;
    std::size_t total = 0;
    for (std::uint64_t k = 0; k + 1 < layers; ++k)
        total += modifier.findStageCount(k, k + 1, segmentation) +
                 (modifier.layerItemsDiffer(k, k + 1, segmentation) ? 1 : 0);
    return total + 1;
}

// Copies of the working set-up's usable labels, in list order.
void copyLabels(const virtualSetupDescriptor& working, std::list<label3dDescriptor>& labels)
{
    labels.clear();
    for (const label3dDescriptor& label : working.labels)
        if (label.isComputed())
        {
            labels.emplace_back();
            label.copyAllTo(labels.back());
        }
}

// One node per item of each layer, placed as the item is drawn.
template <class Item>
void appendItemNodes(std::vector<itemNodes>& target, const virtualSetupModifier& modifier, std::uint64_t layers,
                     std::list<Item> vsLayerDescriptor::*list, RIR::RENDERING::renderer* renderer)
{
    target.reserve(layers);
    for (std::uint64_t L = 0; L < layers; ++L)
    {
        target.emplace_back();
        const vsLayerDescriptor* layer = modifier.getLayer(L);
        if (!layer)
            continue;
        for (const Item& item : layer->*list)
        {
            std::unique_ptr<stageItemNode> node(new stageItemNode());
            if (item.mesh)
                node->mesh.clone(item.mesh);
            node->toothPosition = unsigned(item.index);
            node->matrix = item.placement.getCurrentMatrix() * item.rotMatrix * item.traMatrix * item.bestFitMatrix;
            node->mesh.setRender(renderer);
            node->mesh.renderFlags = RIR::SYSTEM::flags<int>(1);
            target.back().push_back(std::move(node));
        }
    }
}

// Whether a working layer's limits differ from the stored one's; a length difference counts.
bool limitsDiffer(const virtualSetupDescriptor& working, const virtualSetupDescriptor& stored)
{
    if (working.layers.size() != stored.layers.size())
        return true;
    auto s = stored.layers.begin();
    for (auto w = working.layers.begin(); w != working.layers.end(); ++w, ++s)
        for (unsigned k = 0; k < vsLayerDescriptor::LIMIT_COUNT; ++k)
            if (w->stageToothMovement[k].cV() != s->stageToothMovement[k].cV())
                return true;
    return false;
}

void endBusy(const virtualSetupModifier& modifier)
{
    if (modifier.application && modifier.application->stateManager)
        modifier.application->stateManager->setBusy(false);
}

} // namespace

STAGING_RESULT stageSetup(const stagingJob& job)
{
    if (!job.setup || !job.modifier || !job.working || job.modifier->arch != std::int64_t(job.arch))
        return STAGING_NOTHING_TO_STAGE;
    virtualSetupModifier& modifier = *job.modifier;
    timeLineDescriptor& timeLine = job.setup->timeLine;
    if (job.progress)
        job.progress->setValue(1.0f);
    timeLine.reset();

    const std::uint64_t layers = modifier.getLayerCount();
    timeLine.stages.reserve(countRecords(job, layers));
    std::int32_t counter = 1;
    std::list<label3dDescriptor> labels;
    virtualSetupModifier::stageBuild build;
    build.counter = &counter;
    build.segmentation = &job.setup->segmentation;
    build.timeLine = &timeLine;
    build.labels = &labels;
    build.makeLabels = job.labelEditor;
    build.progress = job.progress;
    for (std::uint64_t k = 0; k + 1 < layers; ++k)
    {
        copyLabels(*job.working, labels);
        virtualSetupModifier::point3 rotationLimits, translationLimits;
        if (!modifier.getStageLimits(k + 1, rotationLimits, translationLimits) ||
            !modifier.buildStageModels(k, k + 1, rotationLimits, translationLimits, build))
        {
            // A stage without its model would be shown and exported as if it had one.
            timeLine.reset();
            answer(job, stagingJob::TEXT_WRITE_FAILED, RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONERROR);
            endBusy(modifier);
            return STAGING_WRITE_FAILED;
        }
    }

    RIR::RENDERING::renderer* renderer = modifier.workMesh.getRender();
    appendItemNodes(timeLine.layerAttachments, modifier, layers, &vsLayerDescriptor::attachments, renderer);
    appendItemNodes(timeLine.layerBrackets, modifier, layers, &vsLayerDescriptor::brackets, renderer);
    appendItemNodes(timeLine.layerDerivedBrackets, modifier, layers, &vsLayerDescriptor::derivedBrackets, renderer);

    virtualSetupDescriptor& stored = job.setup->virtualSetup;
    if (limitsDiffer(*job.working, stored))
    {
        std::vector<std::string> files;
        job.working->copyTo(stored, files);
        if (answer(job, stagingJob::TEXT_SAVE_CASE,
                   RIR::PLATFORM::MB_YESNO | RIR::PLATFORM::MB_ICONQUESTION | RIR::PLATFORM::MB_DEFBUTTON2) ==
                RIR::PLATFORM::IDYES &&
            job.saveCase)
            job.saveCase();
    }
    return STAGING_DONE;
}
