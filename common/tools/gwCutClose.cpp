#include "common/tools/gwCutClose.h"

#include "common/cadengine/crownFoot.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/transformStack.h"
#include "platform/kernelObjects.h"

#include <algorithm>
#include <limits>

using namespace RIR;
using RIR::MESH::EDITING::MANIPULATOR::manipulator;

namespace
{
const char* const prefix = "gwWizardContainerCutClose_";
const CORE::color planeColor(150, 255, 150, 150);

} // namespace

gwCutClose::matrix4 gwCutClose::rotationPart(const matrix4& m)
{
    matrix4 r = m;
    r(3, 0) = r(3, 1) = r(3, 2) = 0.0f;
    return r;
}

gwCutClose::gwCutClose(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwToolStep(parent, trackball, gwWizardContainerCutClose::TOOL_STATE)
{
}

gwCutClose::~gwCutClose()
{
    for (SYSTEM::field<bool>* f : watchedHandles)
        f->removeEventOnChangeValue(highlightListener);
    handlers.clear();
    savedColors.clear();
}

bool gwCutClose::init()
{
    if (!gwToolStep::init())
        return false;
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = prefix;
    if (!gui || !gui->openFromResource("GwCutClose.zui", "zui", nullptr, p, true))
        return false;
    toolbox = gui->getToolbox(p + "gToolbox");
    panelReset = gui->getPanel(p + "gPanelReset");
    buttonReset = gui->getItem(p + "gReset");
    if (!toolbox || !panelReset || !buttonReset)
        return false;
    if (applicationStateManagerInterface* s = states())
        if (s->idleEngine)
            buttonReset->enabled.connect(s->idleEngine, true);
    handlers.bind<&gwCutClose::onResetManipulator>(buttonReset, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    toolbox->gradient.setValue(45);
    panelLook::autosize(toolbox);
    toolbox->visible.connect(&visible, true);
    return true;
}

bool gwCutClose::widgetsInit()
{
    if (!gwToolStep::widgetsInit())
        return false;
    planeManipulator.clearManipWith();
    planeManipulator.manipWith(MESH::EDITING::MANIPULATOR::MANIP_LEFT);
    planeManipulator.manipWith(MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT);
    planeManipulator.registerCallbacks(this);
    planeManipulator.enabled.setValue(true);
    planeManipulator.visible.setValue(true);
    planeManipulator.displayShape.setValue(false);
    planeManipulator.displayCorners.setValue(false);
    planeManipulator.displayScaleArrows.setValue(false);
    planeManipulator.displayTranslationArrows.setValue(true);
    planeManipulator.displayXTranslation(false);
    planeManipulator.displayYTranslation(true);
    planeManipulator.displayZTranslation(false);
    planeManipulator.displayRotationCircles.setValue(true);
    planeManipulator.displayCenterSphere.setValue(false);
    planeManipulator.displayCirclePlanes.setValue(false);
    // Sizes in model units: arrow head length and radius, body length and radius, ring thickness;
    // the ring radius follows the models' box at every placement.
    planeManipulator.proportionalDisplay.setValue(false);
    const float arrowSizes[4] = {10.0f, 7.0f, 15.0f, 2.5f};
    for (int i = 0; i < 4; ++i)
        planeManipulator.translationArrowSizeFactors[i].setValue(arrowSizes[i]);
    planeManipulator.circleThicknessFactor.setValue(0.45f);
    planeManipulator.onManipulationEnd = SYSTEM::makeSharedDelegate<&gwCutClose::workDoneDelegate>(this);
    highlightListener = SYSTEM::makeSharedDelegate<&gwCutClose::delegateHighlightManipulator>(this);
    for (auto* arrow : planeManipulator.translationArrows)
        watchedHandles.push_back(&arrow->highlighted);
    for (auto* circle : planeManipulator.rotationCircles)
        watchedHandles.push_back(&circle->highlighted);
    for (SYSTEM::field<bool>* f : watchedHandles)
        f->registerEventOnChangeValue(highlightListener);
    widgetsEngineInit();
    setGuiLanguage();
    return true;
}

void gwCutClose::setGuiLanguage()
{
    if (!toolbox || !appInterface)
        return;
    toolbox->setCaption(appInterface->getTranslation(555), true);
    buttonReset->setCaption(appInterface->getTranslation(7), true);
    panelLook::autosize(toolbox);
    toolbox->refresh();
}

void gwCutClose::onNew()
{
    // The occluders go with the models they name.
    underGuiMutex([this] {
        savedColors.clear();
        planeManipulator.auxMeshes.clear();
    });
}

GUI::widget* gwCutClose::getToolboxWidget() const
{
    return toolbox;
}

MATH::plane3<float> gwCutClose::currentPlane(const matrix4& transform) const
{
    point3 n = planeNormal * rotationPart(transform);
    n.normalize();
    return MATH::plane3<float>(n, modelsBox().getCenter() * transform);
}

float gwCutClose::findStartShift(const point3& normal) const
{
    point3 n = normal;
    n.normalize();
    std::vector<const MESH::editMesh*> models;
    float low = std::numeric_limits<float>::max(), high = -std::numeric_limits<float>::max();
    for (std::size_t g = 0; modelHolder && g < modelHolder->getGroupCount(); ++g)
        for (std::size_t m = 0; m < modelHolder->getModelsCount(g); ++m)
        {
            const MESH::editMesh& mesh = modelHolder->getModel(m, g)->getEditMesh();
            models.push_back(&mesh);
            for (unsigned f = 0; f < mesh.fn(); ++f)
                for (unsigned k = 0; !mesh.isFaceDeleted(f) && k < mesh.F2VNUM(f); ++k)
                {
                    const float h = mesh.vPos(mesh.F2V(f, k)) * n;
                    low = std::min(low, h), high = std::max(high, h);
                }
        }
    // Heights along the normal, which points to the side that goes: the crowns lie at the low end.
    float foot = 0.0f;
    if (models.empty() || !CADENGINE::lowestCrownFoot(models, n * -1.0f, foot))
        return 0.0f;
    const float level = -foot + FOOT_MARGIN;
    if (!(level > low && level < high))
        return 0.0f;
    return level - modelsBox().getCenter() * n;
}

float gwCutClose::startShift()
{
    if (!(shiftNormal == planeNormal))
    {
        shift = findStartShift(planeNormal);
        shiftNormal = planeNormal;
    }
    return shift;
}

void gwCutClose::placeGizmo(const MATH::axisAlignedBox3<float>& box)
{
    planeManipulator.circleRadiusFactor.setValue(0.5f * box.diag());
    planeManipulator.reset();
    planeManipulator.rotate(planeOrientation);
    static_cast<manipulator&>(planeManipulator).transform.setValue(matrix4::IDENTITY());
    planeManipulator.translateManip(box.getCenter());
    cutPlane = MATH::plane3<float>(planeNormal, box.getCenter());
    if (const float along = startShift())
    {
        point3 n = planeNormal;
        n.normalize();
        matrix4 move = matrix4::IDENTITY();
        move.setTranslate(n * along);
        planeManipulator.transform(move);
    }
}

void gwCutClose::show()
{
    beginShow();
    auto* holder = dynamic_cast<gwModelToolContainer*>(modelHolder);
    // The camera, the gizmo and the plane are drawn by the main thread meanwhile.
    underGuiMutex([&] {
        setView(holder && holder->showModelMode() == 0 ? CAM_VIEW_MODE(1) : CAM_VIEW_MODE(0), false);
        appliedTransform = matrix4::ZERO();
    });
    if (!modelHolder)
        return;
    // A handle behind a model cannot be picked.
    std::vector<editMeshNode*>& occluders = planeManipulator.auxMeshes;
    occluders.clear();
    savedColors.assign(modelHolder->getGroupCount(), {});
    for (std::size_t g = 0; g < modelHolder->getGroupCount(); ++g)
    {
        for (std::size_t m = 0; m < modelHolder->getAuxModelsCount(g); ++m)
            occluders.push_back(modelHolder->getAuxModel(m, g));
        for (std::size_t m = 0; m < modelHolder->getModelsCount(g); ++m)
        {
            editMeshNode* node = modelHolder->getModel(m, g);
            occluders.push_back(node);
            std::vector<CORE::color> colors(node->vn());
            for (unsigned v = 0; v < node->vn(); ++v)
                colors[v] = node->vCol(v);
            savedColors[g].push_back(std::move(colors));
        }
    }
    const MATH::axisAlignedBox3<float> box = modelsBox();
    // The crown foot is looked for outside the GUI mutex; the placement then finds it kept.
    shiftNormal = point3(0.0f, 0.0f, 0.0f);
    startShift();
    underGuiMutex([&] {
        frame(box);
        placeGizmo(box);
        editMeshNode grid;
        editMeshNode::makeMeshPlane(box, planeNode, grid, cutPlane, planeColor);
        workDoneDelegate();
        setGuiLanguage();
    });
}

void gwCutClose::restoreColors(std::size_t group, std::size_t model)
{
    editMeshNode* node = modelHolder->getModel(model, group);
    if (group >= savedColors.size() || model >= savedColors[group].size())
        return;
    const std::vector<CORE::color>& colors = savedColors[group][model];
    for (unsigned v = 0; v < node->vn() && v < colors.size(); ++v)
        node->vCol(v) = colors[v];
}

void gwCutClose::workDoneDelegate()
{
    const matrix4 transform = static_cast<manipulator&>(planeManipulator).transform.cV();
    if (!modelHolder || transform == appliedTransform)
        return;
    const matrix4 previous = appliedTransform;
    appliedTransform = transform;
    const MATH::plane3<float> plane = currentPlane(transform);
    bool cutSide = false, keptSide = false;
    for (std::size_t g = 0; g < modelHolder->getGroupCount(); ++g)
        for (std::size_t m = 0; m < modelHolder->getModelsCount(g); ++m)
        {
            editMeshNode* node = modelHolder->getModel(m, g);
            node->deselectAllFaces();
            node->deselectAllVertices();
            restoreColors(g, m);
            for (unsigned v = 0; v < node->vn(); ++v)
            {
                if (plane.distanceTo(node->vPos(v)) >= 0.0f)
                {
                    node->selectVert(v);
                    node->vCol(v) = cutColor;
                    cutSide = true;
                }
                else
                    keptSide = true;
            }
            node->invalidateRenderData();
        }
    // A plane that cuts nothing goes back to the last placement that did; before the first one
    // there is none to go back to.
    if ((cutSide && keptSide) || previous == matrix4::ZERO())
        return;
    planeManipulator.reset();
    planeManipulator.translateManip(modelsBox().getCenter());
    planeManipulator.transform(previous);
    workDoneDelegate();
}

void gwCutClose::onResetManipulator(const SYSTEM::INPUT::inputEvent*)
{
    appliedTransform = matrix4::ZERO();
    placeGizmo(modelsBox());
    workDoneDelegate();
}

void gwCutClose::delegateHighlightManipulator()
{
    bool highlighted = false;
    for (SYSTEM::field<bool>* f : watchedHandles)
        highlighted = highlighted || f->cV();
    if (trackball)
        trackball->enabled.setValue(!highlighted);
}

void gwCutClose::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!context || !modelHolder || busy())
        return;
    // First through the models (no depth test, no depth writes), then once more in the scene's depth.
    RENDERING::RENDERSTATE::zbufferstate noDepth(false, RENDERING::RENDERSTATE::zbufferstate::DF_LEQUAL, false,
                                                 false);
    context->renderStateStack->pushState(noDepth.renderStateId(), &noDepth, true);
    planeManipulator.render(context);
    context->renderStateStack->popState(noDepth.renderStateId(), true);
    modelHolder->drawData(appInterface, context, transformState);
    planeManipulator.render(context);
    RENDERING::transformState state;
    state.initWorldMatrix(static_cast<manipulator&>(planeManipulator).transform.cV() * transformState->world().cV());
    context->transformStack->pushTransformState(state, true);
    planeNode.render(context);
    context->transformStack->popTransformState(true);
}
