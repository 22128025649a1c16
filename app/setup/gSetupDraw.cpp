// The set-up in the main window: the arch models, the animated teeth while the set-up animation plays
// and the items of the stage each arch shows.
#include "app/setup/gSetup.h"

#include "app/setup/setupAnimation.h"
#include "app/setup/virtualSetupModifier.h"
#include "app/shell/renderArchModels.h"
#include "common/case/modelSet.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"

using RIR::MESH::EDITING::editMeshNode;
using matrix4 = RIR::MATH::matrix4<float>;

namespace
{

const unsigned long SHOW_UPPER = 0, SHOW_LOWER = 1, SHOW_BOTH = 2;

void renderUnder(RIR::RENDERING::renderingContext* context, editMeshNode* node, const matrix4& world)
{
    RIR::RENDERING::transformState state;
    state.initWorldMatrix(world);
    context->transformStack->pushTransformState(state, true);
    node->render(context);
    context->transformStack->popTransformState(true);
}

using renderingChange = void (applicationInterface::*)(RIR::MESH::meshInterface*) const;

// A layer's attachments, brackets and third list, each with its switch and how it is drawn.
struct itemList
{
    setupToolset::ITEM_KIND kind;
    const std::vector<setupPlacedMesh>* items;
    renderingChange rendering;
};

std::array<itemList, 3> layerItems(const setupToolset& tools, unsigned arch, std::int32_t layer)
{
    return {{{setupToolset::ITEMS_ATTACHMENTS, tools.getAttachments(arch, layer),
              &applicationInterface::changeMeshRenderingToAttachment},
             {setupToolset::ITEMS_BRACKETS, tools.getBrackets(arch, layer),
              &applicationInterface::changeMeshRenderingToBracket},
             {setupToolset::ITEMS_DERIVED_BRACKETS, tools.getDerivedBrackets(arch, layer),
              &applicationInterface::changeMeshRenderingToBracket}}};
}

} // namespace

const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& gSetup::getDrawDelegate()
{
    if (!drawDelegate.get())
        drawDelegate = RIR::SYSTEM::makeSharedDelegate<&gSetup::drawSetup>(this);
    return drawDelegate;
}

matrix4 gSetup::computeAnimatedToothMatrix(unsigned position, unsigned arch) const
{
    setupAnimation* animation = tools ? tools->getAnimation() : nullptr;
    if (!animation || arch >= setupAnimation::ARCHES || position >= setupStageRecord::TOOTH_COUNT)
        return matrix4::IDENTITY();
    const auto& nodes = animation->nodes[arch];
    const std::uint64_t k = animation->segments[arch];
    if (k + 1 >= nodes.size() || !nodes[k] || !nodes[k + 1])
        return matrix4::IDENTITY();
    const setupStageRecord* from = getStage(arch, std::size_t(nodes[k]->stageIndex));
    const setupStageRecord* to = getStage(arch, std::size_t(nodes[k + 1]->stageIndex));
    if (!from || !to)
        return matrix4::IDENTITY();
    RIR::MATH::point3<float> centre(0.0f, 0.0f, 0.0f);
    tools->getToothCentre(arch, position, centre);
    return virtualSetupModifier::interpolatePlacement(centre, from->toothMatrices[position],
                                                      to->toothMatrices[position], animation->panel.getT());
}

void gSetup::drawStageTeeth(RIR::RENDERING::renderingContext* context, unsigned arch, std::int32_t layer,
                            const toothWorlds& worlds) const
{
    if (!context || !context->transformStack)
        return;
    unsigned rank = 0;
    for (unsigned tooth = 0; tooth < setupStageRecord::TOOTH_COUNT; ++tooth)
    {
        bool extracted = false;
        editMeshNode* node = getToothNode(arch, layer, tooth, false, extracted);
        if (!node)
            continue;
        // The states are by tooth position: the tooth's own, found by its number.
        unsigned position = rank++;
        getToothPosition(arch, tooth, position);
        if (position >= worlds.size())
            continue;
        if (appInterface)
        {
            if (extracted)
                appInterface->changeMeshRenderingToToothWithVertexColor(node);
            else
                appInterface->changeMeshRenderingToTooth(node);
        }
        renderUnder(context, node, worlds[position]);
    }
}

void gSetup::drawAnimatedTeeth(RIR::RENDERING::renderingContext* context, unsigned arch, std::int32_t layer,
                               const matrix4& placement, const matrix4& world) const
{
    toothWorlds worlds;
    for (unsigned p = 0; p < worlds.size(); ++p)
        worlds[p] = computeAnimatedToothMatrix(p, arch) * placement * world;
    drawStageTeeth(context, arch, layer, worlds);
    const std::array<itemList, 3> lists = layerItems(*tools, arch, layer);
    for (unsigned p = 0; p < worlds.size(); ++p)
        for (const auto& list : lists)
        {
            if (!list.items || !tools->showsItems(list.kind))
                continue;
            for (const setupPlacedMesh& item : *list.items)
                if (item.mesh && item.toothIndex == p)
                {
                    if (appInterface)
                        (appInterface->*list.rendering)(item.mesh);
                    renderUnder(context, item.mesh, item.placement * worlds[p]);
                }
        }
}

void gSetup::drawStageItems(RIR::RENDERING::renderingContext* context, unsigned arch, const setupStageRecord& stage,
                            const matrix4& placement, const matrix4& world) const
{
    auto draw = [&](const setupPlacedMesh& item, renderingChange rendering) {
        if (appInterface)
            (appInterface->*rendering)(item.mesh);
        const matrix4 tooth = item.toothIndex < setupStageRecord::TOOTH_COUNT ? stage.toothMatrices[item.toothIndex]
                                                                             : matrix4::IDENTITY();
        renderUnder(context, item.mesh, item.placement * tooth * placement * world);
    };
    if (tools->showsItems(setupToolset::ITEMS_LABELS))
        for (const setupPlacedMesh& label : stage.labels)
            if (label.mesh)
                draw(label, &applicationInterface::changeMeshRenderingToLabel3D);
    const std::array<itemList, 3> lists = layerItems(*tools, arch, stage.layerIndex);
    for (const auto& list : lists)
        if (list.items && tools->showsItems(list.kind))
            for (const setupPlacedMesh& item : *list.items)
                if (item.mesh && item.mesh->fn() > 0)
                    draw(item, list.rendering);
}

void gSetup::drawSetup(const RIR::RENDERING::transformState* state, RIR::RENDERING::renderingContext* context)
{
    workSheet* sheet = appInterface ? appInterface->getWorkSheet() : nullptr;
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    if (!set || !state || !context || !context->transformStack)
        return;
    std::array<editMeshNode*, setupAnimation::ARCHES> models{{set->getMesh(0, true), set->getMesh(1, true)}};
    for (editMeshNode* model : models)
        if (model)
        {
            if (model->stageMarker == -1)
                appInterface->changeMeshRenderingToNormal(model);
            else
                appInterface->changeMeshRenderingToToothWithVertexColor(model);
        }
    setupAnimation* animation = tools ? tools->getAnimation() : nullptr;
    if (animation)
    {
        std::array<setupAnimation::archView, setupAnimation::ARCHES> views;
        for (unsigned arch = 0; arch < setupAnimation::ARCHES; ++arch)
        {
            views[arch].model = models[arch];
            for (unsigned p = 0; p < setupAnimation::TOOTH_COUNT; ++p)
                tools->getToothCentre(arch, p, views[arch].centres[p]);
        }
        animation->render(views);
    }
    const unsigned long selection = sheet->showModelMode.cV();
    const bool placed = sheet->openMouth.cV();
    const matrix4 world = state->world().cV();
    renderArchModels(context, models[0], models[1], set->getOpenMouthUpperTransform(),
                     set->getOpenMouthLowerTransform(), selection, placed, world);
    if (!tools)
        return;
    for (unsigned arch = 0; arch < setupAnimation::ARCHES; ++arch)
    {
        if (!(selection == SHOW_BOTH || (arch == 0 && selection == SHOW_UPPER) || (arch == 1 && selection == SHOW_LOWER)))
            continue;
        const matrix4 placement = !placed       ? matrix4::IDENTITY()
                                  : arch == 0 ? set->getOpenMouthUpperTransform()
                                              : set->getOpenMouthLowerTransform();
        if (animation && animation->isPlaying() && hasStages(arch))
        {
            const auto& nodes = animation->nodes[arch];
            const std::uint64_t next = animation->segments[arch] + 1;
            if (next < nodes.size() && nodes[next])
                drawAnimatedTeeth(context, arch, std::int32_t(nodes[next]->index), placement, world);
            continue;
        }
        const int chosen = getSelectedLayer(arch);
        if (const setupStageRecord* stage = chosen >= 0 ? getStage(arch, std::size_t(chosen)) : nullptr)
            drawStageItems(context, arch, *stage, placement, world);
    }
}
