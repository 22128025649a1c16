// The render cache drawn through the OpenGL renderer in a real window (Xvfb in the test runs).
#include "engine/math/matrix4.h"
#include "engine/renderer/renderGL.h"
#include "renderCacheFixtures.h"
#include "tests/engine/renderer/glDrawing.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using RIR::CORE::color;
using RIR::RENDERING::renderer;
using roveze_test::editMesh;

namespace
{

// Counts the uploads and locks of vertex data.
struct countingGL : RIR::RENDERING::renderGL
{
    bool cacheVertexBufferElement(RIR::RENDERING::vertexBuffer* buffer,
                                  RIR::RENDERING::vertexDeclaration::VERTEX_COMPONENTS component, const void* data,
                                  unsigned int count) override
    {
        ++uploads;
        return renderGL::cacheVertexBufferElement(buffer, component, data, count);
    }
    bool lockVertexBufferElement(RIR::RENDERING::vertexBuffer* buffer,
                                 RIR::RENDERING::vertexDeclaration::VERTEX_COMPONENTS component, void*& data) override
    {
        ++locks;
        return renderGL::lockVertexBufferElement(buffer, component, data);
    }
    int uploads = 0;
    int locks = 0;
};

// A window drawing a mesh with the camera and world matrices at the identity (positions are normalised
// device coordinates), unlit and without culling.
struct meshWindow : roveze_test::glDrawingWith<countingGL>
{
    meshWindow()
    {
        using namespace RIR::RENDERING::RENDERSTATE;
        render.setLightingState(lightingstate(false, false));
        render.setCullState(cullstate(false, cullstate::FF_CCW));
        RIR::MATH::matrix4<float> identity;
        identity.setIdentity();
        render.setCameraState(identity, identity);
        render.setTransformState(identity);
    }
    // Clears to black, draws the mesh and reads the frame back.
    std::vector<std::uint8_t> draw(editMesh& m)
    {
        clearWindow(color(0, 0, 0, 255));
        m.renderChunks(&ctx);
        return frame();
    }
    // The pixel at normalised device coordinates (x, y).
    std::array<int, 4> at(const std::vector<std::uint8_t>& pixels, float x, float y) const
    {
        const int px = int((x + 1) * 0.5f * float(width)), py = int((y + 1) * 0.5f * float(height));
        const std::size_t i = (std::size_t(py) * std::size_t(width) + std::size_t(px)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    RIR::RENDERING::renderingContext ctx{&render, nullptr};
};

const std::array<int, 4> red = {255, 0, 0, 255};
const std::array<int, 4> black = {0, 0, 0, 255};

} // namespace

// A moved vertex shows on the next frame through an in-place patch of its slots, without uploading
// the chunk again.
TEST(editMeshRenderGL, movedVertexShowsWithoutAFullUpload)
{
    meshWindow gl;
    ASSERT_TRUE(gl.ready);
    editMesh m;
    m.addVertex(-0.8f, -0.8f, 0.5f);
    m.addVertex(0.8f, -0.8f, 0.5f);
    m.addVertex(-0.8f, 0.8f, 0.5f);
    for (unsigned v = 0; v < 3; ++v)
        m.vCol(v) = color(255, 0, 0, 255);
    m.addTriFace(0, 1, 2, false);
    m.computeEVEF();
    m.computeVE(true);
    m.computeNormalizedNormals();

    const std::vector<std::uint8_t> before = gl.draw(m);
    EXPECT_FALSE(roveze_test::writePngArtefact("editMeshRender_before", gl.width, gl.height, before).empty());
    EXPECT_EQ(gl.at(before, 0.3f, -0.5f), red);
    EXPECT_EQ(gl.at(before, -0.2f, 0.5f), black);
    const int uploads = gl.render.uploads;
    EXPECT_EQ(uploads, 3);

    m.vPos(1) = RIR::MATH::point3<float>(0.8f, 0.8f, 0.5f);
    m.setVertFlag(1, editMesh::VERT_SCRATCH);
    m.markForRenderingUpdateVerticesWith(editMesh::VERT_SCRATCH);
    const std::vector<std::uint8_t> after = gl.draw(m);
    EXPECT_FALSE(roveze_test::writePngArtefact("editMeshRender_movedVertex", gl.width, gl.height, after).empty());
    EXPECT_EQ(gl.at(after, 0.3f, -0.5f), black);
    EXPECT_EQ(gl.at(after, -0.2f, 0.5f), red);
    EXPECT_EQ(gl.render.uploads, uploads);
    EXPECT_GT(gl.render.locks, 0);
    EXPECT_TRUE(m.isSmoothFaceRenderStateValid());

    // The next frame draws the same without touching the buffers.
    const int locks = gl.render.locks;
    EXPECT_EQ(gl.draw(m), after);
    EXPECT_EQ(gl.render.locks, locks);
    m.needDiscardRenderChunks();
    m.discardRenderChunks(&gl.render);
    gl.render.emptyDiscardList();
}
