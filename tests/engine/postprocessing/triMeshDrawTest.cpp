// Drawing of the scan triangle mesh: uploads and draws seen through a recording renderer, then one
// frame drawn by the OpenGL renderer in a real window and read back.
#include "triMeshFixtures.h"

#include "engine/renderer/renderingContext.h"
#include "tests/engine/renderer/glDrawing.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/pngArtefact.h"

#include <cmath>
#include <cstring>

using RIR::CORE::color;
using RIR::MESH::meshInterface;
using RIR::RENDERING::renderer;
using RIR::RENDERING::RENDERSTATE::wireframestate;
using namespace roveze_test;

namespace
{

using VC = RIR::RENDERING::vertexDeclaration::VERTEX_COMPONENTS;

// Records every upload with its bytes and every draw with the fill mode and diffuse colour in force.
struct drawLog : recordingRenderer
{
    drawLog() { holdGeometry = true; }
    struct upload
    {
        VC component;
        unsigned count;
        std::vector<std::uint8_t> bytes;
    };
    struct pass
    {
        DRAW_MODE mode;
        unsigned count;
        bool indexed;
        wireframestate::FILL_MODE fill;
        color diffuse;
        int declaration;
    };
    bool cacheVertexBufferElement(vertexBuffer* buffer, VC component, const void* data,
                                  unsigned count) override
    {
        unsigned values = 0, bytes = 0;
        vertexDeclaration::getComponentSize(component, values, bytes);
        const auto* first = static_cast<const std::uint8_t*>(data);
        uploads.push_back(
            {component, count, std::vector<std::uint8_t>(first, first + std::size_t(bytes) * count)});
        return !failUploads && recordingRenderer::cacheVertexBufferElement(buffer, component, data, count);
    }
    bool setVertexDeclaration(const vertexDeclaration* d) override
    {
        boundMask = d ? d->getMaskComponent() : 0;
        return d != nullptr;
    }
    bool setVertexBuffer(const vertexBuffer* b) override { return b != nullptr; }
    bool setIndexBuffer(const indexBuffer* b, DRAW_MODE mode, unsigned, unsigned count) override
    {
        passes.push_back({mode, count, true, getCurrentWireFrameState().mode, diffuse(), boundMask});
        return b != nullptr;
    }
    bool draw(DRAW_MODE mode, unsigned, unsigned count) override
    {
        passes.push_back({mode, count, false, getCurrentWireFrameState().mode, diffuse(), boundMask});
        return true;
    }
    color diffuse() const { return getCurrentMaterialState().frontDiffuse.cV(); }
    const upload* last(VC component) const
    {
        for (auto u = uploads.rbegin(); u != uploads.rend(); ++u)
            if (u->component == component)
                return &*u;
        return nullptr;
    }
    template <class T> std::vector<T> lastValues(VC component) const
    {
        const upload* u = last(component);
        std::vector<T> out(u ? u->count : 0);
        if (u)
            std::memcpy(out.data(), u->bytes.data(), u->bytes.size());
        return out;
    }

    std::vector<upload> uploads;
    std::vector<pass> passes;
    int boundMask = 0;
    bool failUploads = false;
};

struct drawn
{
    explicit drawn(triMesh mesh) : m(std::move(mesh)) { m.setRender(&render); }
    ~drawn() { m.discard(); }
    void frame() { m.render(&ctx); }
    drawLog render;
    RIR::RENDERING::renderingContext ctx{&render, nullptr};
    triMesh m;
};

// Two triangles, and vertex 4 used by neither.
triMesh twoFacesAndALoneVertex()
{
    triMesh m =
        soup({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 1), P3(5, 5, 5)}, {{0, 1, 2}, {0, 3, 1}});
    for (unsigned v = 0; v < m.vn(); ++v)
        m.addVertexColor(std::uint8_t(10 * v + 10), 20, 30, 40);
    return m;
}

void setFlags(triMesh& m, int flags)
{
    m.renderFlags.V() = RIR::SYSTEM::flags<int>(flags);
}

TEST(triMeshDraw, colourFlagAloneCachesAndDrawsNothing)
{
    drawn d(tetrahedron());
    setFlags(d.m, meshInterface::RENDER_VERTEX_COLORS);
    d.frame();
    EXPECT_FALSE(d.m.cache(&d.ctx));
    EXPECT_FALSE(d.m.isCached());
    EXPECT_TRUE(d.render.uploads.empty());
    EXPECT_TRUE(d.render.passes.empty());

    // A shading value of neither kind uploads nothing, so nothing is cached.
    setFlags(d.m, meshInterface::RENDER_FACES);
    d.m.shading.V() = 5;
    d.frame();
    EXPECT_FALSE(d.m.isCached());
    EXPECT_EQ(d.m.getCachedShading(), triMesh::NOT_CACHED);
    EXPECT_TRUE(d.render.uploads.empty());
    EXPECT_TRUE(d.render.passes.empty());
}

TEST(triMeshDraw, smoothMeshWithoutNormalsGetsUnitNormalsOnItsFirstDraw)
{
    drawn d(tetrahedron());
    d.frame();
    ASSERT_TRUE(d.m.hasVN() && d.m.hasFN());
    for (unsigned v = 0; v < d.m.vn(); ++v)
        EXPECT_NEAR(d.m.vNor(v).length(), 1.0f, 1e-6f);
    for (unsigned f = 0; f < d.m.fn(); ++f)
        EXPECT_NEAR(d.m.fNor(f).length(), 1.0f, 1e-6f);
    EXPECT_TRUE(d.m.isCached());
    EXPECT_EQ(d.render.lastValues<P3>(VC::VC_NOR3F), d.m.getVertexNormalVector());
    EXPECT_EQ(d.render.lastValues<P3>(VC::VC_POS3F), d.m.getVertexPositionVector());
    EXPECT_EQ(d.render.last(VC::VC_COL4B), nullptr);
    ASSERT_EQ(d.render.passes.size(), 1u);
    EXPECT_TRUE(d.render.passes[0].indexed);
    EXPECT_EQ(d.render.passes[0].count, 12u);
    EXPECT_EQ(d.render.passes[0].declaration, int(VC::VC_POS3F | VC::VC_NOR3F));
}

TEST(triMeshDraw, flatShadingRepeatsCornersAndAppendsUnusedVertices)
{
    drawn d(twoFacesAndALoneVertex());
    d.m.shading.V() = meshInterface::FLAT_SHADING;
    setFlags(d.m, meshInterface::RENDER_FACES | meshInterface::RENDER_VERTEX_COLORS);
    d.frame();
    const std::vector<P3> positions = d.render.lastValues<P3>(VC::VC_POS3F);
    const std::vector<P3> normals = d.render.lastValues<P3>(VC::VC_NOR3F);
    const std::vector<color> colours = d.render.lastValues<color>(VC::VC_COL4B);
    ASSERT_EQ(positions.size(), 7u);
    ASSERT_EQ(normals.size(), 7u);
    ASSERT_EQ(colours.size(), 7u);
    EXPECT_EQ(positions, (std::vector<P3>{P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 0), P3(0, 0, 1),
                                          P3(1, 0, 0), P3(5, 5, 5)}));
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(normals[i], d.m.fNor(i / 3));
    EXPECT_EQ(normals[6], P3(0, 0, 0));
    EXPECT_EQ(colours[3], color(10, 20, 30, 40));
    EXPECT_EQ(colours[4], color(40, 20, 30, 40));
    EXPECT_EQ(colours[6], color(0, 0, 0, 255));
    EXPECT_EQ(d.render.count("cacheIndexBuffer"), 0);
    ASSERT_EQ(d.render.passes.size(), 1u);
    EXPECT_FALSE(d.render.passes[0].indexed);
    EXPECT_EQ(d.render.passes[0].count, 6u);
}

TEST(triMeshDraw, shadingChangeRebuildsOtherChangesWaitForDiscard)
{
    drawn d(twoFacesAndALoneVertex());
    d.frame();
    const std::size_t uploads = d.render.uploads.size();
    const std::vector<P3> before = d.render.lastValues<P3>(VC::VC_POS3F);
    ASSERT_EQ(before.size(), 5u);

    d.m.vPos(1) = P3(2, 0, 0);
    d.frame();
    EXPECT_EQ(d.render.uploads.size(), uploads) << "no upload without discard";
    EXPECT_EQ(d.render.passes.size(), 2u);

    d.m.shading.V() = meshInterface::FLAT_SHADING;
    d.frame();
    EXPECT_GT(d.render.uploads.size(), uploads);
    EXPECT_EQ(d.render.lastValues<P3>(VC::VC_POS3F).size(), 7u);
    EXPECT_EQ(d.m.getCachedShading(), std::uint32_t(meshInterface::FLAT_SHADING));

    d.m.shading.V() = meshInterface::SMOOTH_SHADING;
    d.frame();
    EXPECT_EQ(d.render.lastValues<P3>(VC::VC_POS3F)[1], P3(2, 0, 0));
    const std::size_t rebuilt = d.render.uploads.size();
    d.m.vPos(1) = P3(3, 0, 0);
    d.frame();
    EXPECT_EQ(d.render.uploads.size(), rebuilt);
    EXPECT_TRUE(d.m.discard());
    EXPECT_FALSE(d.m.isCached());
    d.frame();
    EXPECT_EQ(d.render.lastValues<P3>(VC::VC_POS3F)[1], P3(3, 0, 0));
}

TEST(triMeshDraw, facesWireframeAndPointsInThisOrderWithoutTheWorldMatrix)
{
    drawn d(twoFacesAndALoneVertex());
    setFlags(d.m, meshInterface::RENDER_FACES | meshInterface::RENDER_EDGES | meshInterface::RENDER_POINTS);
    d.m.wireframeColor.V() = color(1, 2, 3, 255);
    d.m.pointColor.V() = color(4, 5, 6, 255);
    d.m.world()(3, 0) = 7.0f;
    d.frame();
    ASSERT_EQ(d.render.passes.size(), 3u);
    const auto& p = d.render.passes;
    EXPECT_EQ(p[0].mode, renderer::DM_TRIANGLES);
    EXPECT_EQ(p[0].fill, wireframestate::FILL_FACES);
    EXPECT_EQ(p[0].diffuse, d.m.material.frontDiffuse.cV());
    EXPECT_EQ(p[1].mode, renderer::DM_TRIANGLES);
    EXPECT_EQ(p[1].fill, wireframestate::FILL_LINES);
    EXPECT_EQ(p[1].diffuse, color(1, 2, 3, 255));
    EXPECT_EQ(p[2].mode, renderer::DM_POINTS);
    EXPECT_EQ(p[2].fill, wireframestate::FILL_POINTS);
    EXPECT_EQ(p[2].diffuse, color(4, 5, 6, 255));
    EXPECT_EQ(p[2].count, 5u);
    EXPECT_EQ(d.render.count("setTransformState"), 0);
    // Every state is back to what it was.
    EXPECT_EQ(d.render.getCurrentWireFrameState().mode, wireframestate::FILL_FACES);
}

TEST(triMeshDraw, smoothMeshWithoutFacesDrawsOnlyItsPoints)
{
    triMesh m;
    for (int i = 0; i < 4; ++i)
        m.addVertex(float(i), 0, 0);
    drawn d(m);
    setFlags(d.m, meshInterface::RENDER_FACES | meshInterface::RENDER_POINTS);
    d.frame();
    EXPECT_TRUE(d.m.isCached());
    EXPECT_EQ(d.render.count("cacheIndexBuffer"), 0);
    EXPECT_EQ(d.render.last(VC::VC_NOR3F), nullptr);
    ASSERT_EQ(d.render.passes.size(), 1u);
    EXPECT_EQ(d.render.passes[0].mode, renderer::DM_POINTS);
    EXPECT_EQ(d.render.passes[0].count, 4u);
}

TEST(triMeshDraw, failedUploadLeavesTheMeshUncachedAndIsTriedAgain)
{
    drawn d(tetrahedron());
    d.render.failUploads = true;
    d.frame();
    EXPECT_FALSE(d.m.isCached());
    EXPECT_EQ(d.m.getCachedShading(), triMesh::NOT_CACHED);
    EXPECT_TRUE(d.render.passes.empty());
    d.render.failUploads = false;
    d.frame();
    EXPECT_TRUE(d.m.isCached());
    EXPECT_EQ(d.render.passes.size(), 1u);

    triMesh unbound = tetrahedron();
    unbound.render(&d.ctx);
    EXPECT_FALSE(unbound.cache(&d.ctx));
    EXPECT_EQ(d.render.passes.size(), 1u);
}

// A window whose camera and transform are the identity: positions are device coordinates.
struct scanWindow : glDrawing
{
    scanWindow() { useDeviceCoordinates(); }
    RIR::RENDERING::renderingContext ctx{&render, nullptr};
};

TEST(triMeshDrawGL, flatAndSmoothFramesShowTheVertexColours)
{
    scanWindow gl;
    ASSERT_TRUE(gl.ready);
    triMesh m = soup({P3(-0.8f, -0.8f, 0.5f), P3(0.8f, -0.8f, 0.5f), P3(-0.8f, 0.8f, 0.5f)}, {{0, 1, 2}});
    m.setVertexColor(color(255, 0, 0, 255));
    m.setRender(&gl.render);
    setFlags(m, meshInterface::RENDER_FACES | meshInterface::RENDER_VERTEX_COLORS);
    const std::array<int, 4> red = {255, 0, 0, 255}, black = {0, 0, 0, 255};
    for (auto shading : {meshInterface::FLAT_SHADING, meshInterface::SMOOTH_SHADING})
    {
        m.shading.V() = static_cast<unsigned long>(shading);
        gl.clearWindow(color(0, 0, 0, 255));
        m.render(&gl.ctx);
        const std::vector<std::uint8_t> pixels = gl.frame();
        const std::string name =
            shading == meshInterface::FLAT_SHADING ? "triMeshDraw_flat" : "triMeshDraw_smooth";
        EXPECT_FALSE(writePngArtefact(name, gl.width, gl.height, pixels).empty());
        EXPECT_EQ(gl.atDevice(pixels, -0.4f, -0.4f), red) << name;
        EXPECT_EQ(gl.atDevice(pixels, 0.5f, 0.5f), black) << name;
        EXPECT_TRUE(m.isCached());
    }
    m.discard();
    gl.render.emptyDiscardList();
}

} // namespace
