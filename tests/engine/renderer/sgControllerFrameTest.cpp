#include "engine/renderer/cameraState.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pickRayNode.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/sgController.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/viewportStates.h"
#include "platform/sdlWindow.h"
#include "sceneLog.h"
#include "frameDrawing.h"
#include "sceneWindow.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/recordingRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace RIR::RENDERING::RENDERSTATE;
using RIR::MATH::matrix4;
using RIR::MATH::point3;
using RIR::RENDERING::renderer;
using RIR::SG::pickRayNode;
using P3 = point3<float>;
using M4 = matrix4<float>;

using roveze_test::rgb;

namespace
{

const int width = 160;
const int height = 120;
const M4 world = M4().setTranslate(0.5f, 0.25f, 0.0f);
const M4 view = M4().setTranslate(0.0f, 0.0f, 5.0f);
const M4 projection = M4().getPerspectiveLHDeg(45.0f, float(width) / float(height), 1.0f, 20.0f);

// The OpenGL renderer, listing the calls that the comparison with the recording renderer reads.
class listedGL : public RIR::RENDERING::renderGL
{
public:
    void swapBuffers() override
    {
        calls.push_back("swapBuffers");
        renderGL::swapBuffers();
    }
    void setViewportState(const viewportstate& s) override
    {
        calls.push_back("setViewportState");
        renderGL::setViewportState(s);
    }
    void setLightingState(const lightingstate& s) override
    {
        calls.push_back("setLightingState");
        renderGL::setLightingState(s);
    }
    void setCameraState(const M4& p, const M4& v) override
    {
        calls.push_back("setCameraState");
        renderGL::setCameraState(p, v);
    }
    void setTransformState(const M4& w) override
    {
        calls.push_back("setTransformState");
        renderGL::setTransformState(w);
    }
    std::vector<std::string> calls;
};

// The drawing work of the frame: the root clears, the square reads the pick ray and draws a quad of
// side 0.5 around its origin. Only a window with a real context issues OpenGL.
struct frameWork
{
    void clear(RIR::RENDERING::renderingContext*)
    {
        if (!drawsGL)
            return;
        roveze_test::clearFrame();
    }
    void square(RIR::RENDERING::renderingContext*)
    {
        origin = pick->rayOrigin.cV();
        direction = pick->rayDirection.cV();
        ++squares;
        if (!drawsGL)
            return;
        roveze_test::drawSquare(-0.25f, -0.25f, 0.25f, 0.25f);
    }
    bool drawsGL = false;
    pickRayNode* pick = nullptr;
    P3 origin, direction;
    int squares = 0;
};

//   VIEWPORT (0, 0, 160, 120), clears
//     LIGHTING off
//       CAMERA (perspective 45 degrees, 1 to 20; 5 ahead)
//         PICK
//           MOVE (0.5, 0.25, 0)
//             SQUARE
void buildFrame(RIR::SG::sgController& sg, frameWork& work)
{
    viewportstate* port = sg.addViewportStateNode("VIEWPORT");
    port->set(0, 0, width, height, false, viewportstate::VIEWPORT_AS_DEFINED);
    port->renderCallBack = RIR::SYSTEM::makeSharedDelegate<&frameWork::clear>(&work);
    lightingstate* lighting = sg.addLightingStateNode("LIGHTING");
    lighting->enable.setValue(false);
    RIR::RENDERING::cameraState* camera = sg.addCameraStateNode("CAMERA");
    camera->initProjectionMatrix(projection).initViewMatrix(view);
    work.pick = sg.addPickRayNode("PICK");
    RIR::RENDERING::transformState* move = sg.addTransformStateNode("MOVE");
    move->initWorldMatrix(world);
    RIR::SG::node* square = sg.addNode(new RIR::SG::node, "SQUARE");
    square->renderCallBack = RIR::SYSTEM::makeSharedDelegate<&frameWork::square>(&work);
    roveze_test::linkUnder(*port, {lighting});
    roveze_test::linkUnder(*lighting, {camera});
    roveze_test::linkUnder(*camera, {work.pick});
    roveze_test::linkUnder(*work.pick, {move});
    roveze_test::linkUnder(*move, {square});
    ASSERT_TRUE(sg.setRoot("VIEWPORT"));
}

// The calls listedGL lists too (the GUI pass after the graph sends its own alpha and blend states).
std::vector<std::string> stateCallsAndSwaps(const std::vector<std::string>& calls)
{
    static const std::vector<std::string> listed = {"setViewportState", "setLightingState", "setCameraState",
                                                    "setTransformState", "swapBuffers"};
    std::vector<std::string> kept;
    for (const std::string& c : calls)
        if (std::find(listed.begin(), listed.end(), c) != listed.end())
            kept.push_back(c);
    return kept;
}

} // namespace

TEST(sgControllerFrame, oneRealFrameDrawsWhatTheRecordedCallsSayAndPicksTheSquareUnderTheMouse)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::passApplication app;
    listedGL gl;
    roveze_test::recordingRenderer recording;
    roveze_test::sceneWindow drawn(&gl), recorded(&recording);
    // In the lower-left corner of the screen, away from the windows of other tests.
    drawn.setRect2D(0, 0, width, height);
    recorded.setRect2D(width + 20, 0, width, height);
    app.addWin(&drawn);
    app.addWin(&recorded);
    for (int i = 0; i < 3; ++i)
        app.pass();
    ASSERT_GE(drawn.getRenderingContext()->width.cV(), width);
    ASSERT_GE(drawn.getRenderingContext()->height.cV(), height);

    frameWork drawnWork, recordedWork;
    drawnWork.drawsGL = true;
    buildFrame(*drawn.getSgController(), drawnWork);
    buildFrame(*recorded.getSgController(), recordedWork);
    std::vector<unsigned char> pixels(std::size_t(width) * height * 4);
    drawn.afterDraw = [&]
    {
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    };
    const viewportstate port(0, 0, width, height, false, viewportstate::VIEWPORT_AS_DEFINED);
    P3 centre;
    renderer::project(world, view, projection, port, P3(0, 0, 0), centre);
    // The drawable of a window made at size 0 takes its client size at the first buffer swap: the
    // frame that is looked at is the second.
    for (int frame = 0; frame < 2; ++frame)
    {
        drawn.queueMouseEvent(RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE, centre.x, centre.y);
        recorded.queueMouseEvent(RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE, centre.x, centre.y);
        gl.calls.clear();
        recording.calls().clear();
        drawn.tick();
        recorded.tick();
        app.pass();
    }

    // The same calls reached both renderers, in the order the graph nests its states.
    ASSERT_EQ(drawnWork.squares, 2);
    ASSERT_EQ(recordedWork.squares, 2);
    // Then the GUI's desktop, which always holds the full-screen title bar, sets and restores its own.
    const std::vector<std::string> nested = {
        "setViewportState",  "setLightingState", "setCameraState",   "setTransformState", "setTransformState",
        "setCameraState",    "setLightingState", "setViewportState", "setViewportState",  "setTransformState",
        "setCameraState",    "setLightingState", "setViewportState", "setCameraState",    "setTransformState",
        "setLightingState",  "swapBuffers"};
    EXPECT_EQ(stateCallsAndSwaps(recording.calls()), nested);
    EXPECT_EQ(gl.calls, nested);

    // The pixels are where projection puts them: the square's centre and inner side are drawn, outside
    // the right edge and the far corner show the clear colour.
    const std::string png = roveze_test::writePngArtefact("sgControllerFrame", width, height, pixels);
    EXPECT_FALSE(png.empty());
    auto pixel = [&](int x, int y)
    {
        const unsigned char* p = &pixels[(std::size_t(y) * width + std::size_t(x)) * 4];
        return rgb{p[0], p[1], p[2]};
    };
    P3 rightEdge;
    renderer::project(M4(), view, projection, port, P3(0.75f, 0.25f, 0.0f), rightEdge);
    const rgb square{220, 40, 30}, background{51, 102, 153};
    const int cx = int(centre.x), cy = int(centre.y), edge = int(rightEdge.x);
    EXPECT_EQ(pixel(cx, cy), square) << png;
    EXPECT_EQ(pixel(edge - 2, cy), square) << png;
    EXPECT_EQ(pixel(edge + 2, cy), background) << png;
    EXPECT_EQ(pixel(2, 2), background) << png;

    // Both pick rays start at window depth 0 under the mouse and cross the square's plane at its centre.
    EXPECT_EQ(drawnWork.origin, recordedWork.origin);
    EXPECT_EQ(drawnWork.direction, recordedWork.direction);
    ASSERT_GT(drawnWork.direction.z, 0.0f);
    const float t = -drawnWork.origin.z / drawnWork.direction.z;
    const P3 hit = drawnWork.origin + drawnWork.direction * t;
    // One pixel is about 0.035 units at that distance; the mouse is truncated to whole pixels.
    EXPECT_NEAR(hit.x, 0.5f, 0.05f);
    EXPECT_NEAR(hit.y, 0.25f, 0.05f);
}
