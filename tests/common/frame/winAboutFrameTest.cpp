#include "common/frame/dialogPlacement.h"
#include "common/frame/winAbout.h"

#include "engine/gui/guiControllerInterface.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"
#include "tests/common/frame/dialogFrame.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/referenceImage.h"

#include <gtest/gtest.h>

using roveze_test::drawnDialog;

namespace
{

const std::array<int, 3> HOST_BACKGROUND = {40, 40, 40};
// The about box's clear colour.
const std::array<int, 3> ABOUT_CLEAR = {179, 209, 237};

struct aboutFrame : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
        app.main = &host;
        ASSERT_TRUE(host.openIn(app, 800, 600));
        host.capture = false;
    }
    void run(drawnDialog<winAbout>& box)
    {
        for (int i = 0; i < 3; ++i)
        {
            box.tick();
            app.pass();
        }
    }
    roveze_test::frameApplication app;
    roveze_test::hostMainWindow host{&app, HOST_BACKGROUND};
};

} // namespace

// Over a main window near the right edge of the screen the box is moved left to fit; while it is open
// the main window takes no input, and its close gives the input back.
TEST_F(aboutFrame, modalOverTheMainWindowCentredOverItAndDrawn)
{
    host.setPosition(float(RIR::PLATFORM::getScreenWidth() - 580), 100.0f);
    drawnDialog<winAbout> box(&app, std::wstring(L"Build 42"), std::wstring(L"All rights reserved."));
    box.setParentHwnd(host.getHWnd());
    app.addWin(&box);
    run(box);
    ASSERT_NE(box.gPicturebox, nullptr);
    EXPECT_FALSE(host.isInputEnabled());
    EXPECT_TRUE(box.isInputEnabled());
    EXPECT_EQ(box.getGuiController()->getSkin(), RIR::GUI::guiControllerInterface::GUI_IBRID_SKIN);
    const dialogOrigin at =
        centreDialogOver(host.getPositionX(), host.getPositionY(), host.getWidth(), host.getHeight(), 570,
                         308, RIR::PLATFORM::getScreenWidth(), RIR::PLATFORM::getScreenHeight());
    EXPECT_EQ(at.left, RIR::PLATFORM::getScreenWidth() - 570);
    EXPECT_EQ(box.getPositionX(), float(at.left));
    EXPECT_EQ(box.getPositionY(), float(at.top));
    EXPECT_EQ(box.getWidth(), 570.0f);
    EXPECT_EQ(box.getHeight(), 308.0f);

    ASSERT_TRUE(box.captured);
    const int w = box.shotWidth(), h = box.shotHeight();
    const std::vector<std::uint8_t> rgba = box.rgba();
    roveze_test::writePngArtefact("aboutBox", w, h, rgba);
    // The background picture covers the clear colour; the logos and texts are drawn on it.
    EXPECT_GT(roveze_test::drawnIn(rgba, w, ABOUT_CLEAR, 0, 0, w, h), w * h / 50);
    const int differing = roveze_test::differsFromReference("aboutBox", w, h, rgba, 12);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, w * h / 200);

    box.closeWindow();
    app.pass();
    EXPECT_EQ(box.getHWnd(), nullptr);
    EXPECT_TRUE(host.isInputEnabled());
}

// The close button of the window system is a closing path too; a box that goes without closing gives
// the input back as well.
TEST_F(aboutFrame, everyWayOutGivesTheMainWindowItsInputBack)
{
    {
        drawnDialog<winAbout> box(&app, std::wstring(L"Build 42"), std::wstring(L""));
        box.setParentHwnd(host.getHWnd());
        app.addWin(&box);
        run(box);
        ASSERT_FALSE(host.isInputEnabled());
        EXPECT_EQ(RIR::PLATFORM::sendMessage(box.getHWnd(), RIR::PLATFORM::WM_CLOSE, 0, 0), 0);
        app.pass();
        EXPECT_EQ(box.getHWnd(), nullptr);
        EXPECT_TRUE(host.isInputEnabled());
    }
    {
        winAbout box(&app, L"Build 42", L"");
        box.setParentHwnd(host.getHWnd());
        box.show(0.0f, 0.0f, 800.0f, 600.0f);
        EXPECT_TRUE(box.isParentDisabled());
        EXPECT_FALSE(host.isInputEnabled());
        box.show(0.0f, 0.0f, 800.0f, 600.0f);
    }
    EXPECT_TRUE(host.isInputEnabled());
    // A main window disabled by someone else stays so when the box goes.
    host.setInputEnabled(false);
    {
        winAbout box(&app, L"Build 42", L"");
        box.setParentHwnd(host.getHWnd());
        box.show(0.0f, 0.0f, 800.0f, 600.0f);
        EXPECT_FALSE(box.isParentDisabled());
        bool close = true;
        box.windowIsClosing(close);
        EXPECT_TRUE(close);
    }
    EXPECT_FALSE(host.isInputEnabled());
    host.setInputEnabled(true);
}

// With the custom colour the background is the two colours, top to bottom, and not the picture.
TEST_F(aboutFrame, theCustomColoursReplaceThePicture)
{
    app.settingsObject.AboutWindowSettings.EnableCustomColor.setValue(true);
    app.settingsObject.AboutWindowSettings.COLOR_BK0.setValue(RIR::CORE::color(200, 40, 40, 255));
    app.settingsObject.AboutWindowSettings.COLOR_BK1.setValue(RIR::CORE::color(40, 40, 200, 255));
    drawnDialog<winAbout> box(&app, std::wstring(L"Build 42"), std::wstring(L""));
    app.addWin(&box);
    run(box);
    ASSERT_TRUE(box.captured);
    const int w = box.shotWidth(), h = box.shotHeight();
    const std::vector<std::uint8_t> rgba = box.rgba();
    roveze_test::writePngArtefact("aboutBoxCustomColours", w, h, rgba);
    // A column clear of the logos, the texts and the links, one row near the top and one near the bottom.
    const int x = 250;
    const std::uint8_t* top = &rgba[(std::size_t(h - 3) * std::size_t(w) + std::size_t(x)) * 4];
    const std::uint8_t* bottom = &rgba[(std::size_t(2) * std::size_t(w) + std::size_t(x)) * 4];
    EXPECT_GT(int(top[0]), int(top[2]) + 100);
    EXPECT_GT(int(bottom[2]), int(bottom[0]) + 100);
}
