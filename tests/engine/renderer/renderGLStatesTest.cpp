#include "engine/renderer/cameraState.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "glTestWindow.h"
#include "rendererTestSupport.h"
#include "tests/support/mathCompare.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

using namespace RIR::RENDERING::RENDERSTATE;
using RIR::MATH::matrix4;
using RIR::MATH::point3;

namespace
{

struct glStates : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
        bool recreate = false;
        ASSERT_TRUE(render.createContext(window.dc, window.hwnd, recreate));
        ASSERT_TRUE(render.init());
    }

    // The first value of a query (some give up to four).
    static GLint integer(GLenum what)
    {
        GLint v[4] = {};
        glGetIntegerv(what, v);
        return v[0];
    }
    static std::vector<GLfloat> floats(GLenum what, int n)
    {
        std::vector<GLfloat> v(16, 0.0f);
        glGetFloatv(what, v.data());
        v.resize(n);
        return v;
    }
    static std::vector<GLfloat> elements(const matrix4<float>& m)
    {
        return std::vector<GLfloat>(m.getArray(), m.getArray() + 16);
    }

    roveze_test::glWindow window;
    RIR::RENDERING::renderGL render;
};

const matrix4<float> flipZ(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);

} // namespace

TEST_F(glStates, initLeavesThePipelineInTheDefaultStates)
{
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(glStates, enumerationsReachTheirConstants)
{
    render.setAlphaState(alphastate(true, alphastate::AF_EQUAL, 0.5f));
    render.setZbufferState(zbufferstate(true, zbufferstate::DF_LEQUAL, false, false));
    render.setBlendState(blendstate(true, blendstate::SB_ONE, blendstate::DB_ONE_MINUS_SRC_COLOR));
    render.setCullState(cullstate(true, cullstate::FF_CW));
    render.setFogState(
        fogState(true, fogState::FOG_NICEST, fogState::FOG_EXP2, RIR::CORE::color(), 0.5f, 1, 2));
    render.setColorBufferState(colorbufferstate(false));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(integer(GL_ALPHA_TEST_FUNC), GL_EQUAL);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_FALSE);
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_COLOR);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(integer(GL_FRONT_FACE), GL_CW);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_EQ(integer(GL_FOG_MODE), GL_EXP2);
    EXPECT_EQ(integer(GL_FOG_HINT), GL_NICEST);
    EXPECT_EQ(integer(GL_COLOR_WRITEMASK), GL_FALSE);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(glStates, colourMaterialOffDisablesIt)
{
    render.setColorMaterialState(
        colorMaterialstate(colorMaterialstate::CM_DIFFUSE, colorMaterialstate::FM_BACK));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_EQ(integer(GL_COLOR_MATERIAL_PARAMETER), GL_DIFFUSE);
    EXPECT_EQ(integer(GL_COLOR_MATERIAL_FACE), GL_BACK);
    render.setColorMaterialState(colorMaterialstate(colorMaterialstate::CM_OFF, colorMaterialstate::FM_BACK));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

TEST_F(glStates, fillModesNarrowTheDepthRangeAndFilledRestoresIt)
{
    render.setWireFrameState(wireframestate(wireframestate::FILL_LINES));
    EXPECT_EQ(integer(GL_POLYGON_MODE), GL_LINE);
    const std::vector<GLfloat> lines = floats(GL_DEPTH_RANGE, 2);
    EXPECT_NEAR(lines[0], 0.0001f, 1e-6);
    EXPECT_NEAR(lines[1], 0.9999f, 1e-6);
    render.setWireFrameState(wireframestate(wireframestate::FILL_FACES));
    EXPECT_EQ(floats(GL_DEPTH_RANGE, 2), (std::vector<GLfloat>{0.0f, 1.0f}));
}

TEST_F(glStates, viewportAndScissorUseTheComputedRectangle)
{
    viewportstate viewport(1, 2, 30, 40, false, viewportstate::VIEWPORT_AS_DEFINED);
    viewport.rectWidth.setValue(99);
    render.setViewportState(viewport);
    EXPECT_EQ(floats(GL_VIEWPORT, 4), (std::vector<GLfloat>{1, 2, 30, 40}));
    render.setScissorState(scissorstate(3, 4, 5, 6, true, false));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(floats(GL_SCISSOR_BOX, 4), (std::vector<GLfloat>{3, 4, 5, 6}));
    EXPECT_EQ(render.getCurrentScissorState().pixelWidth.cV(), 5);
}

TEST_F(glStates, cameraAndWorldAreLoadedThroughTheZFlip)
{
    const matrix4<float> p = roveze_test::sampleMatrix(1), v = roveze_test::sampleMatrix(-8);
    const matrix4<float> w = roveze_test::sampleMatrix(0.5f);
    render.setCameraState(p, v);
    EXPECT_EQ(floats(GL_PROJECTION_MATRIX, 16), elements(flipZ * p));
    EXPECT_EQ(floats(GL_MODELVIEW_MATRIX, 16), elements(v * flipZ));
    render.setTransformState(w);
    EXPECT_EQ(floats(GL_MODELVIEW_MATRIX, 16), elements(w * v * flipZ));
    EXPECT_EQ(render.getCurrentTransformState().world().cV(), w);
    EXPECT_EQ(render.getCurrentCameraState().view().cV(), v);
}

TEST_F(glStates, aDirectionalLightIsSentTowardsTheLightInCameraSpace)
{
    lightstate light;
    light.lightIndex = 2;
    light.enable = true;
    light.direction = point3<float>(0, 0, 1);
    render.setLightState(light);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    GLfloat position[4] = {};
    glGetLightfv(GL_LIGHT2, GL_POSITION, position);
    EXPECT_EQ(std::vector<GLfloat>(position, position + 4), (std::vector<GLfloat>{0, 0, 1, 0}));
    EXPECT_EQ(RIR::MATH::maxDifference(light.getCameraSpaceDirection(), point3<float>(0, 0, 1)), 0.0);
    EXPECT_TRUE(render.getCurrentLightState(2).enable);

    // A view turning x into z: the world direction (1, 0, 0) reaches camera space as (0, 0, 1).
    const matrix4<float> view(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1);
    render.setCameraState(matrix4<float>::IDENTITY(), view);
    light.direction = point3<float>(1, 0, 0);
    render.setLightState(light);
    EXPECT_EQ(RIR::MATH::maxDifference(light.getCameraSpaceDirection(), point3<float>(0, 0, 1)), 0.0);
    // The matrix mode the caller had is kept.
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);

    light.enable = false;
    render.setLightState(light);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    EXPECT_FALSE(render.getCurrentLightState(2).enable);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(glStates, lightsWithoutAnOpenGLLightMakeNoCalls)
{
    lightstate light;
    light.lightIndex = 20;
    light.enable = true;
    render.setLightState(light);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(render.getCurrentLightState(20).enable);
}

namespace
{

// Draws a square of side 2 * half centred on the origin in one colour, and counts its draws.
struct square
{
    void draw(RIR::RENDERING::renderingContext*)
    {
        glColor3ub(r, g, b);
        glBegin(GL_QUADS);
        glVertex3f(-half, -half, 0.0f);
        glVertex3f(half, -half, 0.0f);
        glVertex3f(half, half, 0.0f);
        glVertex3f(-half, half, 0.0f);
        glEnd();
        ++draws;
    }
    // Clears the whole colour buffer to its colour instead (a clear obeys the scissor box).
    void clear(RIR::RENDERING::renderingContext*)
    {
        glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ++draws;
    }
    GLubyte r, g, b;
    float half = 0.25f;
    int draws = 0;
};

std::vector<int> pixelAt(int x, int y)
{
    glFinish();
    GLubyte p[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

} // namespace

TEST_F(glStates, aSceneGraphDrawsWithItsStatesAndMatricesAndRestoresThem)
{
    // 64 x 64 pixels:
    //   viewport (0, 0, 64, 64)
    //     lighting off, depth test off
    //       camera (the projection scales x and y by 1/2, view moves right by 1)
    //         transform: up by 1             -> red square, pixels 44..52 x 44..52
    //       colour writes off                -> green square nowhere
    //       scissor (0, 0, 16, 16)           -> blue clear in the lower-left corner only
    RIR::RENDERING::renderingContext context(&render, nullptr);
    viewportstate viewport(0, 0, 64, 64, false, viewportstate::VIEWPORT_AS_DEFINED);
    lightingstate noLighting(false, false);
    zbufferstate noDepthTest(false, zbufferstate::DF_ALWAYS, false, false);
    RIR::RENDERING::cameraState camera;
    camera.initProjectionMatrix(matrix4<float>(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    camera.view().setValue(matrix4<float>(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1));
    RIR::RENDERING::transformState up;
    up.world().setValue(matrix4<float>(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1));
    colorbufferstate noColor(false);
    scissorstate corner(0, 0, 16, 16, true, false);
    RIR::SG::node redNode, greenNode, blueNode;
    square red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    green.half = 4.0f;
    redNode.renderCallBack = RIR::SYSTEM::makeSharedDelegate<&square::draw>(&red);
    greenNode.renderCallBack = RIR::SYSTEM::makeSharedDelegate<&square::draw>(&green);
    blueNode.renderCallBack = RIR::SYSTEM::makeSharedDelegate<&square::clear>(&blue);
    noLighting.connect(&viewport, false);
    noDepthTest.connect(&noLighting, false);
    camera.connect(&noDepthTest, false);
    up.connect(&camera, false);
    redNode.connect(&up, false);
    noColor.connect(&noDepthTest, false);
    greenNode.connect(&noColor, false);
    corner.connect(&noDepthTest, false);
    blueNode.connect(&corner, false);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    viewport.render(&context);
    EXPECT_EQ((std::vector<int>{red.draws, green.draws, blue.draws}), (std::vector<int>{1, 1, 1}));

    // World, then view, then projection: (+-0.25 + 1) * 0.5 spans 0.375..0.625 in x and in y.
    EXPECT_EQ(pixelAt(48, 48), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixelAt(32, 32), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(pixelAt(56, 48), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(pixelAt(48, 40), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(pixelAt(8, 8), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(pixelAt(24, 8), (std::vector<int>{0, 0, 0}));

    // Everything is back to the defaults below the graph.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // Below the graph the default render target's scissor is in force, and it is enabled.
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(integer(GL_COLOR_WRITEMASK), GL_TRUE);
    EXPECT_EQ(floats(GL_MODELVIEW_MATRIX, 16), elements(flipZ));
    EXPECT_EQ(floats(GL_PROJECTION_MATRIX, 16), elements(flipZ));
    EXPECT_EQ(floats(GL_VIEWPORT, 4), (std::vector<GLfloat>{0, 0, 320, 240}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
