// A translated edit-mesh node drawn by the OpenGL renderer in a real window (Xvfb in the test runs),
// and picked through the window position where it shows.
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "nodeFixtures.h"
#include "tests/engine/renderer/glDrawing.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <array>

using RIR::CORE::color;
using RIR::MESH::EDITING::editMeshNode;
using P3 = RIR::MATH::point3<float>;

TEST(editMeshNodeGL, aTranslatedNodeShowsAndPicksWhereItIsMoved)
{
    roveze_test::glDrawing gl;
    ASSERT_TRUE(gl.ready);
    gl.useDeviceCoordinates();
    RIR::RENDERING::renderingContext ctx(&gl.render, nullptr);

    editMeshNode n;
    // The square from (-0.9, -0.9) to (-0.1, -0.1) in device coordinates, shown moved by +1 in x.
    n.addVertex(-0.9f, -0.9f, 0.5f);
    n.addVertex(-0.1f, -0.9f, 0.5f);
    n.addVertex(-0.1f, -0.1f, 0.5f);
    n.addVertex(-0.9f, -0.1f, 0.5f);
    n.addTriFace(0, 1, 2);
    n.addTriFace(0, 2, 3);
    n.checkState();
    n.setVertexColor(color(255, 0, 0, 255));
    RIR::MATH::matrix4<float> t;
    t(3, 0) = 1.0f;
    n.setTransformMatrix(t);

    gl.clearWindow(color(0, 0, 0, 255));
    n.render(&ctx);
    const std::vector<std::uint8_t> pixels = gl.frame();
    EXPECT_FALSE(roveze_test::writePngArtefact("editMeshNode_translated", gl.width, gl.height, pixels).empty());
    auto at = [&](float x, float y) { return gl.atDevice(pixels, x, y); };
    EXPECT_EQ(at(0.5f, -0.5f), (std::array<int, 4>{255, 0, 0, 255})) << "drawn where it is moved to";
    EXPECT_EQ(at(-0.5f, -0.5f), (std::array<int, 4>{0, 0, 0, 255})) << "not where its mesh lies";
    EXPECT_TRUE(n.wasDrawn());

    P3 hit;
    unsigned face = 99;
    ASSERT_TRUE(n.getRayIntersect(gl.width * 3 / 4, gl.height / 4, hit, face));
    EXPECT_NEAR(hit.x, -0.5f, 0.05f) << "the hit in the mesh's own coordinates";
    EXPECT_NEAR(hit.y, -0.5f, 0.05f);
    EXPECT_FALSE(n.getRayIntersect(gl.width / 4, gl.height / 4, hit));

    EXPECT_TRUE(n.discard());
    gl.render.emptyDiscardList();
}
