#include "app/setup/gwTimeLine.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "app/setup/setupDescriptor.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxTeeth.h"
#include "common/wizard/gwPreview.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformState.h"
#include "engine/system/thread.h"

#include <cmath>

using namespace RIR;

namespace
{
const char* const descriptor = "gwTimeLine.zui";
const char* const widgetPrefix = "gwClearAligner_";
const char* const limitBoxPrefix = "gwTimeLine_gStageDistance_";
const char* const modelsBoxPrefix = "gwTimeLine__gNumberModels";
const char* const movementBoxPrefix = "gwTimeLine__gToothMaxMovement";
const char* const previewNames[gwTimeLine::PREVIEWS] = {"gwTimeLine_Preiew0", "gwTimeLine_Preiew1"};
const GUI::WIDGET_SHADOW raisedShadow = static_cast<GUI::WIDGET_SHADOW>(3);
const CORE::color WHITE(255, 255, 255, 255);
const CORE::color CLEAR(0, 0, 0, 0);
const float PREVIEW_WIDTH = 500.0f;
const float PREVIEW_HEIGHT = 200.0f;
const std::uint32_t MAIN_STATE = 0;

winMainInterface* mainWindow(applicationInterface* app)
{
    return app ? app->getWinMainInterface() : nullptr;
}
} // namespace

// ---------------------------------------------------------------- the container

gwWizardContainerTimeLine::gwWizardContainerTimeLine(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwToolContainer(parent, "gwWizardContainerTimeLine", trackball, TOOL_STATE, CANCEL_TO_ZERO)
{
}

// The worker may still run a job of the window: it is waited for before the window goes.
gwWizardContainerTimeLine::~gwWizardContainerTimeLine()
{
    waitForWorker();
}

bool gwWizardContainerTimeLine::widgetsInit()
{
    if (!step)
    {
        step = new gwTimeLine(static_cast<GUI::window*>(this), stepTrackball, *this);
        steps.push_back(step);
    }
    if (!gwWizardContainer::widgetsInit())
    {
        step = nullptr;
        return false;
    }
    commonSetUp();
    bindRule(RULE_VISIBLE, &visible);
    bindRule(RULE_NEXT, nextItem ? &nextItem->enabled : nullptr);
    cancelFollowsIdle();
    return true;
}

void gwWizardContainerTimeLine::setGuiLanguage()
{
    gwWizardContainer::setGuiLanguage();
    refreshGui();
}

void gwWizardContainerTimeLine::show()
{
    // Starting anew empties what a job of the window may still be using.
    waitForWorker();
    onNew();
    gwWizardContainer::show();
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    if (step)
        step->show();
    refreshGui();
}

void gwWizardContainerTimeLine::onNew()
{
    gwWizardContainer::onNew();
}

void gwWizardContainerTimeLine::onCancel(const SYSTEM::INPUT::inputEvent* event)
{
    if (!confirmCancel())
        return;
    if (step)
        step->onCancel(event);
    onNew();
    setView(CAM_VIEW_FRONT);
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(MAIN_STATE, nullptr);
}

// ---------------------------------------------------------------- the window

gwTimeLine::gwTimeLine(SYSTEM::winBase* parent, CAM::trackballNode* trackball, gwWizardContainerTimeLine& container)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL), owner(container)
{
    windowValues.fill(std::nanf(""));
}

// The container, which may go first, waits for the worker; the widgets stay with the GUI controller.
gwTimeLine::~gwTimeLine() = default;

bool gwTimeLine::busy() const
{
    return appInterface && appInterface->stateManager && appInterface->stateManager->busy.cV();
}

bool gwTimeLine::inToolState() const
{
    return appInterface && appInterface->stateManager &&
           appInterface->stateManager->currentState.cV() == gwWizardContainerTimeLine::TOOL_STATE;
}

toothSegmentationDescriptor* gwTimeLine::segmentation() const
{
    orthoModelSet* set = openOrthoModelSet(appInterface);
    const unsigned arch = owner.arch.cV();
    return set && arch < 2 ? &set->setups[arch].segmentation : nullptr;
}

void gwTimeLine::setProgress(float percent) const
{
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->progress.setValue(percent);
}

void gwTimeLine::setBusy(bool value) const
{
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->setBusy(value);
}

std::wstring gwTimeLine::text(unsigned id) const
{
    return appInterface ? appInterface->getTranslation(id) : std::wstring();
}

bool gwTimeLine::loadDescriptor()
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = widgetPrefix;
    if (!gui || !gui->openFromResource(descriptor, "zui", static_cast<GUI::window*>(this), p, true))
        return false;
    transitionPanel = gui->getPanel(p + "gTransitionPanel");
    widgetGroup = gui->getWidgetgroup(p + "gWidgetgroup");
    titleLabel = gui->getLabel(p + "gLabelTitle");
    maxPanel = gui->getPanel(p + "gPanelMax");
    rotationGroup = gui->getWidgetgroup(p + "gWgRot");
    translationGroup = gui->getWidgetgroup(p + "gWgTra");
    if (!transitionPanel || !widgetGroup || !titleLabel || !maxPanel || !rotationGroup || !translationGroup)
        return false;
    transitionPanel->layout.setWidthSizeLayout(GUI::layout::WSL_FILL, 0.0f, false);
    transitionPanel->layout.place(GUI::layout::HA_LEFT, 0.0f, GUI::layout::VA_BOTTOM, 0.0f);
    widgetGroup->layout.setWidthSizeLayout(GUI::layout::WSL_FILL, -10.0f, false);
    widgetGroup->setSize(widgetGroup->getWidth(), transitionPanel->getHeight() - PREVIEW_HEIGHT - 10.0f);
    widgetGroup->layout.place(GUI::layout::HA_LEFT, 5.0f, GUI::layout::VA_BOTTOM, -5.0f);
    transitionPanel->setColorNormal(CORE::color(0, 0, 0, 150));
    transitionPanel->gradient.setValue(45);
    maxPanel->setShadow(raisedShadow);
    maxPanel->getMargin() = MATH::point4<float>(0, 0, 0, 0);
    for (GUI::widgetgroup* group : {rotationGroup, translationGroup})
    {
        group->setShadow(raisedShadow);
        group->layout.setWidthSizeLayout(GUI::layout::WSL_HALF, 0.0f, false);
        group->getMargin() = MATH::point4<float>(0, 0, 0, 0);
    }
    titleLabel->setIdFont("ID_FONT1_BOLD", true);
    titleLabel->setTextColorNormal(WHITE);
    widgetGroup->setColorNormal(CLEAR);
    return true;
}

bool gwTimeLine::initBox(unsigned i, const std::string& prefix, float maximum, float minimum, float defaultValue,
                         float step, GUI::widgetgroup* group)
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    gSetValue& b = boxes[i];
    if (!b.widgetInit(prefix, gui, appInterface) || !b.panelMain)
        return false;
    b.valueMax.setValue(maximum);
    b.valueMin.setValue(minimum);
    b.valueDefault.setValue(defaultValue);
    b.valueStep.setValue(step);
    b.setValue(defaultValue, false);
    b.setCaptionColor(WHITE);
    if (appInterface && appInterface->stateManager && appInterface->stateManager->idleEngine)
        b.enabled.connect(appInterface->stateManager->idleEngine, true);
    group->addWidget(b.panelMain);
    return true;
}

bool gwTimeLine::makePreviews()
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    if (!gui)
        return false;
    for (unsigned k = 0; k < PREVIEWS; ++k)
    {
        auto* made = new gwPreview(getWindow(), previewNames[k], false, false);
        made->appInterface = appInterface;
        if (gui->addWidget(previewNames[k], made, static_cast<GUI::window*>(this)) != made)
            return false;
        previews[k] = made;
        // Side by side along the top of the value panel, the boxes below them.
        made->connect(transitionPanel, true);
        made->setSize(PREVIEW_WIDTH, PREVIEW_HEIGHT);
        made->layout.setWidthSizeLayout(GUI::layout::WSL_HALF, 0.0f, false);
        made->layout.setHeightSizeLayout(GUI::layout::HSL_FIXED, 0.0f, false);
        made->layout.place(k == 0 ? GUI::layout::HA_LEFT : GUI::layout::HA_RIGHT, 0.0f, GUI::layout::VA_TOP, 0.0f);
        made->setDesktopColorNormal(CLEAR, CLEAR);
        made->disableToolbar();
        made->lastMileDelegate = k == 0 ? SYSTEM::makeSharedDelegate<&gwTimeLine::drawPreview0>(this)
                                        : SYSTEM::makeSharedDelegate<&gwTimeLine::drawPreview1>(this);
    }
    return true;
}

bool gwTimeLine::widgetsInit()
{
    if (!gwAppWindowInterface::widgetsInit() || !loadDescriptor())
        return false;
    for (unsigned i = 0; i < 6; ++i)
    {
        const bool rotation = i < 3;
        if (!initBox(i, limitBoxPrefix + std::to_string(i), rotation ? 359.99f : 2.0f, 0.05f,
                     rotation ? vsLayerDescriptor::DEFAULT_ROTATION_LIMIT : vsLayerDescriptor::DEFAULT_TRANSLATION_LIMIT,
                     rotation ? 1.0f : 0.05f, rotation ? rotationGroup : translationGroup))
            return false;
        boxes[i].onValueChanged = SYSTEM::makeSharedDelegate<&gwTimeLine::onStageLimitChanged>(this);
    }
    translationGroup->addSeparator();
    if (!initBox(BOX_MODELS, modelsBoxPrefix, 999.0f, 1.0f, 5.0f, 1.0f, translationGroup))
        return false;
    boxes[BOX_MODELS].showDefaultButton(false);
    boxes[BOX_MODELS].onValueChanged = SYSTEM::makeSharedDelegate<&gwTimeLine::onNumberOfModelsChanged>(this);
    rotationGroup->addSeparator();
    if (!initBox(BOX_MAX_MOVEMENT, movementBoxPrefix, 2.0f, 0.05f, 0.3f, 0.05f, rotationGroup))
        return false;
    boxes[BOX_MAX_MOVEMENT].showDefaultButton(true);
    boxes[BOX_MAX_MOVEMENT].onValueChanged = SYSTEM::makeSharedDelegate<&gwTimeLine::onToothMaxMovementChanged>(this);
    transitionPanel->visible.setValue(false);
    if (!makePreviews())
        return false;
    winMainInterface* main = mainWindow(appInterface);
    if (main && main->toolboxTeeth)
        main->toolboxTeeth->addVisibleState(gwWizardContainerTimeLine::TOOL_STATE);
    if (!tree.init(static_cast<GUI::guiController*>(getGuiController()), appInterface))
        return false;
    if (appInterface && appInterface->stateManager && appInterface->stateManager->idleEngine)
        for (GUI::treeview* view : tree.treeviews)
            if (view)
                view->enabled.connect(appInterface->stateManager->idleEngine, true);
    tree.setSelectHandler(0, gwWizardContainerTimeLine::TOOL_STATE,
                          SYSTEM::makeSharedDelegate<&gwTimeLine::onTimeLineItemSelected>(this));
    tree.addVisibleState(gwWizardContainerTimeLine::TOOL_STATE);
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    RENDERING::renderer* renderer = context ? context->renderer : nullptr;
    for (editMeshNode& model : previewModels)
        model.setRender(renderer);
    for (editMeshNode& model : gingivaModels)
        model.setRender(renderer);
    // The window shows in the tool's state; the container's show shows it.
    if (appInterface && appInterface->stateManager)
    {
        visibleRule.reset(new SYSTEM::engine<bool>());
        visibleRule->addEntry("CURRENT_STATE", &appInterface->stateManager->currentState);
        visibleRule->computeDelegate = SYSTEM::makeSharedDelegate<&gwTimeLine::computeVisibleRule>(this);
        visible.connect(visibleRule.get(), true);
    }
    setGuiLanguage();
    return true;
}

void gwTimeLine::computeVisibleRule()
{
    if (visibleRule)
        visibleRule->setValue(inToolState());
}

void gwTimeLine::setGuiLanguage()
{
    gwAppWindowInterface::setGuiLanguage();
    winMainInterface* main = mainWindow(appInterface);
    if (main && main->toolboxTeeth)
        main->toolboxTeeth->setGuiLanguage(text(TEXT_TEETH_CHART));
    const std::wstring limit = text(TEXT_STAGE_LIMIT) + L" - ";
    const std::wstring captions[6] = {
        limit + text(TEXT_ROTATION_X),
        limit + text(TEXT_ROTATION_Y),
        limit + text(TEXT_ROTATION_Z),
        limit + text(TEXT_MESIAL) + L" - " + text(TEXT_DISTAL),
        limit + text(TEXT_TRANSLATION_Y),
        limit + text(TEXT_BUCCAL) + L" - " + text(TEXT_LINGUAL),
    };
    for (unsigned i = 0; i < 6; ++i)
    {
        boxes[i].setCaption(captions[i]);
        boxes[i].setToolTip(captions[i]);
        boxes[i].setGuiLanguage();
    }
    boxes[BOX_MODELS].setGuiLanguage();
    boxes[BOX_MAX_MOVEMENT].setCaption(text(TEXT_DISTANCE));
    boxes[BOX_MAX_MOVEMENT].setToolTip(text(TEXT_DISTANCE));
    boxes[BOX_MAX_MOVEMENT].setGuiLanguage();
    tree.setGuiLanguage();
}

void gwTimeLine::draw()
{
    gwAppWindowInterface::draw();
}

void gwTimeLine::show()
{
    invalidateTimeLine();
    gwAppWindowInterface::show();
    const unsigned arch = owner.arch.cV();
    const CAM_VIEW_MODE view = arch == 0 ? CAM_VIEW_BOTTOM : CAM_VIEW_TOP;
    setView(view, false);
    for (gwPreview* preview : previews)
        if (preview)
            preview->setView(view);
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    if (transitionPanel)
        transitionPanel->visible.setValue(false);
    boxes[BOX_MODELS].decimals.setValue(0);
    boxes[BOX_MODELS].setValue(boxes[BOX_MODELS].getValue(), false);
    winMainInterface* main = mainWindow(appInterface);
    gToolboxTeeth* chart = main ? main->toolboxTeeth : nullptr;
    if (chart)
    {
        chart->visibleCrownSet.setValue(arch);
        chart->numbersVisible.setValue(true);
        chart->setToothColor(arch, WHITE);
        chart->setToothToolTip(2, std::wstring());
    }
    setGuiLanguage();
    tree.showAddItems.setValue(false);
    tree.showDeleteItems.setValue(false);
    tree.showExportItems.setValue(false);
    guiToolbox.clear();
    if (tree.toolbox)
        guiToolbox.push_back(tree.toolbox);
    if (chart && chart->toolbox)
        guiToolbox.push_back(chart->toolbox);
    owner.refreshGui();

    orthoModelSet* set = openOrthoModelSet(appInterface);
    if (editMeshNode* scan = set ? set->getMesh(arch, true) : nullptr; scan && transformState)
    {
        const MATH::axisAlignedBox3<float>& box = scan->computedBoundingBoxRef(false);
        const float d = box.diag();
        if (d > 0.0f)
        {
            const point3 centre = box.getCenter();
            transformState->initWorldMatrix(matrix4().setTranslate(-centre.x, -centre.y, -centre.z) *
                                            matrix4().setScale(-0.5f / d, 0.5f / d, 0.5f / d));
        }
    }

    setProgress(1.0f);
    jobRunning = true;
    owner.startWorker(SYSTEM::makeSharedDelegate<&gwTimeLine::showJob>(this));
    owner.workThread->resume();
}

void gwTimeLine::onNew()
{
    invalidateTimeLine();
}

void gwTimeLine::invalidateTimeLine()
{
    if (!appInterface || !previews[0])
        return;
    winMainInterface* main = mainWindow(appInterface);
    underGuiMutex(getGuiController(),
                  [&]
                  {
                      if (main && main->toolboxTeeth)
                          main->toolboxTeeth->onNew();
                      if (main && main->toolboxHelp)
                          main->toolboxHelp->onNew();
                      for (gwPreview* preview : previews)
                          preview->onNew();
                      tree.clear();
                      for (unsigned i : {0u, 1u, 2u, 3u, 4u, 5u, BOX_MODELS, BOX_MAX_MOVEMENT})
                          boxes[i].onNew();
                      windowValues.fill(std::nanf(""));
                      working.reset();
                      timeLine.reset();
                      for (editMeshNode& model : previewModels)
                          model.clear();
                      for (editMeshNode& model : gingivaModels)
                          model.clear();
                      shownStages = {{nullptr, nullptr}};
                      currentStages = {{nullptr, nullptr}};
                      from = to = NO_PAIR;

                      modifier.reset(new virtualSetupModifier(std::int64_t(owner.arch.cV())));
                      modifier->descriptor = &working;
                      modifier->application = appInterface;
                      modifier->gingivaEditor.application = appInterface;
                      modifier->gingivaEditor.reset();
                      modifier->currentLayer = 0;
                      modifier->workMesh.clear();
                      modifier->treeFlag.setValue(true);
                      if (gwWizardContainerTeethPosition* wizard = owner.teethPosition)
                      {
                          wizard->attachmentEditor.reset();
                          wizard->bracketEditor.reset();
                      }
                  });
}
