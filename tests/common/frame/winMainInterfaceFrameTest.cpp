#include "common/frame/winMainInterface.h"

#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/progressbar.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "platform/sdlWindow.h"
#include "tests/support/panelHost.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/referenceImage.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace
{

const int width = 900;
const int height = 480;
const std::array<int, 3> BACKGROUND = {90, 110, 130};

// Runs the main loop one pass at a time.
class frameApplication : public roveze_test::panelApplication
{
public:
    bool pass() { return runPass(false); }
};

// A main window as the program's will be: the standard GUI built at its initialisation, a plain
// background for its scene, and every finished frame (the GUI included) captured by its own snapshot.
class hostMainWindow : public winMainInterface
{
public:
    explicit hostMainWindow(applicationInterface* app) : winMainInterface(false, false, "")
    {
        appInterface = app;
        // Ticks come from the test.
        delete updateTimer;
        updateTimer = nullptr;
        delete frameTimer;
        frameTimer = nullptr;
        setGuiRenderEnabled(false);
    }
    bool init() override
    {
        built = widgetsInit();
        setGuiLanguage();
        onChangeProjectionToPersp(nullptr);
        return built;
    }
    void draw() override
    {
        // The whole window, whatever scissor the last GUI pass left.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glClearColor(BACKGROUND[0] / 255.0f, BACKGROUND[1] / 255.0f, BACKGROUND[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        getGuiController()->render();
        captured = snap(shot);
    }
    void tick()
    {
        tickUPS();
        tickFPS();
        refresh();
    }
    // The captured frame as RGBA rows from the bottom up.
    std::vector<std::uint8_t> rgba()
    {
        std::vector<std::uint8_t> out;
        if (!captured || int(shot.getWidth()) != width || int(shot.getHeight()) != height)
            return out;
        out.reserve(std::size_t(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const unsigned char* p = shot.getPixelMemStart(unsigned(x), unsigned(y));
                out.insert(out.end(), {p[2], p[1], p[0], 255});
            }
        return out;
    }

    bool built = false;
    bool captured = false;
    RIR::TEXTURE::texture shot{nullptr};
};

std::array<int, 3> at(const std::vector<std::uint8_t>& rgba, int x, int y)
{
    const std::size_t i = (std::size_t(y) * width + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

bool isBackground(const std::array<int, 3>& c)
{
    return std::abs(c[0] - BACKGROUND[0]) + std::abs(c[1] - BACKGROUND[1]) + std::abs(c[2] - BACKGROUND[2]) < 12;
}

// Pixels of the rectangle [x0, x1) x [y0, y1) (y from the bottom) that are not the background.
int drawnIn(const std::vector<std::uint8_t>& rgba, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += !isBackground(at(rgba, x, y));
    return n;
}

} // namespace

// The host main window idle (view toolbar) and with a job at 50 % (progress panel), drawn under Xvfb,
// checked region by region and against the stored shots.
TEST(winMainInterfaceFrame, menuToolbarStatusBarAndProgress)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    frameApplication app;
    hostMainWindow main(&app);
    app.main = &main;
    main.setRect2D(0, 0, width, height);
    app.addWin(&main);
    for (int i = 0; i < 3; ++i)
        app.pass();
    ASSERT_TRUE(main.built);
    ASSERT_GE(main.getRenderingContext()->width.cV(), width);
    EXPECT_EQ(main.gZelvar->getIdFont(), "ID_FONT_LOGO");

    struct shot
    {
        float progress;
        const char* name;
    };
    for (const shot& s : {shot{0.0f, "mainWindowIdle"}, shot{50.0f, "mainWindowProgress"}})
    {
        app.states.progress.setValue(s.progress);
        main.onCallBack();
        for (int frame = 0; frame < 3; ++frame)
        {
            main.tick();
            app.pass();
        }
        const std::vector<std::uint8_t> pixels = main.rgba();
        ASSERT_FALSE(pixels.empty()) << s.name;
        roveze_test::writePngArtefact(s.name, width, height, pixels);

        const bool running = s.progress == 50.0f;
        EXPECT_EQ(main.gPanelProgressBar->isVisible(), running);
        EXPECT_EQ(main.gBottomToolbar->isVisible(), !running);
        // Menu bar across the top, status bar at the bottom left, the middle left to the scene.
        EXPECT_GT(drawnIn(pixels, 0, height - 30, width, height - 4), width * 20) << s.name;
        EXPECT_GT(drawnIn(pixels, 4, 4, 300, 36), 250 * 28) << s.name;
        EXPECT_EQ(drawnIn(pixels, 100, 200, 800, 300), 0) << s.name;
        // Toolbar or progress panel at the bottom right.
        const int right0 = width - int(main.gBottomToolbar->getWidth());
        EXPECT_GT(drawnIn(pixels, right0 + 4, 4, width - 4, 38), 0) << s.name;
        if (running)
        {
            // The bar's filled half differs from its empty half.
            const float bx = main.gProgressBar->getAbsolutePos().x, by = main.gProgressBar->getAbsolutePos().y;
            const float bw = main.gProgressBar->getWidth(), bh = main.gProgressBar->getHeight();
            const std::array<int, 3> filled = at(pixels, int(bx + bw * 0.2f), int(by + bh * 0.5f));
            const std::array<int, 3> empty = at(pixels, int(bx + bw * 0.8f), int(by + bh * 0.5f));
            EXPECT_GT(std::abs(filled[0] - empty[0]) + std::abs(filled[1] - empty[1]) + std::abs(filled[2] - empty[2]),
                      40);
        }
        const int differing = roveze_test::differsFromReference(s.name, width, height, pixels, 12);
        EXPECT_GE(differing, 0) << s.name;
        EXPECT_LE(differing, width * height / 200) << s.name;
    }
}
