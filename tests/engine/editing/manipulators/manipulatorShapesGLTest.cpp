// An arrow and an arc drawn by the OpenGL renderer in a real window (Xvfb in the test runs).
#include "engine/editing/manipulators/globalManipulatorArrow.h"
#include "engine/editing/manipulators/manipulatorShapes.h"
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

TEST(manipulatorShapesGL, anArrowAndAnArcShowWhereTheyAre)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 256);
    ASSERT_TRUE(gl.ready);
    using namespace RIR::RENDERING::RENDERSTATE;
    // One white light from the viewer: the material colours show on the faces that face it.
    gl.render.setLightingState(lightingstate(true, false));
    M4 identity;
    lightstate light(0, lightstate::LT_DIRECTIONAL, true, color(0, 0, 0, 255), color(255, 255, 255, 255),
                     color(0, 0, 0, 255), P3(0, 0, -1), P3(0, 0, 0), 0.0f, 180.0f, 1.0f, 0.0f, 0.0f, identity,
                     identity, false);
    gl.render.setLightState(light);
    gl.render.setCameraState(identity, identity);
    gl.render.setTransformState(identity);
    RIR::RENDERING::renderingContext ctx(&gl.render, nullptr);

    {
        // The arrow up the middle: body from y = -0.8 to 0, head to 0.6.
        MANIP::globalManipulatorArrow arrow(P3(0, -0.8f, 0), P3(0, 1, 0), 2.0f, color(255, 0, 0, 255));
        arrow.color.V() = color(255, 0, 0, 255);
        // The ring of radius 3 around Z, drawn at a quarter: radius 0.75 around the arrow.
        MANIP::manipulatorArc arc(0);
        RIR::RENDERING::transformState quarter;
        quarter.initWorldMatrix(M4().setScale(0.25f, 0.25f, 0.25f));

        gl.clearWindow(color(0, 0, 0, 255));
        arrow.render(&ctx);
        ctx.transformStack->pushTransformState(quarter, true);
        arc.render(&ctx);
        ctx.transformStack->popTransformState(true);
        const std::vector<std::uint8_t> pixels = gl.frame();
        EXPECT_FALSE(
            roveze_test::writePngArtefact("manipulator_arrowAndArc", gl.width, gl.height, pixels).empty());

        auto at = [&](float x, float y)
        {
            const int px = int((x + 1) * 0.5f * float(gl.width)), py = int((y + 1) * 0.5f * float(gl.height));
            const std::size_t i = (std::size_t(py) * std::size_t(gl.width) + std::size_t(px)) * 4;
            return std::array<int, 3>{pixels[i], pixels[i + 1], pixels[i + 2]};
        };
        const std::array<int, 3> black{0, 0, 0};
        // Lit from the front: the channel of the material colour clearly above the others.
        auto isRed = [](const std::array<int, 3>& p) { return p[0] > 100 && p[1] < 40 && p[2] < 40; };
        auto isBlue = [](const std::array<int, 3>& p) { return p[2] > 100 && p[0] < 40 && p[1] < 40; };
        EXPECT_TRUE(isRed(at(0.0f, -0.4f))) << "the body";
        EXPECT_TRUE(isRed(at(0.0f, 0.05f))) << "the head";
        EXPECT_TRUE(isRed(at(0.06f, 0.05f))) << "the head is wider than the body";
        EXPECT_EQ(at(0.06f, -0.4f), black) << "beside the body";
        EXPECT_EQ(at(0.0f, 0.7f), black) << "above the tip";
        for (const auto& p : {std::array<float, 2>{0.75f, 0.0f}, {0.0f, 0.75f}, {-0.75f, 0.0f}})
            EXPECT_TRUE(isBlue(at(p[0], p[1]))) << "the ring at " << p[0] << ", " << p[1];
        EXPECT_EQ(at(0.5f, 0.5f), black) << "inside the ring";
        EXPECT_EQ(at(0.9f, 0.0f), black) << "outside the ring";
    }
    // The shapes handed their GPU data to the discard list when they were destroyed.
    gl.render.emptyDiscardList();
}
