// The stage exports' options window over the program's main window: its file name from the case's
// texts, its options, its placement and modality, drawn as a screenshot in each mode.
#include "app/setup/winExportSetup.h"

#include "common/frame/dialogPlacement.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/textedit.h"
#include "platform/sdlWindow.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/common/frame/dialogFrame.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using roveze_test::drawnDialog;

namespace
{

using exportWindow = drawnDialog<winExportSetup>;

// An export window of the test's, run until it is built, over a main window: the program's own with a
// case open (programMain) or a plain one, which opens faster.
template <class Loop> void runPasses(exportWindow& window, Loop& loop)
{
    for (int i = 0; i < 3; ++i)
    {
        window.tick();
        loop.pass();
    }
}

struct plainMain
{
    plainMain() { app.main = &window; opened = window.openIn(app, 800, 600); }
    roveze_test::frameApplication app;
    roveze_test::hostMainWindow window{&app, {40, 40, 40}};
    bool opened = false;
};

struct programMain : shell_test::openCase
{
    programMain() : openCase(true) {}
};

template <class Host> struct exportWindowOver
{
    explicit exportWindowOver(int mode = winExportSetup::MODE_STAGE_STL, const std::wstring& pid = L"P12",
                              const std::wstring& firstName = L"Ann", const std::wstring& secondName = L"Lee")
        : window(&run.app, pid, firstName, secondName, mode)
    {
        window.setParentHwnd(run.window.getHWnd());
        run.app.addWin(&window);
        runPasses(window, run.app);
    }
    ~exportWindowOver()
    {
        if (window.getHWnd())
        {
            window.closeWindow();
            run.app.pass();
        }
    }
    bool built() const { return run.opened && window.gPanelMain != nullptr; }

    Host run;
    exportWindow window;
};
using exportWindowOverPlain = exportWindowOver<plainMain>;

} // namespace

// Each mode: the window's own size centred over the main window, which takes no input meanwhile, the
// first name from the PID, the default options, and Root following Teeth; closing gives the main
// window its input back.
TEST(winExportSetup, eachModeShowsOverTheMainWindowWithItsDefaults)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    const struct
    {
        int mode;
        bool teeth;
        const char* artefact;
    } cases[] = {
        {winExportSetup::MODE_STAGE_STL, true, "exportWindowStageStl"},
        {winExportSetup::MODE_STAGE_ZIP, true, "exportWindowStageZip"},
        {winExportSetup::MODE_STAGE_ZIP, false, "exportWindowWithoutTeeth"},
    };
    programMain main;
    ASSERT_TRUE(main.opened);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.artefact);
        exportWindow w(&main.app, L"P12", L"Ann", L"Lee", c.mode);
        w.setParentHwnd(main.window.getHWnd());
        main.app.addWin(&w);
        runPasses(w, main.app);
        ASSERT_NE(w.gPanelMain, nullptr);
        EXPECT_EQ(w.getMode(), c.mode);
        EXPECT_FALSE(main.window.isInputEnabled());
        EXPECT_TRUE(w.isParentDisabled());
        EXPECT_EQ(w.getWidth(), 570.0f);
        EXPECT_EQ(w.getHeight(), 450.0f);
        const dialogOrigin at = centreDialogOver(
            main.window.getPositionX(), main.window.getPositionY(), main.window.getWidth(),
            main.window.getHeight(), 570, 450, RIR::PLATFORM::getScreenWidth(), RIR::PLATFORM::getScreenHeight());
        EXPECT_EQ(w.getPositionX(), float(at.left));
        EXPECT_EQ(w.getPositionY(), float(at.top));
        EXPECT_EQ(w.getCaption(), main.app.getTranslation(610));
        EXPECT_EQ(w.getGuiController()->getSkin(), RIR::GUI::guiControllerInterface::GUI_IBRID_SKIN);

        EXPECT_EQ(w.gCheckboxPID->getCaption(), L"P12");
        EXPECT_EQ(w.gCheckboxFirstName->getCaption(), L"Ann");
        EXPECT_EQ(w.gCheckboxSecondName->getCaption(), L"Lee");
        EXPECT_EQ(w.gLabelFilename->getCaption(), main.app.getTranslation(609));
        EXPECT_EQ(w.gItemOK->getCaption(), main.app.getTranslation(13));
        EXPECT_EQ(w.gTexteditFN->getCaption(), L"P12");
        EXPECT_TRUE(w.gTexteditFN->editable.cV());
        // Cancel stands left of OK.
        EXPECT_LT(w.gItemCancel->getPositionX() + w.gItemCancel->getWidth(), w.gItemOK->getPositionX());
        const std::pair<RIR::GUI::checkbox*, bool> defaults[] = {
            {w.gCheckboxGum, true},         {w.gCheckboxTeeth, true},       {w.gCheckboxRoot, false},
            {w.gCheckboxAttachment, true}, {w.gCheckboxBraketsKey, false}, {w.gCheckboxLabel, true}};
        for (const auto& [box, on] : defaults)
            EXPECT_EQ(box->checked.cV(), on) << std::string(box->getId());
        EXPECT_TRUE(w.gCheckboxBraketsKey->enabled.cV());
        EXPECT_TRUE(w.gCheckboxRoot->enabled.cV());
        w.gCheckboxTeeth->checked.setValue(c.teeth);
        EXPECT_EQ(w.gCheckboxRoot->enabled.cV(), c.teeth);

        ASSERT_TRUE(w.passUntilColoursSettle(main.app));
        ASSERT_TRUE(w.captured);
        roveze_test::writePngArtefact(c.artefact, w.shotWidth(), w.shotHeight(), w.rgba());

        w.closeWindow();
        main.app.pass();
        EXPECT_EQ(w.getHWnd(), nullptr);
        EXPECT_TRUE(main.window.isInputEnabled());
    }
}

// The file name is the checked ones of the case's texts, non-empty, one space apart, else "Default".
TEST(winExportSetup, theFileNameIsMadeOfTheCheckedTexts)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    const struct
    {
        const wchar_t* firstName;
        bool pid, first, second;
        const wchar_t* expected;
    } cases[] = {
        {L"Ann", true, false, false, L"P12"},
        {L"Ann", true, true, true, L"P12 Ann Lee"},
        {L"Ann", false, true, true, L"Ann Lee"},
        {L"Ann", true, false, true, L"P12 Lee"},
        {L"Ann", false, false, false, L"Default"},
        {L"", false, true, false, L"Default"},
        {L"", true, true, true, L"P12 Lee"},
    };
    for (const auto& c : cases)
    {
        exportWindowOverPlain s(winExportSetup::MODE_STAGE_STL, L"P12", c.firstName, L"Lee");
        ASSERT_TRUE(s.built());
        exportWindow& w = s.window;
        w.gCheckboxPID->checked.setValue(c.pid);
        w.gCheckboxFirstName->checked.setValue(c.first);
        w.gCheckboxSecondName->checked.setValue(c.second);
        EXPECT_EQ(w.gTexteditFN->getCaption(), c.expected);
        w.onExport(nullptr);
        EXPECT_EQ(w.fileName, c.expected);
    }
}

// A typed name is what OK takes; a box changed afterwards makes the name from the texts again.
TEST(winExportSetup, aTypedNameStaysUntilANameBoxChanges)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    exportWindowOverPlain s;
    ASSERT_TRUE(s.built());
    exportWindow& w = s.window;
    w.gTexteditFN->setCaption(L"Lee final", true);
    w.gCheckboxRoot->checked.setValue(true);
    EXPECT_EQ(w.gTexteditFN->getCaption(), L"Lee final");
    w.onExport(nullptr);
    EXPECT_EQ(w.fileName, L"Lee final");

    w.gTexteditFN->setCaption(L"typed", true);
    w.gCheckboxFirstName->checked.setValue(true);
    EXPECT_EQ(w.gTexteditFN->getCaption(), L"P12 Ann");
    w.onExport(nullptr);
    EXPECT_EQ(w.fileName, L"P12 Ann");
}

// OK reads the six options; the roots go only with the teeth, whatever Root shows.
TEST(winExportSetup, okReadsTheOptionsAndRootsOnlyWithTeeth)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    const struct
    {
        bool gum, teeth, root, attachment, brackets, labels;
        bool roots;
    } cases[] = {
        {true, true, true, false, true, false, true},
        {false, false, true, true, false, true, false},
        {true, true, false, true, true, true, false},
        {false, false, false, false, false, false, false},
    };
    exportWindowOverPlain s;
    ASSERT_TRUE(s.built());
    exportWindow& w = s.window;
    for (const auto& c : cases)
    {
        w.gCheckboxGum->checked.setValue(c.gum);
        w.gCheckboxRoot->checked.setValue(c.root);
        w.gCheckboxTeeth->checked.setValue(c.teeth);
        w.gCheckboxAttachment->checked.setValue(c.attachment);
        w.gCheckboxBraketsKey->checked.setValue(c.brackets);
        w.gCheckboxLabel->checked.setValue(c.labels);
        w.onExport(nullptr);
        EXPECT_EQ(w.exportGum, c.gum);
        EXPECT_EQ(w.exportTeeth, c.teeth);
        EXPECT_EQ(w.exportRoots, c.roots);
        EXPECT_EQ(w.exportAttachments, c.attachment);
        EXPECT_EQ(w.exportBrackets, c.brackets);
        EXPECT_EQ(w.exportLabels, c.labels);
    }
}

// Centred over the main window's rectangle and kept on the screen: moved in from the right and the
// bottom edge, to 0 for a main window partly left of or above the screen.
TEST(winExportSetup, theWindowStaysOnTheScreenAtEachEdge)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    const int screenWidth = RIR::PLATFORM::getScreenWidth(), screenHeight = RIR::PLATFORM::getScreenHeight();
    const struct
    {
        float x, y, width, height;
        int left, top;
    } cases[] = {
        {200, 100, 800, 600, 315, 175},
        {float(screenWidth) - 180, 100, 400, 300, screenWidth - 570, 25},
        {100, float(screenHeight) - 124, 400, 300, 15, screenHeight - 450},
        {-300, -200, 400, 300, 0, 0},
    };
    for (const auto& c : cases)
    {
        winExportSetup w(nullptr, L"P12", L"", L"", winExportSetup::MODE_STAGE_STL);
        w.showCentredOn(c.x, c.y, c.width, c.height);
        EXPECT_EQ(w.getPositionX(), float(c.left)) << c.x;
        EXPECT_EQ(w.getPositionY(), float(c.top)) << c.y;
        EXPECT_EQ(w.getWidth(), 570.0f);
        EXPECT_EQ(w.getHeight(), 450.0f);
    }
}
