#include "engine/renderer/freeCamNode.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/sgController.h"
#include "engine/renderer/viewportStates.h"
#include "engine/system/updateContext.h"
#include "platform/sdlWindow.h"
#include "sceneLog.h"
#include "frameDrawing.h"
#include "sceneWindow.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/pngArtefact.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace RIR::RENDERING::RENDERSTATE;
using RIR::MATH::matrix4;
using RIR::MATH::point3;
using RIR::RENDERING::renderer;
using P3 = point3<float>;
using M4 = matrix4<float>;

namespace
{

const int width = 160;
const int height = 120;

struct frameWork
{
    void clear(RIR::RENDERING::renderingContext*)
    {
        roveze_test::clearFrame();
    }
    // A quad of side 0.5 around the origin, facing the camera.
    void square(RIR::RENDERING::renderingContext*)
    {
        roveze_test::drawSquare(-0.25f, -0.25f, 0.25f, 0.25f);
    }
};

} // namespace

// The cursor moved away from the window centre turns the camera by one degree a pixel (at sensitivity 1
// and one second of update time) and is brought back to the centre; the square ahead is drawn where the
// turned camera projects it.
TEST(firstPersonCamNodeFrame, theMouseLooksAroundAndTheCursorReturnsToTheCentre)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::passApplication app;
    RIR::RENDERING::renderGL gl;
    roveze_test::sceneWindow window(&gl);
    unsigned int now = 0;
    window.getUpdateContext()->setClock([&now] { return now; });
    // The cursor is moved into this window: in the upper-right corner of the screen, away from the windows
    // of the other tests, which would see the moves.
    window.setRect2D(float(RIR::PLATFORM::getScreenWidth() - width - 40),
                     float(RIR::PLATFORM::getScreenHeight() - height - 80), width, height);
    app.addWin(&window);
    for (int i = 0; i < 3; ++i)
        app.pass();
    ASSERT_GE(window.getRenderingContext()->width.cV(), width);

    RIR::SG::sgController& sg = *window.getSgController();
    frameWork work;
    viewportstate* port = sg.addViewportStateNode("VIEWPORT");
    port->set(0, 0, width, height, false, viewportstate::VIEWPORT_AS_DEFINED);
    port->renderCallBack = RIR::SYSTEM::makeSharedDelegate<&frameWork::clear>(&work);
    lightingstate* lighting = sg.addLightingStateNode("LIGHTING");
    lighting->enable.setValue(false);
    RIR::CAM::firstPersonCamNode* walk = sg.addFirstPersonCamNode("walk");
    walk->proj().V() = M4().getPerspectiveLHDeg(45.0f, float(width) / float(height), 0.5f, 20.0f);
    walk->setRotationSensitivity(1.0f);
    RIR::SG::node* square = sg.addNode(new RIR::SG::node, "SQUARE");
    square->renderCallBack = RIR::SYSTEM::makeSharedDelegate<&frameWork::square>(&work);
    roveze_test::linkUnder(*port, {lighting});
    roveze_test::linkUnder(*lighting, {walk});
    roveze_test::linkUnder(*walk, {square});
    ASSERT_TRUE(sg.setRoot("VIEWPORT"));
    std::vector<unsigned char> pixels(std::size_t(width) * height * 4);
    window.afterDraw = [&]
    {
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    };
    auto frame = [&]
    {
        window.tick();
        app.pass();
    };

    // The first move only brings the cursor home.
    window.queueMouseEvent(RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE, 5, 5);
    frame();
    const RIR::MATH::point2<float> centre = window.getAbsoluteBaricenter();
    const float homeX = centre.x, homeY = float(RIR::PLATFORM::getScreenHeight()) - centre.y;
    RIR::PLATFORM::POINT cursor;
    ASSERT_TRUE(RIR::PLATFORM::getCursorPos(cursor));
    ASSERT_EQ(cursor.x, int(homeX));
    ASSERT_EQ(cursor.y, int(homeY));
    EXPECT_EQ(walk->getForward(), P3(0, 0, 1));

    // Ten pixels right and four down, then a second of update time.
    ASSERT_TRUE(RIR::PLATFORM::setCursorPos(int(homeX) + 10, int(homeY) + 4));
    window.queueMouseEvent(RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE, 5, 5);
    frame();
    ASSERT_TRUE(RIR::PLATFORM::getCursorPos(cursor));
    EXPECT_EQ(cursor.x, int(homeX));
    EXPECT_EQ(cursor.y, int(homeY));
    now += 1000;
    frame();

    const float degree = float(4.0 * std::atan(1.0) / 180.0);
    const float yaw = degree * (float(int(homeX) + 10) - homeX);
    const float pitch = -degree * (float(int(homeY) + 4) - homeY);
    // The pitch turns about the side axis of before the yaw: the two angles mix a little.
    EXPECT_NEAR(std::atan2(walk->getForward().x, walk->getForward().z), yaw, 2e-3f);
    EXPECT_NEAR(std::asin(walk->getForward().y), pitch, 2e-3f);

    const std::string png = roveze_test::writePngArtefact("firstPersonCamNodeFrame", width, height, pixels);
    EXPECT_FALSE(png.empty());
    const viewportstate viewport(0, 0, width, height, false, viewportstate::VIEWPORT_AS_DEFINED);
    P3 seen;
    renderer::project(M4(), walk->view().cV(), walk->proj().cV(), viewport, P3(0, 0, 0), seen);
    // Turned right: the square ahead moved left of the middle, far enough to leave it.
    ASSERT_LT(seen.x, width / 2.0f - 15.0f) << seen;
    auto pixel = [&](int x, int y)
    {
        const unsigned char* p = &pixels[(std::size_t(y) * width + std::size_t(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(int(seen.x), int(seen.y)), (std::vector<int>{220, 40, 30})) << png;
    EXPECT_EQ(pixel(width / 2 + 10, height / 2), (std::vector<int>{51, 102, 153})) << png;
}
