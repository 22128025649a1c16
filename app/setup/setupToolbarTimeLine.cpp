// The set-up toolbar serves the time line of the case's first model set to the set-up's drawing and
// exports: the stage records, each layer's item lists, the teeth of a layer and their positions.
#include "app/setup/setupToolbar.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "engine/gui/item.h"
#include "engine/meshnode/editMeshNode.h"

using namespace RIR;

namespace
{

setupDescriptor* caseSetup(applicationInterface* app, unsigned arch)
{
    orthoWorkSheet* sheet = openOrthoCase(app);
    orthoModelSet* scans = sheet && sheet->getModelSetCount() > 0 ? sheet->getOrthoModelSet(0) : nullptr;
    return scans && arch < orthoModelSet::ARCHES ? &scans->setups[arch] : nullptr;
}

setupPlacedMesh placedFrom(stageItemNode& node)
{
    setupPlacedMesh placed;
    placed.mesh = &node.mesh;
    placed.placement = node.matrix;
    placed.toothIndex = node.toothPosition;
    return placed;
}

std::vector<std::vector<setupPlacedMesh>> placedLists(const std::vector<timeLineDescriptor::itemNodes>& layers)
{
    std::vector<std::vector<setupPlacedMesh>> lists(layers.size());
    for (std::size_t l = 0; l < layers.size(); ++l)
        for (const std::unique_ptr<stageItemNode>& node : layers[l])
            if (node)
                lists[l].push_back(placedFrom(*node));
    return lists;
}

void addSource(std::vector<const void*>& source, const std::vector<timeLineDescriptor::itemNodes>& layers)
{
    source.push_back(&layers);
    for (const timeLineDescriptor::itemNodes& nodes : layers)
    {
        source.push_back(reinterpret_cast<const void*>(nodes.size()));
        for (const std::unique_ptr<stageItemNode>& node : nodes)
            source.push_back(node.get());
    }
}

const std::vector<setupPlacedMesh>* layerList(const std::vector<std::vector<setupPlacedMesh>>& lists, std::int32_t layer)
{
    return layer >= 0 && std::size_t(layer) < lists.size() ? &lists[std::size_t(layer)] : nullptr;
}

} // namespace

const setupToolbar::servedTimeLine* setupToolbar::served(unsigned arch) const
{
    setupDescriptor* setup = caseSetup(application, arch);
    if (!setup)
        return nullptr;
    timeLineDescriptor& line = setup->timeLine;
    std::vector<const void*> source{setup, reinterpret_cast<const void*>(line.stages.size())};
    for (const std::unique_ptr<timeLineStage>& stage : line.stages)
    {
        source.push_back(stage.get());
        for (const std::unique_ptr<stageItemNode>& label : stage->labelNodes)
            source.push_back(label.get());
    }
    addSource(source, line.layerAttachments);
    addSource(source, line.layerBrackets);
    addSource(source, line.layerDerivedBrackets);
    servedTimeLine& served = timeLines[arch];
    if (served.source == source)
        return &served;
    served.source = source;
    served.stages.clear();
    for (const std::unique_ptr<timeLineStage>& stage : line.stages)
    {
        setupStageRecord record;
        record.displayName = stage->caption;
        record.kind = stage->kind;
        record.layerIndex = std::int32_t(stage->layer);
        record.toothMatrices = stage->toothMatrices;
        record.modelFile = stage->modelFile;
        for (const std::unique_ptr<stageItemNode>& label : stage->labelNodes)
            if (label)
                record.labels.push_back(placedFrom(*label));
        served.stages.push_back(record);
    }
    served.attachments = placedLists(line.layerAttachments);
    served.brackets = placedLists(line.layerBrackets);
    served.derivedBrackets = placedLists(line.layerDerivedBrackets);
    return &served;
}

std::size_t setupToolbar::getStageCount(unsigned arch) const
{
    const servedTimeLine* line = served(arch);
    return line ? line->stages.size() : 0;
}

const setupStageRecord* setupToolbar::getStage(unsigned arch, std::size_t index) const
{
    const servedTimeLine* line = served(arch);
    return line && index < line->stages.size() ? &line->stages[index] : nullptr;
}

const std::vector<setupPlacedMesh>* setupToolbar::getAttachments(unsigned arch, std::int32_t layer) const
{
    const servedTimeLine* line = served(arch);
    return line ? layerList(line->attachments, layer) : nullptr;
}

const std::vector<setupPlacedMesh>* setupToolbar::getBrackets(unsigned arch, std::int32_t layer) const
{
    const servedTimeLine* line = served(arch);
    return line ? layerList(line->brackets, layer) : nullptr;
}

const std::vector<setupPlacedMesh>* setupToolbar::getDerivedBrackets(unsigned arch, std::int32_t layer) const
{
    const servedTimeLine* line = served(arch);
    return line ? layerList(line->derivedBrackets, layer) : nullptr;
}

MESH::EDITING::editMeshNode* setupToolbar::getToothNode(unsigned arch, std::int32_t layer, unsigned tooth,
                                                        bool withRoot, bool& extracted) const
{
    const setupDescriptor* setup = caseSetup(application, arch);
    if (!setup)
        return nullptr;
    bool gone = false;
    MESH::EDITING::editMeshNode* node = setup->virtualSetup.getToothNode(
        layer > 0 ? std::uint64_t(layer) : 0, tooth, setup->segmentation, withRoot, gone);
    if (node)
        extracted = gone;
    return node;
}

bool setupToolbar::getToothPosition(unsigned arch, unsigned tooth, unsigned& position) const
{
    const setupDescriptor* setup = caseSetup(application, arch);
    if (!setup)
        return false;
    const std::vector<int>& ids = setup->segmentation.toothIds;
    for (std::size_t p = 0; p < ids.size(); ++p)
        if (ids[p] == int(tooth))
        {
            position = unsigned(p);
            return true;
        }
    return false;
}

bool setupToolbar::getToothCentre(unsigned arch, unsigned position, MATH::point3<float>& centre) const
{
    const setupDescriptor* setup = caseSetup(application, arch);
    MESH::EDITING::editMeshNode* crown = setup ? setup->segmentation.teeth.getModel(position) : nullptr;
    if (!crown || crown->vn() == 0)
        return false;
    centre = crown->computedBoundingBoxRef(false).getCenter();
    return true;
}

bool setupToolbar::showsItems(ITEM_KIND kind) const
{
    const TOGGLE toggle = kind == ITEMS_LABELS        ? TOGGLE_NUMBERS
                          : kind == ITEMS_ATTACHMENTS ? TOGGLE_ATTACHMENTS
                          : kind == ITEMS_BRACKETS    ? TOGGLE_BRACKETS
                                                      : TOGGLE_DERIVED_BRACKETS;
    return toggles[toggle] && toggles[toggle]->isSelected();
}
