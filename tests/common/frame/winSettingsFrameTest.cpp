#include "common/frame/winSettings.h"

#include "common/frame/dialogPlacement.h"
#include "common/frame/winSettingsPreview.h"
#include "engine/gui/guiControllerInterface.h"
#include "engine/gui/tab.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/texture.h"
#include "engine/system/updateContext.h"
#include "platform/sdlWindow.h"
#include "tests/common/frame/dialogFrame.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/referenceImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{

const RIR::CORE::color SWATCH(200, 40, 40, 255);
// Rows of the tab heads at the top of the dialog.
const int TAB_HEADS = 40;

// The dialog drawn on demand: its scene, then its GUI, each frame captured.
using drawnSettings = roveze_test::drawnDialog<winSettings>;

int nearColour(const std::vector<std::uint8_t>& rgba, const RIR::CORE::color& c)
{
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        n += std::abs(rgba[i] - c.r) + std::abs(rgba[i + 1] - c.g) + std::abs(rgba[i + 2] - c.b) < 40;
    return n;
}

// Each tab of the dialog in a window of its own under Xvfb, centred over a main window that takes no
// input meanwhile.
TEST(winSettingsFrame, eachTabCentredOverTheMainWindow)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::frameApplication app;
    app.settings->COLOR_BK0.setValue(SWATCH);
    app.settings->BackgroundTheme.setValue("");
    roveze_test::hostMainWindow host(&app, {40, 40, 40});
    host.capture = false;
    app.main = &host;
    ASSERT_TRUE(host.openIn(app, 900, 700));

    drawnSettings dialog(&app, 1);
    dialog.takeValuesFrom(*app.settings);
    app.addWin(&dialog);
    for (int i = 0; i < 3; ++i)
    {
        dialog.tick();
        app.pass();
    }
    ASSERT_NE(dialog.gTab, nullptr);
    ASSERT_NE(dialog.preview, nullptr);
    EXPECT_FALSE(host.isInputEnabled());
    const dialogOrigin expected =
        centreDialogOver(host.getPositionX(), host.getPositionY(), host.getWidth(), host.getHeight(), 670, 400,
                         RIR::PLATFORM::getScreenWidth(), RIR::PLATFORM::getScreenHeight());
    EXPECT_EQ(dialog.getPositionX(), float(expected.left));
    EXPECT_EQ(dialog.getWidth(), 670.0f);
    EXPECT_EQ(dialog.getHeight(), 400.0f);

    int swatchPixels[3] = {0, 0, 0};
    for (int tab = 0; tab < 3; ++tab)
    {
        dialog.gTab->currentTab.setValue(tab);
        ASSERT_TRUE(dialog.passUntilColoursSettle(app)) << tab;
        ASSERT_TRUE(dialog.captured) << tab;
        const int w = int(dialog.shot.getWidth()), h = int(dialog.shot.getHeight());
        const std::vector<std::uint8_t> rgba = dialog.rgba();
        const std::string name = "settingsDialogTab" + std::to_string(tab);
        roveze_test::writePngArtefact(name, w, h, rgba);
        swatchPixels[tab] = nearColour(rgba, SWATCH);
        if (tab > 0)
        {
            // Without the spinning preview the tab's body is stable (the heads fade in their own time).
            const int body = h - TAB_HEADS;
            const std::vector<std::uint8_t> lower(rgba.begin(), rgba.begin() + std::ptrdiff_t(w) * body * 4);
            const int differing = roveze_test::differsFromReference(name, w, body, lower, 12);
            EXPECT_GE(differing, 0) << name;
            EXPECT_LE(differing, w * body / 200) << name;
        }
    }
    // The colour tab shows the edited colour in its swatch and the preview's background; the others only
    // in small pictures (the tab's icon, a flag).
    EXPECT_GT(swatchPixels[0] - std::max(swatchPixels[1], swatchPixels[2]), 32 * 32 / 2);
    EXPECT_LT(swatchPixels[1], 16 * 16);
    EXPECT_LT(swatchPixels[2], 2 * 16 * 16);

    // The models spin by the dialog's running time, one radian per second about the view axis.
    dialog.gTab->currentTab.setValue(0);
    for (int i = 0; i < 2; ++i)
    {
        dialog.tick();
        app.pass();
    }
    const float t = float(dialog.getUpdateContext()->updateTotalTime.cV());
    RIR::MATH::matrix4<float> spin;
    spin.setRotateRad(t / 1000.0f, 0.0f, 0.0f, -1.0f);
    EXPECT_TRUE(dialog.preview->rotation == spin) << t;
    EXPECT_GT(t, 0.0f);

    dialog.closeWindow();
    EXPECT_TRUE(host.isInputEnabled());
    for (int i = 0; i < 2; ++i)
        app.pass();
}

} // namespace
