#include "engine/io/xmlNode.h"
#include "engine/renderer/renderingContext.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/engineWindowTest.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

using namespace roveze_test;
using namespace RIR::PLATFORM;

namespace
{

class winMainTest : public ::testing::Test
{
protected:
    void create(testWindow& w)
    {
        app.addWin(&w);
        app.pass();
        ASSERT_NE(w.getHWnd(), nullptr);
    }
    testApplication app;
};

struct recorder
{
    int calls = 0;
    void onEvent(const INPUT::inputEvent*) { calls++; }
};

} // namespace

TEST_F(winMainTest, geometryIsMeasuredFromTheBottomOfTheScreen)
{
    testWindow w;
    create(w);
    w.setPositionY(0);
    EXPECT_EQ(w.getPositionY(), 0.0f);
    RECT r;
    ASSERT_TRUE(getWindowRect(w.getHWnd(), r));
    EXPECT_EQ(r.bottom, getScreenHeight());
    w.setPosition(100, 50);
    EXPECT_EQ(w.getPositionX(), 100.0f);
    EXPECT_EQ(w.getPositionY(), 50.0f);
    w.setRect2D(30, 40, 320, 240);
    EXPECT_EQ(w.getWidth(), 320.0f);
    EXPECT_EQ(w.getHeight(), 240.0f);
    ASSERT_TRUE(getWindowRect(w.getHWnd(), r));
    EXPECT_EQ(r.top, getScreenHeight() - 40 - 240);
    RIR::MATH::point2<float> centre = w.getAbsoluteBaricenter();
    EXPECT_EQ(centre.x, 190.0f);
    EXPECT_EQ(centre.y, 160.0f);
}

TEST_F(winMainTest, fullScreenSavesAndRestoresTheRectangle)
{
    testWindow w;
    create(w);
    w.setRect2D(60, 70, 300, 200);
    w.setFullScreen(true, true);
    EXPECT_TRUE(w.isFullScreen());
    EXPECT_EQ(w.getRenderingContext()->width.cV(), getScreenWidth());
    EXPECT_EQ(w.getRenderingContext()->height.cV(), getScreenHeight());
    EXPECT_EQ(w.recording->log.back(), "titleBar.on");
    // Setters leave the native window alone while it covers the screen.
    w.setPosition(5, 5);
    RECT r;
    ASSERT_TRUE(getWindowRect(w.getHWnd(), r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right - r.left, getScreenWidth());
    int resets = w.render.count("resetDevice");
    w.setFullScreen(true, false); // already: nothing
    EXPECT_EQ(w.render.count("resetDevice"), resets);
    w.setFullScreen(false, false);
    EXPECT_FALSE(w.isFullScreen());
    EXPECT_EQ(w.getPositionX(), 60.0f);
    EXPECT_EQ(w.getPositionY(), 70.0f);
    EXPECT_EQ(w.getWidth(), 300.0f);
    EXPECT_EQ(w.getHeight(), 200.0f);
    EXPECT_EQ(w.recording->log.back(), "titleBar.off");
}

TEST_F(winMainTest, preferredRatesSetTheTimerPeriods)
{
    testWindowParts parts;
    winMain w(&parts.render, &parts.audio, false, true, "");
    struct access : winMain
    {
        static threadTimer* updateOf(winMain& m) { return static_cast<access&>(m).updateTimer; }
        static threadTimer* frameOf(winMain& m) { return static_cast<access&>(m).frameTimer; }
    };
    EXPECT_EQ(access::updateOf(w)->getTimeout(), 40);
    EXPECT_EQ(access::frameOf(w)->getTimeout(), 40);
    const struct
    {
        int rate;
        long timeout;
    } cases[] = {{50, 20}, {30, 33}, {0, 33}, {-5, 33}, {1000, 1}, {3000, 0}};
    for (const auto& c : cases)
    {
        w.preferredUpdatesPerSecond.setValue(c.rate);
        EXPECT_EQ(access::updateOf(w)->getTimeout(), c.timeout) << c.rate;
    }
    EXPECT_EQ(access::frameOf(w)->getTimeout(), 40);
}

TEST_F(winMainTest, quietTicksCountWithoutWakingTheLoop)
{
    testWindow w("", false);
    create(w);
    w.tick(1, 1);
    app.pass(); // update and frame: both requests are cleared
    ASSERT_FALSE(w.isUpdateRequested());
    MSG m;
    // Late display events (map, expose) may request another update: serve them until none is left. A
    // request is served only on a tick newer than the last update, so each round ticks once more.
    for (int i = 0; i < 100; ++i)
    {
        while (peekMessage(m, true))
            dispatchMessage(m);
        if (!w.isUpdateRequested())
            break;
        w.tick(1, 1);
        app.pass();
    }
    ASSERT_FALSE(w.isUpdateRequested());
    std::uint32_t before = w.getUpdateTickCount();
    w.tickQuietly();
    EXPECT_EQ(w.getUpdateTickCount(), before + 1);
    bool woke = false;
    while (peekMessage(m, true))
        woke = woke || m.message == WM_ENGINE_UPDATE_TICK;
    EXPECT_FALSE(woke);
}

TEST_F(winMainTest, absoluteDelegatesByTypeAndCursors)
{
    testWindow w;
    recorder r;
    INPUT::inputEventDelegate d = INPUT::inputEventDelegate::create<&recorder::onEvent>(&r, nullptr);
    w.registerAbsoluteInputEventCallBack(INPUT::EVENT_NONE, d);
    w.registerAbsoluteInputEventCallBack(INPUT::EVENT_MOUSE_LEFT_CLICK, d);
    w.registerAbsoluteInputEventCallBack(INPUT::EVENT_MOUSE_LEFT_CLICK, d);
    EXPECT_TRUE(w.getAbsoluteInputEventCallBacks(INPUT::EVENT_NONE).empty());
    EXPECT_EQ(w.getAbsoluteInputEventCallBacks(INPUT::EVENT_MOUSE_LEFT_CLICK).size(), 2u);
    w.unRegisterAbsoluteInputEventCallBack(INPUT::EVENT_MOUSE_LEFT_CLICK, d);
    EXPECT_EQ(w.getAbsoluteInputEventCallBacks(INPUT::EVENT_MOUSE_LEFT_CLICK).size(), 1u);

    HCURSOR arrow = loadCursor(IDC_ARROW);
    HCURSOR hand = loadCursor(IDC_HAND);
    w.setMouseCursor(arrow);
    EXPECT_EQ(w.getMouseCursor(), arrow);
    EXPECT_EQ(w.getPreviousMouseCursor(), arrow);
    w.setMouseCursor(hand);
    EXPECT_EQ(w.getMouseCursor(), hand);
    EXPECT_EQ(w.getPreviousMouseCursor(), arrow);
    w.setPreviousMouseCursor();
    EXPECT_EQ(w.getMouseCursor(), arrow);
    EXPECT_EQ(w.getPreviousMouseCursor(), arrow);
}

TEST_F(winMainTest, theXmlFormRoundTripsAllButTheCaption)
{
    testWindow w;
    create(w);
    w.setRect2D(40, 60, 330, 210);
    w.showButtonRestore(false);
    w.showToolWindow(true);
    w.setCaption(L"Caf\u00e9");
    w.recording->setSkin(GUI::guiControllerInterface::GUI_RAG_SKIN);
    RIR::IO::XML::xmlElement root("ROOT");
    ASSERT_TRUE(w.saveToXML(&root));
    RIR::IO::XML::xmlElement* saved = dynamic_cast<RIR::IO::XML::xmlElement*>(root.findNode("MAIN_WINDOW"));
    ASSERT_NE(saved, nullptr);

    testWindow other;
    create(other);
    other.setCaption(L"other");
    ASSERT_TRUE(other.openFromXML(*saved));
    EXPECT_EQ(other.getPositionX(), 40.0f);
    EXPECT_EQ(other.getPositionY(), 60.0f);
    EXPECT_EQ(other.getWidth(), 330.0f);
    EXPECT_EQ(other.getHeight(), 210.0f);
    EXPECT_FALSE(other.isButtonRestore());
    EXPECT_TRUE(other.isButtonClose());
    EXPECT_TRUE(other.isToolWindow());
    EXPECT_EQ(other.recording->getSkin(), GUI::guiControllerInterface::GUI_RAG_SKIN);
    EXPECT_EQ(other.getCaption(), L"other");
}

TEST_F(winMainTest, theWindowKnowsTheProgramAndKeepsOneResultPerPathOperation)
{
    testWindow w;
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    std::string program(exe);
    std::string folder = program.substr(0, program.rfind('/') + 1);
    EXPECT_EQ(w.getApplicationPathNameExtension(), program);
    EXPECT_EQ(w.getApplicationPath(), folder);
    EXPECT_EQ(w.getApplicationPathName(), folder + "test_engine_gui");
    std::string out;
    winBase::getApplicationPath(out);
    EXPECT_EQ(out, folder);

    const std::string path = "D:\\cases\\case1\\archive.tar.gz";
    const std::string& drive = w.getDrive(path);
    const std::string& location = w.getPathFromFilename(path);
    const std::string& name = w.getFileName(path);
    const std::string& nameExtension = w.getFileNameExtension(path);
    const std::string& extension = w.getExtension(path);
    const std::string& relative = w.getAbs2RelPath(path, "D:\\cases\\case2");
    // Each operation has its own result; only the two conversions share one.
    EXPECT_EQ(drive, "D:");
    EXPECT_EQ(location, "D:/cases/case1/");
    EXPECT_EQ(name, "archive.tar");
    EXPECT_EQ(nameExtension, "archive.tar.gz");
    EXPECT_EQ(extension, ".gz");
    EXPECT_EQ(relative, "../case1/archive.tar.gz");
    EXPECT_EQ(&w.getRel2AbsPath("../models/scan.stl", "D:\\cases\\case1"), &relative);
    EXPECT_EQ(relative, "D:/cases/models/scan.stl");
    EXPECT_EQ(&w.getExtension("scan.stl"), &extension);
    EXPECT_EQ(extension, ".stl");
    EXPECT_EQ(name, "archive.tar");
    winBase::getExtension(".profile", out);
    EXPECT_EQ(out, ".profile");
}

TEST(winBase, carriesTheFileAndProcessOperations)
{
    roveze_test::tempFolder folder;
    std::string prefix = folder.path() + "/";
    std::string made;
    winBase::getUniqueFilename(made, prefix, "snap", ".png", true, false, true);
    EXPECT_TRUE(winBase::fileExists(made));
    std::vector<std::string> names;
    winBase::findAllFilterFile(prefix, "*.png", names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(prefix + names[0], made);
    winBase::removeAllFilterFile(prefix, "*.png");
    EXPECT_FALSE(winBase::fileExists(made));
    EXPECT_EQ(winBase::killProc32ByName(""), 632);
    names.clear();
    EXPECT_TRUE(winBase::findProcessList(names));
    EXPECT_NE(std::find(names.begin(), names.end(), "test_engine_gui"), names.end());
}

TEST_F(winMainTest, theInputFlagIsKeptUntilTheNativeWindowAndSurvivesStyleChanges)
{
    testWindow w;
    EXPECT_TRUE(w.isInputEnabled());
    EXPECT_FALSE(w.bringToForeground());
    w.setInputEnabled(false);
    EXPECT_FALSE(w.isInputEnabled());
    create(w);
    EXPECT_FALSE(isWindowEnabled(w.getHWnd()));
    w.showButtonClose(false);
    w.setResizable(false);
    EXPECT_FALSE(isWindowEnabled(w.getHWnd()));
    w.setInputEnabled(true);
    EXPECT_TRUE(isWindowEnabled(w.getHWnd()));
    // Disabled from outside (a dialog over it): the window reads the native flag.
    ASSERT_TRUE(enableWindow(w.getHWnd(), false));
    EXPECT_FALSE(w.isInputEnabled());
    w.showButtonMinimized(false);
    EXPECT_FALSE(w.isInputEnabled());
    EXPECT_TRUE(w.bringToForeground());
}
