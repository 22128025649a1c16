#include "common/frame/winMainInterface.h"

#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/progressbar.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "platform/sdlWindow.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/referenceImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace
{

const int width = 900;
const int height = 480;
const std::array<int, 3> BACKGROUND = {90, 110, 130};

std::array<int, 3> at(const std::vector<std::uint8_t>& rgba, int x, int y)
{
    const std::size_t i = (std::size_t(y) * width + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// Pixels of the rectangle [x0, x1) x [y0, y1) (y from the bottom) that are not the background.
int drawnIn(const std::vector<std::uint8_t>& rgba, int x0, int y0, int x1, int y1)
{
    return roveze_test::drawnIn(rgba, width, BACKGROUND, x0, y0, x1, y1);
}

} // namespace

// The host main window idle (view toolbar) and with a job at 50 % (progress panel), drawn under Xvfb,
// checked region by region and against the stored shots.
TEST(winMainInterfaceFrame, menuToolbarStatusBarAndProgress)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::frameApplication app;
    roveze_test::hostMainWindow main(&app, BACKGROUND);
    app.main = &main;
    ASSERT_TRUE(main.openIn(app, width, height));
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
        const std::vector<std::uint8_t> pixels = main.rgba(width, height);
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
