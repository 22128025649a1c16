// The transform gizmo drawn round a box by the OpenGL renderer in a real window (Xvfb in the test runs).
#include "engine/editing/manipulators/globalManipulator.h"
#include "engine/renderer/renderingContext.h"
#include "tests/engine/renderer/glDrawing.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using RIR::CORE::color;
namespace MANIP = RIR::MESH::EDITING::MANIPULATOR;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

TEST(globalManipulatorGL, theGizmoSurroundsItsBox)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 256);
    ASSERT_TRUE(gl.ready);
    // Looking along -z from z = 5 over [-1.2, 1.2] in x and y (x to the left), towards the gizmo's light.
    gl.render.setCameraState(M4().getOrthoLH(-1.2f, 1.2f, -1.2f, 1.2f, 0.1f, 10.0f),
                             M4().getLookAtLH(P3(0, 0, 5), P3(0, 0, 0), P3(0, 1, 0)));
    gl.render.setTransformState(M4());
    RIR::RENDERING::renderingContext ctx(&gl.render, nullptr);
    {
        RIR::MESH::EDITING::editMeshNode model;
        model.getEditMesh().makeCube();
        model.getEditMesh().scale(0.8f);
        model.setVertexColor(color(90, 90, 90, 255));
        MANIP::globalManipulator gizmo;

        gl.clearWindow(color(0, 0, 0, 255));
        model.render(&ctx);
        gizmo.render(&ctx);
        const std::vector<std::uint8_t> pixels = gl.frame();
        EXPECT_FALSE(roveze_test::writePngArtefact("globalManipulator_roundABox", gl.width, gl.height, pixels)
                         .empty());

        // Device coordinates of a world point of the view above.
        auto at = [&](float x, float y) { return gl.atDevice(pixels, x / 1.2f, y / 1.2f); };
        auto dominant = [](const std::array<int, 4>& p, int channel)
        {
            for (int c = 0; c < 3; ++c)
                if (c != channel && p[c] + 30 > p[channel])
                    return false;
            return true;
        };
        const float r = 0.72f;
        EXPECT_TRUE(dominant(at(r * std::cos(0.5f), r * std::sin(0.5f)), 1)) << "the ring about Z is green";
        EXPECT_TRUE(dominant(at(0.81f, 0.0f), 0)) << "the +X translation arrow is red";
        EXPECT_TRUE(dominant(at(0.0f, -0.81f), 0)) << "the -Y translation arrow is red";
        const std::array<int, 4> black{0, 0, 0, 255};
        EXPECT_EQ(at(1.1f, 1.1f), black) << "outside the gizmo";
        EXPECT_NE(at(0.2f, 0.3f), black) << "the box";
    }
    gl.render.emptyDiscardList();
}
