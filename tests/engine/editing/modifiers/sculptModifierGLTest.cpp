// The sculpt brush drawn by the OpenGL renderer in a real window (Xvfb in the test runs): a grid
// sculpted by scripted strokes, seen from z = -2.5, with the brush sphere on the surface point under
// the mouse, all drawn unlit in their vertex colours.
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "tests/engine/editing/modifiers/sculptFixture.h"
#include "tests/engine/renderer/glDrawing.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

using namespace roveze_test;
using RIR::CORE::color;
using M4 = RIR::MATH::matrix4<float>;

TEST(sculptModifierGL, theBrushSphereSitsOnTheSculptedSurface)
{
    glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 128);
    ASSERT_TRUE(gl.ready);
    RIR::RENDERING::renderingContext ctx(&gl.render, nullptr);
    gl.render.setViewportState(RIR::RENDERING::RENDERSTATE::viewportstate(
        0, 0, gl.width, gl.height, false, RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED));
    gl.render.setCameraState(
        M4().getPerspectiveLHDeg(90.0f, float(gl.width) / float(gl.height), 0.5f, 100.0f),
        M4().setTranslate(0.0f, 0.0f, 2.5f));
    gl.render.setTransformState(M4());
    gl.render.setLightingState(RIR::RENDERING::RENDERSTATE::lightingstate(false, false));

    editMeshNode surface(&gl.render);
    makeSculptGrid(surface);
    surface.setVertexColor(color(200, 200, 200, 255));
    // The edges show the sculpted bump; the camera sees the grid from behind its normals.
    surface.enableWireframeDisplay(true);
    surface.activateCulling(false);
    sculptDescriptor descriptor;
    descriptor.targets = {&surface};
    testedBrush brush;
    brush.setRender(&gl.render);
    brush.setSculptDescriptor(&descriptor);
    brush.brushRadius = 0.6f;
    brush.brushStep = 0.1f;
    // Towards the camera.
    brush.invertOperation = 1;

    gl.clearWindow(color(90, 90, 90, 255));
    surface.render(&ctx);
    const int cx = gl.width / 2, cy = gl.height / 2;
    RIR::MATH::ray3<float> unused;
    for (int stroke = 0; stroke < 3; ++stroke)
    {
        brush.onMouseDragEnter(cx, cy, unused);
        for (int dx = -12; dx <= 12; dx += 4)
            brush.onMouseDrag(cx + dx, cy, unused);
        brush.onMouseDragLeave(cx, cy, unused);
    }
    const float raised = surface.vPos(sculptTest::centre).z;
    EXPECT_LT(raised, -0.2f);

    brush.enabled = true;
    brush.brushRadius = 0.3f;
    brush.mouse = {cx + 20, cy};
    auto draw = [&](bool withBrush)
    {
        gl.clearWindow(color(90, 90, 90, 255));
        surface.render(&ctx);
        if (withBrush)
            brush.render(&ctx);
        return gl.frame();
    };
    const std::vector<std::uint8_t> bare = draw(false);
    const std::vector<std::uint8_t> pixels = draw(true);
    EXPECT_FALSE(roveze_test::writePngArtefact("sculptModifier_brush", gl.width, gl.height, pixels).empty());

    auto at = [&](const std::vector<std::uint8_t>& frame, int x, int y)
    {
        const std::size_t i = (std::size_t(y) * std::size_t(gl.width) + std::size_t(x)) * 4;
        return color(frame[i], frame[i + 1], frame[i + 2], frame[i + 3]);
    };
    // Under the mouse the sphere in its blue; far from it the surface as drawn without the brush.
    const color brushPixel = at(pixels, cx + 20, cy);
    EXPECT_GT(int(brushPixel.b), int(brushPixel.r) + 10) << int(brushPixel.r) << " " << int(brushPixel.b);
    EXPECT_GT(int(brushPixel.b), int(brushPixel.g) + 10);
    EXPECT_NE(brushPixel, at(bare, cx + 20, cy));
    EXPECT_EQ(at(pixels, cx - 15, cy - 15), at(bare, cx - 15, cy - 15));
    EXPECT_EQ(at(pixels, cx + 40, cy), at(bare, cx + 40, cy));
    gl.render.emptyDiscardList();
}
