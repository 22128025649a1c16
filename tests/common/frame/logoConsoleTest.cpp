#include "common/frame/console.h"
#include "common/frame/customLogoNode.h"
#include "common/frame/programFolder.h"

#include "engine/gui/guiController.h"
#include "engine/gui/richtextbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "platform/sdlWindow.h"
#include "tests/engine/renderer/sceneWindow.h"
#include "tests/support/guiHarness.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/readBackGL.h"
#include "tests/support/tempFolder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <thread>

using namespace RIR;
using roveze_test::tempFolder;

namespace
{

const int WIDTH = 800;
const int HEIGHT = 600;
const std::array<int, 3> BACKGROUND = {40, 40, 40};
const std::array<int, 3> LOGO = {220, 30, 30};

// Points the program folder at a prepared folder for the lifetime of the object.
struct programFolderAt
{
    explicit programFolderAt(const std::string& folder) { setProgramFolder(folder); }
    ~programFolderAt() { setProgramFolder(""); }
};

void writeLogo(const std::string& folder, int width, int height)
{
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {std::uint8_t(LOGO[0]), std::uint8_t(LOGO[1]), std::uint8_t(LOGO[2]), 255});
    ASSERT_TRUE(roveze_test::writePng(folder + "/logo.png", width, height, rgba));
}

// A real window that clears to the background and draws the logo node each frame, then the GUI.
struct logoWindow
{
    logoWindow() : gl(WIDTH, HEIGHT)
    {
        win.setRect2D(0, 0, WIDTH, HEIGHT);
        app.addWin(&win);
        for (int i = 0; i < 3; ++i)
            app.pass();
        win.afterDraw = [this] {
            if (!tried)
                loaded = logo.loadCustomLogo(win.getRenderingContext());
            tried = true;
            // The whole window, as the camera of a step window's scene sets it.
            glViewport(0, 0, WIDTH, HEIGHT);
            glDisable(GL_SCISSOR_TEST);
            glClearColor(BACKGROUND[0] / 255.0f, BACKGROUND[1] / 255.0f, BACKGROUND[2] / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            logo.render(win.getRenderingContext());
        };
    }
    void drawFrames()
    {
        for (int frame = 0; frame < 3; ++frame)
        {
            win.tick();
            app.pass();
        }
    }
    GUI::guiController& gui() { return *static_cast<GUI::guiController*>(win.getGuiController()); }
    bool isLogo(int x, int y) const
    {
        const std::array<int, 3> got = gl.at(x, y);
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - LOGO[i]) > 8)
                return false;
        return true;
    }

    customLogoNode logo;
    bool tried = false;
    bool loaded = false;
    roveze_test::passApplication app;
    roveze_test::readBackGL gl;
    roveze_test::sceneWindow win{&gl};
};

std::wstring textOf(const GUI::richtextRun& run)
{
    const auto& caption = run.getCaption();
    return std::wstring(caption.begin(), caption.end());
}

} // namespace

TEST(customLogoNode, coversTheTopRightCornerAtItsPixelSize)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    tempFolder folder;
    writeLogo(folder.path(), 200, 50);
    programFolderAt at(folder.path());
    logoWindow w;
    w.drawFrames();
    ASSERT_TRUE(w.loaded);
    ASSERT_FALSE(w.gl.pixels.empty());
    EXPECT_EQ(w.logo.getLogoWidth(), 200.0f);
    EXPECT_EQ(w.logo.getLogoHeight(), 50.0f);
    int inside = 0, outside = 0;
    for (int y = 0; y < HEIGHT; y += 5)
        for (int x = 0; x < WIDTH; x += 5)
            (x >= 600 && y >= 550 ? inside : outside) += w.isLogo(x, y);
    EXPECT_EQ(inside, 40 * 10);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(w.isLogo(600, 550));
    EXPECT_TRUE(w.isLogo(799, 599));
    EXPECT_FALSE(w.isLogo(599, 575));
    EXPECT_FALSE(w.isLogo(700, 549));
}

TEST(customLogoNode, withoutAPictureNothingIsDrawn)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    tempFolder folder;
    programFolderAt at(folder.path());
    logoWindow w;
    w.drawFrames();
    EXPECT_TRUE(w.tried);
    EXPECT_FALSE(w.loaded);
    EXPECT_FALSE(w.logo.isLoaded());
    ASSERT_FALSE(w.gl.pixels.empty());
    for (int y = 0; y < HEIGHT; y += 7)
        for (int x = 0; x < WIDTH; x += 7)
            ASSERT_EQ(w.gl.at(x, y), BACKGROUND) << x << ", " << y;
}

TEST(console, textsQueuedByAWorkerAppearInOrderAtTheNextUpdate)
{
    roveze_test::guiHarness h;
    console con;
    ASSERT_TRUE(con.init(&h.gui(), &h.desktop()));
    ASSERT_NE(con.getClientArea(), nullptr);
    EXPECT_EQ(con.getClientArea()->getWidth(), 250.0f);
    const std::wstring black = L"black";
    std::thread worker([&] {
        con.delegateConsoleEx(L"red", CORE::color(200, 0, 0, 255));
        con.delegateConsole(const_cast<std::wstring*>(&black));
        con.delegateConsoleEx(L"blue", CORE::color(0, 0, 200, 255));
    });
    worker.join();
    EXPECT_TRUE(con.getTextBox()->getLines().empty());
    con.updateWidget(nullptr, nullptr);
    const auto& lines = con.getTextBox()->getLines();
    ASSERT_EQ(lines.size(), 1u);
    const auto& runs = lines.front().runs;
    ASSERT_EQ(runs.size(), 3u);
    const std::pair<std::wstring, CORE::color> expected[] = {{L"red", CORE::color(200, 0, 0, 255)},
                                                             {L"black", CORE::color(0, 0, 0, 255)},
                                                             {L"blue", CORE::color(0, 0, 200, 255)}};
    auto run = runs.begin();
    for (const auto& e : expected)
    {
        EXPECT_EQ(textOf(*run), e.first);
        EXPECT_TRUE(run->color.cV() == e.second);
        ++run;
    }
    EXPECT_TRUE(con.currentColor.cV() == CORE::color(0, 0, 200, 255));
    EXPECT_GT(con.getTextBox()->getHeight(), 0.0f);
}

TEST(console, newLinesNumbersAndTheLastTwoHundredFiftyLines)
{
    roveze_test::guiHarness h;
    console con;
    con << L"dropped" << 1;
    con.updateWidget(nullptr, nullptr);
    EXPECT_FALSE(con.init(nullptr, &h.desktop()));
    ASSERT_TRUE(con.init(&h.gui(), &h.desktop()));
    con << L"a" << L"\n" << L"\n\n" << 7 << 2.5 << 3u;
    auto& lines = con.getTextBox()->getLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines.begin()->runs.size() == 1 && textOf(lines.begin()->runs.front()) == L"a");
    EXPECT_TRUE(std::next(lines.begin())->breakLine);
    std::wstring last;
    for (const auto& r : lines.back().runs)
        last += textOf(r);
    EXPECT_EQ(last, L"\n\n72.53");

    con.clear();
    EXPECT_TRUE(lines.empty());
    for (int i = 1; i <= 251; ++i)
        con << (L"line " + std::to_wstring(i)) << L"\n";
    con.updateWidget(nullptr, nullptr);
    EXPECT_EQ(lines.size(), 250u);
    bool found251 = false, found1 = false;
    for (const auto& l : lines)
        for (const auto& r : l.runs)
        {
            found251 = found251 || textOf(r) == L"line 251";
            found1 = found1 || textOf(r) == L"line 1";
        }
    EXPECT_TRUE(found251);
    EXPECT_FALSE(found1);
}

// Kept as an artefact: the logo in its corner and a console of three coloured lines.
TEST(console, screenshotWithLogoAndConsole)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    tempFolder folder;
    writeLogo(folder.path(), 200, 50);
    programFolderAt at(folder.path());
    logoWindow w;
    console con;
    ASSERT_TRUE(con.init(&w.gui(), w.gui().getDesktop()));
    const std::pair<const wchar_t*, CORE::color> lines[] = {{L"Upper arch loaded", CORE::color(200, 0, 0, 255)},
                                                            {L"Lower arch loaded", CORE::color(0, 140, 0, 255)},
                                                            {L"Bite registered", CORE::color(0, 0, 200, 255)}};
    std::thread worker([&] {
        for (const auto& l : lines)
        {
            con.delegateConsoleEx(l.first, l.second);
            con.delegateConsoleEx(L"\n", l.second);
        }
    });
    worker.join();
    con.updateWidget(w.win.getRenderingContext(), nullptr);
    w.drawFrames();
    ASSERT_FALSE(w.gl.pixels.empty());
    EXPECT_FALSE(roveze_test::writePngArtefact("logoAndConsole", WIDTH, HEIGHT, w.gl.pixels).empty());
    EXPECT_TRUE(w.isLogo(700, 575));
    for (const auto& l : lines)
    {
        int matching = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < 250; ++x)
            {
                const std::array<int, 3> got = w.gl.at(x, y);
                matching += std::abs(got[0] - l.second.r) + std::abs(got[1] - l.second.g) +
                                std::abs(got[2] - l.second.b) < 60;
            }
        EXPECT_GT(matching, 10) << int(l.second.r) << " " << int(l.second.g) << " " << int(l.second.b);
    }
}
