#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"
#include "engine/gui/toolbox.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const int width = 320;
const int height = 240;
const std::array<int, 3> BACKGROUND = {20, 40, 60};

TEST(toolboxFrame, anOpenToolboxDrawsItsBarAndContentACollapsedOneOnlyItsBar)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    toolbox* box = frame.gui().addToolbox("TB");
    ASSERT_NE(box, nullptr);
    box->setPosition(40, 20);
    box->setCaption(std::wstring(L"Tools"), true);
    frame.drawFrames();
    roveze_test::readBackGL& gl = frame.gl;
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("toolboxOpen", width, height, gl.pixels);

    panel* content = box->getContent();
    button* bar = box->getCaptionBar();
    EXPECT_EQ(bar->getCaption(), L"Tools");
    const int cx = 140, cy = 100;
    const std::array<int, 3> body = frame.skinned(*content, cx, cy, BACKGROUND);
    EXPECT_TRUE(roveze_test::near(gl.at(cx, cy), body, 3)) << gl.at(cx, cy)[0] << "," << gl.at(cx, cy)[1];
    EXPECT_NE(gl.at(cx, cy), BACKGROUND);
    const int bx = int(bar->getAbsolutePos().x) + 10, by = int(bar->getAbsolutePos().y + bar->getHeight() / 2);
    EXPECT_NE(gl.at(bx, by), BACKGROUND) << "the caption bar";
    EXPECT_EQ(gl.at(20, 120), BACKGROUND);

    box->close();
    frame.drawFrames();
    roveze_test::writePngArtefact("toolboxCollapsed", width, height, gl.pixels);
    EXPECT_EQ(gl.at(cx, cy), BACKGROUND) << "the content is hidden";
    EXPECT_NE(gl.at(bx, by), BACKGROUND) << "the caption bar stays";
}

} // namespace
