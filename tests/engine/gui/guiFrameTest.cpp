#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/pngArtefact.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const int width = 160;
const int height = 120;

// A widget that fills its rectangle with one untextured colour, in the pixels the canvas draws in.
class filled : public widget
{
public:
    filled(SYSTEM::winBase* w, std::array<int, 3> rgb) : widget(w), rgb(rgb) {}
    void render(RENDERING::renderingContext* ctx) override
    {
        widget::render(ctx);
        const MATH::point3<float> at = getAbsolutePos();
        // A flat colour: the skin the GUI pass binds stays out of it.
        glDisable(GL_TEXTURE_2D);
        glColor3ub(GLubyte(rgb[0]), GLubyte(rgb[1]), GLubyte(rgb[2]));
        glBegin(GL_QUADS);
        glVertex2f(at.x, at.y);
        glVertex2f(at.x + getWidth(), at.y);
        glVertex2f(at.x + getWidth(), at.y + getHeight());
        glVertex2f(at.x, at.y + getHeight());
        glEnd();
    }
    std::array<int, 3> rgb;
};

const std::array<int, 3> BACKGROUND = {20, 40, 60}, RED = {220, 0, 0}, GREEN = {0, 200, 0},
                         BLUE = {0, 0, 230}, YELLOW = {230, 230, 0};

} // namespace

TEST(guiFrame, oneRealFrameDrawsChildrenClippedAndTopMostLast)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    roveze_test::sceneWindow& win = frame.win;
    roveze_test::readBackGL& gl = frame.gl;
    auto& gui = *static_cast<guiController*>(win.getGuiController());
    widget* panel = gui.addWidget("PANEL", new filled(&win, RED));
    panel->setRect2D(20, 20, 60, 40);
    widget* inner = gui.addWidget("INNER", new filled(&win, GREEN));
    inner->connect(panel, true);
    inner->setRect2D(30, 10, 60, 60);
    widget* top = gui.addWidget("TOP", new filled(&win, BLUE));
    top->setRect2D(100, 60, 40, 40);
    top->setTopMost(true);
    gui.addWidget("LATER", new filled(&win, YELLOW))->setRect2D(90, 50, 40, 40);

    frame.drawFrames();
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("guiFrame", width, height, gl.pixels);
    EXPECT_EQ(gl.at(5, 5), BACKGROUND);
    EXPECT_EQ(gl.at(30, 30), RED);
    // The child inside its parent's inner rectangle (margin 5)...
    EXPECT_EQ(gl.at(60, 40), GREEN);
    // ...and cut where it leaves it: in the margin and outside the parent.
    EXPECT_EQ(gl.at(60, 57), RED);
    EXPECT_EQ(gl.at(77, 40), RED);
    EXPECT_EQ(gl.at(60, 70), BACKGROUND);
    EXPECT_EQ(gl.at(95, 55), YELLOW);
    // The top-most widget over the later sibling.
    EXPECT_EQ(gl.at(110, 70), BLUE);
}
