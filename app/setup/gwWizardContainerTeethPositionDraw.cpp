// The teeth-position step's scene drawing and the building and playing of its animation frames.
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "app/setup/setupRendering.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/segmentation/toothSegmentationDescriptor.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "common/frame/winMainInterface.h"
#include "common/tools/gwObjPosition.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "common/wizard/gToolboxPlane.h"
#include "engine/gui/guiController.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"

#include <chrono>

using namespace RIR;
using M4 = MATH::matrix4<float>;
using MESH::EDITING::editMeshNode;

namespace
{
const unsigned char OPAQUE = 255;

// The frames' share of the progress; the rest is the gingiva's hand-over and the end.
const std::uint64_t FRAMES_PROGRESS = 90;
const float GINGIVA_PROGRESS = 99.0f;
const float DONE_PROGRESS = 100.0f;

// Draws node under world with its own placement.

CORE::color halfway(const CORE::color& a, const CORE::color& b)
{
    auto mid = [](unsigned char x, unsigned char y) { return static_cast<unsigned char>((unsigned(x) + y) / 2); };
    return CORE::color(mid(a.r, b.r), mid(a.g, b.g), mid(a.b, b.b), mid(a.a, b.a));
}
} // namespace

gwWizardContainerTeethPosition::scenePlan gwWizardContainerTeethPosition::planScene(const float sliderValues[4])
{
    scenePlan plan;
    auto alpha = [](float v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); };
    plan.teeth[0] = alpha(sliderValues[0]);
    plan.gingiva[0] = alpha(sliderValues[1]);
    plan.teeth[1] = alpha(sliderValues[2]);
    plan.gingiva[1] = alpha(sliderValues[3]);
    unsigned char* all[4] = {&plan.teeth[0], &plan.gingiva[0], &plan.teeth[1], &plan.gingiva[1]};
    for (unsigned char* a : all)
        plan.twoPasses = plan.twoPasses || *a < OPAQUE;
    // Everything through the blended path once one part is translucent, so that the parts hide
    // each other in the right order.
    if (plan.twoPasses)
        for (unsigned char* a : all)
            if (*a == OPAQUE)
                *a = OPAQUE - 1;
    return plan;
}

bool gwWizardContainerTeethPosition::isExtractedInCurrentLayer(unsigned position, unsigned arch) const
{
    const virtualSetupModifier* m = arch < ARCHES ? archModifiers[arch].get() : nullptr;
    const toothSegmentationDescriptor* segmentation = m ? m->currentSegmentation() : nullptr;
    const vsLayerDescriptor* layer = m ? m->getLayer(m->currentLayer) : nullptr;
    if (!segmentation || !layer || position >= segmentation->toothIds.size())
        return false;
    return layer->isExtracted(static_cast<unsigned>(segmentation->toothIds[position]));
}

M4 gwWizardContainerTeethPosition::toothMatrix(unsigned position, unsigned arch) const
{
    if (animation.isPlaying() && !working.cV())
        if (const setupAnimation::node* frame = animation.currentNode(arch))
            if (position < setupAnimation::TOOTH_COUNT)
                return frame->toothMatrices[position];
    return models[arch][position]->getTra();
}

void gwWizardContainerTeethPosition::drawTooth(unsigned position, unsigned arch, const M4& world, unsigned char alpha,
                                               bool distanceColours, bool highlighted)
{
    gwObjPosition* step = getStep();
    RENDERING::renderingContext* context = step ? static_cast<GUI::window*>(step)->getRenderingContext() : nullptr;
    if (!context || arch >= getGroupCount() || position >= getModelsCount(arch) || alpha == 0 ||
        isExtractedInCurrentLayer(position, arch))
        return;
    editMeshNode* mesh = models[arch][position]->mesh;
    if (!mesh || !mesh->isVisible())
        return;
    if (appInterface && appInterface->settings)
    {
        RENDERING::RENDERSTATE::materialstate material;
        appInterface->settings->FaceMaterialTooth.clone(material);
        if (highlighted)
        {
            const auto& selected = appInterface->settings->FaceMaterialSelectedTooth;
            material.frontDiffuse.setValue(halfway(material.frontDiffuse.cV(), selected.frontDiffuse.cV()));
            material.backDiffuse.setValue(halfway(material.backDiffuse.cV(), selected.backDiffuse.cV()));
        }
        appInterface->changeMeshRendering(mesh, material, distanceColours, alpha);
    }
    const M4 archWorld = arch < groupTransforms.size() ? groupTransforms[arch] * world : world;
    renderAt(context, mesh, archWorld, toothMatrix(position, arch));
}

void gwWizardContainerTeethPosition::drawTeeth(const M4& world, const unsigned char alphas[ARCHES],
                                               bool distanceColours)
{
    for (unsigned arch = 0; arch < ARCHES && arch < getGroupCount(); ++arch)
        for (std::size_t i = 0; i < getModelsCount(arch); ++i)
            drawTooth(static_cast<unsigned>(i), arch, world, alphas[arch], distanceColours, false);
}

void gwWizardContainerTeethPosition::drawGingiva(const M4& world, const unsigned char alphas[ARCHES])
{
    gwObjPosition* step = getStep();
    RENDERING::renderingContext* context = step ? static_cast<GUI::window*>(step)->getRenderingContext() : nullptr;
    if (!context)
        return;
    const bool playing = animation.isPlaying() && !working.cV();
    for (unsigned arch = 0; arch < ARCHES && arch < getGroupCount(); ++arch)
    {
        if (alphas[arch] == 0)
            continue;
        const M4 archWorld = arch < groupTransforms.size() ? groupTransforms[arch] * world : world;
        for (std::size_t k = 0; k < getAuxModelsCount(arch); ++k)
        {
            modelData* record = auxModels[arch][k];
            editMeshNode* mesh = record->mesh;
            // While playing, the arch's gingiva is the animated copy the frames blend.
            if (k == 0 && playing && animatedGingiva[arch] && animatedGingiva[arch]->vn() > 0)
                mesh = animatedGingiva[arch].get();
            if (!mesh || !mesh->isVisible())
                continue;
            M4 placement = record->getTra();
            // After the gingiva come the gum plugs in tooth-position order; a plug shows only where its
            // tooth is extracted, moved as the tooth is.
            if (k > 0)
            {
                const unsigned position = static_cast<unsigned>(k - 1);
                if (position >= getModelsCount(arch) || !isExtractedInCurrentLayer(position, arch))
                    continue;
                placement = toothMatrix(position, arch);
            }
            if (appInterface && appInterface->settings)
                appInterface->changeMeshRendering(mesh, appInterface->settings->FaceMaterialGengiva, false,
                                                  alphas[arch]);
            renderAt(context, mesh, archWorld, placement);
        }
    }
}

void gwWizardContainerTeethPosition::drawSelectionOutline(const M4& world)
{
    if (gwObjPosition* step = getStep())
        step->drawGizmo(world);
}

// ---------------------------------------------------------------- items

namespace
{
// An item on a tooth: its own placement and fitting, then the tooth's matrix.
M4 itemMatrix(const attachmentDescriptor& item, const M4& tooth)
{
    return item.getTra() * item.rotMatrix * item.traMatrix * item.bestFitMatrix * tooth;
}
} // namespace

void gwWizardContainerTeethPosition::drawLayerItems(const M4& world, bool brackets)
{
    gwObjPosition* step = getStep();
    RENDERING::renderingContext* context = step ? static_cast<GUI::window*>(step)->getRenderingContext() : nullptr;
    if (!context)
        return;
    attachmentModifierInterface& editor = brackets ? static_cast<attachmentModifierInterface&>(bracketEditor)
                                                   : static_cast<attachmentModifierInterface&>(attachmentEditor);
    // The gizmo follows the selected item's tooth; it stays at the identity when that tooth is not drawn.
    M4 selectedTooth = M4::IDENTITY();
    for (unsigned arch = 0; arch < ARCHES && arch < getGroupCount(); ++arch)
    {
        const virtualSetupModifier* m = archModifiers[arch].get();
        const vsLayerDescriptor* layer = m ? m->getLayer(m->currentLayer) : nullptr;
        if (!layer)
            continue;
        std::vector<const attachmentDescriptor*> items;
        if (brackets)
            for (const bracketDescriptor& item : layer->brackets)
                items.push_back(&item);
        else
            for (const attachmentDescriptor& item : layer->attachments)
                items.push_back(&item);
        const M4 archWorld = arch < groupTransforms.size() ? groupTransforms[arch] * world : world;
        for (const attachmentDescriptor* item : items)
        {
            const std::uint64_t i = item->index;
            if (i >= getModelsCount(arch) || !models[arch][i]->mesh->isVisible() ||
                isExtractedInCurrentLayer(static_cast<unsigned>(i), arch))
                continue;
            const M4 tooth = toothMatrix(static_cast<unsigned>(i), arch);
            const bool selectedItem = editor.isSelected(item);
            if (selectedItem)
                selectedTooth = tooth;
            if (!item->mesh)
                continue;
            if (appInterface && selectedItem)
                appInterface->changeMeshRenderingToSelectedAttachment(item->mesh);
            else if (appInterface && brackets)
                appInterface->changeMeshRenderingToBracket(item->mesh);
            else if (appInterface)
                appInterface->changeMeshRenderingToAttachment(item->mesh);
            renderAt(context, item->mesh, archWorld, itemMatrix(*item, tooth));
        }
    }
    drawEditorManipulator(editor, context, world, selectedTooth);
}

void gwWizardContainerTeethPosition::drawEditorManipulator(attachmentModifierInterface& editor,
                                                           RENDERING::renderingContext* context, const M4& world,
                                                           const M4& tooth)
{
    editor.drawingContext = context;
    editor.drawManipulator(world, tooth);
    editor.drawingContext = nullptr;
}

void gwWizardContainerTeethPosition::drawAttachments(const M4& world)
{
    drawLayerItems(world, false);
}

void gwWizardContainerTeethPosition::drawBrackets(const M4& world)
{
    drawLayerItems(world, true);
}

void gwWizardContainerTeethPosition::drawLabels(const M4& world)
{
    gwObjPosition* step = getStep();
    RENDERING::renderingContext* context = step ? static_cast<GUI::window*>(step)->getRenderingContext() : nullptr;
    if (!context)
        return;
    M4 selectedModel = M4::IDENTITY();
    for (unsigned arch = 0; arch < ARCHES && arch < getGroupCount(); ++arch)
    {
        const M4 archWorld = arch < groupTransforms.size() ? groupTransforms[arch] * world : world;
        for (const label3dDescriptor& label : workingSetups[arch].labels)
        {
            const std::uint64_t i = label.index;
            M4 model = M4::IDENTITY();
            if (label.sceneObjectType != label3dDescriptor::MAIN_MODEL)
            {
                if (i >= getAuxModelsCount(arch) || !auxModels[arch][i]->mesh->isVisible())
                    continue;
                model = auxModels[arch][i]->getTra();
            }
            else
            {
                if (i >= getModelsCount(arch) || !models[arch][i]->mesh->isVisible() ||
                    isExtractedInCurrentLayer(static_cast<unsigned>(i), arch))
                    continue;
                model = toothMatrix(static_cast<unsigned>(i), arch);
            }
            const bool selectedLabel = labelEditor.isSelected(&label);
            if (selectedLabel)
                selectedModel = model;
            if (!label.mesh)
                continue;
            if (appInterface && selectedLabel)
                appInterface->changeMeshRenderingToSelectedAttachment(label.mesh);
            else if (appInterface)
                appInterface->changeMeshRenderingToLabel3D(label.mesh);
            renderAt(context, label.mesh, archWorld, itemMatrix(label, model));
        }
    }
    drawEditorManipulator(labelEditor, context, world, selectedModel);
}

// ---------------------------------------------------------------- the scene

void gwWizardContainerTeethPosition::drawPass(const M4& world, const scenePlan& plan, bool highlight,
                                              bool distanceColours, bool firstPass)
{
    // Items move with the layer a worker is activating, and the animation shows teeth alone.
    const bool items = !working.cV() && !animation.isPlaying();
    drawGingiva(world, plan.gingiva);
    if (firstPass)
    {
        drawItemsAndPlane(world, items);
        if (highlight)
            drawSelectionOutline(world);
        drawTeeth(world, plan.teeth, false);
        if (distanceColours)
            drawTeeth(world, plan.teeth, true);
        return;
    }
    drawTeeth(world, plan.teeth, distanceColours);
    if (highlight)
    {
        drawSelectionOutline(world);
        for (const objManipulator::positionData* record : manipulator.getConnections())
        {
            if (!record || record->group >= ARCHES)
                continue;
            const unsigned arch = static_cast<unsigned>(record->group);
            const unsigned position = static_cast<unsigned>(record->index);
            drawTooth(position, arch, world, plan.teeth[arch], false, true);
            if (distanceColours)
                drawTooth(position, arch, world, plan.teeth[arch], true, true);
        }
    }
    drawItemsAndPlane(world, items);
}

void gwWizardContainerTeethPosition::drawItemsAndPlane(const M4& world, bool items)
{
    gwObjPosition* step = getStep();
    RENDERING::renderingContext* context = step ? static_cast<GUI::window*>(step)->getRenderingContext() : nullptr;
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (items)
    {
        drawAttachments(world);
        drawBrackets(world);
        drawLabels(world);
        ipr.draw(context, world);
    }
    if (main && main->toolboxPlane && context)
        main->toolboxPlane->render(context, world);
}

void gwWizardContainerTeethPosition::drawScene(void* transformState)
{
    auto* view = static_cast<RENDERING::transformState*>(transformState);
    gwObjPosition* step = getStep();
    RENDERING::renderingContext* context = step ? static_cast<GUI::window*>(step)->getRenderingContext() : nullptr;
    if (!view || !context)
        return;
    float values[4] = {255, 255, 255, 255};
    for (unsigned i = 0; i < 4; ++i)
        if (transparency.sliders[i])
            values[i] = transparency.sliders[i]->value.cV();
    const scenePlan plan = planScene(values);
    const bool highlight = step->gizmoShown();
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    bladeAngle = std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count() / -50;
    ipr.bladeAngle = float(bladeAngle);
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    const bool distanceColours = main && main->toolboxColorRamp && main->toolboxColorRamp->shown.cV();
    const M4 world = view->world().cV();
    scenePasses = 0;
    if (plan.twoPasses)
    {
        RENDERING::RENDERSTATE::zbufferstate noDepth(false, RENDERING::RENDERSTATE::zbufferstate::DF_LEQUAL, false,
                                                     false);
        context->renderStateStack->pushState(noDepth.renderStateId(), &noDepth, true);
        drawPass(world, plan, highlight, distanceColours, true);
        context->renderStateStack->popState(noDepth.renderStateId(), true);
        ++scenePasses;
    }
    drawPass(world, plan, highlight, distanceColours, false);
    ++scenePasses;
}

void gwWizardContainerTeethPosition::bindSceneDrawing()
{
    if (!sceneDelegate)
        sceneDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
            SYSTEM::delegate1::create<&gwWizardContainerTeethPosition::drawScene>(this, nullptr)));
    if (gwObjPosition* step = getStep())
    {
        step->drawDelegate = sceneDelegate;
        for (gwObjPosition* child : step->childViews)
            if (child)
                child->drawDelegate = sceneDelegate;
    }
}

// ---------------------------------------------------------------- the animation

std::array<setupAnimation::archView, gwWizardContainerTeethPosition::ARCHES>
gwWizardContainerTeethPosition::animationViews() const
{
    std::array<setupAnimation::archView, ARCHES> views;
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        views[arch].model = animatedGingiva[arch].get();
        const virtualSetupModifier* m = archModifiers[arch].get();
        const toothSegmentationDescriptor* segmentation = m ? m->currentSegmentation() : nullptr;
        if (!segmentation)
            continue;
        for (unsigned p = 0; p < setupAnimation::TOOTH_COUNT && p < segmentation->teeth.modelCount(); ++p)
            if (editMeshNode* crown = segmentation->teeth.getModel(p))
                views[arch].centres[p] = crown->computedBoundingBoxRef(false).getCenter();
    }
    return views;
}

void gwWizardContainerTeethPosition::draw()
{
    if (!working.cV() && animation.isPlaying())
        animation.render(animationViews());
    gwWizardContainerObjPosition::draw();
}

void gwWizardContainerTeethPosition::buildAnimationFrames()
{
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    auto report = [manager](float value) {
        if (manager)
            manager->progress.setValue(value);
    };
    auto* gui = getGuiController();
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        underGuiMutex(gui, [&] {
            animation.nodes[arch].clear();
            animation.segments[arch] = 0;
        });
        virtualSetupModifier* m = archModifiers[arch].get();
        int code = virtualSetupDescriptor::VALID;
        std::uint64_t position = virtualSetupDescriptor::NO_POSITION;
        if (!m || !workingSetups[arch].isValid(code, position))
            continue;
        const std::uint64_t n = m->getLayerCount();
        std::vector<std::unique_ptr<setupAnimation::node>> frames(n);
        for (std::uint64_t i = 0; i < n; ++i)
        {
            report(float(std::max<std::uint64_t>(1, FRAMES_PROGRESS * (i + 1) / n)));
            frames[i].reset(new setupAnimation::node());
            setupAnimation::node& frame = *frames[i];
            frame.index = i;
            // The activation rebuilds the arch's models that the views draw: never while they draw.
            underGuiMutex(gui, [&] {
                m->treeFlag.setValue(false);
                activateLayer(i, arch);
                m->treeFlag.setValue(true);
                if (i > 0)
                    frame.layer = m->getLayer(i);
                frame.mesh.clone(&m->workMesh);
            });
        }
        report(GINGIVA_PROGRESS);
        underGuiMutex(gui, [&] {
            animatedGingiva[arch].reset(new editMeshNode());
            editMeshNode& shown = *animatedGingiva[arch];
            shown.clone(&frames[0]->mesh);
            if (appInterface && appInterface->settings)
                appInterface->changeMeshRendering(&shown, appInterface->settings->FaceMaterialGengiva, false, OPAQUE);
            animation.nodes[arch] = std::move(frames);
        });
    }
    report(DONE_PROGRESS);
    underGuiMutex(gui, [&] {
        for (GUI::treeview* view : tree.treeviews)
            if (view)
                view->visible.setValue(false);
        animation.panel.started.setValue(true);
        working.setValue(false);
    });
    setBusy(false);
}

void gwWizardContainerTeethPosition::onAnimationStop()
{
    animation.reset();
    for (std::unique_ptr<editMeshNode>& gingiva : animatedGingiva)
        gingiva.reset();
    for (GUI::treeview* view : tree.treeviews)
        if (view)
        {
            view->enabled.setValue(true);
            view->visible.setValue(true);
        }
    tree.build(archModifiers[0].get(), archModifiers[1].get());
    applyShowModelMode();
    setupAnimation::publishPlaying(appInterface, false);
    setBusy(false);
}
