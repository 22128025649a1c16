#include "common/frame/winLanguage.h"

#include "common/frame/programFolder.h"
#include "engine/gui/guiControllerInterface.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/system/inputEvent.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"
#include "tests/common/frame/dialogFrame.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/referenceImage.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using roveze_test::drawnDialog;

namespace
{

const std::array<int, 3> BACKGROUND = {0, 0, 0};

void run(roveze_test::frameApplication& app, drawnDialog<winLanguage>& window)
{
    for (int i = 0; i < 3; ++i)
    {
        window.tick();
        app.pass();
    }
}

} // namespace

// The chooser as a window of its own under Xvfb: 500 x 130, centred on the screen, its panel drawn.
TEST(winLanguageFrame, centredOnTheScreenWithItsFlags)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::frameApplication app;
    drawnDialog<winLanguage> window(false, false);
    window.appInterface = &app;
    app.addWin(&window);
    run(app, window);
    ASSERT_NE(window.gPanel, nullptr);
    EXPECT_EQ(window.getWidth(), 500.0f);
    EXPECT_EQ(window.getHeight(), 130.0f);
    EXPECT_EQ(window.getPositionX(), float((RIR::PLATFORM::getScreenWidth() - 500) / 2));
    EXPECT_EQ(window.getPositionY(), float((RIR::PLATFORM::getScreenHeight() - 130) / 2));
    EXPECT_EQ(window.getGuiController()->getSkin(), RIR::GUI::guiControllerInterface::GUI_IBRID_SKIN);
    EXPECT_EQ(window.gPanel->gradient.cV(), 45);
    ASSERT_TRUE(window.captured);
    const int w = window.shotWidth(), h = window.shotHeight();
    const std::vector<std::uint8_t> rgba = window.rgba();
    roveze_test::writePngArtefact("languageDialog", w, h, rgba);
    // The panel fills the client area: nearly nothing is left in the clear colour.
    EXPECT_GT(roveze_test::drawnIn(rgba, w, BACKGROUND, 0, 0, w, h), w * h * 9 / 10);
    const int differing = roveze_test::differsFromReference("languageDialog", w, h, rgba, 12);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, w * h / 200);
    window.closeWindow();
    app.pass();
    EXPECT_NE(window.getHWnd(), nullptr);
}

// Over a main window the chooser takes its input until a language is picked.
TEST(winLanguageFrame, modalOverItsParentUntilALanguageIsPicked)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::tempFolder folder;
    setProgramFolder(folder.path() + "/");
    roveze_test::frameApplication app;
    roveze_test::hostMainWindow host(&app, BACKGROUND);
    host.capture = false;
    app.main = &host;
    ASSERT_TRUE(host.openIn(app, 640, 480));
    drawnDialog<winLanguage> window(false, false);
    window.appInterface = &app;
    window.setParentHwnd(host.getHWnd());
    app.addWin(&window);
    run(app, window);
    ASSERT_NE(window.gItemIT, nullptr);
    EXPECT_FALSE(host.isInputEnabled());
    EXPECT_EQ(RIR::PLATFORM::sendMessage(window.getHWnd(), RIR::PLATFORM::WM_CLOSE, 0, 0), 0);
    app.pass();
    EXPECT_NE(window.getHWnd(), nullptr);
    EXPECT_FALSE(host.isInputEnabled());

    RIR::SYSTEM::INPUT::inputEvent e(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, window.gItemIT, nullptr, 1,
                                     1, 0, 0, 0);
    window.gItemIT->invokeDelegate(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, &e);
    app.pass();
    EXPECT_EQ(window.getHWnd(), nullptr);
    EXPECT_TRUE(host.isInputEnabled());
    EXPECT_EQ(app.settings->Language, 1);
    setProgramFolder("");
}
