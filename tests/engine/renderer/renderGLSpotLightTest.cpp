#include "engine/renderer/renderGL.h"
#include "glDrawing.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RIR::RENDERING::RENDERSTATE;
using RIR::CORE::color;
using RIR::MATH::matrix4;
using RIR::MATH::point3;
using RIR::RENDERING::indexBuffer;
using RIR::RENDERING::renderer;
using RIR::RENDERING::vertexBuffer;
using RIR::RENDERING::vertexDeclaration;

namespace
{

matrix4<float> translation(float z)
{
    matrix4<float> m;
    m.setIdentity();
    m(3, 2) = z;
    return m;
}

// A square over the whole view at camera-space depth 0.5, finely divided (lights are computed per
// vertex), facing the camera.
struct litSquare
{
    explicit litSquare(float worldZ)
    {
        const int cells = 32;
        std::vector<float> positions;
        std::vector<float> normals;
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i)
            {
                positions.insert(positions.end(), {-1.0f + 2.0f * i / cells, -1.0f + 2.0f * j / cells, worldZ});
                normals.insert(normals.end(), {0.0f, 0.0f, -1.0f});
            }
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i)
            {
                const std::uint32_t a = std::uint32_t(j * (cells + 1) + i);
                const std::uint32_t b = a + 1;
                const std::uint32_t c = a + std::uint32_t(cells + 1);
                indices.insert(indices.end(), {a, b, c + 1, a, c + 1, c});
            }
        vertexCount = unsigned(positions.size() / 3);
        this->positions = positions;
        this->normals = normals;
    }
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<std::uint32_t> indices;
    unsigned int vertexCount = 0;
};

struct spotCase
{
    std::string name;
    bool placed;
    matrix4<float> view;
    point3<float> position;
    float squareZ;
};

} // namespace

// A spot light one unit in front of the square, pointing at it, lights the square's centre and leaves
// its corners (outside the 20 degree cone) dark, whether it is given in camera space or placed in the
// world and seen through a moved view.
TEST(renderGLSpotLight, aSpotShinesWhereItsDirectionPoints)
{
    const std::vector<spotCase> cases = {
        {"camera space", false, translation(0.0f), point3<float>(0.0f, 0.0f, -0.5f), 0.5f},
        {"placed in the world, view moved by 1", true, translation(1.0f), point3<float>(0.0f, 0.0f, -1.5f), -0.5f},
    };
    for (const spotCase& c : cases)
    {
        roveze_test::glDrawing gl;
        ASSERT_TRUE(gl.ready);
        auto& r = gl.render;
        matrix4<float> identity;
        identity.setIdentity();
        r.setCameraState(identity, c.view);
        r.setCullState(cullstate(false, cullstate::FF_CCW));
        r.setColorMaterialState(colorMaterialstate(colorMaterialstate::CM_OFF, colorMaterialstate::FM_FRONT));
        materialstate matte;
        const color none(0, 0, 0, 255);
        const color white(255, 255, 255, 255);
        matte.set(none, none, white, none, 0.0f, none, none, white, none, 0.0f);
        r.setMaterialState(matte);
        r.setLightingState(lightingstate(true, false));
        lightstate spot(0, lightstate::LT_SPOT, true, none, white, none, point3<float>(0.0f, 0.0f, 1.0f),
                        c.position, 0.0f, 20.0f, 0.0f, 0.0f, 1.0f, identity, identity, c.placed);
        r.setLightState(spot);

        const litSquare square(c.squareZ);
        vertexBuffer vertices(vertexDeclaration::VC_POS3F | vertexDeclaration::VC_NOR3F);
        indexBuffer indices;
        ASSERT_TRUE(r.cacheVertexBufferElement(&vertices, vertexDeclaration::VC_POS3F, square.positions.data(),
                                               square.vertexCount));
        ASSERT_TRUE(r.cacheVertexBufferElement(&vertices, vertexDeclaration::VC_NOR3F, square.normals.data(),
                                               square.vertexCount));
        ASSERT_TRUE(r.cacheIndexBuffer(&indices, square.indices.data(), unsigned(square.indices.size())));
        gl.clearWindow(color(0, 0, 64, 255));
        ASSERT_TRUE(r.renderIndexedGeometry(&vertices.getVertexDeclaration(), &vertices, &indices,
                                            renderer::DM_TRIANGLES, unsigned(square.indices.size())));
        EXPECT_GT(gl.pixel(gl.width / 2, gl.height / 2)[0], 200) << c.name;
        EXPECT_LT(gl.pixel(2, 2)[0], 10) << c.name;
        EXPECT_EQ(gl.pixel(2, 2)[2], 0) << c.name << ": the square covers the corner";
        if (c.placed)
            roveze_test::writePngArtefact("renderGL_spotLight", gl.width, gl.height, gl.frame());
    }
}
