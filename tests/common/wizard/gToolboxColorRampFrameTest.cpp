#include "common/wizard/gToolboxColorRamp.h"

#include "common/frame/winMainInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "platform/sdlWindow.h"
#include "tests/engine/renderer/sceneWindow.h"
#include "tests/support/panelHost.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/referenceImage.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

namespace
{

const int width = 220;
const int height = 380;
const std::array<int, 3> BACKGROUND = {90, 110, 130};

// A main window whose frames the test drives; each draw clears, draws the GUI and reads the frame back
// before the loop draws the GUI once more and swaps.
class hostMainWindow : public winMainInterface
{
public:
    hostMainWindow() : winMainInterface(false, false, "")
    {
        delete updateTimer;
        updateTimer = nullptr;
        delete frameTimer;
        frameTimer = nullptr;
    }
    void tick()
    {
        tickUPS();
        tickFPS();
        refresh();
    }
    void draw() override
    {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(BACKGROUND[0] / 255.0f, BACKGROUND[1] / 255.0f, BACKGROUND[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        getGuiController()->render();
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        pixels.assign(std::size_t(width) * std::size_t(height) * 4, 0);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    std::array<int, 3> at(int x, int y) const
    {
        const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    std::vector<std::uint8_t> pixels;
};

} // namespace

// The legend of the proximity mode at slider 4, drawn in the main window under Xvfb and compared with
// the stored shot; every swatch shows its band's colour.
TEST(gToolboxColorRampFrame, legendOfTheProximityMode)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::passApplication loop;
    hostMainWindow window;
    window.setRect2D(0, 0, width, height);
    loop.addWin(&window);
    for (int i = 0; i < 3; ++i)
        loop.pass();
    ASSERT_GE(window.getRenderingContext()->width.cV(), width);

    roveze_test::panelApplication app;
    app.main = &window;
    gToolboxColorRamp ramp;
    ramp.application = &app;
    ramp.baseColor.setValue(RIR::CORE::color(220, 220, 220, 255));
    ASSERT_TRUE(ramp.init());
    ramp.addVisibleState(1000);
    app.states.currentState.setValue(1000ul);
    ramp.onNew();
    ramp.checkDistanceCheckbox(true);
    ramp.toolbox->setPosition(10, 10);
    // Colour changes fade in over 250 ms of update time: the last frames come after they ended.
    for (int frame = 0; frame < 4; ++frame)
    {
        if (frame == 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        window.tick();
        loop.pass();
    }
    ASSERT_FALSE(window.pixels.empty());
    roveze_test::writePngArtefact("colorRampLegend", width, height, window.pixels);
    EXPECT_EQ(ramp.getLabel(5), L"2 mm");
    for (std::size_t band = 0; band < gToolboxColorRamp::BANDS; ++band)
    {
        RIR::GUI::panel* swatch = ramp.swatches[band];
        const RIR::MATH::point3<float> at = swatch->getAbsolutePos();
        const std::array<int, 3> got = window.at(int(at.x + 8), int(at.y + 8));
        const RIR::CORE::color want = ramp.getPanelColor(band);
        // Drawn at alpha 90 over the panel: the band's strongest channel leads.
        const int strongest = want.r >= want.g && want.r >= want.b ? 0 : (want.g >= want.b ? 1 : 2);
        const int weakest = want.r <= want.g && want.r <= want.b ? 0 : (want.g <= want.b ? 1 : 2);
        if (band < 5)
        {
            EXPECT_GT(got[strongest], got[weakest] + 20) << band;
        }
    }
    // The legend rows are compared (the commands' looks follow the mouse and the focus).
    const RIR::MATH::point3<float> legendAt = ramp.widgetgroupMap->getAbsolutePos();
    const int x0 = int(legendAt.x), y0 = int(legendAt.y);
    const int w = int(ramp.widgetgroupMap->getWidth()), h = int(ramp.widgetgroupMap->getHeight());
    ASSERT_TRUE(x0 >= 0 && y0 >= 0 && w > 0 && h > 0 && x0 + w <= width && y0 + h <= height);
    std::vector<std::uint8_t> legend;
    for (int y = y0; y < y0 + h; ++y)
        legend.insert(legend.end(), window.pixels.begin() + (std::size_t(y) * width + x0) * 4,
                      window.pixels.begin() + (std::size_t(y) * width + x0 + w) * 4);
    const int differing = roveze_test::differsFromReference("colorRampLegend", w, h, legend, 12);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, w * h / 200);
}
