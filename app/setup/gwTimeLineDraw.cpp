// The time-line window's stage drawing: each arch's current stage in the window, on the per-arch scene
// nodes, and the shown stages in the two previews. Nothing is drawn while a job of the window runs or
// "BUSY" is set, since the jobs rebuild the models and the layers drawn here.
#include "app/setup/gwTimeLine.h"
#include "app/setup/setupRendering.h"

#include "app/segmentation/toothSegmentationDescriptor.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/wizard/gwPreview.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"

using namespace RIR;
using MESH::EDITING::editMeshNode;

namespace
{
enum LOOK
{
    LOOK_GINGIVA,
    LOOK_TOOTH,
    LOOK_SELECTED_TOOTH,
    LOOK_ATTACHMENT,
    LOOK_BRACKET,
};

void applyLook(const applicationInterface* app, editMeshNode* mesh, LOOK look)
{
    if (!app)
        return;
    switch (look)
    {
    case LOOK_GINGIVA:
        app->changeMeshRenderingToGengiva(mesh);
        break;
    case LOOK_TOOTH:
        app->changeMeshRenderingToTooth(mesh);
        break;
    case LOOK_SELECTED_TOOTH:
        if (app->settings)
            app->changeMeshRendering(mesh, app->settings->FaceMaterialSelectedTooth, false, 255);
        break;
    case LOOK_ATTACHMENT:
        app->changeMeshRenderingToAttachment(mesh);
        break;
    case LOOK_BRACKET:
        app->changeMeshRenderingToBracket(mesh);
        break;
    }
}


// The position of a crown index in the tooth list; false when the arch has no such tooth.
bool positionOf(const toothSegmentationDescriptor& teeth, unsigned crown, unsigned& position)
{
    for (unsigned p = 0; p < teeth.toothIds.size(); ++p)
        if (teeth.toothIds[p] == int(crown))
        {
            position = p;
            return true;
        }
    return false;
}
} // namespace

bool gwTimeLine::drawingAllowed() const
{
    return !jobRunning.load() && !busy() && modifier;
}

editMeshNode* gwTimeLine::stageTooth(const toothSegmentationDescriptor& teeth, std::uint64_t L, unsigned position,
                                     bool& plug)
{
    plug = false;
    const vsLayerDescriptor* layer = modifier->getLayer(L);
    const unsigned crown = unsigned(teeth.toothIds[position]);
    if (layer && L >= 1 && layer->isExtracted(crown))
    {
        plug = true;
        return teeth.plugs.getModel(position);
    }
    if (L == 0 || working.layers.empty() || !layer)
        return teeth.teeth.getModel(position);
    if (layer->ipr.teeth.modelCount() < position + 1)
        return nullptr;
    editMeshNode* own = layer->ipr.teeth.getModel(position);
    return own && own->fn() > 0 ? own : teeth.teeth.getModel(position);
}

void gwTimeLine::drawStage(RENDERING::renderingContext* context, unsigned arch, const timeLineStage& stage,
                           const matrix4& world, bool items, bool nodeLooks)
{
    const toothSegmentationDescriptor* teeth = segmentation();
    if (!context || !teeth)
        return;
    unsigned n = 0;
    for (unsigned j = 0; j < vsLayerDescriptor::TOOTH_COUNT && n < stage.toothMatrices.size(); ++j)
    {
        unsigned k = 0;
        if (!positionOf(*teeth, j, k))
            continue;
        bool plug = false;
        editMeshNode* model = stageTooth(*teeth, stage.layer, k, plug);
        if (!model)
            continue;
        const LOOK look = arch == 1 && (nodeLooks || !plug) ? LOOK_SELECTED_TOOTH : plug ? LOOK_GINGIVA : LOOK_TOOTH;
        applyLook(appInterface, model, look);
        renderAt(context, model, stage.toothMatrices[n] * world, matrix4::IDENTITY());
        ++n;
        ++drawnMeshes;
    }
    const vsLayerDescriptor* layer = items ? modifier->getLayer(stage.layer) : nullptr;
    if (!layer)
        return;
    auto drawItem = [&](const attachmentDescriptor& item, LOOK look)
    {
        if (!item.mesh || item.index >= stage.toothMatrices.size())
            return;
        applyLook(appInterface, item.mesh, look);
        const matrix4 placed = item.placement.getCurrentMatrix() * item.rotMatrix * item.traMatrix * item.bestFitMatrix;
        renderAt(context, item.mesh, stage.toothMatrices[std::size_t(item.index)] * world, placed);
        ++drawnMeshes;
    };
    for (const attachmentDescriptor& item : layer->attachments)
        drawItem(item, LOOK_ATTACHMENT);
    for (const bracketDescriptor& item : layer->brackets)
        drawItem(item, LOOK_BRACKET);
}

void gwTimeLine::onLastMileRender()
{
    drawnMeshes = 0;
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!drawingAllowed() || !context || !transformState)
        return;
    const matrix4 world = transformState->world().cV();
    for (unsigned arch = 0; arch < 2; ++arch)
        if (const timeLineStage* stage = currentStages[arch])
        {
            applyLook(appInterface, &gingivaModels[arch], arch == 0 ? LOOK_GINGIVA : LOOK_SELECTED_TOOTH);
            renderAt(context, &gingivaModels[arch], world, matrix4::IDENTITY());
            ++drawnMeshes;
            drawStage(context, arch, *stage, world, true, false);
        }
}

void gwTimeLine::renderArchStage(SG::node* node)
{
    drawnMeshes = 0;
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    const unsigned arch = node && node == archNodes[1] ? 1u : 0u;
    const timeLineStage* stage = currentStages[arch];
    if (!drawingAllowed() || !context || !stage)
        return;
    // The node's own transform is the current one of the traversal.
    applyLook(appInterface, &gingivaModels[arch], arch == 0 ? LOOK_GINGIVA : LOOK_SELECTED_TOOTH);
    renderAt(context, &gingivaModels[arch], matrix4::IDENTITY(), matrix4::IDENTITY());
    ++drawnMeshes;
    drawStage(context, arch, *stage, matrix4::IDENTITY(), false, true);
}

void gwTimeLine::drawPreview(unsigned k)
{
    drawnMeshes = 0;
    gwPreview* preview = k < PREVIEWS ? previews[k] : nullptr;
    RENDERING::renderingContext* context = preview ? static_cast<GUI::window*>(preview)->getRenderingContext() : nullptr;
    if (!drawingAllowed() || !context)
        return;
    const unsigned arch = owner.arch.cV();
    // The preview frames its own copy of the model: the same place as the model drawn here.
    const matrix4 world = preview->transformState ? preview->transformState->world().cV() : matrix4::IDENTITY();
    if (previewModels[k].vn() > 0)
    {
        applyLook(appInterface, &previewModels[k], arch == 0 ? LOOK_GINGIVA : LOOK_SELECTED_TOOTH);
        renderAt(context, &previewModels[k], world, matrix4::IDENTITY());
        ++drawnMeshes;
    }
    if (shownStages[k])
        drawStage(context, arch, *shownStages[k], world, false, false);
}
