#include "engine/renderer/drawnViews.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/sgController.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/viewportStates.h"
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
using namespace RIR::SYSTEM::INPUT;
using P3 = point3<float>;
using M4 = matrix4<float>;

using roveze_test::rgb;

namespace
{

const int width = 160;
const int height = 120;

// The root clears; the square, a quad of side 0.3 around (0.6, 0, 0) facing the camera, is what the
// trackball turns.
struct frameWork
{
    void clear(RIR::RENDERING::renderingContext*)
    {
        roveze_test::clearFrame();
    }
    void square(RIR::RENDERING::renderingContext*)
    {
        roveze_test::drawSquare(0.45f, -0.15f, 0.75f, 0.15f);
    }
};

} // namespace

// A left drag across a real window turns the scene about the pivot: the square is drawn where the
// trackball's composed camera projects it, and the circles of the ball are drawn around the pivot.
TEST(trackballNodeFrame, aDragInARealWindowTurnsWhatIsDrawnBelowTheCamera)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::passApplication app;
    RIR::RENDERING::renderGL gl;
    roveze_test::sceneWindow window(&gl);
    // In the lower-right corner of the screen, away from the windows of other tests.
    window.setRect2D(float(RIR::PLATFORM::getScreenWidth() - width - 40), 0, width, height);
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
    RIR::CAM::trackballNode* cam = sg.addTrackballNode("cam");
    cam->initViewMatrix(M4().setTranslate(0, 0, 5));
    cam->initProjectionMatrix(M4().getPerspectiveLHDeg(45.0f, float(width) / float(height), 1.0f, 20.0f));
    cam->radius.V() = 1.0f;
    cam->showManipulator.setValue(true);
    RIR::SG::node* square = sg.addNode(new RIR::SG::node, "SQUARE");
    square->renderCallBack = RIR::SYSTEM::makeSharedDelegate<&frameWork::square>(&work);
    roveze_test::linkUnder(*port, {lighting});
    roveze_test::linkUnder(*lighting, {cam});
    roveze_test::linkUnder(*cam, {square});
    ASSERT_TRUE(sg.setRoot("VIEWPORT"));

    std::vector<unsigned char> pixels(std::size_t(width) * height * 4);
    window.afterDraw = [&]
    {
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    };
    auto frame = [&](std::initializer_list<std::pair<EVENT_TYPE, float>> events)
    {
        for (const auto& e : events)
            window.queueMouseEvent(e.first, e.second, height / 2.0f);
        window.tick();
        app.pass();
    };
    const float cx = width / 2.0f;
    // The mouse comes to the centre, the drag begins there, moves 30 pixels right (that step still sees
    // the centre's rays), goes on at the same place (now it turns), and a last frame shows the turn.
    frame({{EVENT_MOUSE_MOVE, cx}});
    frame({{EVENT_MOUSE_LEFT_DRAG_BEGIN, cx}});
    frame({{EVENT_MOUSE_LEFT_DRAG, cx + 30.0f}});
    const RIR::MATH::quaternion<float> identity(1, 0, 0, 0);
    EXPECT_EQ(cam->getTrackball()->orientation, identity);
    frame({{EVENT_MOUSE_LEFT_DRAG, cx + 30.0f}});
    EXPECT_NE(cam->getTrackball()->orientation, identity);
    frame({});

    const std::string png = roveze_test::writePngArtefact("trackballNodeFrame", width, height, pixels);
    EXPECT_FALSE(png.empty());
    auto pixel = [&](int x, int y)
    {
        const unsigned char* p = &pixels[(std::size_t(y) * width + std::size_t(x)) * 4];
        return rgb{p[0], p[1], p[2]};
    };
    const rgb red{220, 40, 30}, background{51, 102, 153};
    const viewportstate viewport(0, 0, width, height, false, viewportstate::VIEWPORT_AS_DEFINED);
    const RIR::RENDERING::cameraState& tracked = cam->getTrackedCamera();
    P3 turned, unturned;
    renderer::project(M4(), tracked.view().cV(), tracked.proj().cV(), viewport, P3(0.6f, 0, 0), turned);
    renderer::project(M4(), cam->view().cV(), cam->proj().cV(), viewport, P3(0.6f, 0, 0), unturned);
    // Turned about the vertical by about 60 degrees: the square's centre came towards the middle.
    const RIR::MATH::quaternion<float>& q = cam->getTrackball()->orientation;
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
    EXPECT_GT(2.0f * std::acos(q.w), 0.8f);
    ASSERT_LT(turned.x, unturned.x - 6.0f) << turned << " " << unturned;
    EXPECT_EQ(pixel(int(turned.x), int(turned.y)), red) << png;
    // Where it was drawn before the turn (above the edge-on circle that runs through the pivot).
    EXPECT_EQ(pixel(int(unturned.x) + 2, int(unturned.y) + 3), background) << png;
    // The top of the ball's circles (turning about the vertical leaves it in place), at the pivot's
    // radius whatever the zoom; the corner shows the clear colour.
    P3 top;
    renderer::project(M4(), tracked.view().cV(), tracked.proj().cV(), viewport, P3(0, 1, 0), top);
    auto circleAt = [&](const P3& p)
    {
        bool seen = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                seen = seen || !(pixel(int(p.x) + dx, int(p.y) + dy) == background);
        return seen;
    };
    EXPECT_TRUE(circleAt(top)) << png << " " << top;
    EXPECT_EQ(pixel(int(top.x), int(top.y) + 6), background) << png;
    EXPECT_EQ(pixel(2, 2), background) << png;

    // Zoomed in twice as far: the scene grows on the screen, the circles keep their size.
    cam->setScaleFactor(2.0f);
    RIR::RENDERING::recordDrawnViews(true);
    frame({});
    const std::vector<RIR::RENDERING::drawnView> drawn = RIR::RENDERING::takeDrawnViews();
    RIR::RENDERING::recordDrawnViews(false);
    const std::string zoomedPng = roveze_test::writePngArtefact("trackballNodeFrameZoomed", width, height, pixels);
    EXPECT_TRUE(circleAt(top)) << zoomedPng;
    EXPECT_EQ(pixel(int(top.x), int(top.y) + 6), background) << zoomedPng;
    P3 zoomed;
    renderer::project(M4(), tracked.view().cV(), tracked.proj().cV(), viewport, P3(0.6f, 0, 0), zoomed);
    EXPECT_GT(zoomed.x, turned.x + 6.0f) << zoomed << " " << turned;
    EXPECT_EQ(pixel(int(zoomed.x), int(zoomed.y) + 2), red) << zoomedPng;

    // The frame recorded the ball for a driver from outside: the pivot lands on the viewport's middle, the
    // ball shrinks by the zoom in the space the recorded matrix maps, its sheet's axis runs to the near plane.
    ASSERT_EQ(drawn.size(), 1u);
    const RIR::RENDERING::drawnView& ball = drawn[0];
    EXPECT_EQ(ball.kind, "trackballNode");
    EXPECT_TRUE(ball.visible);
    EXPECT_EQ((std::vector<int>{ball.x, ball.y, ball.width, ball.height}), (std::vector<int>{0, 0, width, height}));
    EXPECT_EQ(ball.ballCentre, P3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(ball.ballRadius, 0.5f);
    P3 pivot, axisPoint;
    renderer::project(ball.worldViewProjection, M4(), M4(), viewport, ball.ballCentre, pivot);
    renderer::project(ball.worldViewProjection, M4(), M4(), viewport, ball.ballAxisPoint, axisPoint);
    EXPECT_NEAR(pivot.x, width / 2.0f, 0.01f);
    EXPECT_NEAR(pivot.y, height / 2.0f, 0.01f);
    EXPECT_NEAR(axisPoint.z, 0.0f, 1e-3f) << "on the near plane";
}
