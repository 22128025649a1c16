#include "app/segmentation/gwCutToothAcceptPolyline.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/segmentation/gwWizardContainerSeparation.h"
#include "app/segmentation/outlineNetwork.h"
#include "app/segmentation/separationCase.h"
#include "app/shell/applicationSettings.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxTeeth.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformState.h"
#include "engine/system/inputEvent.h"
#include "engine/system/thread.h"
#include "engine/system/timer.h"
#include "platform/kernelObjects.h"

#include <iostream>

using namespace RIR;

namespace
{
const char* const PREFIX = "gwCutToothAcceptPolyline_";
const unsigned TEXT_CAPTION = 421, TEXT_MERGE_VALUE = 602, TEXT_APPLY = 56;
const CORE::color WHITE(255, 255, 255, 255), OUTLINED(179, 209, 237, 255);
} // namespace

gwCutToothAcceptPolyline::gwCutToothAcceptPolyline(SYSTEM::winBase* parent, CAM::trackballNode* trackball,
                                                   gwWizardContainerSeparation* container)
    : gwSeparationStep(parent, trackball, container, SEPARATION::ACCEPT_STATE)
{
}

gwCutToothAcceptPolyline::~gwCutToothAcceptPolyline()
{
    forgetContainer();
    SEPARATION::retireWorker(worker);
    handlers.clear();
}

void gwCutToothAcceptPolyline::forgetContainer()
{
    waitForWorker();
    if (toothSegmentationDescriptor* w = working())
    {
        if (activeListener)
            w->trimLineManager.highlighted.removeEventOnChangeValue(activeListener);
        w->trimLineManager.unRegisterCallbacks(this);
    }
    activeListener = RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>();
    gwSeparationStep::forgetContainer();
}

void gwCutToothAcceptPolyline::waitForWorker()
{
    SEPARATION::waitFor(worker);
}

bool gwCutToothAcceptPolyline::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = PREFIX;
    if (!gui || !gui->openFromResource("gwCutToothAcceptPolyline.zui", "zui", static_cast<GUI::window*>(this), p, true))
        return false;
    toolbox = gui->getToolbox(p + "gToolbox");
    panelApply = gui->getPanel(p + "gPanelApply");
    applyItem = gui->getItem(p + "gApply");
    if (!toolbox || !panelApply || !applyItem)
        return false;
    toolbox->gradient.setValue(45);
    toolbox->visible.connect(&visible, true);
    if (!mergeValueBox.widgetInit(p, gui, appInterface) || !mergeValueBox.panelMain)
        return false;
    // The toolbox holds its rows in its content group.
    mergeValueBox.panelMain->connectBefore(panelApply->getParent(), panelApply, true);
    panelLook::autosize(toolbox);
    mergeValueBox.valueMin.setValue(MERGE_MIN);
    mergeValueBox.valueMax.setValue(MERGE_MAX);
    mergeValueBox.valueDefault.setValue(MERGE_START);
    mergeValueBox.valueStep.setValue(MERGE_STEP);
    if (applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr)
        if (s->idleEngine)
        {
            mergeValueBox.enabled.connect(s->idleEngine, true);
            applyItem->enabled.connect(s->idleEngine, true);
        }
    handlers.bind<&gwCutToothAcceptPolyline::onApplyEvent>(applyItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    setGuiLanguage();
    return true;
}

bool gwCutToothAcceptPolyline::widgetsInit()
{
    if (!gwAppWindowInterface::widgetsInit())
        return false;
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->toolboxTeeth)
        main->toolboxTeeth->addVisibleState(SEPARATION::ACCEPT_STATE);
    if (toothSegmentationDescriptor* w = working())
    {
        w->trimLineManager.clearManipWith();
        w->trimLineManager.manipWith(MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT);
        w->trimLineManager.manipWith(MESH::EDITING::MANIPULATOR::MANIP_LEFT);
        w->trimLineManager.registerCallbacks(this);
        activeListener = SYSTEM::makeSharedDelegate<&gwCutToothAcceptPolyline::onManagerActiveChange>(this);
        w->trimLineManager.highlighted.registerEventOnChangeValue(activeListener);
    }
    bindStepRules();
    setGuiLanguage();
    return true;
}

void gwCutToothAcceptPolyline::setGuiLanguage()
{
    if (!applyItem || !appInterface)
        return;
    toolbox->setCaption(appInterface->getTranslation(TEXT_CAPTION), true);
    mergeValueBox.setCaption(appInterface->getTranslation(TEXT_MERGE_VALUE));
    mergeValueBox.setToolTip(appInterface->getTranslation(TEXT_MERGE_VALUE));
    applyItem->setCaptionAutosize(appInterface->getTranslation(TEXT_APPLY), false);
}

void gwCutToothAcceptPolyline::onNew()
{
    invalidateStep();
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        if (main->toolboxTeeth)
            main->toolboxTeeth->onNew();
}

void gwCutToothAcceptPolyline::invalidateStep()
{
    if (!appInterface)
        return;
    SEPARATION::retireWorker(worker);
    if (toothSegmentationDescriptor* w = working())
    {
        w->trimLineManager.set(nullptr);
        w->trimLineManager.clear();
        w->trimLineManager.meshes.clear();
        std::vector<toothSegmentationDescriptor::cycle>().swap(w->cycles);
    }
    mergeValueBox.onNew();
}

void gwCutToothAcceptPolyline::applyEditorSettings(float markerRadius)
{
    toothSegmentationDescriptor* w = working();
    auto& manager = w->trimLineManager;
    manager.minControlPoints.setValue(2u);
    manager.minDistance.setValue(0.25f);
    manager.maxDistance.setValue(10.0f);
    manager.markerRadius.setValue(markerRadius);
    manager.meshes.assign(1, w->gingiva.getModel(0));
    manager.extendAtStart.setValue(false);
    manager.extendAtEnd.setValue(false);
    manager.splineMode.setValue(true);
    manager.closed.setValue(false);
    manager.freehandDrawing.setValue(false);
    manager.allowNewPolylines.setValue(false);
}

void gwCutToothAcceptPolyline::show()
{
    onNew();
    gwAppWindowInterface::show();
    toothSegmentationDescriptor* w = working();
    toothSegmentationDescriptor* s = SEPARATION::caseDescriptor(appInterface);
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    orthoModelSet* set = SEPARATION::currentSet(appInterface);
    if (!w || !s || !sheet || !set)
        return;
    const unsigned arch = SEPARATION::currentArch(appInterface);
    setView(CAM_VIEW_MODE(SEPARATION::archViewMode(arch)), false);
    editMeshNode* setMesh = set->getMesh(arch, true);
    const MATH::axisAlignedBox3<float> box =
        setMesh ? setMesh->computedBoundingBoxRef(true) : MATH::axisAlignedBox3<float>();
    viewDiagonal = SEPARATION::diagonalOf(box);
    if (transformState)
        transformState->initWorldMatrix(SEPARATION::framing(box.getCenter(), viewDiagonal));
    if (appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    setGuiLanguage();
    winMainInterface* main = appInterface->getWinMainInterface();
    gToolboxTeeth* chart = main ? main->toolboxTeeth : nullptr;
    if (chart)
    {
        chart->visibleCrownSet.setValue(arch);
        chart->setToothColor(arch, WHITE);
        chart->setToothToolTip(arch, L"");
    }

    w->reset();
    editMeshNode* archMesh = sheet->getMesh(arch);
    applyEditorSettings(archMesh ? SEPARATION::diagonalOf(archMesh->computedBoundingBoxRef(true)) / 512.0f : 1.0f);
    w->toothIds = s->toothIds;
    for (unsigned slot = 0; slot < toothSegmentationDescriptor::SLOT_COUNT; ++slot)
    {
        s->roots[slot].loadModels(appInterface, set->getCasePath(), nullptr);
        w->userPolylines[slot] = s->userPolylines[slot];
        w->cutPolylines[slot] = s->cutPolylines[slot];
        w->localOrigoStates[slot] = s->localOrigoStates[slot];
        w->localOrigoMatrices[slot] = s->localOrigoMatrices[slot];
    }
    w->cycles = s->cycles;
    w->trimLineManager.set(nullptr);
    w->trimLineManager.clear();
    w->trimLineManager = s->trimLineManager;
    if (chart)
        for (int slot : w->toothIds)
            chart->setToothColor(arch, std::size_t(slot), OUTLINED);
    guiToolbox.clear();
    guiToolbox.push_back(toolbox);
    if (chart && chart->toolbox)
        guiToolbox.push_back(chart->toolbox);
    if (separation)
        separation->refreshGui();

    editMeshNode* gum = w->gingiva.getModel(0);
    if (archMesh)
        gum->clone(archMesh);
    SEPARATION::drawWithMainRenderer(gum, appInterface);
    mergeValueBox.setValue(MERGE_START, true);
    if (w->trimLineManager.polylineCount() > 0)
    {
        w->trimLineManager.enabled.setValue(true);
        refresh();
    }
    else
        onApply(nullptr);
}

void gwCutToothAcceptPolyline::onApply(const SYSTEM::INPUT::inputEvent*)
{
    toothSegmentationDescriptor* w = working();
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    if (!w || !s)
        return;
    SYSTEM::thread* made =
        SEPARATION::newWorker(worker, SYSTEM::makeSharedDelegate<&gwCutToothAcceptPolyline::mergeOutlines>(this));
    s->setBusy(true);
    w->trimLineManager.enabled.setValue(false);
    made->resume();
}

void gwCutToothAcceptPolyline::mergeOutlines()
{
    toothSegmentationDescriptor* w = working();
    applicationStateManagerInterface* s = appInterface->stateManager;
    float mergeDistance = 0, simplifyTolerance = 0;
    if (GUI::guiControllerInterface* gui = getGuiController())
    {
        gui->waitGuiMutex(PLATFORM::INFINITE);
        mergeDistance = mergeValueBox.getValue();
        gui->releaseGuiMutex();
    }
    if (auto* settings = dynamic_cast<applicationSettings*>(appInterface->settings))
        simplifyTolerance = settings->PolylineSimplify.cV();

    SYSTEM::timer stopwatch;
    stopwatch.start();
    mergeDrawnOutlines(*w, mergeDistance, simplifyTolerance, &s->progress);
    std::cout << "mergeMutiplePolyline in " << stopwatch.elapsed() << std::endl;
    // The editor is whole before the main thread may draw it again.
    w->trimLineManager.enabled.setValue(true);
    s->setBusy(false);
    s->progress.setValue(100.0f);
    refreshFromWorker();
}

void gwCutToothAcceptPolyline::onNext(const SYSTEM::INPUT::inputEvent*)
{
    toothSegmentationDescriptor* w = working();
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    if (!w || !s)
        return;
    job.app = appInterface;
    job.working = w;
    job.gui = appInterface->getWinMainInterface() ? appInterface->getWinMainInterface()->getGuiController() : nullptr;
    job.fillLayerComboboxes = [app = appInterface] { SEPARATION::fillLayerComboboxes(app); };
    job.refreshStep = [this] { refreshFromWorker(); };
    SYSTEM::thread* made =
        SEPARATION::newWorker(worker, SYSTEM::makeSharedDelegate<&gwCutToothAcceptPolyline::runJob>(this));
    w->trimLineManager.enabled.setValue(false);
    s->setBusy(true);
    made->resume();
    refresh();
}

void gwCutToothAcceptPolyline::runJob()
{
    segmentTeeth(job);
}

std::vector<gwCutToothAcceptPolyline::editMeshNode*> gwCutToothAcceptPolyline::recentreMeshes() const
{
    toothSegmentationDescriptor* w = working();
    return w ? std::vector<editMeshNode*>{w->gingiva.getModel(0)} : std::vector<editMeshNode*>();
}

void gwCutToothAcceptPolyline::onManagerActiveChange()
{
    if (toothSegmentationDescriptor* w = working())
        holdTrackballWhileEditing(w->trimLineManager.highlighted.cV(), w->trimLineManager.visible.cV());
}

void gwCutToothAcceptPolyline::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    toothSegmentationDescriptor* w = working();
    if (!context || !w || busy())
        return;
    editMeshNode* gum = w->gingiva.getModel(0);
    appInterface->changeMeshRenderingToNormal(gum);
    gum->render(context);
    w->trimLineManager.render(context);
}
