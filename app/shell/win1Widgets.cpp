#include "app/shell/win1.h"

#include "app/bases/gwWizardContainerVB.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/shell/application.h"
#include "app/shell/gwGWizardContainerMeasures.h"
#include "app/shell/gwLoadOrthoModels.h"
#include "app/shell/gwOrthoWizardContainerSection.h"
#include "app/shell/gwReady.h"
#include "app/shell/gwWizardContainerArcMS.h"
#include "app/shell/gwWizardContainerArticulator.h"
#include "app/shell/gwWizardContainerLO.h"
#include "app/shell/gwWizardContainerOI.h"
#include "app/shell/gwWizardContainerOrthoSculpt.h"
#include "app/shell/gwWizardContainerTMS.h"
#include "app/shell/gwWork.h"
#include "common/case/gwDB.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxPlane.h"
#include "common/wizard/gToolboxTeeth.h"
#include "common/wizard/gToolboxWorkflow.h"
#include "common/wizard/gwView.h"
#include "common/wizard/gwWizardContainer.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/menu.h"
#include "engine/gui/panel.h"
#include "engine/gui/separator.h"
#include "engine/gui/tab.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"

using namespace RIR;
using GUI::layout;
using SYSTEM::INPUT::EVENT_ITEM_SELECT;
using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;

namespace
{

template <class W> bool found(W*& slot, W* widget)
{
    slot = widget;
    return widget != nullptr;
}

// Every colour channel of the ribbon's widgets lifted by this much.
const int RIBBON_LIFT = 45;
const float BUTTONGROUP_WIDTH = 52.0f;
const float RIBBON_BAR_HEIGHT = 42.0f;
// The tab panel is this much higher than the menu font's tallest glyph.
const float TAB_PANEL_EXTRA_HEIGHT = 62.0f;
const float BRAND_EXTRA_WIDTH = 40.0f;
const float MAIN_MENU_EXTRA_HEIGHT = 10.0f;
const int TAB_ICON_SIZE = 16;
const GUI::WIDGET_SHADOW SHADOW_3 = static_cast<GUI::WIDGET_SHADOW>(3);
const std::uint32_t SIX_VIEW_STATE = 30;

// Fills the parent, centred.
void fill(GUI::widget* w)
{
    w->layout.setWidthSizeLayout(layout::WSL_FILL, 0.0f, false);
    w->layout.setHeightSizeLayout(layout::HSL_FILL, 0.0f, false);
    w->layout.place(layout::HA_CENTER, 0.0f, layout::VA_CENTER, 0.0f);
}

} // namespace

bool win1::widgetsInit()
{
    GUI::guiController* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    RENDERING::renderingContext* context = getRenderingContext();
    if (!gui || !context || !context->textureStorage || gToolbar)
        return false;
    if (!context->textureStorage->loadTextureResourceFromResourceFileZip("img.zip", "zip", "res.zrc", false))
        return false;
    if (!winMainInterface::widgetsInit())
        return false;
    if (!gui->openFromResource(guiDescriptor, "zui", nullptr, "", true) || !findWidgets())
        return false;
    toolboxColorRamp->application = appInterface;
    if (!toolboxColorRamp->init())
        return false;
    styleButtongroups();
    captionBrandButton();
    styleToolbars();
    if (!initToolPanels())
        return false;
    if (application* program = programApplication())
    {
        program->getOrthoWorkSheet()->setRender(context->renderer);
        program->getOrthoWorkSheet()->setApplication(appInterface);
    }
    if (!createSteps() || !createTabs())
        return false;
    setup.setApplication(appInterface);
    setupHost host;
    host.parent = static_cast<SYSTEM::winMain*>(this);
    host.addStep = [this](gWinInterface* step) { return addStep(step, true); };
    host.startLocalOrigoGuess = [this] { onItemLocalOrigoGuess(nullptr); };
    if (!setup.init(host, gui, gPanel, childWindows, trackball, tabs))
        return false;
    placeBars();
    bindHandlers();
    giveItemValues();
    bindStepCameras();

    tabs->currentTab.setValue(0);
    setGuiLanguage();
    registerStateVariables();
    onChangeProjectionToPersp(nullptr);
    gui->setSkin(GUI::guiControllerInterface::GUI_IBRID_SKIN);
    if (appInterface)
        appInterface->onNew();
    return true;
}

bool win1::findWidgets()
{
    GUI::guiController* gui = static_cast<GUI::guiController*>(getGuiController());
    bool all = found(gToolbar2, gui->getWidgetgroup("gToolbar2"));
    all &= found(gExit, gui->getItem("gExit"));
    all &= found(gToolbar, gui->getWidgetgroup("gToolbar"));
    all &= found(gItemNew, gui->getItem("gItemNew"));
    all &= found(gItemOpen, gui->getItem("gItemOpen"));
    all &= found(gItemSave, gui->getItem("gItemSave"));
    all &= found(gButtongroupExport, gui->getButtongroup("gButtongroupExport"));
    all &= found(gItemExportSTL, gui->getItem("gItemExportSTL"));
    all &= found(gItemExportOrtho, gui->getItem("gItemExportOrtho"));
    all &= found(gItemExportOrthoipad, gui->getItem("gItemExportOrthoipad"));
    all &= found(gSeparator1, gui->getSeparator("gSeparator1"));
    all &= found(gSeparator2, gui->getSeparator("gSeparator2"));
    all &= found(gButtongroupLocalOrigo, gui->getButtongroup("gButtongroupLocalOrigo"));
    all &= found(gItemLocalOrigoGuess, gui->getItem("gItemLocalOrigoGuess"));
    all &= found(gItemLocalOrigoPosition, gui->getItem("gItemLocalOrigoPosition"));
    all &= found(gItemLocalOrigoSwitch, gui->getItem("gItemLocalOrigoSwitch"));
    all &= found(gItemArticulator, gui->getItem("gItemArticulator"));
    all &= found(gItemVirtualBase, gui->getItem("gItemVirtualBase"));
    all &= found(gSeparator10, gui->getSeparator("gSeparator10"));
    all &= found(gItemSculpt, gui->getItem("gItemSculpt"));
    all &= found(gToolbarAnalisys, gui->getWidgetgroup("gToolbarAnalisys"));
    all &= found(gItemOcclusionInspection, gui->getItem("gItemOcclusionInspection"));
    all &= found(gItemSection, gui->getItem("gItemSection"));
    all &= found(gItemMeasures, gui->getItem("gItemMeasures"));
    all &= found(gItemArcMeasures, gui->getItem("gItemArcMeasures"));
    all &= found(gItemGlobalMeasures, gui->getItem("gItemGlobalMeasures"));
    all &= found(gToolbarView, gui->getWidgetgroup("gToolbarView"));
    all &= found(g6View, gui->getItem("g6View"));
    all &= found(gFrontView, gui->getItem("gFrontView"));
    all &= found(gRearView, gui->getItem("gRearView"));
    all &= found(gRightView, gui->getItem("gRightView"));
    all &= found(gLeftView, gui->getItem("gLeftView"));
    all &= found(gTopView, gui->getItem("gTopView"));
    all &= found(gBottomView, gui->getItem("gBottomView"));
    all &= found(gOpenMouth, gui->getItem("gOpenMouth"));
    all &= found(gCloseMouth, gui->getItem("gCloseMouth"));
    all &= found(gShowUp, gui->getItem("gShowUp"));
    all &= found(gShowDown, gui->getItem("gShowDown"));
    all &= found(gShowUpDown, gui->getItem("gShowUpDown"));
    if (!all)
        forgetWidgets();
    return all;
}

void win1::forgetWidgets()
{
    for (GUI::widgetgroup* win1::*group :
         {&win1::gToolbar2, &win1::gToolbar, &win1::gToolbarAnalisys, &win1::gToolbarView})
        this->*group = nullptr;
    gExit = gItemNew = gItemOpen = gItemSave = nullptr;
    gButtongroupExport = gButtongroupLocalOrigo = nullptr;
    gItemExportSTL = gItemExportOrtho = gItemExportOrthoipad = nullptr;
    gSeparator1 = gSeparator2 = gSeparator10 = nullptr;
    gItemLocalOrigoGuess = gItemLocalOrigoPosition = gItemLocalOrigoSwitch = nullptr;
    gItemArticulator = gItemVirtualBase = gItemSculpt = nullptr;
    gItemOcclusionInspection = gItemSection = gItemMeasures = gItemArcMeasures = gItemGlobalMeasures =
        nullptr;
    g6View = gFrontView = gRearView = gRightView = gLeftView = gTopView = gBottomView = nullptr;
    gOpenMouth = gCloseMouth = gShowUp = gShowDown = gShowUpDown = nullptr;
}

void win1::styleButtongroups()
{
    for (GUI::buttongroup* group : {gButtongroupExport, gButtongroupLocalOrigo})
    {
        group->setWidth(BUTTONGROUP_WIDTH);
        group->gradient.setValue(RIBBON_LIFT);
        group->notifyOnClick.setValue(true);
        group->setSkinAsItem(true);
        group->setWidth(BUTTONGROUP_WIDTH);
    }
    gButtongroupExport->refresh();
}

void win1::captionBrandButton()
{
    const std::wstring caption = titleFromCaption && appInterface ? std::wstring(appInterface->getCaption())
                                                                  : std::wstring(BRAND_CAPTION);
    gZelvar->setCaptionAutosize(caption, true);
    gMainMenu->setHeight(gZelvar->getHeight() + MAIN_MENU_EXTRA_HEIGHT);
    gZelvar->setWidth(gZelvar->getWidth() + BRAND_EXTRA_WIDTH);
}

void win1::styleToolbars()
{
    gToolbar2->setHeight(RIBBON_BAR_HEIGHT);
    gToolbarAnalisys->setHeight(RIBBON_BAR_HEIGHT);
    gToolbarView->autosize();
    for (GUI::widgetgroup* group : {gToolbar, gToolbar2, gToolbarAnalisys, gToolbarView})
    {
        group->gradient.setValue(RIBBON_LIFT);
        group->collapseSeparator();
    }
}

bool win1::initToolPanels()
{
    GUI::guiController* gui = static_cast<GUI::guiController*>(getGuiController());
    workSheet* sheet = appInterface ? appInterface->getWorkSheet() : nullptr;
    if (!toolboxHelp->widgetInit(gui, appInterface) || !toolboxTeeth->widgetInit(gui, appInterface, sheet) ||
        !toolboxWorkflow->widgetInit(gui, appInterface))
        return false;
    toolboxWorkflow->application = appInterface;
    if (!toolboxPlane->widgetInit(gui, appInterface))
        return false;
    toolboxPlane->application = appInterface;
    return true;
}

bool win1::createSteps()
{
    SYSTEM::winBase* self = static_cast<SYSTEM::winMain*>(this);
    application* program = programApplication();
    orthoWorkSheet* sheet = program ? program->getOrthoWorkSheet() : nullptr;

    if (!placeStep(readyStep, new gwReady(self), true))
        return false;
    auto* database = new gwDB(0, self, gwLoadModels::LOAD_MODELS_STATE, 0, gwLoadModels::MAIN_STATE);
    database->workSheet = sheet;
    if (!placeStep(databaseStep, database, true))
        return false;
    auto* loadModels = new gwLoadOrthoModels(self);
    loadModels->sheet = sheet;
    if (!placeStep(loadModelsStep, loadModels, true))
        return false;
    const bool placed = placeStep(workStep, new gwWork(self, trackball), true) &&
           placeStep(virtualBaseContainer, new gwWizardContainerVB(self), true) &&
           placeStep(sculptContainer, new gwWizardContainerOrthoSculpt(self, trackball), true) &&
           placeStep(localOrigoContainer, new gwWizardContainerLO(self, trackball), false) &&
           placeStep(arcMeasuresContainer, new gwWizardContainerArcMS(self, trackball), true) &&
           placeStep(teethMeasuresContainer, new gwWizardContainerTMS(self, trackball), true) &&
           placeStep(measuresContainer, new gwGWizardContainerMeasures(self, trackball), true) &&
           placeStep(sectionContainer, new gwOrthoWizardContainerSection(self, trackball, false), true) &&
           placeStep(occlusionContainer, new gwWizardContainerOI(self, trackball), true) &&
           placeStep(sixViewStep, new gw6View(self, SIX_VIEW_STATE), true) &&
           placeStep(articulatorContainer, new gwWizardContainerArticulator(self, trackball), true);
    // Files handed over by another process, and those of the practice system, go into the load-models
    // step's slots.
    communication.setLoadModelsWindow(loadModelsStep);
    integration.setLoadModelsWindow(loadModelsStep);
    return placed;
}

bool win1::addStep(gWinInterface* step, bool listed)
{
    GUI::guiController* gui = static_cast<GUI::guiController*>(getGuiController());
    step->appInterface = appInterface;
    step->setParentHwnd(getHWnd());
    step->setParentHinstance(getHInstance());
    // The controller owns the step from here on and destroys it when its init fails.
    if (!gui->addWidget(step, nullptr))
        return false;
    step->connect(gPanel, true);
    fill(step);
    // A tool's steps (and the panels that follow them) show with their container, not before.
    if (auto* container = dynamic_cast<gwWizardContainer*>(step))
        container->hideAll();
    if (listed)
        childWindows.push_back(step);
    return true;
}

bool win1::createTabs()
{
    GUI::guiController* gui = static_cast<GUI::guiController*>(getGuiController());
    tabPanel = gui->addPanel("gTabPanel", nullptr);
    tabs = gui->addTab("gTab", nullptr);
    if (!tabPanel || !tabs)
        return false;
    tabPanel->getMargin() = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    tabPanel->layout.place(layout::HA_LEFT, 0.0f, layout::VA_TOP, -gMainMenu->getHeight());
    const CORE::fontPointer menuFont = gItemFile->getText().getSharedResource();
    tabPanel->setHeight(float(menuFont ? menuFont->getFontMaxHeight() : 0) + TAB_PANEL_EXTRA_HEIGHT);
    tabPanel->gradient.setValue(RIBBON_LIFT);

    tabs->setHeadShadowNormal(static_cast<GUI::WIDGET_SHADOW>(1));
    tabs->setHeadShadowSelected(SHADOW_3);
    tabs->connect(tabPanel, true);
    if (!addRibbonTab("RES_HOME16", gToolbar))
        return false;
    tabs->setHeight(tabPanel->getHeight());
    tabs->layout.place(layout::HA_LEFT, 0.0f, layout::VA_BOTTOM, 0.0f);
    tabs->layout.setWidthSizeLayout(layout::WSL_FILL, 0.0f, false);
    if (!addRibbonTab("RES_ANALISYS_INFO16", gToolbarAnalisys))
        return false;
    analysisTabIndex = tabs->currentTab.cV();
    gToolbarAnalisys->setOrientation(GUI::WO_DEFAULT);
    return true;
}

bool win1::addRibbonTab(const std::string& icon, GUI::widgetgroup* toolbar)
{
    if (!tabs->addTab(std::wstring(), icon, std::wstring(), TAB_ICON_SIZE))
        return false;
    const unsigned index = tabs->getTabCount() - 1;
    tabs->addWidgetToTab(index, toolbar);
    fill(toolbar);
    toolbar->setShadow(SHADOW_3);
    GUI::panel* page = tabs->getPanelTab(index);
    page->gradient.setValue(RIBBON_LIFT);
    page->getMargin() = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    page->setShadow(SHADOW_3);
    return true;
}

void win1::placeBars()
{
    const float belowMenu = -gMainMenu->getHeight();
    const float ribbonHeight = tabPanel->getHeight();
    gToolbar2->layout.place(layout::HA_RIGHT, 0.0f, layout::VA_TOP, belowMenu);
    gToolbar2->setHeight(ribbonHeight);
    gToolbar2->autosize();
    gToolbarView->layout.place(layout::HA_RIGHT, -gToolbar2->getWidth(), layout::VA_TOP, belowMenu);
    gToolbarView->setHeight(ribbonHeight);
    gToolbarView->autosize();
    // Filling, less the two bars, so that the ribbon follows every later size of the window.
    tabPanel->layout.setWidthSizeLayout(layout::WSL_FILL, -(gToolbarView->getWidth() + gToolbar2->getWidth()),
                                        false);

    gPanel->setShadow(SHADOW_3);
    gPanel->layout.setWidthSizeLayout(layout::WSL_FILL, 0.0f, false);
    gPanel->layout.setHeightSizeLayout(
        layout::HSL_FILL, -(gMainMenu->getHeight() + ribbonHeight + gStatusBar->getHeight()), false);
    gPanel->layout.place(layout::HA_RIGHT, 0.0f, layout::VA_BOTTOM, gStatusBar->getHeight());
}

void win1::bindHandlers()
{
    handlers.bind<&win1::onItemHelp>(gItemHelp, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::onItemSettings>(gItemSettings, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::onItemNew>(gItemNew, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::onItemOpen>(gItemOpen, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::onItemSave>(gItemSave, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::onButtongroupExport>(gButtongroupExport, EVENT_ITEM_SELECT, this);
    handlers.bind<&win1::showAboutBox>(gItemAbout, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&winMainInterface::onExit>(gExit, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::on6View>(g6View, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&winMainInterface::onTrackBallShowHide>(gTrackballHideShow, EVENT_MOUSE_LEFT_CLICK, this);
    for (GUI::item* arch : {gShowUp, gShowDown, gShowUpDown})
        handlers.bind<&win1::onShowArch>(arch, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::onItemVirtualBase>(gItemVirtualBase, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::onItemSculpt>(gItemSculpt, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::onItemArticulator>(gItemArticulator, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::onButtongroupLocalOrigo>(gButtongroupLocalOrigo, EVENT_ITEM_SELECT, this);
    handlers.bind<&win1::onItemOcclusionInspection>(gItemOcclusionInspection, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::onItemMeasures>(gItemMeasures, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::onItemGlobalMeasures>(gItemGlobalMeasures, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::onItemArcMeasures>(gItemArcMeasures, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::onItemSection>(gItemSection, EVENT_MOUSE_LEFT_CLICK, this);
    for (GUI::item* mouth : {gOpenMouth, gCloseMouth})
        handlers.bind<&win1::onOpenCloseMouth>(mouth, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&win1::checkForUpdate>(gItemCheckUpdate, EVENT_MOUSE_LEFT_CLICK, this);
}

void win1::giveItemValues()
{
    const std::pair<GUI::item*, int> values[] = {{gTopView, CAM_VIEW_TOP},
                                                 {gBottomView, CAM_VIEW_BOTTOM},
                                                 {gRightView, CAM_VIEW_RIGHT},
                                                 {gLeftView, CAM_VIEW_LEFT},
                                                 {gFrontView, CAM_VIEW_FRONT},
                                                 {gRearView, CAM_VIEW_REAR},
                                                 {gShowUp, 0},
                                                 {gShowDown, 1},
                                                 {gShowUpDown, 2}};
    for (const auto& [target, value] : values)
        target->value.setValue(float(value));
}

void win1::bindStepCameras()
{
    for (gWinInterface* step : childWindows)
    {
        for (GUI::item* view : {gFrontView, gRearView, gRightView, gLeftView, gTopView, gBottomView})
            handlers.bind<&winInterface::onChangeView>(view, EVENT_MOUSE_LEFT_CLICK,
                                                       static_cast<winInterface*>(step));
        for (GUI::item* projection : {gParallelProj, gPerspProj})
            handlers.bind<&winInterface::onChangeProjection>(projection, EVENT_MOUSE_LEFT_CLICK,
                                                             static_cast<winInterface*>(step));
        for (GUI::item* magnify : {gMagnifyIn, gMagnifyOut})
            handlers.bind<&winInterface::onChangeMagnify>(magnify, EVENT_MOUSE_LEFT_CLICK,
                                                          static_cast<winInterface*>(step));
        handlers.bind<&winInterface::onTrackBallReset>(gTrackballReset, EVENT_MOUSE_LEFT_CLICK,
                                                       static_cast<winInterface*>(step));
    }
}
