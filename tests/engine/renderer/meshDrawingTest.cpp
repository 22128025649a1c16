#include "engine/renderer/mesh.h"
#include "engine/renderer/particleSystem.h"
#include "glDrawing.h"
#include "sceneWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace RIR::RENDERING::RENDERSTATE;
using RIR::CORE::color;
using RIR::MATH::matrix4;
using RIR::MATH::point3;
using RIR::MESH::mesh;
using RIR::RENDERING::renderer;
using D = RIR::RENDERING::vertexDeclaration;

namespace
{

void plainColours(renderer& r)
{
    matrix4<float> identity;
    identity.setIdentity();
    r.setCameraState(identity, identity);
    r.setTransformState(identity);
    r.setCullState(cullstate(false, cullstate::FF_CCW));
    r.setLightingState(lightingstate(false, false));
}

} // namespace

// A red box over the middle of the view, from its own arrays in either geometry mode: red inside the
// box's outline, the cleared blue outside it. The mesh caches itself on its first draw.
TEST(meshDrawing, aCubeIsDrawnWhereItLies)
{
    for (auto mode : {renderer::VERTEXPROCESSING_BUFFER_OBJECTS, renderer::VERTEXPROCESSING_CLIENT_MEMORY})
    {
        roveze_test::glDrawing gl(mode);
        ASSERT_TRUE(gl.ready);
        plainColours(gl.render);
        gl.clearWindow(color(0, 0, 255, 255));
        mesh cube(&gl.render, D::VC_POS3F | D::VC_NOR3F | D::VC_COL4B);
        ASSERT_TRUE(cube.makeCube(point3<float>(-0.5f, -0.5f, 0.2f), point3<float>(0.5f, 0.5f, 0.8f),
                                  color(255, 0, 0, 255)));
        EXPECT_FALSE(cube.isCached());
        ASSERT_TRUE(cube.render());
        EXPECT_TRUE(cube.isCached());
        EXPECT_EQ(cube.getVertexBuffer().getNum(D::VC_POS3F), 36u);
        const std::array<int, 4> red = {255, 0, 0, 255};
        const std::array<int, 4> blue = {0, 0, 255, 255};
        EXPECT_EQ(gl.pixel(gl.width / 2, gl.height / 2), red);
        EXPECT_EQ(gl.pixel(gl.width / 4 + 2, gl.height / 4 + 2), red);
        EXPECT_EQ(gl.pixel(gl.width / 4 - 3, gl.height / 2), blue);
        EXPECT_EQ(gl.pixel(2, 2), blue);
        if (mode == renderer::VERTEXPROCESSING_BUFFER_OBJECTS)
            roveze_test::writePngArtefact("renderMesh_cube", gl.width, gl.height, gl.frame());
        // Discarded, it is cached again by the next draw.
        ASSERT_TRUE(cube.discard());
        gl.render.emptyDiscardList();
        EXPECT_FALSE(cube.isCached());
        EXPECT_TRUE(cube.render());
    }
}

// Particles sit at the origin until a vertex program moves them: a system with particles draws its
// strip, one without draws nothing and leaves the frame as it was.
TEST(meshDrawing, particleSystemsDrawTheirStripOrNothing)
{
    roveze_test::glDrawing gl;
    ASSERT_TRUE(gl.ready);
    plainColours(gl.render);
    roveze_test::sceneWindowParts parts;
    RIR::SYSTEM::winMain window(&gl.render, &parts.audio, false, true, "");
    gl.clearWindow(color(0, 0, 255, 255));
    const std::vector<std::uint8_t> before = gl.frame();

    RIR::EFFECT::particleSystem empty(&window);
    EXPECT_FALSE(empty.render(window.getRenderingContext()));
    EXPECT_FALSE(empty.isCached());
    EXPECT_EQ(gl.frame(), before);

    RIR::EFFECT::particleSystem some(&window);
    ASSERT_TRUE(some.createParticleSystem(5, 3, point3<float>(0, 1, 0), point3<float>(0, 2, 0), 500, 900,
                                          color(255, 0, 0, 255), color(255, 255, 0, 255), 1.0f, 2.0f));
    EXPECT_TRUE(some.render(window.getRenderingContext()));
    EXPECT_TRUE(some.isCached());
    EXPECT_EQ(some.getIndexBuffer().getIndexNumber(), 16u);
}
