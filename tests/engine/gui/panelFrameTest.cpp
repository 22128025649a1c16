#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/renderer/texture.h"
#include "engine/renderer/textureStorage.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/pngArtefact.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const int width = 320;
const int height = 160;

const std::array<int, 3> BACKGROUND = {20, 40, 60};

using roveze_test::near;

TEST(panelFrame, aPanelWithALabelAndAShadedPictureUnderTheRealSkinAndFont)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    roveze_test::sceneWindow& win = frame.win;
    roveze_test::readBackGL& gl = frame.gl;
    auto& gui = *static_cast<guiController*>(win.getGuiController());
    panel* body = gui.addPanel("BODY");
    ASSERT_NE(body, nullptr);
    body->setRect2D(20, 20, 200, 100);
    label* caption = gui.addLabel("CAPTION");
    ASSERT_NE(caption, nullptr);
    caption->connect(body, true);
    caption->setCaptionAutosize(std::wstring(L"Upper arch"), false);
    caption->layout.setHorizontalAlignment(layout::HA_LEFT, 4, false);
    caption->layout.setVerticalAlignment(layout::VA_TOP, -4, false);
    picturebox* shade = gui.addPicturebox("SHADE");
    ASSERT_NE(shade, nullptr);
    shade->setRect2D(240, 20, 60, 100);
    shade->setSecondColor(CORE::color(0, 0, 0, 255));
    shade->setColorNormal(CORE::color(255, 255, 255, 255));

    frame.drawFrames();
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("panelWithLabel", width, height, gl.pixels);
    EXPECT_EQ(gl.at(5, 5), BACKGROUND);

    // The label sits at the panel's inner top-left corner, its size the caption's box.
    const float labelX = caption->getAbsolutePos().x, labelY = caption->getAbsolutePos().y;
    EXPECT_FLOAT_EQ(labelX, 20 + 5 + 4);
    EXPECT_FLOAT_EQ(labelY + caption->getHeight(), 20 + 100 - 5 - 4);
    int dark = 0;
    for (int y = int(labelY); y < int(labelY + caption->getHeight()); ++y)
        for (int x = int(labelX); x < int(labelX + caption->getWidth()); ++x)
            dark += gl.at(x, y)[0] < 90 ? 1 : 0;
    EXPECT_GT(dark, 20) << "the caption's glyphs";

    // A body pixel inside the rim: the skin texel there times the panel colour (210), over the
    // background by the texel's alpha. Inner pixels 24..216 x 24..116 stretch texels 20..28 x 4..12 of
    // the shadow cell (16, 0).
    const SYSTEM::sharedPointer<TEXTURE::texture> skin =
        win.getRenderingContext()->textureStorage->getTexture("GUI_XP_SKIN");
    ASSERT_NE(skin.get(), nullptr);
    const int px = 70, py = 50;
    const int u = int(20 + (px + 0.5f - 24) / 192 * 8), v = int(4 + (py + 0.5f - 24) / 92 * 8);
    const CORE::color texel = skin->getPixel(u, v);
    const float a = texel.a / 255.0f;
    const std::array<int, 3> body210 = {int(std::lround(texel.r * 210 / 255.0f * a + BACKGROUND[0] * (1 - a))),
                                        int(std::lround(texel.g * 210 / 255.0f * a + BACKGROUND[1] * (1 - a))),
                                        int(std::lround(texel.b * 210 / 255.0f * a + BACKGROUND[2] * (1 - a)))};
    EXPECT_TRUE(near(gl.at(px, py), body210, 3)) << gl.at(px, py)[0] << "," << gl.at(px, py)[1] << ","
                                                 << gl.at(px, py)[2] << " for texel " << u << "," << v;

    // The picture box has no texture of its own: untextured, black at the bottom to white at the top.
    EXPECT_TRUE(near(gl.at(270, 20), {2, 2, 2}, 4));
    EXPECT_TRUE(near(gl.at(270, 119), {253, 253, 253}, 4));
    EXPECT_TRUE(near(gl.at(270, 70), {130, 130, 130}, 4));
    EXPECT_EQ(gl.at(270, 125), BACKGROUND);
}

} // namespace
