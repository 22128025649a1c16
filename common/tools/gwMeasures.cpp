#include "common/tools/gwMeasures.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/tab.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/math/mathBase.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"

#include <cwchar>

using namespace RIR;
using GUI::layout;
using MESH::EDITING::MODIFIER::polylineControlPointPositionModifier;

namespace
{
const char* const widgetPrefix = "gwWizardContainerMeasures_";
const float MM_TO_INCH = 0.03937008f;
const char* const distanceIcon = "RES_MEASURES_DISTANCE16";
const char* const angleIcon = "RES_MEASURES_ANGLE16";

enum TEXT : unsigned
{
    TEXT_MEASURES = 280,
    TEXT_DISTANCE = 281,
    TEXT_ANGLE = 282,
    TEXT_MM = 283,
    TEXT_INCHES = 284,
    TEXT_DEGREES = 285,
    TEXT_RADIANS = 286,
    TEXT_DELETE = 121,
    TEXT_CLEAR = 4,
    TEXT_CLEAR_QUESTION = 608,
};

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

// ---------------------------------------------------------------- values and texts

std::wstring gwWizardContainerMeasures::numberText(float value)
{
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%g", double(value));
    return buffer;
}

bool gwWizardContainerMeasures::measureOf(const std::vector<point3>& p, bool inches, bool radians,
                                          const std::wstring& unit, measureValue& out)
{
    if (p.size() == 2)
    {
        const float d = (p[1] - p[0]).norm();
        out.isAngle = false;
        out.value = inches ? d * MM_TO_INCH : d;
    }
    else if (p.size() == 3)
    {
        point3 a = p[0] - p[1], b = p[2] - p[1];
        a.normalize();
        b.normalize();
        const float angle = MATH::mathBase<float>::aCos(a.dot(b));
        out.isAngle = true;
        out.value = radians ? angle : angle * MATH::mathBase<float>::RAD_TO_DEG();
    }
    else
        return false;
    out.text = numberText(out.value) + L" " + unit;
    return true;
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
    tabControl->addTab(text(TEXT_DISTANCE), std::string(distanceIcon), std::wstring(), 16);
    tabControl->addTab(text(TEXT_ANGLE), std::string(angleIcon), std::wstring(), 16);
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

// ---------------------------------------------------------------- measures, list and labels

std::vector<std::size_t> gwWizardContainerMeasures::measurePolylines() const
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < measureManager.polylineCount(); ++i)
    {
        const std::size_t n = measureManager.getScheme(i).descriptor->controlPoints.size();
        if (n == 2 || n == 3)
            out.push_back(i);
    }
    return out;
}

void gwWizardContainerMeasures::eraseLabel(std::size_t i)
{
    GUI::guiController* gui = getGuiController();
    const std::pair<GUI::panel*, GUI::label*> pair = valueLabels[i];
    valueLabels.erase(valueLabels.begin() + std::ptrdiff_t(i));
    if (!gui)
        return;
    gui->erase(pair.second->getId());
    gui->erase(pair.first->getId());
}

void gwWizardContainerMeasures::resizeList(std::size_t n)
{
    GUI::guiController* gui = getGuiController();
    if (!gui || !tree || !rootItem)
        return;
    while (rootItem->getItemCount() > n)
        gui->erase(rootItem->getChildItemAtIndex(0)->getId());
    while (rootItem->getItemCount() < n)
    {
        GUI::item* made = gui->addItem();
        if (!made)
            return;
        itemHandlers.bind<&gwWizardContainerMeasures::onSectionSelect>(made, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
        itemHandlers.bind<&gwWizardContainerMeasures::onSectionDeSelect>(made, SYSTEM::INPUT::EVENT_ITEM_DESELECT,
                                                                         this);
        made->userDouble = 0.0;
        made->setUserString(std::wstring());
        tree->attachItem(rootItem, made);
    }
}

void gwWizardContainerMeasures::resizeLabels(std::size_t n)
{
    GUI::guiController* gui = getGuiController();
    while (valueLabels.size() > n)
        eraseLabel(0);
    if (!gui || !measureStep)
        return;
    while (valueLabels.size() < n)
    {
        GUI::panel* box = gui->addPanel(measureStep);
        GUI::label* value = box ? gui->addLabel(measureStep) : nullptr;
        if (!value)
        {
            if (box)
                gui->erase(box->getId());
            return;
        }
        box->setColorNormal(CORE::color(255, 255, 225, 255));
        box->setShadow(static_cast<GUI::WIDGET_SHADOW>(2));
        box->visible.setValue(false);
        value->connect(box, true);
        value->layout.place(layout::HA_CENTER, 0, layout::VA_CENTER, 0);
        box->setRedirect(measureStep);
        value->setRedirect(box);
        valueLabels.emplace_back(box, value);
    }
}

void gwWizardContainerMeasures::showMeasure(std::size_t index, const measureValue& m, const point3& labelAt)
{
    GUI::panel* box = valueLabels[index].first;
    GUI::label* value = valueLabels[index].second;
    value->setCaptionAutosize(m.text, false);
    const float w = value->getWidth() + 20.0f, h = value->getHeight() + 10.0f;
    box->setSize(w, h);
    point3 window(0.0f, 0.0f, 0.0f);
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (context && context->renderer)
        context->renderer->project(labelAt, window);
    box->setPosition(window.x - w / 2.0f + 32.0f, window.y - h / 2.0f + 32.0f);
    if (GUI::item* entry = rootItem ? rootItem->getChildItemAtIndex(unsigned(index)) : nullptr)
    {
        entry->setItemIcon(std::string(m.isAngle ? angleIcon : distanceIcon));
        entry->setCaptionAutosize(m.text, false);
    }
}

void gwWizardContainerMeasures::measureWorkDoneDelegate()
{
    const std::vector<std::size_t> shown = measurePolylines();
    resizeList(shown.size());
    resizeLabels(shown.size());
    const bool inInches = !(millimetres && millimetres->checked.cV());
    const bool inRadians = radians && radians->checked.cV();
    std::vector<point3> points;
    for (std::size_t k = 0; k < shown.size() && k < valueLabels.size(); ++k)
    {
        const manager::polylineScheme& s = measureManager.getScheme(shown[k]);
        points.clear();
        for (const auto& cp : s.descriptor->controlPoints)
            points.push_back(cp.position);
        const unsigned unit = points.size() == 2 ? (inInches ? TEXT_INCHES : TEXT_MM)
                                                 : (inRadians ? TEXT_RADIANS : TEXT_DEGREES);
        measureValue m;
        measureOf(points, inInches, inRadians, text(unit), m);
        showMeasure(k, m, (points[0] + points[1]) * 0.5f);
        valueLabels[k].first->visible.setValue(s.modifier->visible.cV());
    }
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

void gwWizardContainerMeasures::onSectionSelect(const SYSTEM::INPUT::inputEvent*)
{
    if (!tree)
        return;
    const std::vector<GUI::item*>& selected = tree->getSelectedItems();
    if (selected.size() == 1 && selected.front() != rootItem)
    {
        sectionSelect.setValue(sectionSelect.cV() + 1);
        refresh();
    }
}

void gwWizardContainerMeasures::onSectionDeSelect(const SYSTEM::INPUT::inputEvent*)
{
    // Never below 0: a wrapped counter would read as a selection.
    if (sectionSelect.cV() != 0)
        sectionSelect.setValue(sectionSelect.cV() - 1);
}

void gwWizardContainerMeasures::onDel(const SYSTEM::INPUT::inputEvent*)
{
    if (!rootItem)
        return;
    const std::vector<std::size_t> shown = measurePolylines();
    for (unsigned i = 0; i < rootItem->getItemCount(); ++i)
    {
        const GUI::item* entry = rootItem->getChildItemAtIndex(i);
        if (!entry || !entry->isSelected())
            continue;
        if (i < shown.size())
            measureManager.deletePolyline(shown[i]);
        refresh();
        return;
    }
}

void gwWizardContainerMeasures::onClear(const SYSTEM::INPUT::inputEvent*)
{
    if (askYesNo(text(TEXT_CLEAR_QUESTION)))
        measureManager.clear();
}
