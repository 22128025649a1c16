// The reference grid and the plane manipulator drawn by the OpenGL renderer in a real window (Xvfb in
// the test runs).
#include "engine/editing/manipulators/planeManipulator.h"
#include "engine/editing/manipulators/referenceGrid.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "tests/engine/renderer/glDrawing.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <array>

using RIR::CORE::color;
namespace MANIP = RIR::MESH::EDITING::MANIPULATOR;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

using pixel = std::array<int, 4>;

// Whether a pixel within one of (x, y) in device coordinates satisfies the test.
template <class Test>
bool nearby(const roveze_test::glDrawing& gl, const std::vector<std::uint8_t>& pixels, float x, float y, Test test)
{
    const float step = 2.0f / float(gl.width);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (test(gl.atDevice(pixels, x + float(dx) * step, y + float(dy) * step)))
                return true;
    return false;
}

bool isColour(const pixel& p, int r, int g, int b)
{
    return std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8;
}

} // namespace

TEST(gizmosGL, theGridAndThePlaneManipulatorShowWhereTheyAre)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 256);
    ASSERT_TRUE(gl.ready);
    gl.useDeviceCoordinates();
    RIR::RENDERING::renderingContext ctx(&gl.render, nullptr);
    {
        // The grid at 0.09 per unit: its square spans -0.9 to 0.9, the axes reach 1.8.
        MANIP::referenceGrid grid;
        RIR::RENDERING::transformState small;
        small.initWorldMatrix(M4().setScale(0.09f, 0.09f, 0.09f));
        gl.clearWindow(color(0, 0, 0, 255));
        ctx.transformStack->pushTransformState(small, true);
        grid.render(&ctx);
        ctx.transformStack->popTransformState(true);
        ASSERT_TRUE(grid.built);
        const std::vector<std::uint8_t> pixels = gl.frame();
        EXPECT_FALSE(roveze_test::writePngArtefact("manipulator_referenceGrid", gl.width, gl.height, pixels).empty());
        auto red = [](const pixel& p) { return isColour(p, 255, 0, 0); };
        auto green = [](const pixel& p) { return isColour(p, 0, 255, 0); };
        auto dark = [](const pixel& p) { return isColour(p, 76, 76, 76); };
        EXPECT_TRUE(nearby(gl, pixels, 0.5f, 0.0f, red)) << "the X axis";
        EXPECT_TRUE(nearby(gl, pixels, 0.0f, 0.5f, green)) << "the Y axis";
        EXPECT_TRUE(nearby(gl, pixels, -0.5f, 0.0f, dark)) << "the centre line on the negative side";
        EXPECT_TRUE(nearby(gl, pixels, -0.45f, 0.9f, dark)) << "the border";
        EXPECT_TRUE(isColour(gl.atDevice(pixels, 0.95f, 0.95f), 0, 0, 0)) << "outside the square";
    }
    {
        MANIP::planeManipulator plane;
        plane.visible.setValue(true);
        // Seen from the other side, where the gizmo light falls.
        gl.render.setCameraState(M4(), M4().setRotateDeg(180.0f, 0, 1, 0));
        RIR::RENDERING::transformState half;
        half.initWorldMatrix(M4().setScale(0.5f, 0.5f, 0.5f));
        gl.clearWindow(color(0, 0, 0, 255));
        ctx.transformStack->pushTransformState(half, true);
        plane.render(&ctx);
        ctx.transformStack->popTransformState(true);
        const std::vector<std::uint8_t> pixels = gl.frame();
        EXPECT_FALSE(roveze_test::writePngArtefact("manipulator_planeManipulator", gl.width, gl.height, pixels).empty());
        // The ring about Z has radius 0.433 here.
        auto bluish = [](const pixel& p) { return p[2] > 40 && p[2] > p[0] + 20 && p[2] > p[1] + 20; };
        EXPECT_TRUE(nearby(gl, pixels, 0.306f, 0.306f, bluish)) << "the Z circle";
        EXPECT_TRUE(isColour(gl.atDevice(pixels, 0.15f, 0.25f), 0, 0, 0)) << "inside the circle, off the handles";
        // From behind, +X points left: the red axis there, the grey half of the centre line to the right.
        EXPECT_TRUE(nearby(gl, pixels, -0.6f, 0.0f, [](const pixel& p) { return isColour(p, 255, 0, 0); }))
            << "the grid under the manipulator";
        EXPECT_TRUE(nearby(gl, pixels, 0.6f, 0.0f, [](const pixel& p) { return isColour(p, 76, 76, 76); }));
    }
    gl.render.emptyDiscardList();
}
