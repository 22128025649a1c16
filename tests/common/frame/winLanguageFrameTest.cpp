#include "common/frame/winLanguage.h"

#include "engine/gui/guiControllerInterface.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/texture.h"
#include "platform/sdlWindow.h"
#include "tests/support/drawnWindow.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

namespace
{

const std::array<int, 3> BACKGROUND = {0, 0, 0};

// The chooser drawn on demand, each frame captured with its GUI.
using drawnChooser = roveze_test::drawnWindow<winLanguage>;

} // namespace

// The chooser as a window of its own under Xvfb: 500 x 130, centred on the screen, its panel drawn.
TEST(winLanguageFrame, centredOnTheScreenWithItsFlags)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::frameApplication app;
    drawnChooser window(false, false);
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
    const std::vector<std::uint8_t> rgba = window.rgba();
    roveze_test::writePngArtefact("languageDialog", w, h, rgba);
    // The panel fills the client area: nearly nothing is left in the clear colour.
    EXPECT_GT(roveze_test::drawnIn(rgba, w, BACKGROUND, 0, 0, w, h), w * h * 9 / 10);
    window.closeWindow();
    EXPECT_FALSE(window.isCloseRequested());
}
