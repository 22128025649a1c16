// The main window opened as the program opens it, in real windows under Xvfb: its windows and step
// list, the set-up seam, the brand caption, the camera bindings of the step list, New, the language
// switch, the close question, a widget missing from the ribbon's descriptor, and its look in the
// states without and with a case.
#include "app/bases/gwWizardContainerVB.h"
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/segmentation/gwWizardContainerSeparation.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "app/shell/applicationStateManager.h"
#include "app/shell/gwGWizardContainerMeasures.h"
#include "app/shell/gwLoadOrthoModels.h"
#include "app/shell/gwOrthoCutClose.h"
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
#include "common/frame/boundHandlers.h"
#include "common/wizard/gwView.h"
#include "engine/gui/button.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/menu.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/tab.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/inputContext.h"
#include "engine/system/textEncoding.h"
#include "platform/sdlWindow.h"
#include "tests/app/documents/documentsFixtures.h"
#include "tests/app/shell/mainWindowFixture.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

using RIR::SYSTEM::INPUT::EVENT_ITEM_SELECT;
using RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
using shell_test::mainWindowRun;

namespace
{

// The window's clear colour, where no widget or step draws.
const std::array<int, 3> CLEAR = {0, 0, 0};

bool exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string utf8(const std::wstring& text)
{
    std::string out;
    RIR::GUI::convertUnicodeToUtf8(text, out);
    return out;
}

// Sends an event of that type to w through the window's input queue, as the platform layer does, and
// runs the GUI update that hands it on.
void send(mainWindowRun& run, RIR::SYSTEM::INPUT::EVENT_TYPE type, RIR::GUI::widget* w)
{
    run.window.getInputContext()->events.emplace_back(
        type, RIR::SYSTEM::sharedPointer<RIR::SYSTEM::INPUT::inputEvent>(
                  new RIR::SYSTEM::INPUT::inputEvent(type, w, nullptr, 1, 1, 0, 0, 0)));
    run.frames(1);
}

// Counts the events it is bound to.
struct eventCounter
{
    void onEvent(const RIR::SYSTEM::INPUT::inputEvent*) { ++count; }
    int count = 0;
};

// How many of the widget's click handlers call that window's camera-view handler.
int viewBindingsOf(RIR::GUI::item* view, gWinInterface* step)
{
    const auto wanted = RIR::SYSTEM::INPUT::inputEventDelegate::create<&winInterface::onChangeView>(
        static_cast<winInterface*>(step), nullptr);
    int n = 0;
    for (const RIR::SYSTEM::INPUT::inputEventDelegate& d :
         view->getInputEventCallBacks(EVENT_MOUSE_LEFT_CLICK))
        n += d.equals(wanted);
    return n;
}

// Whether the engine told of a window that could not start.
bool reportedFailedStart()
{
    bool reported = false;
    for (const RIR::PLATFORM::messageBoxRecord& r : RIR::PLATFORM::takeRecordedMessageBoxes())
        reported |= r.text == "Initialization Failed.";
    return reported;
}

// The widget's rectangle on the frame: left, bottom, right, top (y from the bottom).
struct rect
{
    int x0, y0, x1, y1;
};

rect placeOf(RIR::GUI::widget* w)
{
    const RIR::MATH::point3<float> p = w->getAbsolutePos();
    return {int(p.x + 0.5f), int(p.y + 0.5f), int(p.x + w->getWidth() + 0.5f),
            int(p.y + w->getHeight() + 0.5f)};
}

// The arrow a sub-menu entry of the menu bar shows: its panel child at the skin's down-arrow cell.
RIR::GUI::widget* subMenuArrowOf(RIR::GUI::item* entry)
{
    std::vector<RIR::GUI::widget*> panels;
    entry->getChild(RIR::GUI::WC_PANEL, panels);
    for (RIR::GUI::widget* p : panels)
        if (p->visible.cV() && p->getUvOrigin()[0] == 48.0f && p->getUvOrigin()[1] == 48.0f)
            return p;
    return nullptr;
}

// The arrow a button group shows beside its face: the arrow item's icon or the arrow button's layer.
RIR::GUI::widget* dropArrowOf(RIR::GUI::buttongroup* group)
{
    if (group->getArrowItem()->visible.cV())
        return group->getArrowItem()->getIconPictureBox();
    return group->getArrowButton()->visible.cV() ? group->getArrowButton()->getLayerBox() : nullptr;
}

// Pixels of the rectangle that are nearly black (the arrow colour of the colour table).
int darkIn(const std::vector<std::uint8_t>& rgba, int width, const rect& r)
{
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
        {
            const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            n += p[0] + p[1] + p[2] < 150;
        }
    return n;
}

} // namespace

TEST(win1Frame, createsItsSixteenWindowsInOrderAndListsAllButTheLocalOrigin)
{
    mainWindowRun run;
    ASSERT_TRUE(run.folders.linked);
    ASSERT_TRUE(run.open());
    win1& w = run.window;

    const std::vector<gWinInterface*> listed = {w.readyStep,
                                                w.databaseStep,
                                                w.loadModelsStep,
                                                w.workStep,
                                                w.virtualBaseContainer,
                                                w.sculptContainer,
                                                w.arcMeasuresContainer,
                                                w.teethMeasuresContainer,
                                                w.measuresContainer,
                                                w.sectionContainer,
                                                w.occlusionContainer,
                                                w.sixViewStep,
                                                w.articulatorContainer,
                                                w.setup.getCutCloseContainer(),
                                                w.setup.getSeparationContainer()};
    for (gWinInterface* step : listed)
        ASSERT_NE(step, nullptr);
    ASSERT_NE(w.localOrigoContainer, nullptr);
    EXPECT_EQ(w.childWindows, listed);

    // Created in this order, each filling the main panel.
    std::vector<gWinInterface*> created = listed;
    created.insert(created.begin() + 6, w.localOrigoContainer);
    std::vector<RIR::GUI::widget*> windowsInPanel;
    w.gPanel->getChild(RIR::GUI::WC_WINDOW, windowsInPanel);
    std::vector<gWinInterface*> inPanel;
    for (RIR::GUI::widget* child : windowsInPanel)
        if (auto* step = dynamic_cast<gWinInterface*>(child))
            inPanel.push_back(step);
    EXPECT_EQ(inPanel, created);
    for (gWinInterface* step : created)
    {
        EXPECT_EQ(step->appInterface, &run.app);
        EXPECT_EQ(step->getParentHwnd(), w.getHWnd());
    }

    // The set-up tools were given the application, the GUI, the main panel, the step list, the trackball
    // and the ribbon's tabs once; their rules were built with the window's.
    const shell_test::recordingSetupTools& setup = run.setupTools;
    EXPECT_EQ(setup.application, &run.app);
    EXPECT_EQ(setup.inits, 1);
    EXPECT_EQ(setup.initGui, w.getGuiController());
    EXPECT_EQ(setup.initPanel, w.gPanel);
    EXPECT_EQ(setup.initSteps.size(), 15u);
    EXPECT_EQ(setup.initTrackball, w.trackball);
    EXPECT_NE(setup.initTrackball, nullptr);
    EXPECT_EQ(setup.initTabs, w.tabs);
    EXPECT_EQ(setup.ruleBuilds, 1);
    EXPECT_GE(setup.news, 1);
    EXPECT_GT(run.window.ruleCount(), 0u);

    // The ribbon's two tabs, the main one current.
    ASSERT_NE(w.tabs, nullptr);
    EXPECT_EQ(w.tabs->getTabCount(), 2u);
    EXPECT_EQ(w.analysisTabIndex, 1);
    EXPECT_EQ(w.tabs->currentTab.cV(), 0);
    EXPECT_EQ(w.getCaption(), L"Roveze");
    // The end of the start: the hand-over receiver registered, worker progress on this window's bar.
    EXPECT_EQ(w.communication.getApplication(), &run.app);
    EXPECT_FALSE(w.integration.isActive(&run.app));
    const RIR::SYSTEM::callBack& progress = run.app.getStateManager()->progress;
    EXPECT_TRUE(progress.changeDelegate);
    EXPECT_EQ(progress.getAccessMode(), RIR::SYSTEM::CALLBACK_ACCESS_SYNCHRONIZED);
}

TEST(win1Frame, theBrandButtonShowsTheProductTitleUnlessTheCaptionIsAsked)
{
    struct brandCase
    {
        bool titleFromCaption;
        const wchar_t* appCaption;
        const wchar_t* brand;
    };
    for (const brandCase& c : {brandCase{false, L"Practice Edition", L"ZELVAR 3D Roveze"},
                               brandCase{true, L"Practice Edition", L"Practice Edition"}})
    {
        SCOPED_TRACE(c.titleFromCaption);
        mainWindowRun run(c.titleFromCaption, "gui.zui", c.appCaption);
        ASSERT_TRUE(run.open());
        EXPECT_EQ(run.window.gZelvar->getCaption(), c.brand);
        EXPECT_EQ(run.window.gMainMenu->getHeight(), run.window.gZelvar->getHeight() + 10.0f);
    }
}

TEST(win1Frame, aViewClickReachesEveryListedWindowOnceAndNeverTheLocalOrigin)
{
    mainWindowRun run;
    ASSERT_TRUE(run.open());
    win1& w = run.window;
    for (RIR::GUI::item* view :
         {w.gFrontView, w.gRearView, w.gRightView, w.gLeftView, w.gTopView, w.gBottomView})
    {
        for (gWinInterface* step : w.childWindows)
            EXPECT_EQ(viewBindingsOf(view, step), 1) << typeid(*step).name();
        EXPECT_EQ(viewBindingsOf(view, w.localOrigoContainer), 0);
    }
    EXPECT_EQ(w.gFrontView->value.cV(), float(winInterface::CAM_VIEW_FRONT));
    EXPECT_EQ(w.gTopView->value.cV(), float(winInterface::CAM_VIEW_TOP));

    // A real click in state 0: the shared trackball of the steps looks from the front.
    run.enter(0);
    w.setView(winInterface::CAM_VIEW_TOP, false);
    send(run, EVENT_MOUSE_LEFT_CLICK, w.gFrontView);
    RIR::RENDERING::cameraState front;
    winInterface::setViewToCameraState(winInterface::CAM_VIEW_FRONT, &front, 3.0f);
    EXPECT_TRUE(w.trackball->view().cV() == front.view().cV());
}

TEST(win1Frame, newLooksFromTheFrontAtScaleFive)
{
    mainWindowRun run;
    ASSERT_TRUE(run.open());
    win1& w = run.window;
    w.setView(winInterface::CAM_VIEW_TOP, false);
    w.trackball->setScaleFactor(2.0f);
    const int setupNews = run.setupTools.news;
    w.onNew();
    RIR::RENDERING::cameraState front;
    winInterface::setViewToCameraState(winInterface::CAM_VIEW_FRONT, &front, 3.0f);
    EXPECT_TRUE(w.trackball->view().cV() == front.view().cV());
    EXPECT_FLOAT_EQ(w.trackball->getScaleFactor().x, 5.0f);
    EXPECT_EQ(run.setupTools.news, setupNews + 1);
}

TEST(win1Frame, aLanguageChangeKeepsTheChosenEntriesWithTheirNewCaptionsAndRunsNoHandler)
{
    mainWindowRun run;
    ASSERT_TRUE(run.open());
    win1& w = run.window;
    ASSERT_TRUE(w.gButtongroupExport->setItemSelect(1, false));
    ASSERT_TRUE(w.gButtongroupLocalOrigo->setItemSelect(1, false));
    EXPECT_EQ(w.gButtongroupExport->getFaceItem()->getCaption(), L"Export case");
    EXPECT_EQ(w.gButtongroupLocalOrigo->getFaceItem()->getCaption(), L"Local origin - Position");

    eventCounter selected;
    boundHandlers probes;
    probes.bind<&eventCounter::onEvent>(w.gButtongroupExport, EVENT_ITEM_SELECT, &selected);
    probes.bind<&eventCounter::onEvent>(w.gButtongroupLocalOrigo, EVENT_ITEM_SELECT, &selected);
    RIR::PLATFORM::takeRecordedMessageBoxes();
    const int languages = run.setupTools.languages;

    EXPECT_TRUE(w.changeLanguage(1));
    run.frames(2);
    EXPECT_EQ(w.gButtongroupExport->getItemSelect(), 1);
    EXPECT_EQ(w.gButtongroupLocalOrigo->getItemSelect(), 1);
    EXPECT_EQ(w.gButtongroupExport->getFaceItem()->getCaption(), L"Esporta caso");
    EXPECT_EQ(w.gButtongroupLocalOrigo->getFaceItem()->getCaption(), L"Origine locale - Posizione");
    EXPECT_EQ(w.gItemExportOrtho->getToolTip(), L"Esporta caso");
    EXPECT_EQ(w.tabs->getItemTab(1)->getCaption(), L"Analisi");
    EXPECT_EQ(selected.count, 0);
    EXPECT_TRUE(RIR::PLATFORM::takeRecordedMessageBoxes().empty());
    EXPECT_EQ(run.app.getStateManager()->getCurrentStateToDword(), 1000ul);
    EXPECT_EQ(run.setupTools.languages, languages + 1);
}

TEST(win1Frame, theCloseQuestionKeepsEverythingOnNoAndEmptiesOnlyTheScratchFolderOnYes)
{
    mainWindowRun run;
    ASSERT_TRUE(run.open());
    std::string scratch;
    ASSERT_TRUE(run.app.getScratchFolder(scratch));
    // Other programs' files of the same patterns beside the executable and in the program folder.
    const std::string tag = std::to_string(getpid());
    const std::vector<std::string> names = {"closeQuestion" + tag + ".ocd", "trashCloseQuestion" + tag,
                                            "closeQuestion" + tag + ".tmp", "closeQuestion" + tag + ".ortho"};
    const std::vector<std::string> others = {run.window.getApplicationPath(),
                                             run.folders.program.path() + "/"};
    for (const std::string& folder : {scratch + "/", others[0], others[1]})
        for (const std::string& name : names)
            ASSERT_TRUE(roveze_test::writeBytes(folder + name, "x"));
    const std::string question = utf8(run.app.getTranslation(8) + L"\n" + run.app.getTranslation(494) +
                                      L"\n" + run.app.getTranslation(479));

    struct answerCase
    {
        int answer;
        bool closes;
    };
    for (const answerCase& c :
         {answerCase{RIR::PLATFORM::IDNO, false}, answerCase{RIR::PLATFORM::IDYES, true}})
    {
        SCOPED_TRACE(c.answer);
        RIR::PLATFORM::queueMessageBoxAnswers({c.answer});
        run.window.onExit(nullptr);
        const std::vector<RIR::PLATFORM::messageBoxRecord> asked = RIR::PLATFORM::takeRecordedMessageBoxes();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, question);
        EXPECT_EQ(asked[0].caption, "Roveze");
        EXPECT_EQ(asked[0].type, unsigned(RIR::PLATFORM::MB_YESNO | RIR::PLATFORM::MB_ICONQUESTION |
                                          RIR::PLATFORM::MB_DEFBUTTON2));
        EXPECT_EQ(run.window.isCloseRequested(), c.closes);
        for (const std::string& name : names)
        {
            const bool kept = !c.closes || name == names.back();
            EXPECT_EQ(exists(scratch + "/" + name), kept) << name;
            for (const std::string& folder : others)
                EXPECT_TRUE(exists(folder + name)) << folder << name;
        }
        // The loop ends with the window only when it was let close.
        EXPECT_EQ(run.app.pass(), c.closes);
    }
    for (const std::string& folder : others)
        for (const std::string& name : names)
            std::remove((folder + name).c_str());
}

TEST(win1Frame, aWidgetMissingFromTheRibbonFailsTheStartBeforeAnyStepIsBuilt)
{
    mainWindowRun run(false, "guiWithoutExit.zui");
    EXPECT_FALSE(run.open());
    win1& w = run.window;
    EXPECT_EQ(w.gExit, nullptr);
    EXPECT_EQ(w.gToolbar, nullptr);
    EXPECT_EQ(w.gShowUpDown, nullptr);
    EXPECT_EQ(w.readyStep, nullptr);
    EXPECT_TRUE(w.childWindows.empty());
    EXPECT_EQ(w.tabs, nullptr);
    EXPECT_EQ(run.setupTools.inits, 0);
    EXPECT_EQ(run.window.ruleCount(), 0u);
    EXPECT_TRUE(reportedFailedStart());
}

// The window fills the screen: the ribbon below the menu bar with its two tabs, the view bar and the
// exit bar at its right end, the main panel between the ribbon and the status bar; without a case
// (state 1000) and with a case of two arches (state 0).
TEST(win1Frame, fillsTheScreenWithTheRibbonTheViewBarAndTheExitBar)
{
    mainWindowRun run;
    ASSERT_TRUE(run.open());
    shell_test::testedMainWindow& w = run.window;
    orthoWorkSheet* sheet = run.app.getOrthoWorkSheet();

    struct stateCase
    {
        unsigned long state;
        const char* name;
    };
    for (const stateCase& c : {stateCase{1000, "mainWindowWithoutCase"}, stateCase{0, "mainWindowTwoArches"}})
    {
        SCOPED_TRACE(c.name);
        if (c.state == 0)
        {
            ASSERT_GT(sheet->getModelSetCount(), 0u);
            documents_test::fillArches(*sheet->getOrthoModelSet(0), 24, 24);
        }
        run.enter(c.state);
        run.frames(3);
        const int width = w.width(), height = w.height();
        EXPECT_EQ(width, RIR::PLATFORM::getScreenWidth());
        EXPECT_EQ(height, RIR::PLATFORM::getScreenHeight());
        const std::vector<std::uint8_t> pixels = w.rgba(width, height);
        ASSERT_FALSE(pixels.empty());
        roveze_test::writePngArtefact(c.name, width, height, pixels);

        const float menu = w.gMainMenu->getHeight();
        const float ribbon = w.tabPanel->getHeight();
        const rect exitBar = placeOf(w.gToolbar2), viewBar = placeOf(w.gToolbarView),
                   tabsBar = placeOf(w.tabPanel);
        const rect panel = placeOf(w.gPanel);
        // Exit bar at the right end right below the menu bar, the view bar at its left, the tabs filling
        // the rest; all as high as the ribbon.
        EXPECT_EQ(exitBar.x1, width);
        EXPECT_EQ(exitBar.y1, height - int(menu));
        EXPECT_EQ(exitBar.y1 - exitBar.y0, int(ribbon));
        EXPECT_EQ(viewBar.x1, exitBar.x0);
        EXPECT_EQ(viewBar.y1, exitBar.y1);
        EXPECT_EQ(viewBar.y1 - viewBar.y0, int(ribbon));
        EXPECT_EQ(tabsBar.x0, 0);
        EXPECT_EQ(tabsBar.x1, viewBar.x0);
        EXPECT_EQ(tabsBar.y1, exitBar.y1);
        EXPECT_EQ(panel.y1, tabsBar.y0);
        EXPECT_EQ(panel.y0, int(w.gStatusBar->getHeight()));
        EXPECT_EQ(panel.x1 - panel.x0, width);
        EXPECT_TRUE(w.gToolbar->isVisible());
        EXPECT_FALSE(w.gToolbarAnalisys->isVisible());
        EXPECT_EQ(w.readyStep->visible.cV(), c.state == 1000);
        EXPECT_EQ(w.workStep->visible.cV(), c.state == 0);

        // The bars and both tab heads are drawn over the window's clear colour.
        for (const rect& bar : {exitBar, viewBar, tabsBar})
        {
            const int area = (bar.x1 - bar.x0 - 4) * (bar.y1 - bar.y0 - 4);
            EXPECT_GT(
                roveze_test::drawnIn(pixels, width, CLEAR, bar.x0 + 2, bar.y0 + 2, bar.x1 - 2, bar.y1 - 2),
                area * 9 / 10);
        }
        for (unsigned tab = 0; tab < 2; ++tab)
        {
            const rect head = placeOf(w.tabs->getHeadTab(tab));
            EXPECT_GT(head.x1 - head.x0, 8);
            EXPECT_GT(roveze_test::drawnIn(pixels, width, CLEAR, head.x0, head.y0, head.x1, head.y1), 0);
        }
        EXPECT_GT(roveze_test::drawnIn(pixels, width, CLEAR, panel.x0, panel.y0, panel.x1, panel.y1),
                  (panel.x1 - panel.x0) * (panel.y1 - panel.y0) * 9 / 10);
    }
}

TEST(win1Frame, aStepThatCannotStartFailsTheStartOfTheWindow)
{
    mainWindowRun run;
    // Without the patient-database module the database window cannot start.
    ASSERT_EQ(unlink(run.folders.program.file("db.so").c_str()), 0);
    EXPECT_FALSE(run.open());
    EXPECT_EQ(run.window.databaseStep, nullptr);
    EXPECT_EQ(run.window.loadModelsStep, nullptr);
    EXPECT_EQ(run.window.articulatorContainer, nullptr);
    EXPECT_EQ(run.setupTools.inits, 0);
    EXPECT_EQ(run.window.ruleCount(), 0u);
    EXPECT_TRUE(reportedFailedStart());
}

TEST(win1Frame, theSetUpTabIsTheProgramsOwnToolbarWithItsTeethPositionStep)
{
    mainWindowRun run;
    shell_test::testedMainWindow& w = run.window;
    // The fixture records the set-up calls; the program's own toolbar is the one a started program has.
    w.setup.attach(&w.setupTab);
    ASSERT_TRUE(run.open());
    EXPECT_EQ(w.setup.attached(), &w.setupTab);
    const auto teethPosition = std::find_if(w.childWindows.begin(), w.childWindows.end(), [](gWinInterface* step) {
        return dynamic_cast<gwWizardContainerTeethPosition*>(step) != nullptr;
    });
    EXPECT_NE(teethPosition, w.childWindows.end()) << "the set-up's step is one of the main window's steps";
    for (unsigned arch : {0u, 1u})
        EXPECT_NE(w.setupTab.getLayerCombo(arch), nullptr) << arch;
    ASSERT_EQ(w.tabs->getTabCount(), 3u) << "home, analysis and the set-up";
    w.tabs->currentTab.setValue(2);
    run.frames(3);
    const int width = w.width(), height = w.height();
    const std::vector<std::uint8_t> pixels = w.rgba(width, height);
    ASSERT_FALSE(pixels.empty());
    roveze_test::writePngArtefact("mainWindowSetUpTab", width, height, pixels);
    const rect tabsBar = placeOf(w.tabPanel);
    EXPECT_GT(roveze_test::drawnIn(pixels, width, CLEAR, tabsBar.x0, tabsBar.y0, tabsBar.x1, tabsBar.y1), 0);
}

// The menu bar's sub-menu entries (File, Help) and the ribbon's button groups (snapshot, export, local
// origin) show a small dark arrow on the bar, never a filled square; the File entry's null icon shows
// nothing.
TEST(win1Frame, subMenuEntriesAndButtonGroupsShowAnArrowAndANullIconShowsNothing)
{
    mainWindowRun run;
    ASSERT_TRUE(run.open());
    shell_test::testedMainWindow& w = run.window;
    documents_test::fillArches(*run.app.getOrthoWorkSheet()->getOrthoModelSet(0), 24, 24);
    run.enter(0);
    run.frames(3);
    const int width = w.width(), height = w.height();
    const std::vector<std::uint8_t> pixels = w.rgba(width, height);
    ASSERT_FALSE(pixels.empty());
    roveze_test::writePngArtefact("mainWindowArrows", width, height, pixels);

    struct arrowCase
    {
        const char* name;
        RIR::GUI::widget* arrow;
    };
    for (const arrowCase& c :
         {arrowCase{"File", subMenuArrowOf(w.gItemFile)}, arrowCase{"Help", subMenuArrowOf(w.gItemHelpMenu)},
          arrowCase{"snapshot", dropArrowOf(w.gButtongroupSnapshot)},
          arrowCase{"export", dropArrowOf(w.gButtongroupExport)},
          arrowCase{"local origin", dropArrowOf(w.gButtongroupLocalOrigo)}})
    {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.arrow, nullptr);
        const rect r = placeOf(c.arrow);
        ASSERT_EQ(r.x1 - r.x0, 16);
        ASSERT_EQ(r.y1 - r.y0, 16);
        const int dark = darkIn(pixels, width, r);
        EXPECT_GE(dark, 12) << "an arrow is drawn";
        EXPECT_LE(dark, 16 * 16 / 4) << "not a filled square";
        for (const rect& corner :
             {rect{r.x0, r.y0, r.x0 + 3, r.y0 + 3}, rect{r.x1 - 3, r.y0, r.x1, r.y0 + 3},
              rect{r.x0, r.y1 - 3, r.x0 + 3, r.y1}, rect{r.x1 - 3, r.y1 - 3, r.x1, r.y1}})
            EXPECT_EQ(darkIn(pixels, width, corner), 0) << "the bar shows at the arrow's corners";
    }
    RIR::GUI::picturebox* nullIcon = w.gItemFile->getIconPictureBox();
    ASSERT_EQ(w.gItemFile->getItemIcon(), "GUI_NULL_ICON");
    const rect icon = placeOf(nullIcon);
    EXPECT_EQ(darkIn(pixels, width, icon), 0);
    // The null icon's box shows the entry beneath: the colours on either side of it match.
    const std::uint8_t* left =
        &pixels[(std::size_t(icon.y0 + 8) * std::size_t(width) + std::size_t(icon.x0 + 1)) * 4];
    const std::uint8_t* middle =
        &pixels[(std::size_t(icon.y0 + 8) * std::size_t(width) + std::size_t(icon.x0 + 8)) * 4];
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(left[k], middle[k], 12) << k;
}
