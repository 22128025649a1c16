#include "engine/gui/guiController.h"
#include "engine/gui/richtextbox.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const int width = 240;
const int height = 100;
const std::array<int, 3> BACKGROUND = {230, 230, 230};

// Pixels of the rows [y0, y1) close to the colour (the glyphs' cores).
int pixelsNear(const roveze_test::readBackGL& gl, int y0, int y1, const std::array<int, 3>& colour)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < width; ++x)
            n += roveze_test::near(gl.at(x, y), colour, 40);
    return n;
}

} // namespace

// A real window: a red run on the first row and a blue one on the row below, in the window's font.
TEST(richtextboxFrame, coloredRunsStackFromTheTop)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    roveze_test::readBackGL& gl = frame.gl;
    ASSERT_TRUE(frame.ready());
    richtextbox* box = frame.gui().addRichtextbox("RICH");
    ASSERT_NE(box, nullptr);
    box->setRect2D(10, 10, 220, 80);
    ASSERT_TRUE(box->append(L"Upper arch", CORE::color(220, 0, 0, 255), "ID_FONT1"));
    ASSERT_TRUE(box->appendLine(font::TAH_LEFT));
    ASSERT_TRUE(box->append(L"Lower arch", CORE::color(0, 0, 220, 255), "ID_FONT1"));
    frame.drawFrames();
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("richtextboxFrame", width, height, gl.pixels);
    EXPECT_EQ(gl.at(5, 5), BACKGROUND);
    const float rowHeight = richtextLine::getHeight(box->getLines().front().runs);
    ASSERT_GT(rowHeight, 0.0f);
    const int top = 90, firstBottom = int(top - rowHeight), secondBottom = int(top - 2 * rowHeight - 4);
    const std::array<int, 3> red = {220, 0, 0}, blue = {0, 0, 220};
    EXPECT_GT(pixelsNear(gl, firstBottom, top, red), 20);
    EXPECT_EQ(pixelsNear(gl, firstBottom, top, blue), 0);
    EXPECT_GT(pixelsNear(gl, secondBottom, firstBottom - 2, blue), 20);
    EXPECT_EQ(pixelsNear(gl, secondBottom, firstBottom - 2, red), 0);
    EXPECT_EQ(pixelsNear(gl, 0, secondBottom - 2, red) + pixelsNear(gl, 0, secondBottom - 2, blue), 0);
}
