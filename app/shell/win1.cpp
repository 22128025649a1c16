#include "app/shell/win1.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/shell/application.h"
#include "app/shell/gwLoadOrthoModels.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/menu.h"
#include "engine/gui/tab.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/sgController.h"
#include "engine/renderer/trackballNode.h"
#include "platform/sdlWindow.h"

#include <algorithm>

using namespace RIR;

namespace
{

// A tooltip, or a caption with its tooltip, by translation id.
struct itemText
{
    GUI::item* win1::*target;
    unsigned id;
    bool caption;
};

const itemText ITEM_TEXTS[] = {
    {&win1::gItemNew, 37, false},          {&win1::gItemOpen, 38, false},
    {&win1::gItemSave, 39, false},         {&win1::gItemExportSTL, 57, true},
    {&win1::gItemExportOrtho, 58, true},   {&win1::gItemExportOrthoipad, 95, true},
    {&win1::gItemVirtualBase, 112, false}, {&win1::gItemSculpt, 372, false},
    {&win1::gItemArticulator, 407, false},
};

const itemText ANALYSIS_AND_VIEW_TEXTS[] = {
    {&win1::gItemOcclusionInspection, 338, false},
    {&win1::gItemMeasures, 280, false},
    {&win1::gItemGlobalMeasures, 280, false},
    {&win1::gItemArcMeasures, 280, false},
    {&win1::gItemSection, 80, false},
    {&win1::g6View, 97, false},
    {&win1::gFrontView, 16, false},
    {&win1::gRearView, 17, false},
    {&win1::gRightView, 18, false},
    {&win1::gLeftView, 19, false},
    {&win1::gTopView, 20, false},
    {&win1::gBottomView, 21, false},
    {&win1::gOpenMouth, 108, false},
    {&win1::gCloseMouth, 109, false},
    {&win1::gShowUp, 110, false},
    {&win1::gShowDown, 111, false},
    {&win1::gShowUpDown, 36, false},
};

// The close question's lines.
const unsigned CLOSE_QUESTION[] = {8, 494, 479};
// The local-origin entries' captions: the tool's name, then the entry's.
const unsigned LOCAL_ORIGO_TEXT = 335;
const unsigned LOCAL_ORIGO_GUESS_TEXT = 589;
const unsigned LOCAL_ORIGO_POSITION_TEXT = 590;
const unsigned LOCAL_ORIGO_SWITCH_TEXT = 606;
const unsigned MAIN_TAB_TEXT = 91;
const unsigned ANALYSIS_TAB_TEXT = 92;

// The view every New starts from, and its zoom.
const float NEW_CASE_SCALE = 5.0f;

} // namespace

win1::win1(const std::string& argument, bool titleFromCaption)
    : winMainInterface(false, false, WINDOW_NAME), startArgument(argument), titleFromCaption(titleFromCaption)
{
    setDropFiles(false);
    setup.attach(&setupTab);
    startArgument.erase(std::remove(startArgument.begin(), startArgument.end(), '"'), startArgument.end());
}

win1::~win1()
{
    // A job still running calls into the window and its GUI: it ends before anything goes.
    waitForWorker();
    releaseTrackball();
    releaseCaseRenderer();
    if (appInterface && appInterface->stateManager &&
        appInterface->stateManager->progress.changeDelegate == progressListener)
        appInterface->stateManager->progress.changeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>();
}

application* win1::programApplication() const
{
    return dynamic_cast<application*>(appInterface);
}

bool win1::init()
{
    if (!winInterface::init())
        return false;
    if (appInterface)
        setCaption(appInterface->getCaption());
    addRenderTarget();
    mainTrackball.reset(new CAM::trackballNode(nullptr, getInputContext(), getRenderingContext()));
    trackball = mainTrackball.get();
    if (!widgetsInit())
        return false;
    if (GUI::guiController* gui = dynamic_cast<GUI::guiController*>(getGuiController()))
        gui->setSkin(GUI::guiControllerInterface::GUI_IBRID_SKIN);
    followProgress();
    setRect2D(0.0f, 0.0f, float(PLATFORM::getScreenWidth()), float(PLATFORM::getScreenHeight()));
    setWindowShowMode(SYSTEM::WINDOW_SHOW_MAXIMIZED);
    if (appInterface)
    {
        if (application* program = programApplication())
            program->getOrthoWorkSheet()->setParentHwnd(getHWnd());
        appInterface->onNew();
        appInterface->logoNode.loadCustomLogo(getRenderingContext());
    }
    gotoMainGuiInFirstPlane();
    gToolbar->gotoInFirstPlane();
    if (!communication.init(appInterface))
        return false;
    integration.apply(appInterface);
    return true;
}

bool win1::deInit()
{
    // The trackball unregisters from the step windows it serves, so it goes while they still exist.
    releaseTrackball();
    releaseCaseRenderer();
    return SYSTEM::winMain::deInit();
}

void win1::releaseCaseRenderer()
{
    if (workSheet* sheet = appInterface ? appInterface->getWorkSheet() : nullptr)
        sheet->setRender(nullptr);
}

void win1::releaseTrackball()
{
    trackball = nullptr;
    mainTrackball.reset();
}

void win1::addRenderTarget()
{
    using RENDERING::INSTANCING::renderTargetInstance;
    SG::sgController* graph = getSgController();
    RENDERING::renderingContext* context = getRenderingContext();
    renderTargetInstance* target = graph->addRenderTargetStateNode("RENDER_TARGET");
    if (!target)
        return;
    target->set(renderTargetInstance::RT_SCREEN, "", 0, 0, 0, 0, CORE::color(0, 0, 0, 255), 1.0f, 0, true,
                true, false, true, true);
    target->x.connect(&context->x, true);
    target->y.connect(&context->y, true);
    target->width.connect(&context->width, true);
    target->height.connect(&context->height, true);
    graph->setRoot("RENDER_TARGET");
}

void win1::followProgress()
{
    if (!appInterface || !appInterface->stateManager)
        return;
    progressListener = SYSTEM::makeSharedDelegate<&winMainInterface::onCallBack>(this);
    SYSTEM::callBack& progress = appInterface->stateManager->progress;
    progress.changeDelegate = progressListener;
    progress.setAccessMode(SYSTEM::CALLBACK_ACCESS_SYNCHRONIZED);
}

void win1::setGuiLanguage()
{
    winMainInterface::setGuiLanguage();
    setup.setGuiLanguage();
    if (!gToolbar)
        return;
    gFileMenu->refresh();

    for (const itemText& t : ITEM_TEXTS)
        setItemTexts(this->*t.target, text(t.id), t.caption);
    reselectQuietly(gButtongroupExport);
    const std::wstring localOrigo = text(LOCAL_ORIGO_TEXT) + L" - ";
    setItemTexts(gItemLocalOrigoGuess, localOrigo + text(LOCAL_ORIGO_GUESS_TEXT), true);
    setItemTexts(gItemLocalOrigoPosition, localOrigo + text(LOCAL_ORIGO_POSITION_TEXT), true);
    setItemTexts(gItemLocalOrigoSwitch, text(LOCAL_ORIGO_SWITCH_TEXT), true);
    reselectQuietly(gButtongroupLocalOrigo);
    for (const itemText& t : ANALYSIS_AND_VIEW_TEXTS)
        setItemTexts(this->*t.target, text(t.id), t.caption);
    setTabTexts(0, text(MAIN_TAB_TEXT));
    setTabTexts(unsigned(analysisTabIndex), text(ANALYSIS_TAB_TEXT));

    for (GUI::widget* w : std::initializer_list<GUI::widget*>{gToolbar, gToolbarView, gToolbar2, tabs})
        if (w)
            w->refresh();
    toolboxColorRamp->setGuiLanguage();
    for (gWinInterface* step : childWindows)
        step->setGuiLanguage();
}

void win1::setItemTexts(GUI::item* target, const std::wstring& text, bool caption)
{
    if (caption)
        target->setCaptionAutosize(text, false);
    target->setToolTip(text);
    target->refresh();
}

void win1::setTabTexts(unsigned index, const std::wstring& text)
{
    GUI::item* head = tabs ? tabs->getItemTab(index) : nullptr;
    if (head)
        setItemTexts(head, text, true);
}

void win1::reselectQuietly(GUI::buttongroup* group)
{
    group->setItemSelect(group->getItemSelect(), false);
    group->refresh();
}

void win1::onNew()
{
    for (gWinInterface* step : childWindows)
        step->onNew();
    toolboxColorRamp->onNew();
    setup.onNew();
    setTrackBallReset();
    setView(CAM_VIEW_FRONT, false);
    if (trackball)
        trackball->setScaleFactor(NEW_CASE_SCALE);
}

void win1::resize(int width, int height)
{
    winMainInterface::resize(width, height);
    for (GUI::widget* w :
         std::initializer_list<GUI::widget*>{gToolbar, gToolbar2, gToolbarAnalisys, gToolbarView})
        if (w)
            w->refresh();
    setup.resizeToolbar();
    if (loadModelsStep)
        loadModelsStep->resize(0, 0);
}

void win1::windowIsClosing(bool& allowClose)
{
    std::wstring question;
    for (unsigned id : CLOSE_QUESTION)
        question += (question.empty() ? L"" : L"\n") + text(id);
    if (!askYesNo(question))
    {
        allowClose = false;
        return;
    }
    if (application* program = programApplication())
        program->removeScratchFiles();
}
