#include "app/shell/gwWizardContainerArticulator.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/shell/gwLocalOrigo.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "common/frame/winMainInterface.h"
#include "common/tools/gwObjPosition.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"
#include "engine/system/updateContext.h"

#include <algorithm>
#include <cstdint>

using namespace RIR;
using MESH::EDITING::MANIPULATOR::globalManipulatorState;
using SYSTEM::INPUT::inputEvent;
using placementRecord = SYSTEM::undoRedoRecord<gwWizardContainerObjPosition::placements>;

namespace
{
const char* const descriptor = "gwArticulator.zui";
const char* const namePrefix = "gwWizardContainerArticulator_";
enum TEXT : unsigned
{
    TEXT_ARTICULATOR_PANEL = 393,
    TEXT_PLAY = 394,
    TEXT_TOOL_PANEL = 407,
    TEXT_APPLY_QUESTION = 458,
};
const unsigned ARCHES = 2;
const unsigned char OPAQUE = 255;
// Each arch holds a copy of the case's mesh and is measured against the other.
const int PAIRED = objPositionData::FIRST_OF_PAIR | objPositionData::SECOND_OF_PAIR;
} // namespace

gwWizardContainerArticulator::gwWizardContainerArticulator(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwWizardContainerObjPosition(TOOL_STATE, namePrefix, parent, trackball, 1), archToolbox(*this)
{
    groupTransforms.push_back(matrix4::IDENTITY());
    groupTransforms.push_back(matrix4::IDENTITY());
}

gwWizardContainerArticulator::~gwWizardContainerArticulator()
{
    handlers.clear();
    if (hoverListener)
        manipulator.highlighted.removeEventOnChangeValue(hoverListener);
    if (showModeCase && showModeListener)
        showModeCase->showModelMode.removeEventOnChangeValue(showModeListener);
    manipulator.auxMeshes.clear();
}

// ---------------------------------------------------------------- set-up

bool gwWizardContainerArticulator::widgetsInit()
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = namePrefix;
    if (!gui || !gui->openFromResource(descriptor, "zui", static_cast<GUI::window*>(this), p, true))
        return false;
    articulatorToolbox = gui->getToolbox(p + "gToolbox");
    playItem = gui->getItem(p + "gPlay");
    commandGroup = gui->getWidgetgroup(p + "gWgCmd");
    separator0 = gui->getSeparator(p + "separator0");
    panelTrasp = gui->getPanel(p + "gPanelTrasp");
    panelTooth = gui->getPanel(p + "gPanelTooth");
    upperSlider = gui->getSlider(p + "gSliderUpper");
    picUpper = gui->getPicturebox(p + "gPicUpper");
    panelGingiva = gui->getPanel(p + "gPanelGingiva");
    lowerSlider = gui->getSlider(p + "gSliderLower");
    picLower = gui->getPicturebox(p + "gPicLower");
    if (!articulatorToolbox || !playItem || !commandGroup || !separator0 || !panelTrasp || !panelTooth ||
        !upperSlider || !picUpper || !panelGingiva || !lowerSlider || !picLower)
        return false;
    if (!gwWizardContainerObjPosition::widgetsInit() ||
        !archToolbox.widgetInit(appInterface, static_cast<GUI::window*>(this)))
        return false;
    // The gizmo drawn larger round the arches: the ring's radius by 7, its thickness and the arrows by 4.
    manipulator.circleRadiusFactor.setValue(manipulator.circleRadiusFactor.cV() * 7.0f);
    manipulator.circleThicknessFactor.setValue(manipulator.circleThicknessFactor.cV() * 4.0f);
    for (auto& factor : manipulator.translationArrowSizeFactors)
        factor.setValue(factor.cV() * 4.0f);
    // A picture read from a descriptor names its texture; it shows it once asked to.
    picUpper->showTexture("RES_ORTHO_UP");
    picLower->showTexture("RES_ORTHO_DOWN");
    articulatorToolbox->gradient.setValue(45);
    articulatorToolbox->visible.connect(&visible, true);
    handlers.bind<&gwWizardContainerArticulator::onPlay>(playItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    if (prevItem)
        prevItem->enabled.setValue(false);
    archDraw = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
        SYSTEM::delegate1::create<&gwWizardContainerArticulator::renderArches>(this, nullptr)));
    if (gwObjPosition* step = getStep())
    {
        step->drawDelegate = archDraw;
        for (gwObjPosition* child : step->childViews)
            if (child)
                child->drawDelegate = archDraw;
    }
    setGuiLanguage();
    return true;
}

bool gwWizardContainerArticulator::widgetsEngineInit()
{
    if (!gwWizardContainerObjPosition::widgetsEngineInit())
        return false;
    playRule = makePlayRule();
    nextRule = makePlayRule();
    if (!playRule || !nextRule)
        return true;
    if (playItem)
        playItem->enabled.connect(playRule.get(), true);
    if (nextItem)
    {
        nextItem->enabled.disconnectFromAllMaster();
        nextItem->enabled.connect(nextRule.get(), true);
    }
    return true;
}

std::unique_ptr<SYSTEM::engine<bool>> gwWizardContainerArticulator::makePlayRule()
{
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    if (!manager)
        return nullptr;
    std::unique_ptr<SYSTEM::engine<bool>> rule(new SYSTEM::engine<bool>());
    rule->addEntry("CURRENT_STATE", &manager->currentState);
    rule->addEntry("BUSY", &manager->busy);
    rule->addEntry("UNDO_SIZE", &undoStack.undoSize);
    rule->computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
        SYSTEM::delegate1::create<&gwWizardContainerArticulator::computePlayEnabled>(this,
                                                                                       static_cast<void*>(rule.get()))));
    return rule;
}

void gwWizardContainerArticulator::computePlayEnabled(void* rule)
{
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    ruleInputs in;
    in.currentState = manager ? manager->currentState.cV() : 0;
    in.busy = manager && manager->busy.cV();
    in.undoSize = undoStack.getUndoSize();
    // Play and Next need one movement after the starting record, as Undo does.
    static_cast<SYSTEM::engine<bool>*>(rule)->setValue(ruleValue(RULE_UNDO, TOOL_STATE, in));
}

void gwWizardContainerArticulator::setGuiLanguage()
{
    gwWizardContainerObjPosition::setGuiLanguage();
    if (!appInterface)
        return;
    if (GUI::toolbox* panel = getToolbox())
        panel->setCaption(appInterface->getTranslation(TEXT_TOOL_PANEL), true);
    archToolbox.setGuiLanguage();
    if (!articulatorToolbox)
        return;
    articulatorToolbox->setCaption(appInterface->getTranslation(TEXT_ARTICULATOR_PANEL), true);
    playItem->setToolTip(appInterface->getTranslation(TEXT_PLAY));
    panelLook::autosize(articulatorToolbox);
}

// ---------------------------------------------------------------- show, new

void gwWizardContainerArticulator::onNew()
{
    gwWizardContainerObjPosition::onNew();
    animationTime = PLAY_IDLE;
    const bool shown[DISPLAY_FLAGS] = {false, false, false, true, true, false};
    for (std::size_t i = 0; i < DISPLAY_FLAGS; ++i)
        gizmoDisplayFlags[i].setValue(shown[i]);
    archToolbox.onNew();
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->toolboxHelp)
        main->toolboxHelp->onNew();
}

void gwWizardContainerArticulator::show()
{
    onNew();
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    RENDERING::RENDERSTATE::materialstate material;
    if (appInterface && appInterface->settings)
        appInterface->settings->setDefaultFaceMaterial(material);
    CORE::color colour = material.frontDiffuse.cV();
    colour.a = 0;
    modelColour.setValue(colour);
    for (GUI::slider* s : {upperSlider, lowerSlider})
        if (s)
            s->setValues(GUI::WIDGET_VALUE_TYPE(1), 255.0f, 0.0f, 255.0f);
    for (unsigned i = 0; set && i < ARCHES; ++i)
        addModelFromMesh(set->getMesh(i, true), appInterface, i, PAIRED, 0, false);
    for (unsigned i = 0; i < getModelsCount(0); ++i)
    {
        objPositionData* record = positionRecord(i, 0);
        record->mesh->setVertexColor(colour);
        record->index = i;
        record->group = 0;
    }
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    gToolboxColorRamp* ramp = main ? main->toolboxColorRamp : nullptr;
    if (ramp)
        ramp->baseColor.setValue(colour);
    gwWizardContainerObjPosition::show();
    initDistanceComputation();
    guiToolbox.clear();
    for (GUI::widget* panel : {static_cast<GUI::widget*>(getToolbox()), static_cast<GUI::widget*>(articulatorToolbox),
                               static_cast<GUI::widget*>(archToolbox.toolbox),
                               static_cast<GUI::widget*>(main && main->toolboxHelp ? main->toolboxHelp->toolbox : nullptr),
                               static_cast<GUI::widget*>(ramp ? ramp->toolbox : nullptr)})
        if (panel)
            guiToolbox.push_back(panel);
    refreshGui();
    if (getShowHideManipItem() && !getShowHideManipItem()->isSelected())
        onShowHideManip(nullptr);
    if (!hoverListener)
    {
        hoverListener = SYSTEM::makeSharedDelegate<&gwWizardContainerArticulator::onManipulatorHover>(this);
        manipulator.highlighted.registerEventOnChangeValue(hoverListener);
    }
    if (sheet && sheet != showModeCase)
    {
        if (!showModeListener)
            showModeListener = SYSTEM::makeSharedDelegate<&gwWizardContainerArticulator::onShowModelMode>(this);
        sheet->showModelMode.registerEventOnChangeValue(showModeListener);
        showModeCase = sheet;
    }
    if (sheet)
        sheet->showModelMode.setValue(workSheet::CROWN_SET_BOTH);
    if (set && getModelsCount(0) == ARCHES)
    {
        MATH::axisAlignedBox3<float> box;
        for (unsigned i = 0; i < ARCHES; ++i)
            box.add(set->getMesh(i, true)->computedBoundingBoxRef(false));
        if (gwObjPosition* step = getStep())
        {
            step->sceneBox = box;
            winPlugin::frameView(step->transformState, box.getCenter(), box.diag());
            for (gwObjPosition* child : step->childViews)
                if (child)
                {
                    child->sceneBox = box;
                    winPlugin::frameView(child->transformState, box.getCenter(), box.diag());
                }
        }
    }
    workDoneDelegate();
    if (gwObjPosition* step = getStep())
        step->connectToManipulator(1, 0, false);
    manipulator.auxMeshes.clear();
    for (unsigned i = 0; i < getModelsCount(0); ++i)
        manipulator.auxMeshes.push_back(getModel(i, 0));
    setGuiLanguage();
}

void gwWizardContainerArticulator::onShowModelMode()
{
    if (!showModeCase || getGroupCount() == 0 || getModelsCount(0) < ARCHES)
        return;
    const unsigned long mode = showModeCase->showModelMode.cV();
    getModel(0, 0)->setVisible(mode == 0 || mode == 2);
    getModel(1, 0)->setVisible(mode == 1 || mode == 2);
}

// ---------------------------------------------------------------- Next

void gwWizardContainerArticulator::onNext(const inputEvent*)
{
    if (!appInterface || !askYesNo(appInterface->getTranslation(TEXT_APPLY_QUESTION)))
        return;
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    if (set && getModelsCount(0) == ARCHES)
        set->transform(std::vector<matrix4>{positionRecord(0, 0)->getTra(), positionRecord(1, 0)->getTra()});
    onNew();
    setView(CAM_VIEW_FRONT, false);
    if (appInterface->stateManager)
        appInterface->stateManager->changeTo(0, nullptr);
}

// ---------------------------------------------------------------- hooks

void gwWizardContainerArticulator::finishMovement()
{
    archToolbox.updateFromSelection();
}

void gwWizardContainerArticulator::finishIntersection()
{
    underGuiMutex(getGuiController(), [this] {
        for (GUI::slider* s : {upperSlider, lowerSlider})
            if (s && s->value.cV() > INTERSECTION_OPACITY)
                s->value.setValue(INTERSECTION_OPACITY);
    });
}

void gwWizardContainerArticulator::updateSelection()
{
    gwWizardContainerObjPosition::updateSelection();
    if (!archToolbox.archCombobox)
        return;
    const std::set<objManipulatorPositionData*>& connected = manipulator.getConnections();
    int item = gwArchToolbox::ITEM_NULL;
    if (!connected.empty())
        item = (*connected.begin())->index == 1 ? gwArchToolbox::ITEM_DOWN : gwArchToolbox::ITEM_UPPER;
    archToolbox.archCombobox->setItemSelect(item, true);
}

bool gwWizardContainerArticulator::pickSG(const point3& eye, int x, int y, unsigned& index, unsigned& group,
                                          point3& hit, unsigned& vertex0, unsigned& vertex1, unsigned& vertex2,
                                          unsigned long& kind, void*& userData)
{
    struct owner
    {
        unsigned index, group;
        editMeshNode* node;
    };
    std::vector<editMeshNode*> meshes;
    std::vector<owner> owners;
    for (bool auxiliary : {false, true})
        for (unsigned g = 0; g < getGroupCount(); ++g)
        {
            const std::size_t count = auxiliary ? getAuxModelsCount(g) : getModelsCount(g);
            for (unsigned i = 0; i < count; ++i)
            {
                editMeshNode* node = auxiliary ? getAuxModel(i, g) : getModel(i, g);
                meshes.push_back(node);
                owners.push_back({i, g, node});
            }
        }
    std::vector<workSheet::pickData> hits;
    if (!workSheet::pickAll(eye, hits, meshes, x, y) || hits.empty() || hits.front().mesh >= owners.size())
        return false;
    const workSheet::pickData& nearest = hits.front();
    // The first entry holding the hit node, models before auxiliary models.
    const editMeshNode* node = owners[nearest.mesh].node;
    const auto found =
        std::find_if(owners.begin(), owners.end(), [node](const owner& o) { return o.node == node; });
    index = found->index;
    group = found->group;
    hit = nearest.hit;
    vertex0 = nearest.vertex[0];
    vertex1 = nearest.vertex[1];
    vertex2 = nearest.vertex[2];
    kind = 0;
    userData = found->node;
    return true;
}

bool gwWizardContainerArticulator::startPlacement(unsigned index, globalManipulatorState& out) const
{
    const auto* front = dynamic_cast<const placementRecord*>(undoStack.getUndoFront());
    if (!front || front->getRecord().empty() || index >= front->getRecord()[0].size())
        return false;
    out = front->getRecord()[0][index];
    return true;
}

bool gwWizardContainerArticulator::resetArch(unsigned index)
{
    globalManipulatorState start;
    if (index >= getModelsCount(0) || !startPlacement(index, start))
        return false;
    getModelData(index, 0)->placement = start;
    workDoneDelegate();
    manipulator.updateManipulatorMatrixFromObj();
    return true;
}

void gwWizardContainerArticulator::onResetPosition()
{
    if (busy())
        return;
    const auto* front = dynamic_cast<const placementRecord*>(undoStack.getUndoFront());
    if (!front)
        return;
    const placements& start = front->getRecord();
    for (std::size_t g = 0; g < start.size() && g < getGroupCount(); ++g)
        for (std::size_t i = 0; i < start[g].size() && i < getModelsCount(g); ++i)
            getModelData(i, g)->placement = start[g][i];
    workDoneDelegate();
    manipulator.updateManipulatorMatrixFromObj();
}

void gwWizardContainerArticulator::onManipulatorHover()
{
    gwObjPosition* step = getStep();
    if (!step)
        return;
    const bool cameraDrags = !manipulator.highlighted.cV();
    if (step->trackball)
        step->trackball->enabled.setValue(cameraDrags);
    for (gwObjPosition* child : step->childViews)
        if (child && child->trackball)
            child->trackball->enabled.setValue(cameraDrags);
}

// ---------------------------------------------------------------- Play

bool gwWizardContainerArticulator::busy() const
{
    return appInterface && appInterface->stateManager && appInterface->stateManager->busy.cV();
}

void gwWizardContainerArticulator::setBusy(bool on)
{
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->setBusy(on);
}

void gwWizardContainerArticulator::onPlay(const inputEvent*)
{
    if (getModelsCount(0) < ARCHES)
        return;
    for (unsigned i = 0; i < ARCHES; ++i)
        playTargets[i] = getModelData(i, 0)->placement;
    animationTime = 0;
    refresh();
}

void gwWizardContainerArticulator::draw()
{
    if (animationTime >= 0 && animationTime < PLAY_MS)
    {
        setBusy(true);
        winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
        SYSTEM::updateContext* context = main ? main->getUpdateContext() : nullptr;
        const std::int64_t elapsed = context ? context->frameElapsedTime.cV() : 0;
        animationTime = int(std::min<std::int64_t>(std::int64_t(animationTime) + elapsed, PLAY_MS));
        const float t = std::min(float(animationTime) / float(PLAY_MS), 1.0f);
        for (unsigned i = 0; i < ARCHES && i < getModelsCount(0); ++i)
        {
            globalManipulatorState start;
            globalManipulatorState& placement = getModelData(i, 0)->placement;
            if (animationTime >= PLAY_MS || !startPlacement(i, start))
                placement = playTargets[i];
            else
                placement.lerp(start, playTargets[i], t);
        }
        refresh();
        if (animationTime >= PLAY_MS)
            setBusy(false);
    }
    gwWizardContainerObjPosition::draw();
}

// ---------------------------------------------------------------- drawing

void gwWizardContainerArticulator::drawArches(RENDERING::renderingContext* context, RENDERING::transformState* view,
                                              const unsigned char alphas[2], bool vertexColours)
{
    for (unsigned i = 0; i < ARCHES && i < getModelsCount(0); ++i)
    {
        modelData* record = getModelData(i, 0);
        if (appInterface && appInterface->settings)
            appInterface->changeMeshRendering(record->mesh, appInterface->settings->FaceMaterial, vertexColours,
                                              alphas[i]);
        if (alphas[i] == 0 || !record->mesh->isVisible())
            continue;
        RENDERING::transformState state;
        state.initWorldMatrix(groupTransforms[0] * view->world().cV());
        context->transformStack->pushTransformState(state, true);
        record->mesh->setTransformMatrix(record->getTra());
        record->mesh->render(context);
        context->transformStack->popTransformState(true);
    }
}

void gwWizardContainerArticulator::renderArches(void* transformState)
{
    auto* view = static_cast<RENDERING::transformState*>(transformState);
    gwObjPosition* step = getStep();
    RENDERING::renderingContext* context = step ? static_cast<GUI::window*>(step)->getRenderingContext() : nullptr;
    if (!view || !context || !upperSlider || !lowerSlider)
        return;
    unsigned char alphas[2] = {OPAQUE, OPAQUE};
    gwLocalOrigo::overlayAlphas(upperSlider->value.cV(), lowerSlider->value.cV(), alphas[0], alphas[1]);
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    const bool colourMap = main && main->toolboxColorRamp && main->toolboxColorRamp->shown.cV();
    // The arches without depth first, so that each shows through the other, then in the scene's depth.
    RENDERING::RENDERSTATE::zbufferstate noDepth(false, RENDERING::RENDERSTATE::zbufferstate::DF_LEQUAL, false,
                                                 false);
    context->renderStateStack->pushState(noDepth.renderStateId(), &noDepth, true);
    drawArches(context, view, alphas, false);
    if (colourMap)
        drawArches(context, view, alphas, true);
    context->renderStateStack->popState(noDepth.renderStateId(), true);
    drawArches(context, view, alphas, colourMap);
    if (busy() || !step->manipulatorShown.cV() || manipulator.getConnectionsCount() == 0 ||
        !manipulator.allModelsConnectedAreVisible())
        return;
    RENDERING::transformState placed;
    placed.initWorldMatrix(groupTransforms[0] * view->world().cV());
    context->transformStack->pushTransformState(placed, true);
    manipulator.render(context);
    context->transformStack->popTransformState(true);
}
