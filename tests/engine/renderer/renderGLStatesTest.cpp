#include "engine/renderer/renderGL.h"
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
