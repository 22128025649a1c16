#include "common/frame/winLanguage.h"

#include "engine/gui/guiControllerInterface.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/texture.h"
#include "platform/sdlWindow.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/pngArtefact.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace
{

const std::array<int, 3> BACKGROUND = {0, 0, 0};

// The chooser drawn on demand, each frame captured with its GUI.
class drawnChooser : public winLanguage
{
public:
    drawnChooser() : winLanguage(false, false)
    {
        delete updateTimer;
        updateTimer = nullptr;
        delete frameTimer;
        frameTimer = nullptr;
        setGuiRenderEnabled(false);
    }
    void draw() override
    {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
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
    bool captured = false;
    RIR::TEXTURE::texture shot{nullptr};
};

} // namespace

// The chooser as a window of its own under Xvfb: 500 x 130, centred on the screen, its panel drawn.
TEST(winLanguageFrame, centredOnTheScreenWithItsFlags)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::frameApplication app;
    drawnChooser window;
    window.appInterface = &app;
    app.addWin(&window);
    for (int i = 0; i < 3; ++i)
    {
        window.tick();
        app.pass();
    }
    ASSERT_NE(window.gPanel, nullptr);
    EXPECT_EQ(window.getWidth(), 500.0f);
    EXPECT_EQ(window.getHeight(), 130.0f);
    EXPECT_EQ(window.getPositionX(), float((RIR::PLATFORM::getScreenWidth() - 500) / 2));
    ASSERT_TRUE(window.captured);
    const int w = int(window.shot.getWidth());
    const int h = int(window.shot.getHeight());
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned char* p = window.shot.getPixelMemStart(unsigned(x), unsigned(y));
            rgba.insert(rgba.end(), {p[2], p[1], p[0], 255});
        }
    roveze_test::writePngArtefact("languageDialog", w, h, rgba);
    // The panel fills the client area: nearly nothing is left in the clear colour.
    EXPECT_GT(roveze_test::drawnIn(rgba, w, BACKGROUND, 0, 0, w, h), w * h * 9 / 10);
    window.closeWindow();
    EXPECT_FALSE(window.isCloseRequested());
}
