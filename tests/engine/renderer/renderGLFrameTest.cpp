#include "engine/renderer/renderGL.h"
#include "glDrawing.h"
#include "rendererTestSupport.h"
#include "tests/support/recordingRenderer.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using RIR::CORE::color;
using RIR::RENDERING::renderer;
using RIR::RENDERING::INSTANCING::renderTargetInstance;
using roveze_test::glDrawing;

namespace
{

std::array<GLint, 4> integers(GLenum what)
{
    std::array<GLint, 4> v{};
    glGetIntegerv(what, v.data());
    return v;
}

std::array<GLboolean, 4> booleans(GLenum what)
{
    std::array<GLboolean, 4> v{};
    glGetBooleanv(what, v.data());
    return v;
}

} // namespace

TEST(renderGLFrame, initLeavesViewportAndScissorAtTheClientRectangle)
{
    glDrawing gl(renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 96);
    ASSERT_TRUE(gl.ready);
    ASSERT_GT(gl.width, 0);
    const std::array<GLint, 4> client = {0, 0, gl.width, gl.height};
    EXPECT_EQ(integers(GL_VIEWPORT), client);
    EXPECT_EQ(integers(GL_SCISSOR_BOX), client);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    const renderTargetInstance& screen = gl.render.getCurrentRenderTargetState();
    EXPECT_EQ(screen.getTarget(), renderTargetInstance::RT_SCREEN);
    EXPECT_EQ(screen.width.cV(), gl.width);
    EXPECT_EQ(screen.height.cV(), gl.height);
    EXPECT_EQ(gl.render.getCurrentViewportState().pixelWidth.cV(), gl.width);
    EXPECT_EQ(gl.render.getCurrentScissorState().pixelHeight.cV(), gl.height);
    // The frustum of the default (identity) camera: the left plane is x >= -1.
    const RIR::CAM::frustumPlane& left = gl.render.getFrustumPlane()[0];
    EXPECT_FLOAT_EQ(left.normal.x, 1.0f);
    EXPECT_FLOAT_EQ(left.d, 1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(renderGLFrame, clearFillsOnlyTheTargetRectangleAndLeavesItsWriteMasks)
{
    glDrawing gl;
    ASSERT_TRUE(gl.ready);
    gl.clearWindow(color(255, 0, 0, 255));
    renderTargetInstance inner;
    inner.set(inner.RT_SCREEN, "", 8, 16, 4, 20, color(0, 0, 255, 255), 1.0f, 0, true, true, false, false, false);
    gl.render.setScissorState(RIR::RENDERING::RENDERSTATE::scissorstate(1, 2, 30, 31, true, false));
    gl.render.clear(inner);

    EXPECT_EQ(gl.pixel(8, 4), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(gl.pixel(23, 23), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(gl.pixel(7, 4), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(gl.pixel(24, 10), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(gl.pixel(10, 24), (std::array<int, 4>{255, 0, 0, 255}));
    // Viewport, scissor and its test are as before; the masks are the target's write flags.
    EXPECT_EQ(integers(GL_VIEWPORT), (std::array<GLint, 4>{0, 0, gl.width, gl.height}));
    EXPECT_EQ(integers(GL_SCISSOR_BOX), (std::array<GLint, 4>{1, 2, 30, 31}));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(booleans(GL_COLOR_WRITEMASK), (std::array<GLboolean, 4>{GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE}));
    EXPECT_EQ(booleans(GL_DEPTH_WRITEMASK)[0], GL_FALSE);

    // No clear flag: nothing is cleared, the masks still follow the target.
    renderTargetInstance none;
    none.set(none.RT_SCREEN, "", 0, gl.width, 0, gl.height, color(0, 255, 0, 255), 1.0f, 0, false, false, false,
             true, true);
    glDisable(GL_SCISSOR_TEST);
    gl.render.clear(none);
    EXPECT_EQ(gl.pixel(30, 30), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(booleans(GL_COLOR_WRITEMASK), (std::array<GLboolean, 4>{GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE}));
    EXPECT_EQ(booleans(GL_DEPTH_WRITEMASK)[0], GL_TRUE);
}

TEST(renderGLFrame, readPixelsMapsFormatsAndTypes)
{
    glDrawing gl;
    ASSERT_TRUE(gl.ready);
    renderTargetInstance all;
    all.set(all.RT_SCREEN, "", 0, gl.width, 0, gl.height, color(255, 128, 0, 255), 0.25f, 0, true, true, true, true,
            true);
    gl.render.clear(all);
    struct row
    {
        renderer::PIXELDATA_TYPE format;
        renderer::DATA_TYPE type;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<row> rows = {
        {renderer::PD_RGBA, renderer::DT_UNSIGNED_BYTE, {255, 128, 0, 255}},
        {renderer::PD_RGB, renderer::DT_UNSIGNED_BYTE, {255, 128, 0}},
        {renderer::PD_RED, renderer::DT_UNSIGNED_BYTE, {255}},
        {renderer::PD_GREEN, renderer::DT_UNSIGNED_BYTE, {128}},
        {renderer::PD_BLUE, renderer::DT_UNSIGNED_BYTE, {0}},
        {renderer::PD_ALPHA, renderer::DT_UNSIGNED_BYTE, {255}},
        {renderer::PD_RED, renderer::DT_UNSIGNED_SHORT, {0xFF, 0xFF}},
    };
    for (const row& r : rows)
    {
        // Three pixels of a 3 x 1 strip, tightly packed whatever the pixel size.
        std::vector<std::uint8_t> got(r.bytes.size() * 3 + 1, 0xAB);
        ASSERT_TRUE(gl.render.readPixels(5, 6, 3, 1, r.format, r.type, got.data()));
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(std::vector<std::uint8_t>(got.begin() + std::ptrdiff_t(i * r.bytes.size()),
                                                got.begin() + std::ptrdiff_t((i + 1) * r.bytes.size())),
                      r.bytes)
                << "format " << r.format << " type " << r.type;
        EXPECT_EQ(got.back(), 0xAB) << "format " << r.format << " type " << r.type;
    }
    float depth = -1.0f;
    ASSERT_TRUE(gl.render.readPixels(1, 1, 1, 1, renderer::PD_DEPTH_COMPONENT, renderer::DT_FLOAT, &depth));
    EXPECT_NEAR(depth, 0.25f, 1e-5f);

    std::uint8_t untouched[4] = {7, 7, 7, 7};
    EXPECT_FALSE(gl.render.readPixels(0, 0, 1, 1, static_cast<renderer::PIXELDATA_TYPE>(11),
                                      renderer::DT_UNSIGNED_BYTE, untouched));
    EXPECT_FALSE(gl.render.readPixels(0, 0, 1, 1, renderer::PD_RGBA, static_cast<renderer::DATA_TYPE>(8), untouched));
    EXPECT_FALSE(gl.render.readPixels(0, 0, 1, 1, renderer::PD_RGBA, renderer::DT_UNSIGNED_BYTE, nullptr));
    EXPECT_EQ(untouched[0], 7);
    // The base renderer reads nothing.
    roveze_test::recordingRenderer base;
    EXPECT_FALSE(base.readPixels(0, 0, 1, 1, renderer::PD_RGBA, renderer::DT_UNSIGNED_BYTE, untouched));
    EXPECT_EQ(untouched[0], 7);
}

TEST(renderGLFrame, aTargetOnATextureIsKeptButNotSelected)
{
    glDrawing gl;
    ASSERT_TRUE(gl.ready);
    renderTargetInstance onTexture;
    onTexture.set(onTexture.RT_TEXTURE, "offscreen", 1, 2, 3, 4, color(1, 2, 3, 4), 0.5f, 1, true, false, false,
                  true, false);
    EXPECT_FALSE(gl.render.beginScene(onTexture));
    // The renderer keeps a copy of the settings; the copy is connected to nothing.
    EXPECT_EQ(gl.render.getCurrentRenderTargetState().getTarget(), renderTargetInstance::RT_TEXTURE);
    EXPECT_EQ(gl.render.getCurrentRenderTargetState().height.cV(), 4);
    EXPECT_EQ(integers(GL_VIEWPORT), (std::array<GLint, 4>{0, 0, gl.width, gl.height}));

    renderTargetInstance corner;
    corner.set(corner.RT_SCREEN, "", 2, 10, 3, 12, color(), 1.0f, 0, false, false, false, true, true);
    EXPECT_TRUE(gl.render.beginScene(corner));
    EXPECT_EQ(integers(GL_VIEWPORT), (std::array<GLint, 4>{2, 3, 10, 12}));
    EXPECT_EQ(integers(GL_SCISSOR_BOX), (std::array<GLint, 4>{2, 3, 10, 12}));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(integers(GL_FRAMEBUFFER_BINDING_EXT)[0], 0);
}

TEST(renderGLFrame, capabilitiesComeFromTheDriverWhileAContextExists)
{
    glDrawing gl;
    ASSERT_TRUE(gl.ready);
    EXPECT_EQ(gl.render.getRenderType(), renderer::RENDER_OPENGL);
    EXPECT_EQ(gl.render.getTextureNonPowerOfTwo(), bool(GLEW_ARB_texture_non_power_of_two));
    EXPECT_EQ(gl.render.isSupportRenderTargetOnTexture(), glCheckFramebufferStatusEXT != nullptr);
    EXPECT_TRUE(gl.render.deleteContext());
    EXPECT_FALSE(gl.render.getTextureNonPowerOfTwo());
    EXPECT_FALSE(gl.render.isSupportRenderTargetOnTexture());
    EXPECT_EQ(gl.render.getMaxTextureSize(), 0u);
}

TEST(renderGLFrame, statesAreKeptWhileNoContextIsCurrent)
{
    using namespace RIR::RENDERING::RENDERSTATE;
    RIR::RENDERING::renderGL never;
    never.setAlphaState(alphastate(true, alphastate::AF_EQUAL, 0.5f));
    never.setScissorState(scissorstate(1, 2, 3, 4, true, false));
    lightstate spot;
    spot.lightIndex = 2;
    spot.lightType = lightstate::LT_SPOT;
    spot.enable = true;
    never.setLightState(spot);
    RIR::MATH::matrix4<float> view;
    view.setIdentity();
    view(3, 0) = 2.0f;
    never.setCameraState(view, view);
    EXPECT_TRUE(never.getCurrentAlphaState().enable);
    EXPECT_EQ(never.getCurrentScissorState().pixelHeight.cV(), 4);
    EXPECT_TRUE(never.getCurrentLightState(2).enable);
    EXPECT_EQ(never.getCurrentCameraState().view().cV()(3, 0), 2.0f);
    renderTargetInstance screen;
    EXPECT_FALSE(never.beginScene(screen));
    EXPECT_EQ(never.getCurrentViewportState().pixelWidth.cV(), 320);

    glDrawing gl;
    ASSERT_TRUE(gl.ready);
    ASSERT_TRUE(gl.render.deleteContext());
    gl.render.setBlendState(blendstate(true, blendstate::SB_ONE, blendstate::DB_ZERO));
    gl.render.setTransformState(view);
    EXPECT_EQ(gl.render.getCurrentBlendState().src, blendstate::SB_ONE);
    EXPECT_EQ(gl.render.getCurrentTransformState().world().cV()(3, 0), 2.0f);
}
