#include "app/segmentation/gwCutToothLocalOrigo.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/segmentation/gwWizardContainerSeparation.h"
#include "app/segmentation/separationCase.h"
#include "app/segmentation/toothRoots.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxTeeth.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/separator.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"
#include "engine/system/inputEvent.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"
#include "platform/messageBox.h"

using namespace RIR;
using MESH::EDITING::MANIPULATOR::manipulator;
using SEPARATION::matrix4;
using SEPARATION::point3;

namespace
{
const char* const PREFIX = "gwCutToothLocalOrigo_";
const char* const BOX_PREFIX = "gwCutToothFinalModel_";
const unsigned TEXT_ROOT_LENGTH = 547, HELP_TITLE = 55, HELP_BODY = 548, HELP_BODY_2 = 550, HELP_BODY_3 = 549,
               SAVE_QUESTION = 458;
const int ESCAPE = 0x1B;
const CORE::color WHITE(255, 255, 255, 255), SEGMENTED(179, 209, 237, 255);

matrix4 translationTo(const point3& p)
{
    matrix4 m;
    m.setTranslate(p.x, p.y, p.z);
    return m;
}
} // namespace

gwCutToothLocalOrigo::gwCutToothLocalOrigo(SYSTEM::winBase* parent, CAM::trackballNode* trackball,
                                           gwWizardContainerSeparation* container)
    : gwSeparationStep(parent, trackball, container, SEPARATION::LOCAL_ORIGO_STATE),
      axisArrowY(point3(1, 0, 0), point3(0, 1, 0), 5.0f, CORE::color(255, 0, 0, 255)),
      axisArrowX(point3(1, 0, 0), point3(0, 1, 0), 5.0f, CORE::color(0, 0, 255, 255))
{
}

gwCutToothLocalOrigo::~gwCutToothLocalOrigo()
{
    SEPARATION::retireWorker(jobThread);
    frameGizmo.onManipulationEnd.release();
    if (activeListener)
        frameGizmo.highlighted.removeEventOnChangeValue(activeListener);
    handlers.clear();
}

void gwCutToothLocalOrigo::waitForWorker()
{
    SEPARATION::waitFor(jobThread);
}

bool gwCutToothLocalOrigo::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = PREFIX;
    if (!gui || !gui->openFromResource("gwCutToothLocalOrigo.zui", "zui", static_cast<GUI::window*>(this), p, true))
        return false;
    toolbox = gui->getToolbox(p + "gToolbox");
    panelUpper = gui->getPanel(p + "gPanelUpper");
    panelLower = gui->getPanel(p + "gPanelLower");
    picTeeth = gui->getPicturebox(p + "gPicTeeth");
    picGingiva = gui->getPicturebox(p + "gPicGingiva");
    sliderTeeth = gui->getSlider(p + "gSliderTeeth");
    sliderGingiva = gui->getSlider(p + "gSliderGingiva");
    separator = gui->getSeparator(p + "gSep1");
    toothCombo = gui->getCombobox(p + "gComboboxTooth");
    panelApplyToAll = gui->getPanel(p + "gPanelApplyToAll");
    applyToAllItem = gui->getItem(p + "gApplyToAll");
    if (!toolbox || !panelUpper || !panelLower || !picTeeth || !picGingiva || !sliderTeeth || !sliderGingiva ||
        !separator || !toothCombo || !panelApplyToAll || !applyToAllItem)
        return false;
    for (GUI::panel* row : {panelUpper, panelLower})
        row->layout.setWidthSizeLayout(GUI::layout::WSL_FILL, -45.0f, false);
    toolbox->gradient.setValue(45);
    toolbox->visible.connect(&visible, true);

    if (!rootLengthBox.widgetInit(BOX_PREFIX, gui, appInterface) || !rootLengthBox.panelMain)
        return false;
    // The toolbox holds its rows in its content group.
    rootLengthBox.panelMain->connectAfter(toothCombo->getParent(), toothCombo, true);
    rootLengthBox.valueMax.setValue(ROOT_MAX);
    rootLengthBox.valueMin.setValue(ROOT_MIN);
    rootLengthBox.valueDefault.setValue(ROOT_START);
    rootLengthBox.valueStep.setValue(ROOT_STEP);
    if (applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr)
        if (s->idleEngine)
        {
            rootLengthBox.enabled.connect(s->idleEngine, true);
            applyToAllItem->enabled.connect(s->idleEngine, true);
        }
    rootLengthBox.onValueChanged = SYSTEM::makeSharedDelegate<&gwCutToothLocalOrigo::onRootLengthChanged>(this);

    frameGizmo.clearManipWith();
    frameGizmo.manipWith(MESH::EDITING::MANIPULATOR::MANIP_LEFT);
    frameGizmo.registerCallbacks(this);
    frameGizmo.onManipulationEnd = SYSTEM::makeSharedDelegate<&gwCutToothLocalOrigo::onManipulatorMoved>(this);
    frameGizmo.displayCenterSphere.setValue(false);
    frameGizmo.displayScaleArrows.setValue(false);
    frameGizmo.displayCorners.setValue(false);
    frameGizmo.displayTranslationArrows.setValue(false);
    frameGizmo.displayShape.setValue(false);
    frameGizmo.displayRotationCircles.setValue(true);
    // Sizes in model units, as the object-position gizmo has them.
    frameGizmo.proportionalDisplay.setValue(false);
    const float arrowSizes[4] = {3.0f, 1.5f, 3.0f, 0.4f};
    for (int i = 0; i < 4; ++i)
        frameGizmo.translationArrowSizeFactors[i].setValue(arrowSizes[i]);
    frameGizmo.circleRadiusFactor.setValue(8.0f);
    frameGizmo.circleThicknessFactor.setValue(0.2f);
    activeListener = SYSTEM::makeSharedDelegate<&gwCutToothLocalOrigo::onModifierActiveChange>(this);
    frameGizmo.highlighted.registerEventOnChangeValue(activeListener);

    handlers.bind<&gwCutToothLocalOrigo::onApplyToAll>(applyToAllItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwCutToothLocalOrigo::onToothSelected>(toothCombo, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
    setGuiLanguage();
    return true;
}

bool gwCutToothLocalOrigo::widgetsInit()
{
    if (!gwAppWindowInterface::widgetsInit())
        return false;
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
    {
        if (main->toolboxTeeth)
            main->toolboxTeeth->addVisibleState(SEPARATION::LOCAL_ORIGO_STATE);
        if (main->toolboxHelp)
            main->toolboxHelp->addVisibleState(SEPARATION::LOCAL_ORIGO_STATE);
    }
    handlers.bind<&gwCutToothLocalOrigo::onPickTooth>(this, SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK, this);
    bindStepRules();
    setGuiLanguage();
    return true;
}

void gwCutToothLocalOrigo::setGuiLanguage()
{
    if (!appInterface)
        return;
    const auto text = [this](unsigned id) { return appInterface->getTranslation(id); };
    if (rootLengthBox.panelMain)
    {
        rootLengthBox.setCaption(text(TEXT_ROOT_LENGTH));
        rootLengthBox.setToolTip(text(TEXT_ROOT_LENGTH));
    }
    if (winMainInterface* main = appInterface->getWinMainInterface())
        if (main->toolboxHelp)
            main->toolboxHelp->setGuiLanguage(
                160.0f, text(HELP_TITLE), text(HELP_BODY) + L" " + text(HELP_BODY_2) + L" " + text(HELP_BODY_3), true);
}

void gwCutToothLocalOrigo::onNew()
{
    invalidateStep();
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        if (main->toolboxTeeth)
            main->toolboxTeeth->onNew();
}

void gwCutToothLocalOrigo::invalidateStep()
{
    if (!appInterface)
        return;
    if (toothCombo)
        toothCombo->clear();
    selectedTooth = NO_TOOTH;
    frameGizmo.enabled.setValue(false);
    frameGizmo.visible.setValue(false);
    rootLengthBox.onNew();
    SEPARATION::retireWorker(jobThread);
}

std::vector<gwCutToothLocalOrigo::editMeshNode*> gwCutToothLocalOrigo::recentreMeshes() const
{
    std::vector<editMeshNode*> meshes;
    toothSegmentationDescriptor* w = working();
    toothSegmentationDescriptor* s = SEPARATION::caseDescriptor(appInterface);
    if (!w || !s)
        return meshes;
    for (unsigned k = 0; k < toothSegmentationDescriptor::SLOT_COUNT; ++k)
        meshes.push_back(w->rootedTeeth.getModel(k));
    meshes.push_back(s->gingiva.getModel(0));
    return meshes;
}

void gwCutToothLocalOrigo::show()
{
    gwAppWindowInterface::show();
    toothSegmentationDescriptor* w = working();
    toothSegmentationDescriptor* s = SEPARATION::caseDescriptor(appInterface);
    orthoModelSet* set = SEPARATION::currentSet(appInterface);
    if (!w || !s || !set)
        return;
    const unsigned arch = SEPARATION::currentArch(appInterface);
    const point3 up = SEPARATION::archUp(arch);
    const auto view = CAM_VIEW_MODE(SEPARATION::archViewMode(arch));
    setView(view, false);

    const std::string& folder = set->getCasePath();
    s->teeth.loadModels(appInterface, folder, nullptr, true);
    if (!s->rootedTeeth.hasModels())
        buildToothRoots(*appInterface, *s, arch);
    s->gingiva.loadModels(appInterface, folder, nullptr, true);
    for (rootDescriptor& root : s->roots)
        root.loadModels(appInterface, folder, nullptr);

    w->reset();
    onNew();
    frameGizmo.reset();
    frameGizmo.transform(matrix4());
    axisArrowY.origin.setValue(up * 25.0f);
    axisArrowY.direction.setValue(up * -1.0f);
    axisArrowY.bodyLength.setValue(35.0f);
    axisArrowY.visible.setValue(true);
    axisArrowX.origin.setValue(point3(0, 0, 0));
    axisArrowX.direction.setValue(point3(1, 0, 0));
    axisArrowX.bodyLength.setValue(15.0f);
    axisArrowX.visible.setValue(true);
    frameGizmo.enabled.setValue(false);
    frameGizmo.visible.setValue(false);
    if (appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);

    w->toothIds = s->toothIds;
    std::vector<std::string> discarded;
    for (unsigned k = 0; k < toothSegmentationDescriptor::SLOT_COUNT; ++k)
    {
        w->localOrigoStates[k] = s->localOrigoStates[k];
        w->localOrigoMatrices[k] = s->localOrigoMatrices[k];
        w->rootedTeeth.getModel(k)->clone(s->rootedTeeth.getModel(k));
        s->roots[k].copyTo(w->roots[k], discarded);
        SEPARATION::drawWithMainRenderer(w->rootedTeeth.getModel(k), appInterface);
    }
    SEPARATION::drawWithMainRenderer(s->gingiva.getModel(0), appInterface);

    sliderTeeth->setValues(GUI::WIDGET_VALUE_TYPE(1), 255.0f, 0.0f, 255.0f);
    sliderGingiva->setValues(GUI::WIDGET_VALUE_TYPE(1), 155.0f, 0.0f, 255.0f);

    editMeshNode* gum = s->gingiva.getModel(0);
    const MATH::axisAlignedBox3<float> box = gum->computedBoundingBoxRef(true);
    viewDiagonal = SEPARATION::diagonalOf(box);
    if (transformState)
        transformState->initWorldMatrix(SEPARATION::framing(box.getCenter(), viewDiagonal));
    if (trackball)
    {
        trackball->rotationCenter.setValue(point3(0, 0, 0));
        trackball->resetTranslationVector();
        trackball->reset();
    }
    setView(view, false);

    rootLengthBox.setValue(ROOT_START, true);
    winMainInterface* main = appInterface->getWinMainInterface();
    gToolboxTeeth* chart = main ? main->toolboxTeeth : nullptr;
    if (main && main->toolboxHelp)
    {
        main->toolboxHelp->showPicSample(false);
        main->toolboxHelp->showPicKey(false);
    }
    if (chart)
    {
        chart->visibleCrownSet.setValue(arch);
        chart->setToothColor(arch, WHITE);
        chart->setToothToolTip(arch, L"");
    }
    toothCombo->clear();
    toothCombo->addItem(GUI::widget::GUI_NULL_ICON, L"", 16, true);
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    for (int slot : w->toothIds)
    {
        const unsigned number = sheet ? sheet->getCrownNumber(unsigned(slot)) : 0;
        toothCombo->addItem(std::string("RES_TOOTH_1_16"), std::to_wstring(number), 16, true);
        if (chart)
            chart->setToothColor(arch, std::size_t(slot), SEGMENTED);
    }
    toothCombo->setItemSelect(0, true);

    setGuiLanguage();
    guiToolbox.clear();
    if (chart && chart->toolbox)
        guiToolbox.push_back(chart->toolbox);
    if (main && main->toolboxHelp && main->toolboxHelp->toolbox)
        guiToolbox.push_back(main->toolboxHelp->toolbox);
    guiToolbox.push_back(toolbox);
    panelLook::autosize(toolbox);
    if (separation)
        separation->refreshGui();
}

matrix4 gwCutToothLocalOrigo::crownTranslation(unsigned position) const
{
    toothSegmentationDescriptor* s = SEPARATION::caseDescriptor(appInterface);
    editMeshNode* tooth = s ? s->teeth.getModel(position) : nullptr;
    return translationTo(tooth ? tooth->computedBoundingBoxRef(false).getCenter() : point3(0, 0, 0));
}

void gwCutToothLocalOrigo::selectPosition(int position)
{
    toothSegmentationDescriptor* w = working();
    if (!w || position < 0 || std::size_t(position) >= w->toothIds.size())
        return;
    const unsigned slot = unsigned(w->toothIds[std::size_t(position)]);
    frameGizmo.reset();
    frameGizmo.transform(w->localOrigoMatrices[slot]);
    frameGizmo.enabled.setValue(true);
    frameGizmo.visible.setValue(true);
    // The box's own change must not rebuild the tooth it is being set for.
    selectedTooth = NO_TOOTH;
    rootLengthBox.setValue(w->roots[slot].length.cV(), true);
    selectedTooth = position;
    refresh();
}

void gwCutToothLocalOrigo::deselect()
{
    selectedTooth = NO_TOOTH;
    frameGizmo.reset();
    frameGizmo.enabled.setValue(false);
    frameGizmo.visible.setValue(false);
}

void gwCutToothLocalOrigo::onToothSelected(const SYSTEM::INPUT::inputEvent*)
{
    if (busy() || !toothCombo)
        return;
    const int entry = toothCombo->getItemSelect();
    if (entry <= 0)
    {
        deselect();
        return;
    }
    selectPosition(entry - 1);
}

void gwCutToothLocalOrigo::onPickTooth(const SYSTEM::INPUT::inputEvent* event)
{
    toothSegmentationDescriptor* w = working();
    if (busy() || !event || !w)
        return;
    const std::vector<editMeshNode*> meshes = recentreMeshes();
    point3 hit;
    const int index = pickNearest(meshes, event->x, event->y, hit);
    if (index < 0 || std::size_t(index) + 1 >= meshes.size() || std::size_t(index) >= w->toothIds.size())
    {
        deselect();
        toothCombo->setItemSelect(0, true);
        return;
    }
    selectedTooth = NO_TOOTH;
    selectPosition(index);
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    const unsigned number = sheet ? sheet->getCrownNumber(unsigned(w->toothIds[std::size_t(index)])) : 0;
    toothCombo->setItemSelect(std::to_wstring(number), true);
    refresh();
}

void gwCutToothLocalOrigo::rebuildSelectedRoot()
{
    toothSegmentationDescriptor* w = working();
    toothSegmentationDescriptor* s = SEPARATION::caseDescriptor(appInterface);
    if (!w || !s || selectedTooth < 0 || !appInterface)
        return;
    const unsigned p = unsigned(selectedTooth);
    const unsigned slot = unsigned(w->toothIds[p]);
    buildToothRoot(*appInterface, *s->teeth.getModel(p), SEPARATION::archUp(SEPARATION::currentArch(appInterface)),
                   w->localOrigoMatrices[slot], w->roots[slot].length.cV(), *w->rootedTeeth.getModel(p));
}

void gwCutToothLocalOrigo::onManipulatorMoved()
{
    toothSegmentationDescriptor* w = working();
    if (!w || selectedTooth < 0)
        return;
    const unsigned slot = unsigned(w->toothIds[unsigned(selectedTooth)]);
    const matrix4 current = static_cast<manipulator&>(frameGizmo).transform.cV();
    if (current == w->localOrigoMatrices[slot])
        return;
    w->localOrigoMatrices[slot] = current;
    frameGizmo.getState(w->localOrigoStates[slot]);
    rebuildSelectedRoot();
}

void gwCutToothLocalOrigo::onRootLengthChanged()
{
    toothSegmentationDescriptor* w = working();
    if (!w || selectedTooth < 0)
        return;
    w->roots[unsigned(w->toothIds[unsigned(selectedTooth)])].length.setValue(rootLengthBox.getValue());
    rebuildSelectedRoot();
    onManipulatorMoved();
}

void gwCutToothLocalOrigo::onApplyToAll(const SYSTEM::INPUT::inputEvent*)
{
    toothSegmentationDescriptor* w = working();
    toothSegmentationDescriptor* s = SEPARATION::caseDescriptor(appInterface);
    if (!w || !s || !appInterface)
        return;
    deselect();
    const point3 up = SEPARATION::archUp(SEPARATION::currentArch(appInterface));
    const float length = rootLengthBox.getValue();
    for (std::size_t i = 0; i < w->toothIds.size(); ++i)
    {
        const unsigned slot = unsigned(w->toothIds[i]);
        w->roots[slot].length.setValue(length);
        buildToothRoot(*appInterface, *s->teeth.getModel(unsigned(i)), up, w->localOrigoMatrices[slot], length,
                       *w->rootedTeeth.getModel(unsigned(i)));
    }
    deselect();
}

void gwCutToothLocalOrigo::onAbsKeyUp(const SYSTEM::INPUT::inputEvent* event)
{
    if (!visible.cV())
        return;
    gwAppWindowInterface::onAbsKeyUp(event);
    if (!event || event->key != ESCAPE || busy())
        return;
    deselect();
    if (toothCombo)
        toothCombo->setItemSelect(0, true);
}

void gwCutToothLocalOrigo::onNext(const SYSTEM::INPUT::inputEvent*)
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    if (!s)
        return;
    SYSTEM::thread* made =
        SEPARATION::newWorker(jobThread, SYSTEM::makeSharedDelegate<&gwCutToothLocalOrigo::delegateJob>(this));
    s->setBusy(true);
    selectedTooth = NO_TOOTH;
    frameGizmo.enabled.setValue(false);
    frameGizmo.visible.setValue(false);
    made->resume();
    refresh();
}

void gwCutToothLocalOrigo::delegateJob()
{
    applicationStateManagerInterface* states = appInterface->stateManager;
    toothSegmentationDescriptor* w = working();
    toothSegmentationDescriptor* s = SEPARATION::caseDescriptor(appInterface);
    orthoModelSet* set = SEPARATION::currentSet(appInterface);
    std::vector<std::string> replaced;
    states->progress.setValue(1.0f);
    selectedTooth = NO_TOOTH;
    if (w && s && set)
    {
        for (auto& state : s->localOrigoStates)
        {
            state.referenceShape.clear();
            state.manipShape.clear();
        }
        for (std::size_t i = 0; i < w->toothIds.size(); ++i)
        {
            const unsigned slot = unsigned(w->toothIds[i]);
            states->progress.setValue(float(i + 1) * 4.0f);
            frameGizmo.reset();
            frameGizmo.transformManip(w->localOrigoMatrices[slot] * crownTranslation(unsigned(i)));
            frameGizmo.getState(w->localOrigoStates[slot]);
            s->localOrigoMatrices[slot] = w->localOrigoMatrices[slot];
            s->localOrigoStates[slot] = w->localOrigoStates[slot];
            w->roots[slot].copyTo(s->roots[slot], replaced);
        }
        states->progress.setValue(80.0f);
        w->rootedTeeth.copyTo(s->rootedTeeth, replaced);
        states->progress.setValue(90.0f);
        states->progress.setValue(99.0f);
        set->addFilenameToDeleteAfterSave(replaced);
        set->setups[SEPARATION::currentArch(appInterface)].timeLine.reset();
        if (GUI::guiControllerInterface* gui = getGuiController())
        {
            // W's outlines are inputs of the container's Next rule, which the main thread reads.
            gui->waitGuiMutex(PLATFORM::INFINITE);
            w->reset();
            SEPARATION::fillLayerComboboxes(appInterface);
            gui->releaseGuiMutex();
        }
        if (appInterface->askMessageBox(SAVE_QUESTION, PLATFORM::MB_YESNO | PLATFORM::MB_ICONQUESTION |
                                                           PLATFORM::MB_DEFBUTTON2) == PLATFORM::IDYES)
            if (orthoWorkSheet* sheet = openOrthoCase(appInterface))
                sheet->saveCaseXml();
    }
    states->setBusy(false);
    states->progress.setValue(100.0f);
    states->changeTo(0, nullptr);
    refreshFromWorker();
}

void gwCutToothLocalOrigo::onModifierActiveChange()
{
    holdTrackballWhileEditing(frameGizmo.highlighted.cV(), frameGizmo.visible.cV());
}

void gwCutToothLocalOrigo::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    toothSegmentationDescriptor* w = working();
    toothSegmentationDescriptor* s = SEPARATION::caseDescriptor(appInterface);
    if (!context || !w || !s || !transformState || busy())
        return;
    const matrix4 world = transformState->world().cV();
    for (std::size_t i = 0; i < s->toothIds.size() && i < w->toothIds.size(); ++i)
    {
        if (selectedTooth != NO_TOOTH && selectedTooth != int(i))
            continue;
        const unsigned slot = unsigned(w->toothIds[i]);
        const matrix4 frame = selectedTooth == int(i) ? static_cast<manipulator&>(frameGizmo).transform.cV()
                                                      : w->localOrigoMatrices[slot];
        RENDERING::transformState state;
        state.initWorldMatrix(frame * crownTranslation(unsigned(i)) * world);
        context->transformStack->pushTransformState(state, true);
        axisArrowY.render(context);
        axisArrowX.render(context);
        context->transformStack->popTransformState(true);
    }
    const int teethAlpha = int(sliderTeeth->value.cV());
    for (unsigned k = 0; k < toothSegmentationDescriptor::SLOT_COUNT; ++k)
    {
        editMeshNode* rooted = w->rootedTeeth.getModel(k);
        appInterface->changeMeshRenderingToToothBlend(rooted, (unsigned char)(teethAlpha));
        if (teethAlpha > 0)
            rooted->render(context);
    }
    const int gumAlpha = int(sliderGingiva->value.cV());
    editMeshNode* gum = s->gingiva.getModel(0);
    appInterface->changeMeshRenderingToGengivaBlend(gum, (unsigned char)(gumAlpha));
    if (gumAlpha > 0)
        gum->render(context);
    if (selectedTooth != NO_TOOTH)
    {
        RENDERING::transformState state;
        state.initWorldMatrix(crownTranslation(unsigned(selectedTooth)) * world);
        context->transformStack->pushTransformState(state, true);
        frameGizmo.render(context);
        context->transformStack->popTransformState(true);
    }
}
