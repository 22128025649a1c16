// An edit-mesh node drawn through the GL renderer's radiance-scaling effect as a mesh interface, with the
// effect's passes and with the unshaded path of a driver without float textures.
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "nodeFixtures.h"
#include "tests/engine/renderer/glDrawing.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <array>

using RIR::CORE::color;
using RIR::MESH::EDITING::editMeshNode;
using RIR::RENDERING::radianceScalingRendererPlugin;

TEST(editMeshNodeRadianceScaling, theEffectDrawsTheNodeThroughItsMeshInterface)
{
    roveze_test::glDrawing gl;
    ASSERT_TRUE(gl.ready);
    using namespace RIR::RENDERING::RENDERSTATE;
    RIR::MATH::matrix4<float> identity;
    gl.render.setCameraState(identity, identity);
    gl.render.setTransformState(identity);
    RIR::RENDERING::renderingContext ctx(&gl.render, nullptr);

    editMeshNode n;
    n.addVertex(-0.5f, -0.5f, 0.5f);
    n.addVertex(0.5f, -0.5f, 0.5f);
    n.addVertex(0.5f, 0.5f, 0.5f);
    n.addVertex(-0.5f, 0.5f, 0.5f);
    // Facing the eye and light 0 of the driver's defaults.
    n.addTriFace(0, 2, 1);
    n.addTriFace(0, 3, 2);
    n.checkState();
    n.setVertexColor(color(255, 0, 0, 255));
    RIR::MESH::meshInterface* mesh = &n;

    auto* effect = dynamic_cast<radianceScalingRendererPlugin*>(gl.render.getRadianceScalingRenderer());
    ASSERT_NE(effect, nullptr);
    const std::array<int, 4> blue = {0, 0, 255, 255};

    gl.clearWindow(color(0, 0, 255, 255));
    gl.render.getRadianceScalingRenderer()->render(mesh, &ctx);
    const std::vector<std::uint8_t> shaded = gl.frame();
    roveze_test::writePngArtefact("editMeshNode_radianceScaling", gl.width, gl.height, shaded);
    ASSERT_NE(effect->getFramebuffer(), nullptr);
    EXPECT_TRUE(n.wasDrawn());
    // Lit by light 0 through the screen pass: neither the background nor black.
    const std::array<int, 4> middle = gl.pixel(gl.width / 2, gl.height / 2);
    EXPECT_NE(middle, blue) << "the square, shaded by the screen pass";
    EXPECT_GT(middle[0], 100);
    EXPECT_EQ(gl.pixel(3, 3), blue) << "the background is left as it was";

    // Without float textures the node draws as it does by itself.
    gl.clearWindow(color(0, 0, 255, 255));
    n.render(&ctx);
    const std::vector<std::uint8_t> plain = gl.frame();
    RIR::RENDERING::shaderSupport noFloat = effect->getSupport();
    noFloat.floatTextures = false;
    effect->forceSupport(noFloat);
    gl.clearWindow(color(0, 0, 255, 255));
    gl.render.getRadianceScalingRenderer()->render(mesh, &ctx);
    EXPECT_EQ(gl.frame(), plain);
    EXPECT_NE(plain, shaded);

    EXPECT_TRUE(n.discard());
    gl.render.emptyDiscardList();
}
