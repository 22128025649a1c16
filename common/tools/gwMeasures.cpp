#include "common/tools/gwMeasures.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/tab.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"

using namespace RIR;
using GUI::layout;
using MESH::EDITING::MODIFIER::polylineControlPointPositionModifier;

namespace
{
const char* const widgetPrefix = "gwWizardContainerMeasures_";

void fill(GUI::widget* w)
{
    w->layout.sizeBy(layout::WSL_FILL, 0, layout::HSL_FILL, 0);
    w->layout.place(layout::HA_CENTER, 0, layout::VA_CENTER, 0);
}
} // namespace

// ---------------------------------------------------------------- the step

gwMeasures::gwMeasures(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwToolStep(parent, trackball, gwWizardContainerMeasures::TOOL_STATE)
{
}

void gwMeasures::show()
{
    beginShow();
    frame(modelsBox());
}

GUI::widget* gwMeasures::getToolboxWidget() const
{
    return measures ? measures->toolbox : nullptr;
}

void gwMeasures::onLastMileRender()
{
    if (measures)
        measures->renderScene(GUI::window::getRenderingContext());
}

// ---------------------------------------------------------------- the container

gwWizardContainerMeasures::gwWizardContainerMeasures(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwModelToolContainer(parent, widgetPrefix, trackball, TOOL_STATE, 1)
{
}

gwWizardContainerMeasures::~gwWizardContainerMeasures()
{
    if (highlightListener)
        measureManager.highlighted.removeEventOnChangeValue(highlightListener);
    itemHandlers.clear();
    handlers.clear();
    deleteRule.reset();
    valueLabels.clear();
}

std::wstring gwWizardContainerMeasures::text(unsigned id) const
{
    return appInterface ? appInterface->getTranslation(id) : std::wstring();
}

gwToolStep* gwWizardContainerMeasures::makeStep()
{
    auto* made = new gwMeasures(static_cast<GUI::window*>(this), stepTrackball);
    made->measures = this;
    return made;
}

bool gwWizardContainerMeasures::loadPanel()
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = widgetPrefix;
    if (!gui || !gui->openFromResource("winMeasuresRes.zui", "zui", static_cast<GUI::window*>(this), p, true))
        return false;
    toolbox = gui->getToolbox(p + "gMeasuresToolbox");
    panelTools = gui->getPanel(p + "gMeasuresPanelTools");
    if (!toolbox || !panelTools)
        return false;
    tabControl = gui->addTab(static_cast<GUI::window*>(this));
    if (!tabControl || !tabControl->connect(panelTools, true))
        return false;
    fill(tabControl);
    tabControl->addTab(text(TEXT_DISTANCE), std::string(DISTANCE_ICON), std::wstring(), 16);
    tabControl->addTab(text(TEXT_ANGLE), std::string(ANGLE_ICON), std::wstring(), 16);
    distancePanel = gui->getPanel(p + "gMeasuresDistancePanel");
    anglePanel = gui->getPanel(p + "gMeasuresAnglePanel");
    inches = gui->getRadiobutton(p + "gMeasuresInches");
    millimetres = gui->getRadiobutton(p + "gMeasuresMm");
    degrees = gui->getRadiobutton(p + "gMeasuresDeg");
    radians = gui->getRadiobutton(p + "gMeasuresRad");
    clearItem = gui->getItem(p + "gItemClear");
    delItem = gui->getItem(p + "gDel");
    tree = gui->getTreeview(p + "gTree");
    panelAddRemove = gui->getPanel(p + "gPanelAddRemoveSection");
    if (!distancePanel || !anglePanel || !inches || !millimetres || !degrees || !radians || !clearItem || !delItem ||
        !tree || !panelAddRemove || tabControl->getTabCount() != 2)
        return false;
    tree->setColorNormal(CORE::color(255, 255, 255, 255));
    tree->setSelectionMode(GUI::treeview::SM_SINGLE);
    millimetres->checked.setValue(true);
    degrees->checked.setValue(true);
    tabControl->addWidgetToTab(0, distancePanel);
    tabControl->addWidgetToTab(1, anglePanel);
    const auto shadow = static_cast<GUI::WIDGET_SHADOW>(3);
    for (unsigned page = 0; page < 2; ++page)
        tabControl->getPanelTab(page)->setShadow(shadow);
    for (GUI::panel* page : {distancePanel, anglePanel})
    {
        page->setShadow(shadow);
        fill(page);
    }
    panelLook::autosize(toolbox);
    toolbox->gradient.setValue(45);
    toolbox->visible.connect(&visible, true);
    return true;
}

void gwWizardContainerMeasures::configureManager()
{
    manager& m = measureManager;
    m.enabled.setValue(true);
    m.freehandDrawing.setValue(false);
    m.clearManipWith();
    m.manipWith(MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT);
    m.manipWith(MESH::EDITING::MANIPULATOR::MANIP_LEFT);
    m.registerCallbacks(measureStep);
    m.testOcclusion.setValue(false);
    m.minDistance.setValue(0.1f);
    m.splineMode.setValue(false);
    m.closed.setValue(true);
    m.allowNewPolylines.setValue(true);
    m.displayFlags.clearAllFlags();
    m.displayFlags.setFlag(polylineControlPointPositionModifier::DRAW_CURVE);
    m.displayFlags.setFlag(polylineControlPointPositionModifier::DRAW_MARKERS);
    m.onManipulationEnd = SYSTEM::makeSharedDelegate<&gwWizardContainerMeasures::measureWorkDoneDelegate>(this);
    highlightListener = SYSTEM::makeSharedDelegate<&gwWizardContainerMeasures::delegateHighlightManipulator>(this);
    m.highlighted.registerEventOnChangeValue(highlightListener);
}

bool gwWizardContainerMeasures::widgetsInit()
{
    if (!loadPanel())
        return false;
    if (!measureStep)
    {
        measureStep = static_cast<gwMeasures*>(makeStep());
        measureStep->modelHolder = this;
        measureStep->container = this;
        toolStep = measureStep;
        steps.push_back(measureStep);
    }
    if (!gwWizardContainer::widgetsInit())
    {
        // The base deleted the steps it could not hand to the GUI.
        toolStep = measureStep = nullptr;
        return false;
    }
    configureManager();
    commonSetUp();
    if (nextItem)
        nextItem->enabled.setValue(false);
    handlers.bind<&gwWizardContainerMeasures::onChangeTab>(tabControl, SYSTEM::INPUT::EVENT_TAB_CHANGE, this);
    handlers.bind<&gwWizardContainerMeasures::onClear>(clearItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwWizardContainerMeasures::onDel>(delItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    bindRule(RULE_VISIBLE, &visible);
    if (applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr)
    {
        deleteRule.reset(new SYSTEM::engine<bool>());
        deleteRule->addEntry("CURRENT_STATE", &s->currentState);
        deleteRule->addEntry("BUSY", &s->busy);
        deleteRule->addEntry("SECTION_SELECT", &sectionSelect);
        deleteRule->computeDelegate = SYSTEM::makeSharedDelegate<&gwWizardContainerMeasures::computeDeleteRule>(this);
        delItem->enabled.connect(deleteRule.get(), true);
    }
    cancelFollowsIdle();
    tabControl->currentTab.setValue(0);
    onChangeTab(nullptr);
    return true;
}

void gwWizardContainerMeasures::computeDeleteRule()
{
    ruleInputs in;
    if (applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr)
    {
        in.currentState = s->currentState.cV();
        in.busy = s->busy.cV();
    }
    deleteRule->setValue(ruleValue(RULE_TOOLS, TOOL_STATE, in) && sectionSelect.cV() != 0);
}

bool gwWizardContainerMeasures::update()
{
    if (deleteRule)
        deleteRule->cV();
    return gwModelToolContainer::update();
}

void gwWizardContainerMeasures::setGuiLanguage()
{
    gwModelToolContainer::setGuiLanguage();
    if (!toolbox)
        return;
    toolbox->setCaption(text(TEXT_MEASURES), true);
    inches->setCaptionAutosize(text(TEXT_INCHES), true);
    millimetres->setCaptionAutosize(text(TEXT_MM), true);
    degrees->setCaptionAutosize(text(TEXT_DEGREES), true);
    radians->setCaptionAutosize(text(TEXT_RADIANS), true);
    if (GUI::item* page = tabControl->getItemTab(0))
        page->setCaptionAutosize(text(TEXT_DISTANCE), true);
    if (GUI::item* page = tabControl->getItemTab(1))
        page->setCaptionAutosize(text(TEXT_ANGLE), true);
    tabControl->refresh();
    delItem->setToolTip(text(TEXT_DELETE));
    clearItem->setToolTip(text(TEXT_CLEAR));
    refreshGui();
}

void gwWizardContainerMeasures::onNew()
{
    gwModelToolContainer::onNew();
    measureManager.clear();
    measureManager.meshes.clear();
    sectionSelect.setValue(0u);
    GUI::guiController* gui = getGuiController();
    if (tree && gui)
    {
        tree->clear();
        rootItem = gui->addItem();
        if (rootItem)
        {
            rootItem->setCaptionAutosize(text(TEXT_MEASURES), false);
            rootItem->setItemIcon(GUI::widget::GUI_FILE_OPEN_ICON);
            tree->addItem(rootItem, false);
            rootItem->setTreeOpen();
        }
    }
    while (!valueLabels.empty())
        eraseLabel(0);
}

void gwWizardContainerMeasures::show()
{
    gwWizardContainer::show();
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    hideAll();
    hideAndDisconnectAllToolbox();
    guiToolbox.clear();
    if (toolbox)
        guiToolbox.push_back(toolbox);
    refreshGui();
    measureManager.clear();
    MATH::axisAlignedBox3<float> box;
    computedBoundingBoxRef(box);
    measureManager.markerRadius.setValue(box.diag() / 128.0f);
    measureManager.meshes.clear();
    for (std::size_t g = 0; g < getGroupCount(); ++g)
        for (std::size_t m = 0; m < getModelsCount(g); ++m)
            measureManager.meshes.push_back(getModel(m, g));
    if (measureStep)
        measureStep->show();
    if (tabControl)
        tabControl->currentTab.setValue(0);
    onChangeTab(nullptr);
    setGuiLanguage();
    refreshGui();
}

void gwWizardContainerMeasures::onCancel(const SYSTEM::INPUT::inputEvent*)
{
    if (!confirmCancel())
        return;
    onNew();
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->trackball)
        main->trackball->setRotationType(CAM::ROTATION_FREE, point3(0.0f, 0.0f, 0.0f));
    if (applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr)
        s->changeTo(0, nullptr);
}

void gwWizardContainerMeasures::renderScene(RENDERING::renderingContext* ctx)
{
    if (!ctx)
        return;
    for (std::size_t g = 0; g < getGroupCount(); ++g)
        for (std::size_t m = 0; m < getModelsCount(g); ++m)
            getModel(m, g)->render(ctx);
    for (std::size_t g = 0; g < getGroupCount(); ++g)
        for (std::size_t m = 0; m < getAuxModelsCount(g); ++m)
            getAuxModel(m, g)->render(ctx);
    RENDERING::RENDERSTATE::zbufferstate overlay(true, RENDERING::RENDERSTATE::zbufferstate::DF_LEQUAL, false, false);
    ctx->renderStateStack->pushState(overlay.renderStateId(), &overlay, true);
    for (std::size_t g = 0; g < getGroupCount(); ++g)
        for (std::size_t m = 0; m < getAuxModelsCount(g); ++m)
            getAuxModel(m, g)->render(ctx);
    ctx->renderStateStack->popState(overlay.renderStateId(), true);
    renderPolyline(ctx);
}

void gwWizardContainerMeasures::renderPolyline(RENDERING::renderingContext* ctx)
{
    measureWorkDoneDelegate();
    measureManager.render(ctx);
}

// ---------------------------------------------------------------- handlers

void gwWizardContainerMeasures::delegateHighlightManipulator()
{
    if (stepTrackball)
        stepTrackball->enabled.setValue(!(measureManager.highlighted.cV() && measureManager.visible.cV()));
}

void gwWizardContainerMeasures::onChangeTab(const SYSTEM::INPUT::inputEvent*)
{
    const bool angle = tabControl && tabControl->currentTab.cV() == 1;
    measureManager.maxControlPoints.setValue(angle ? 3u : 2u);
}

void gwWizardContainerMeasures::onClear(const SYSTEM::INPUT::inputEvent*)
{
    if (askYesNo(text(TEXT_CLEAR_QUESTION)))
        measureManager.clear();
}
