#include "common/wizard/gAnimation.h"
#include "common/wizard/gStumpsHolder.h"

#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/renderer/renderingContext.h"
#include "platform/sdlWindow.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/referenceImage.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

const int width = 900;
const int height = 480;
const std::array<int, 3> BACKGROUND = {90, 110, 130};
const unsigned long holderState = 1087;

int drawnIn(const std::vector<std::uint8_t>& rgba, int x0, int y0, int x1, int y1)
{
    return roveze_test::drawnIn(rgba, width, BACKGROUND, x0, y0, x1, y1);
}

} // namespace

// The animation panel (enabled, playing) and the stumps holder with three numbers inside an owner's
// picture box, drawn in a test main window under Xvfb and compared with the stored shot.
TEST(toolPanelsFrame, animationPanelAndStumpsHolder)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::frameApplication app;
    roveze_test::hostMainWindow main(&app, BACKGROUND);
    app.main = &main;
    ASSERT_TRUE(main.openIn(app, width, height));

    RIR::GUI::guiController* gui = static_cast<RIR::GUI::guiController*>(main.getGuiController());
    gAnimation animation;
    ASSERT_TRUE(animation.widgetInit("Frame_", gui, &app));
    animation.panel->setRect2D(120, 230, 243, 38);
    animation.enabled.setValue(true);
    animation.started.setValue(true);

    gStumpsHolder holder;
    ASSERT_TRUE(holder.widgetInit(gui, &app));
    RIR::GUI::picturebox* owner = gui->addPicturebox("FrameOwnerBox");
    ASSERT_NE(owner, nullptr);
    owner->setRect2D(460, 200, 240, 100);
    holder.addVisibleState(holderState);
    app.states.currentState.setValue(holderState);
    holder.connect(owner);
    holder.update();
    holder.setText(11, 0);
    holder.setText(24, 3);
    holder.setText(7, 7);

    for (int frame = 0; frame < 3; ++frame)
    {
        main.tick();
        app.pass();
    }
    const std::vector<std::uint8_t> pixels = main.rgba(width, height);
    ASSERT_FALSE(pixels.empty());
    roveze_test::writePngArtefact("toolPanels", width, height, pixels);

    EXPECT_TRUE(animation.playItem->isSelected());
    EXPECT_TRUE(holder.pictureHolder->isVisible());
    // The panel and the holder are drawn where they were placed; the scene between them is empty.
    EXPECT_GT(drawnIn(pixels, 120, 230, 363, 268), 243 * 38 / 2);
    EXPECT_GT(drawnIn(pixels, 464, 204, 696, 296), 232 * 92 / 2);
    EXPECT_EQ(drawnIn(pixels, 380, 200, 440, 300), 0);
    const int differing = roveze_test::differsFromReference("toolPanels", width, height, pixels, 12);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, width * height / 200);
}
