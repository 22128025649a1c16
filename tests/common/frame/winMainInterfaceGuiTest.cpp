#include "common/frame/winMainInterface.h"

#include "common/frame/programFolder.h"

#include "engine/gui/buttongroup.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/menu.h"
#include "engine/gui/panel.h"
#include "engine/gui/progressbar.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/texture.h"
#include "engine/renderer/textureStorage.h"
#include "tests/support/fakeTools.h"
#include "tests/support/fixedGlyphRenderer.h"
#include "tests/support/panelHost.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/stepSignal.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace RIR::GUI;
using RIR::SYSTEM::INPUT::inputEvent;

namespace
{

// Remembers the waits for the GUI mutex that the progress hook asks for.
class recordingController : public guiController
{
public:
    using guiController::guiController;
    unsigned long waitGuiMutex(unsigned long timeoutMs) override
    {
        if (recording)
            waits.push_back(timeoutMs);
        return guiController::waitGuiMutex(timeoutMs);
    }
    bool recording = false;
    std::vector<unsigned long> waits;
};

struct mailed
{
    RIR::IO::ioTexture::FORMAT_TYPE format;
    std::string name, subject;
};

// The main window as a derived window uses it: its operations recorded, its GUI headless.
class hostWindow : public winMainInterface
{
public:
    explicit hostWindow(applicationInterface* app) : winMainInterface(false, false, "")
    {
        delete gui;
        gui = controller = new recordingController(this);
        getRenderingContext()->width.setValue(1000);
        getRenderingContext()->height.setValue(700);
        roveze_test::addFixedFont(*getRenderingContext()->fontStorage, *getRenderingContext()->renderer,
                                  "ID_FONT_LOGO");
        gui->init();
        appInterface = app;
    }
    using winMainInterface::onButtongroupSnapUpdate;
    using winMainInterface::updateColorThemeFromDisk;
    using winMainInterface::updateIconFromDisk;
    using winMainInterface::widgetsInit;
    void setProjection(CAM_PROJECTION_MODE mode) override { projections.push_back(mode); }
    CAM_PROJECTION_MODE getProjection() const override { return current; }
    bool onSnapToMail(RIR::IO::ioTexture::FORMAT_TYPE format, const std::string& name,
                      const std::string& subject) override
    {
        mails.push_back({format, name, subject});
        return true;
    }
    bool onPrintSnap() override
    {
        ++prints;
        return true;
    }

    recordingController* controller = nullptr;
    std::vector<CAM_PROJECTION_MODE> projections;
    CAM_PROJECTION_MODE current = CAM_PROJECTION_PERSPECTIVE;
    std::vector<mailed> mails;
    int prints = 0;
};

// Every picture the program's windows and descriptors name, all drawn into the program's image pack.
const char* const PACK_PICTURES[] = {
    "RES_ADD", "RES_ADD_ICO16", "RES_CALENDAR16", "RES_CASE16", "RES_CASE32", "RES_CLEAR_DATA", "RES_DEL",
    "RES_DOCTOR", "RES_DOCTOR_ADD", "RES_EXIT16", "RES_FULLSCREEN16", "RES_HELP16", "RES_INSERT_DATA",
    "RES_KEY_SHIFT_MOUSE_SX", "RES_LANG_AUSTRALIA", "RES_LANG_AUSTRIA", "RES_LANG_BELGIUM", "RES_LANG_BRAZIL",
    "RES_LANG_CANADA", "RES_LANG_CHINA", "RES_LANG_DE", "RES_LANG_DENMARK", "RES_LANG_EN", "RES_LANG_ES",
    "RES_LANG_FR", "RES_LANG_GREECE", "RES_LANG_HONGKONG", "RES_LANG_ISRAEL", "RES_LANG_IT", "RES_LANG_JAPAN",
    "RES_LANG_LEBANON", "RES_LANG_MEXICO", "RES_LANG_NORTHKOREA", "RES_LANG_PERU", "RES_LANG_PORTUGAL",
    "RES_LANG_SINGAPORE", "RES_LANG_SOUTHKOREA", "RES_LANG_SWITZERLAND", "RES_LANG_THAILAND", "RES_LANG_TURKEY",
    "RES_LANG_UAE", "RES_LANG_USA", "RES_MAGNIFY_IN", "RES_MAGNIFY_IN16", "RES_MAGNIFY_OUT", "RES_MAGNIFY_OUT16",
    "RES_MESH_SHADING_FLAT16", "RES_MESH_SHADING_FLAT32", "RES_MESH_SHADING_SMOOTH16", "RES_MESH_SHADING_SMOOTH32",
    "RES_MOUSE", "RES_OK", "RES_ORTHO_FRONT", "RES_PARALLEL_PROJ16", "RES_PARALLEL_PROJ32", "RES_PATIENT",
    "RES_PATIENT_ADD", "RES_PATIENT_SELECT", "RES_PERSPECT_PROJ16", "RES_PERSPECT_PROJ32", "RES_PRINT16", "RES_REDO",
    "RES_REFRESH16", "RES_REMOVE_ICO16", "RES_RENDER_FLAGS_SHOW_EDGE16", "RES_RENDER_FLAGS_SHOW_EDGE32",
    "RES_RENDER_FLAGS_SHOW_FACES16", "RES_RENDER_FLAGS_SHOW_FACES32", "RES_RENDER_FLAGS_SHOW_POINTS16",
    "RES_RENDER_FLAGS_SHOW_POINTS32", "RES_SCANBODY16", "RES_SCULPT_ADD32", "RES_SCULPT_SMOOTH32",
    "RES_SECTION_PLANE16", "RES_SECTION_PLANE32", "RES_SETTINGS16", "RES_SNAP16", "RES_SORT_ASCENDING",
    "RES_SORT_DESCENDING", "RES_SURGERY", "RES_SURGERY_ADD", "RES_TOOTH_INTERSECTION32", "RES_TRACKBALL_HIDE_SHOW",
    "RES_TRACKBALL_HIDE_SHOW16", "RES_TRACKBALL_RESET", "RES_TRACKBALL_RESET16", "RES_TREE_ANTA",
    "RES_TREE_ARCH_LOWER", "RES_TREE_ARCH_UPPER", "RES_TREE_GINGIVA", "RES_TREE_GROUP", "RES_TREE_RM16",
    "RES_TREE_RM_ANTA", "RES_TREE_RM_ARCH_LOWER", "RES_TREE_RM_ARCH_UPPER", "RES_TREE_RM_GINGIVA",
    "RES_TREE_RM_STUMP", "RES_TREE_RM_WAXUP", "RES_TREE_ROOT", "RES_TREE_STUMP", "RES_TREE_WAXUP", "RES_UNDO",
    "RES_WEB16", "RES_WORKFLOW256"};

struct guiFixture : ::testing::Test
{
    roveze_test::panelApplication app;
    hostWindow main{&app};
    bool built = main.widgetsInit();
    applicationSettingsInterface& settings = app.settingsObject;

    void click(widget* w)
    {
        inputEvent e(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, w, nullptr, 1, 1, 0, 0, 0);
        w->invokeDelegate(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, &e);
    }
};

} // namespace

TEST_F(guiFixture, findsTheWidgetsLoadsThePicturesAndLaysOut)
{
    ASSERT_TRUE(built);
    EXPECT_FALSE(main.widgetsInit());
    const RIR::CORE::textureStorage& textures = *main.getRenderingContext()->textureStorage;
    for (const std::string id : PACK_PICTURES)
    {
        ASSERT_TRUE(textures.isValid(id)) << id;
        if (id == "RES_WORKFLOW256" || id == "RES_KEY_SHIFT_MOUSE_SX" || id == "RES_ORTHO_FRONT")
            continue;
        const int side = id.compare(id.size() - 2, 2, "16") == 0 ? 16 : 32;
        EXPECT_EQ(textures.getTexture(id)->getWidth(), side) << id;
        EXPECT_EQ(textures.getTexture(id)->getHeight(), side) << id;
    }

    EXPECT_EQ(main.gStatusBar->getHeight(), 42.0f);
    EXPECT_EQ(main.gBottomToolbar->getHeight(), 42.0f);
    const float toolbar = main.gBottomToolbar->getWidth();
    EXPECT_GT(toolbar, 0.0f);
    EXPECT_FALSE(main.gPanelProgressBar->visible.cV());
    EXPECT_EQ(main.gPanelProgressBar->getWidth(), toolbar);
    EXPECT_EQ(main.gPanelProgressBar->getHeight(), 42.0f);
    EXPECT_EQ(main.gStatusBar->getWidth(), 1000.0f - toolbar);
    EXPECT_EQ(main.gPanelProgressBar->getPositionX(), 1000.0f - toolbar);
    EXPECT_EQ(main.gPanel->getWidth(), 1000.0f);
    EXPECT_EQ(main.gPanel->getPositionY(), 42.0f);
    EXPECT_EQ(main.gPanel->getShadow(), static_cast<WIDGET_SHADOW>(3));
    for (widget* w : std::initializer_list<widget*>{main.gStatusBar, main.gProgressBar, main.gMenuHelp, main.gFileMenu,
                                                    main.gBottomToolbar, main.gPanelProgressBar})
        EXPECT_EQ(w->gradient.cV(), 45) << w->getId();
    EXPECT_EQ(main.gMainMenu->gradient.cV(), 0);
    EXPECT_EQ(main.gZelvar->getIdFont(), "ID_FONT_LOGO");
    EXPECT_EQ(main.gProgressBar->getSuffixCaption(), "%");
    for (menu* m : {main.gFileMenu, main.gMenuHelp})
    {
        EXPECT_FALSE(m->notClosable.cV());
        EXPECT_FALSE(m->isVisible());
    }
    EXPECT_FALSE(main.gButtongroupSnapshot->notifyOnClick.cV());
    EXPECT_TRUE(main.gButtongroupSnapshot->getFaceItem()->visible.cV());
    const std::pair<item*, float> values[] = {{main.gParallelProj, 0}, {main.gPerspProj, 1},
                                              {main.gMagnifyIn, 0},    {main.gMagnifyOut, 1},
                                              {main.gMeshShadingFlat, 0}, {main.gMeshShadingSmooth, 1},
                                              {main.gRenderFlagsShowFaces, 0}, {main.gRenderFlagsShowEdge, 1},
                                              {main.gRenderFlagsShowPoints, 2}};
    for (const auto& [it, v] : values)
        EXPECT_EQ(it->value.cV(), v) << it->getId();
}

TEST_F(guiFixture, progressShowsThePanelOnlyWhileRunning)
{
    ASSERT_TRUE(built);
    const float values[] = {0.0f, 50.0f, 100.0f, NAN};
    for (float p : values)
    {
        app.states.progress.value.setValue(p);
        main.onCallBack();
        const bool running = p == 50.0f || std::isnan(p);
        EXPECT_EQ(main.gPanelProgressBar->visible.cV(), running) << p;
        EXPECT_EQ(main.gBottomToolbar->visible.cV(), !running) << p;
        EXPECT_EQ(main.progressTicks, 0);
        if (!std::isnan(p))
        {
            EXPECT_EQ(main.gProgressBar->value.cV(), p);
        }
    }
}

TEST_F(guiFixture, progressWaitsGrowWhileAnotherThreadHoldsTheGuiMutex)
{
    ASSERT_TRUE(built);
    roveze_test::stepSignal held, done;
    std::thread holder([&] {
        main.controller->guiController::waitGuiMutex(0xFFFFFFFFul);
        held.raise();
        done.reaches(1);
        main.controller->guiController::releaseGuiMutex();
        held.raise();
    });
    ASSERT_TRUE(held.reaches(1));
    app.states.progress.setValue(50.0f);
    main.gProgressBar->setValues(WVT_DEFAULT, 7.0f, 0.0f, 100.0f);
    main.controller->recording = true;
    for (int call = 0; call < 10; ++call)
        main.onCallBack();
    EXPECT_EQ(main.controller->waits, (std::vector<unsigned long>{0, 0, 1, 1, 1, 1, 2, 2, 10, 10}));
    EXPECT_EQ(main.progressTicks, 10);
    EXPECT_EQ(main.gProgressBar->value.cV(), 7.0f);
    // The panel waits for the next update, which shows it once the mutex is free.
    EXPECT_FALSE(main.gPanelProgressBar->visible.cV());
    done.raise();
    ASSERT_TRUE(held.reaches(2));
    holder.join();
    main.update();
    EXPECT_TRUE(main.gPanelProgressBar->visible.cV());
    EXPECT_FALSE(main.gBottomToolbar->visible.cV());

    main.onCallBack();
    EXPECT_EQ(main.gProgressBar->value.cV(), 50.0f);
    EXPECT_EQ(main.progressTicks, 0);
    main.onCallBack();
    EXPECT_EQ(main.controller->waits.back(), 0u);
}

TEST(winMainInterfaceGui, progressWaitByCall)
{
    const unsigned long expected[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 10, 10, 10};
    for (int ticks = 0; ticks < 12; ++ticks)
        EXPECT_EQ(winMainInterface::progressWait(ticks), expected[ticks]) << ticks;
}

TEST_F(guiFixture, shadingHandlersEnabledAndDisabled)
{
    ASSERT_TRUE(built);
    struct shadingCase
    {
        bool flatHandler;
        bool itemEnabled;
        unsigned long before, after;
    };
    const shadingCase cases[] = {{true, true, 1, 0},  {true, false, 1, 1},  {true, false, 0, 0},
                                 {false, true, 0, 1}, {false, false, 0, 0}, {false, false, 1, 1}};
    for (const shadingCase& c : cases)
    {
        settings.meshShading.setValue(c.before);
        main.gMeshShadingFlat->enabled.setValue(c.itemEnabled);
        main.gMeshShadingSmooth->enabled.setValue(c.itemEnabled);
        click(c.flatHandler ? main.gMeshShadingFlat : main.gMeshShadingSmooth);
        if (!c.itemEnabled && c.flatHandler)
            main.onChangeMeshShadingToFlat(nullptr);
        else if (!c.itemEnabled)
            main.onChangeMeshShadingToSmooth(nullptr);
        EXPECT_EQ(settings.meshShading.cV(), c.after);
        EXPECT_EQ(main.gMeshShadingSmooth->isSelected(), c.after == 1);
        EXPECT_EQ(main.gMeshShadingFlat->isSelected(), c.after == 0);
    }
}

TEST_F(guiFixture, renderFlagHandlersEnabledAndDisabled)
{
    ASSERT_TRUE(built);
    using M = RIR::MESH::meshInterface;
    struct flagCase
    {
        item* widget;
        bool itemEnabled;
        int before, after;
    };
    const flagCase cases[] = {
        {main.gRenderFlagsShowFaces, true, M::RENDER_FACES, M::RENDER_FACES},
        {main.gRenderFlagsShowEdge, true, M::RENDER_FACES, M::RENDER_FACES | M::RENDER_EDGES},
        {main.gRenderFlagsShowFaces, true, M::RENDER_FACES | M::RENDER_EDGES, M::RENDER_EDGES},
        {main.gRenderFlagsShowPoints, true, M::RENDER_EDGES, M::RENDER_EDGES | M::RENDER_POINTS},
        {main.gRenderFlagsShowPoints, false, M::RENDER_EDGES, M::RENDER_EDGES},
    };
    for (const flagCase& c : cases)
    {
        settings.meshRenderFlags.setValue(RIR::SYSTEM::flags<int>(c.before));
        c.widget->enabled.setValue(c.itemEnabled);
        if (c.widget == main.gRenderFlagsShowFaces)
            main.onChangeRenderFlagsToShowFaces(nullptr);
        else if (c.widget == main.gRenderFlagsShowEdge)
            main.onChangeRenderFlagsToShowEdge(nullptr);
        else
            main.onChangeRenderFlagsToShowPoints(nullptr);
        c.widget->enabled.setValue(true);
        const RIR::SYSTEM::flags<int> bits = settings.meshRenderFlags.cV();
        EXPECT_EQ(bits.getMask() & 7, c.after) << c.widget->getId();
        EXPECT_EQ(main.gRenderFlagsShowFaces->isSelected(), (c.after & M::RENDER_FACES) != 0);
        EXPECT_EQ(main.gRenderFlagsShowEdge->isSelected(), (c.after & M::RENDER_EDGES) != 0);
        EXPECT_EQ(main.gRenderFlagsShowPoints->isSelected(), (c.after & M::RENDER_POINTS) != 0);
    }
    // The items' clicks reach the handlers.
    settings.meshRenderFlags.setValue(RIR::SYSTEM::flags<int>(M::RENDER_FACES));
    click(main.gRenderFlagsShowEdge);
    EXPECT_TRUE(main.gRenderFlagsShowEdge->isSelected());
}

TEST_F(guiFixture, projectionHandlersEnabledAndDisabled)
{
    ASSERT_TRUE(built);
    using P = winInterface::CAM_PROJECTION_MODE;
    struct projectionCase
    {
        bool parallelHandler;
        bool itemEnabled;
        P current;
        bool parallelShown;
    };
    const projectionCase cases[] = {
        {true, true, P::CAM_PROJECTION_PERSPECTIVE, true},   {true, false, P::CAM_PROJECTION_PERSPECTIVE, false},
        {true, false, P::CAM_PROJECTION_PARALLEL, true},     {false, true, P::CAM_PROJECTION_PARALLEL, false},
        {false, false, P::CAM_PROJECTION_PARALLEL, true},    {false, false, P::CAM_PROJECTION_PERSPECTIVE, false},
    };
    for (const projectionCase& c : cases)
    {
        main.current = c.current;
        main.projections.clear();
        main.gParallelProj->enabled.setValue(c.itemEnabled);
        main.gPerspProj->enabled.setValue(c.itemEnabled);
        if (c.itemEnabled)
            click(c.parallelHandler ? main.gParallelProj : main.gPerspProj);
        else if (c.parallelHandler)
            main.onChangeProjectionToParallel(nullptr);
        else
            main.onChangeProjectionToPersp(nullptr);
        EXPECT_EQ(main.gParallelProj->isSelected(), c.parallelShown);
        EXPECT_EQ(main.gPerspProj->isSelected(), !c.parallelShown);
        ASSERT_EQ(main.projections.size(), 1u);
        EXPECT_EQ(main.projections[0],
                  c.parallelHandler ? P::CAM_PROJECTION_PARALLEL : P::CAM_PROJECTION_PERSPECTIVE);
    }
}

TEST_F(guiFixture, trackballShowHideToggles)
{
    ASSERT_TRUE(built);
    settings.trackballVisible.setValue(false);
    main.onTrackBallShowHide(nullptr);
    EXPECT_TRUE(settings.trackballVisible.cV());
    main.onTrackBallShowHide(nullptr);
    EXPECT_FALSE(settings.trackballVisible.cV());
}

TEST_F(guiFixture, splitButtonAsWideAsTheChosenEntry)
{
    ASSERT_TRUE(built);
    main.setGuiLanguage();
    buttongroup* group = main.gButtongroupSnapshot;
    ASSERT_TRUE(group->setItemSelect(2, false));
    click(main.gItemSnapMailJpg);
    EXPECT_EQ(group->getWidth(), main.gItemSnapMailJpg->getWidth() + 32.0f);
    EXPECT_EQ(main.gItemSnapMailJpg->getCaption(), L"Send snapshot by mail (Jpg)");
    EXPECT_EQ(main.gItemSnap->getCaption(), L"Save snapshot");
    EXPECT_EQ(main.gItemPrintSnap->getCaption(), L"Print snapshot");
    EXPECT_EQ(group->getItemSelect(), 2);
    item* const entries[] = {main.gItemSnap, main.gItemSnapMailPng, main.gItemSnapMailJpg, main.gItemSnapMailBmp,
                             main.gItemPrintSnap};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(group->getIndexOfItem(entries[k]), k);

    // Without an event the selected entry decides.
    group->setItemSelect(0, false);
    main.onButtongroupSnapUpdate(nullptr);
    EXPECT_EQ(group->getWidth(), main.gItemSnap->getWidth() + 32.0f);
    EXPECT_EQ(group->getItemSelect(), 0);
}

TEST_F(guiFixture, splitButtonRunsTheSelectedAction)
{
    ASSERT_TRUE(built);
    buttongroup* group = main.gButtongroupSnapshot;
    struct action
    {
        int index;
        std::size_t mails;
        int prints;
    };
    for (const action& a : {action{3, 1, 0}, action{1, 2, 0}, action{2, 3, 0}, action{4, 3, 1}, action{7, 3, 1}})
    {
        group->setItemSelect(a.index, false);
        inputEvent e(RIR::SYSTEM::INPUT::EVENT_ITEM_SELECT, group, nullptr, 1, 1, 0, 0, 0);
        group->invokeDelegate(RIR::SYSTEM::INPUT::EVENT_ITEM_SELECT, &e);
        EXPECT_EQ(main.mails.size(), a.mails) << a.index;
        EXPECT_EQ(main.prints, a.prints) << a.index;
    }
    ASSERT_EQ(main.mails.size(), 3u);
    EXPECT_EQ(main.mails[0].format, RIR::IO::ioTexture::FT_BMP);
    EXPECT_EQ(main.mails[0].name, "snapshot.bmp");
    EXPECT_EQ(main.mails[0].subject, "");
    EXPECT_EQ(main.mails[1].format, RIR::IO::ioTexture::FT_PNG);
    EXPECT_EQ(main.mails[1].name, "snapshot.png");
    EXPECT_EQ(main.mails[2].format, RIR::IO::ioTexture::FT_JPEG);
    EXPECT_EQ(main.mails[2].name, "snapshot.jpg");
}

TEST_F(guiFixture, fileHelpAndSnapshotDisabledWhileBusy)
{
    ASSERT_TRUE(built);
    widget* const ruled[] = {main.gItemFile, main.gItemHelpMenu, main.gButtongroupSnapshot};
    for (bool busy : {true, false, true})
    {
        app.states.busy.setValue(busy);
        for (widget* w : ruled)
            EXPECT_EQ(w->isEnabled(), !busy) << w->getId();
        EXPECT_TRUE(main.gItemSettings->isEnabled());
        EXPECT_TRUE(main.gParallelProj->isEnabled());
    }
}

TEST_F(guiFixture, languageSetsTipsCaptionsAndTheWebAddresses)
{
    ASSERT_TRUE(built);
    main.setGuiLanguage();
    const std::pair<widget*, const wchar_t*> tips[] = {
        {main.gParallelProj, L"Parallel projection"}, {main.gRenderFlagsShowPoints, L"Show points"},
        {main.gMagnifyIn, L"Zoom in"},                {main.gTrackballHideShow, L"Show or hide the trackball"}};
    for (const auto& [w, tip] : tips)
        EXPECT_EQ(w->getToolTip(), tip) << w->getId();
    const std::pair<widget*, const wchar_t*> captions[] = {
        {main.gItemFile, L"File"}, {main.gItemExit, L"Exit"}, {main.gItemFullScreen, L"Full screen"},
        {main.gItemCheckUpdate, L"Check for updates"}, {main.gItemSettings, L"Settings"}, {main.gItemHelp, L"Help"}};
    for (const auto& [w, caption] : captions)
        EXPECT_EQ(w->getCaption(), caption) << w->getId();
    EXPECT_EQ(main.gItemWeb->getCaption(), winMainInterface::productWebAddress);
    EXPECT_EQ(main.gItemWeb->getUserString(), winMainInterface::productWebAddress);
    EXPECT_EQ(main.gItemWeb2->getUserString(), winMainInterface::makerWebAddress);

    roveze_test::fakeTools tools({"xdg-open"});
    click(main.gItemWeb2);
    // The opener is not waited for.
    std::string seen;
    for (int i = 0; i < 1000 && seen.empty(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = tools.arguments("xdg-open");
    }
    EXPECT_EQ(seen, "https://www.roveze-lab.example/\n");
}

TEST(winMainInterfaceGui, ownsEveryToolPanel)
{
    roveze_test::panelApplication app;
    hostWindow main(&app);
    EXPECT_NE(main.toolboxHelp, nullptr);
    EXPECT_NE(main.toolboxTeeth, nullptr);
    EXPECT_NE(main.toolboxWorkflow, nullptr);
    EXPECT_NE(main.toolboxColorRamp, nullptr);
    EXPECT_NE(main.toolboxPlane, nullptr);
}

TEST(winMainInterfaceGui, skinAndIconFilesOfTheProgramFolderAreOptional)
{
    roveze_test::tempFolder folder;
    setProgramFolder(folder.path() + "/");
    roveze_test::panelApplication app;
    hostWindow main(&app);
    const RIR::CORE::color before = main.controller->getColor(WCC_BAR, 0);
    const RIR::CORE::textureStorage& textures = *main.getRenderingContext()->textureStorage;
    main.updateColorThemeFromDisk();
    main.updateIconFromDisk();
    EXPECT_EQ(main.controller->getColor(WCC_BAR, 0), before);
    EXPECT_FALSE(textures.isValid("MY_ICON"));

    std::filesystem::create_directories(folder.file("config/skin"));
    std::filesystem::create_directories(folder.file("config/icons"));
    ASSERT_TRUE(roveze_test::writeBytes(folder.file("config/skin/colors.xml"),
                                        "<RIR_GUI_PROJECT><COLOR_CLASS><WCC_BAR_0 Red=\"5\" Green=\"6\" Blue=\"7\" "
                                        "Alpha=\"8\"/></COLOR_CLASS></RIR_GUI_PROJECT>"));
    ASSERT_TRUE(roveze_test::writePng(folder.file("config/icons/my.png"), 2, 2, std::vector<std::uint8_t>(16, 200)));
    ASSERT_TRUE(roveze_test::writeBytes(folder.file("config/icons/icons.xml"),
                                        "<RIR_RCC><RESOURCE_TEXTURE FILE=\"my.png\" ID=\"MY_ICON\" /></RIR_RCC>"));
    main.updateColorThemeFromDisk();
    main.updateIconFromDisk();
    EXPECT_EQ(main.controller->getColor(WCC_BAR, 0), RIR::CORE::color(5, 6, 7, 8));
    EXPECT_TRUE(textures.isValid("MY_ICON"));
    setProgramFolder("");
}

TEST_F(guiFixture, exitItemClosesTheWindow)
{
    ASSERT_TRUE(built);
    EXPECT_FALSE(main.isCloseRequested());
    click(main.gItemExit);
    EXPECT_TRUE(main.isCloseRequested());
}
