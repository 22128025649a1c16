// The program as a new user starts it, on a screen of its own of 1280 x 1024: the main window fills the
// screen and is drawn over all of it, at the start and after the window was resized from outside as a
// user drags its frame.
#include "platform/fileSystem.h"
#include "platform/processes.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/privateDisplay.h"
#include "tests/support/tempFolder.h"
#include "tests/support/xdotool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using roveze_test::xdotool;

// Far beyond what the program needs on a loaded machine; only a bound for a failure.
const std::chrono::seconds patience(60);

// A window's rectangle on the screen: its top left corner, from the top of the screen, and its size.
struct rectangle
{
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const rectangle& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

std::ostream& operator<<(std::ostream& out, const rectangle& r)
{
    return out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

class programStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(display.name().empty()) << "no X server of the test's own";
        std::vector<std::uint8_t> screen;
        ASSERT_TRUE(display.grab(screen));
        background.assign(screen.begin(), screen.begin() + 3);
        const std::string path = RIR::PLATFORM::executablePath();
        const std::string folder = path.substr(0, path.rfind('/'));
        ASSERT_TRUE(RIR::PLATFORM::startProcess(folder + "/Roveze", {}, folder, program));
    }
    void TearDown() override
    {
        if (program <= 0)
            return;
        RIR::PLATFORM::endProcess(program);
        int exitCode = 0;
        RIR::PLATFORM::waitProcess(program, 0xFFFFFFFFu, exitCode);
    }

    // Waits a moment on the program's end; true while it runs.
    bool programRuns()
    {
        int exitCode = 0;
        return !RIR::PLATFORM::waitProcess(program, 100, exitCode);
    }
    // The id of the program's main window once it is shown; empty when none came.
    std::string awaitWindow()
    {
        const auto bound = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < bound && programRuns())
        {
            std::string found, id;
            if (!xdotool({"search", "--onlyvisible", "--name", "^Roveze$"}, found))
                continue;
            std::istringstream ids(found);
            if (ids >> id)
                return id;
        }
        return std::string();
    }
    rectangle geometry(const std::string& id)
    {
        std::string shell;
        rectangle r;
        if (!xdotool({"getwindowgeometry", "--shell", id}, shell))
            return r;
        std::istringstream lines(shell);
        for (std::string line; std::getline(lines, line);)
        {
            const std::size_t equals = line.find('=');
            const std::string key = line.substr(0, equals);
            int* value = key == "X"        ? &r.x
                         : key == "Y"      ? &r.y
                         : key == "WIDTH"  ? &r.width
                         : key == "HEIGHT" ? &r.height
                                           : nullptr;
            if (value && equals != std::string::npos)
                *value = std::stoi(line.substr(equals + 1));
        }
        return r;
    }
    // The window's rectangle once it is wanted; the last one seen otherwise.
    rectangle awaitGeometry(const std::string& id, const rectangle& wanted)
    {
        const auto bound = std::chrono::steady_clock::now() + patience;
        rectangle r = geometry(id);
        while (!(r == wanted) && std::chrono::steady_clock::now() < bound && programRuns())
            r = geometry(id);
        return r;
    }
    // Pixels of the window's rectangle that show the screen's background, as the screen showed it before
    // the program started.
    int undrawnPixels(const std::vector<std::uint8_t>& rgba, const rectangle& window) const
    {
        auto at = [&](int x, int yFromTop)
        { return &rgba[(std::size_t(display.height - 1 - yFromTop) * display.width + x) * 4]; };
        int count = 0;
        for (int y = window.y; y < window.y + window.height; ++y)
            for (int x = window.x; x < window.x + window.width; ++x)
            {
                const std::uint8_t* p = at(x, y);
                count += p[0] == background[0] && p[1] == background[1] && p[2] == background[2];
            }
        return count;
    }
    // Grabs the screen until the window is drawn (at most a hundredth of it may show a pixel of the
    // background's colour by chance); the undrawn pixels of the last grab (-1 without one), which is kept
    // as the artefact name.
    int awaitDrawn(const rectangle& window, const std::string& name)
    {
        const auto bound = std::chrono::steady_clock::now() + patience;
        std::vector<std::uint8_t> rgba;
        int undrawn = -1;
        while ((undrawn < 0 || undrawn > chanceBackground(window)) &&
               std::chrono::steady_clock::now() < bound && programRuns())
            if (display.grab(rgba))
                undrawn = undrawnPixels(rgba, window);
        if (!rgba.empty())
            roveze_test::writePngArtefact(name, display.width, display.height, rgba);
        return undrawn;
    }

    static int chanceBackground(const rectangle& window) { return window.width * window.height / 100; }

    roveze_test::privateDisplay display{1280, 1024};
    // The screen's colour where no window is.
    std::vector<std::uint8_t> background;
    roveze_test::environmentSetting onDisplay{"DISPLAY", display.name().c_str()};
    // The program's settings go to a folder of the test's own.
    roveze_test::tempFolder home;
    roveze_test::environmentSetting settings{"XDG_CONFIG_HOME", home.path().c_str()};
    roveze_test::environmentSetting data{"XDG_DATA_HOME", home.file("data").c_str()};
    int program = -1;
};

} // namespace

TEST_F(programStart, theMainWindowIsDrawnWholeAtTheStartAndAfterAResize)
{
    const std::string id = awaitWindow();
    ASSERT_FALSE(id.empty()) << "the program showed no window";
    const rectangle screen{0, 0, display.width, display.height};
    ASSERT_EQ(awaitGeometry(id, screen), screen);
    EXPECT_LE(awaitDrawn(screen, "programStart_screen"), chanceBackground(screen))
        << "of " << screen.width * screen.height;

    // Off the screen's corner and smaller in both directions, as a user drags the frame of the window.
    const rectangle resized{40, 32, 1200, 960};
    ASSERT_TRUE(xdotool({"windowmove", id, std::to_string(resized.x), std::to_string(resized.y)}));
    ASSERT_TRUE(xdotool({"windowsize", id, std::to_string(resized.width), std::to_string(resized.height)}));
    ASSERT_EQ(awaitGeometry(id, resized), resized);
    EXPECT_LE(awaitDrawn(resized, "programStart_resized"), chanceBackground(resized))
        << "of " << resized.width * resized.height;
    EXPECT_TRUE(programRuns());
}

// `make run` builds the program's target alone: every module the program loads from its folder at run time
// is built with it, or a fresh build starts without them (no text without the glyph renderer).
TEST(programBuild, theProgramsTargetBuildsEveryModuleItLoads)
{
    const std::string path = RIR::PLATFORM::executablePath();
    const std::string bin = path.substr(0, path.rfind('/'));
    const std::string build = bin.substr(0, bin.rfind('/'));
    std::string inputs;
    int exitCode = -1;
    ASSERT_TRUE(RIR::PLATFORM::runAndCapture("ninja", {"ninja", "-C", build, "-t", "inputs", "Roveze"},
                                             inputs, exitCode));
    ASSERT_EQ(exitCode, 0) << inputs;
    std::istringstream lines(inputs);
    std::vector<std::string> listed;
    for (std::string line; std::getline(lines, line);)
        listed.push_back(line);
    // Ninja names some outputs from the build folder, others by their whole path.
    for (const std::string module : {"bin/db.so", "bin/fonts.so", "bin/ile.so"})
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                                [&](const std::string& input)
                                {
                                    return input.size() >= module.size() &&
                                           input.compare(input.size() - module.size(), module.size(),
                                                         module) == 0;
                                }))
            << module;
}
