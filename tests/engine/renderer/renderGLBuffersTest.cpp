#include "engine/renderer/renderGL.h"
#include "glDrawing.h"
#include "tests/support/pngArtefact.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using RIR::CORE::color;
using RIR::RENDERING::indexBuffer;
using RIR::RENDERING::renderer;
using RIR::RENDERING::vertexBuffer;
using RIR::RENDERING::vertexDeclaration;
using roveze_test::glDrawing;
using Pixel = std::array<int, 4>;

namespace
{

const unsigned int withColor = vertexDeclaration::VC_POS3F | vertexDeclaration::VC_COL4B;

// Two triangles at depth 0.5 in normalised device coordinates: a red one at the bottom left drawn by
// index, a green one at the top right drawn from vertex 3 on.
const std::vector<float> positions = {-1.0f, -1.0f, 0.5f, 0.0f, -1.0f, 0.5f, -1.0f, 0.0f, 0.5f,
                                      1.0f,  1.0f,  0.5f, 0.0f, 1.0f,  0.5f, 1.0f,  0.0f, 0.5f};
const std::vector<std::uint8_t> colors = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                          0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
const std::vector<std::uint16_t> redIndices = {0, 1, 2};

const Pixel red = {255, 0, 0, 255};
const Pixel green = {0, 255, 0, 255};
const Pixel blue = {0, 0, 255, 255};
const Pixel black = {0, 0, 0, 255};

struct geometry
{
    vertexBuffer vertices{static_cast<int>(withColor)};
    indexBuffer indices;
};

struct buffers : ::testing::TestWithParam<renderer::VERTEXPROCESSING_TYPE>
{
    void SetUp() override
    {
        ASSERT_TRUE(gl.ready);
        ASSERT_EQ(gl.render.getCurrentVertexProcessingType(), GetParam());
        using namespace RIR::RENDERING::RENDERSTATE;
        gl.render.setLightingState(lightingstate(false, false));
        gl.render.setCullState(cullstate(false, cullstate::FF_CCW));
    }

    bool cache(geometry& g)
    {
        return gl.render.cacheVertexBufferElement(&g.vertices, vertexDeclaration::VC_POS3F, positions.data(), 6) &&
               gl.render.cacheVertexBufferElement(&g.vertices, vertexDeclaration::VC_COL4B, colors.data(), 6) &&
               gl.render.cacheIndexBuffer(&g.indices, redIndices.data(), 3);
    }
    // Clears to black and draws both triangles.
    void drawScene(const geometry& g)
    {
        gl.clearWindow(color(0, 0, 0, 255));
        const vertexDeclaration& d = g.vertices.getVertexDeclaration();
        ASSERT_TRUE(gl.render.renderIndexedGeometry(&d, &g.vertices, &g.indices, renderer::DM_TRIANGLES, 3));
        ASSERT_TRUE(gl.render.renderGeometry(&d, &g.vertices, renderer::DM_TRIANGLES, 3, 3));
    }
    std::string modeName() const
    {
        return GetParam() == renderer::VERTEXPROCESSING_BUFFER_OBJECTS ? "bufferObjects" : "clientMemory";
    }

    glDrawing gl{GetParam()};
};

// The test renderer exposes the texture list, whose own add operation comes with the texture class.
struct textureQueueingRenderer : RIR::RENDERING::renderGL
{
    using renderGL::addTextureNameToDiscardList;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(modes, buffers,
                         ::testing::Values(renderer::VERTEXPROCESSING_BUFFER_OBJECTS,
                                           renderer::VERTEXPROCESSING_CLIENT_MEMORY),
                         [](const ::testing::TestParamInfo<renderer::VERTEXPROCESSING_TYPE>& info) {
                             return info.param == renderer::VERTEXPROCESSING_BUFFER_OBJECTS ? "bufferObjects"
                                                                                             : "clientMemory";
                         });

TEST_P(buffers, indexedAndPlainDrawingShowTheirColours)
{
    geometry g;
    ASSERT_TRUE(cache(g));
    EXPECT_TRUE(gl.render.isCachedVertexBuffer(&g.vertices));
    EXPECT_TRUE(gl.render.isCachedIndexBuffer(&g.indices));
    drawScene(g);
    EXPECT_EQ(gl.pixel(4, 4), red);
    EXPECT_EQ(gl.pixel(gl.width - 5, gl.height - 5), green);
    EXPECT_EQ(gl.pixel(4, gl.height - 5), black);
    EXPECT_EQ(gl.pixel(gl.width - 5, 4), black);
    EXPECT_FALSE(roveze_test::writePngArtefact("renderGL_" + modeName(), gl.width, gl.height, gl.frame()).empty());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(buffersModes, clientArraysAndBufferObjectsDrawIdenticalPixels)
{
    std::vector<std::vector<std::uint8_t>> frames;
    for (auto mode : {renderer::VERTEXPROCESSING_BUFFER_OBJECTS, renderer::VERTEXPROCESSING_CLIENT_MEMORY})
    {
        glDrawing gl(mode);
        ASSERT_TRUE(gl.ready);
        gl.render.setLightingState(RIR::RENDERING::RENDERSTATE::lightingstate(false, false));
        geometry g;
        // Indices as 32 bits here, and the second triangle drawn as a line strip.
        const std::vector<std::uint32_t> fan = {0, 1, 2};
        ASSERT_TRUE(gl.render.cacheVertexBufferElement(&g.vertices, vertexDeclaration::VC_POS3F, positions.data(), 6));
        ASSERT_TRUE(gl.render.cacheVertexBufferElement(&g.vertices, vertexDeclaration::VC_COL4B, colors.data(), 6));
        ASSERT_TRUE(gl.render.cacheIndexBuffer(&g.indices, fan.data(), 3));
        gl.clearWindow(color(10, 20, 30, 255));
        const vertexDeclaration& d = g.vertices.getVertexDeclaration();
        ASSERT_TRUE(gl.render.renderIndexedGeometry(&d, &g.vertices, &g.indices, renderer::DM_TRIANGLES, 3));
        ASSERT_TRUE(gl.render.renderGeometry(&d, &g.vertices, renderer::DM_LINE_STRIP, 3, 3));
        frames.push_back(gl.frame());
        EXPECT_EQ(gl.pixel(4, 4), red);
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    EXPECT_TRUE(frames[0] == frames[1]);
}

TEST_P(buffers, aLockedElementPatchedInPlaceShows)
{
    geometry g;
    ASSERT_TRUE(cache(g));
    drawScene(g);
    ASSERT_EQ(gl.pixel(4, 4), red);
    void* data = nullptr;
    ASSERT_TRUE(gl.render.lockVertexBufferElement(&g.vertices, vertexDeclaration::VC_COL4B, data));
    ASSERT_NE(data, nullptr);
    // Write-only mapping: the whole array is written.
    std::vector<std::uint8_t> patched = colors;
    for (int i = 0; i < 3; ++i)
        patched[std::size_t(i) * 4] = 0, patched[std::size_t(i) * 4 + 2] = 255;
    std::copy(patched.begin(), patched.end(), static_cast<std::uint8_t*>(data));
    ASSERT_TRUE(gl.render.unlockVertexBufferElement(&g.vertices, vertexDeclaration::VC_COL4B));
    drawScene(g);
    EXPECT_EQ(gl.pixel(4, 4), blue);
    EXPECT_EQ(gl.pixel(gl.width - 5, gl.height - 5), green);
    EXPECT_EQ(gl.render.getGeometryMemoryUsed(), 6u * 12 + 6u * 4 + 3u * 2);
}

TEST_P(buffers, memoryCountersFollowWhatIsHeld)
{
    geometry g;
    auto& r = gl.render;
    const std::vector<std::uint32_t> six32 = {0, 1, 2, 3, 4, 5};
    const std::vector<std::uint16_t> six16 = {0, 1, 2, 3, 4, 5};
    struct step
    {
        const char* what;
        std::function<bool()> run;
        unsigned int memory;
    };
    const std::vector<step> steps = {
        {"3 positions", [&] { return r.cacheVertexBufferElement(&g.vertices, vertexDeclaration::VC_POS3F, positions.data(), 3); }, 36},
        {"6 positions replace 3", [&] { return r.cacheVertexBufferElement(&g.vertices, vertexDeclaration::VC_POS3F, positions.data(), 6); }, 72},
        {"6 colours", [&] { return r.cacheVertexBufferElement(&g.vertices, vertexDeclaration::VC_COL4B, colors.data(), 6); }, 96},
        {"6 16-bit indices", [&] { return r.cacheIndexBuffer(&g.indices, six16.data(), 6); }, 108},
        {"6 32-bit indices replace them", [&] { return r.cacheIndexBuffer(&g.indices, six32.data(), 6); }, 120},
        {"colours discarded", [&] { return r.discardVertexBufferElement(&g.vertices, vertexDeclaration::VC_COL4B); }, 96},
        {"colours discarded again", [&] { return r.discardVertexBufferElement(&g.vertices, vertexDeclaration::VC_COL4B); }, 96},
        {"the whole vertex buffer", [&] { return r.discardVertexBuffer(&g.vertices); }, 24},
        {"the index buffer", [&] { return r.discardIndexBuffer(&g.indices); }, 0},
        {"the index buffer again", [&] { return r.discardIndexBuffer(&g.indices); }, 0},
        {"cached again after discarding", [&] { return r.cacheVertexBufferElement(&g.vertices, vertexDeclaration::VC_POS3F, positions.data(), 2); }, 24},
    };
    for (const step& s : steps)
    {
        EXPECT_TRUE(s.run()) << s.what;
        EXPECT_EQ(r.getGeometryMemoryUsed(), s.memory) << s.what;
    }
    EXPECT_EQ(g.indices.getType(), indexBuffer::IB_32BIT);
    EXPECT_FALSE(r.isCachedIndexBuffer(&g.indices));
    EXPECT_FALSE(r.isCachedVertexBuffer(&g.vertices));
    EXPECT_TRUE(r.isCachedVertexBufferElement(&g.vertices, vertexDeclaration::VC_POS3F));
}

TEST_P(buffers, badInputFailsAndChangesNothing)
{
    geometry g;
    ASSERT_TRUE(cache(g));
    auto& r = gl.render;
    const unsigned int before = r.getGeometryMemoryUsed();
    vertexBuffer empty;
    void* data = nullptr;
    const std::vector<std::pair<const char*, bool>> refusals = {
        {"null buffer", r.cacheVertexBufferElement(nullptr, vertexDeclaration::VC_POS3F, positions.data(), 3)},
        {"empty declaration", r.cacheVertexBufferElement(&empty, vertexDeclaration::VC_POS3F, positions.data(), 3)},
        {"null data", r.cacheVertexBufferElement(&g.vertices, vertexDeclaration::VC_POS3F, nullptr, 3)},
        {"zero count", r.cacheVertexBufferElement(&g.vertices, vertexDeclaration::VC_POS3F, positions.data(), 0)},
        {"undeclared component", r.cacheVertexBufferElement(&g.vertices, vertexDeclaration::VC_NOR3F, positions.data(), 3)},
        {"null index buffer", r.cacheIndexBuffer(nullptr, redIndices.data(), 3)},
        {"null indices", r.cacheIndexBuffer(&g.indices, static_cast<const std::uint16_t*>(nullptr), 3)},
        {"lock undeclared", r.lockVertexBufferElement(&g.vertices, vertexDeclaration::VC_NOR3F, data)},
        {"unlock null", r.unlockVertexBufferElement(nullptr, vertexDeclaration::VC_POS3F)},
        {"discard undeclared", r.discardVertexBufferElement(&g.vertices, vertexDeclaration::VC_TC02F)},
        {"discard null", r.discardVertexBuffer(nullptr)},
        {"draw mode 6", r.draw(static_cast<renderer::DRAW_MODE>(6), 0, 3)},
        {"null declaration", r.renderGeometry(nullptr, &g.vertices, renderer::DM_TRIANGLES, 0, 3)},
        {"null vertex buffer", r.renderIndexedGeometry(&g.vertices.getVertexDeclaration(), nullptr, &g.indices, renderer::DM_TRIANGLES, 3)},
        {"null declaration to cache", r.cacheVertexDeclaration(nullptr)},
        {"drawing past the vertices", r.renderGeometry(&g.vertices.getVertexDeclaration(), &g.vertices, renderer::DM_TRIANGLES, 4, 3)},
        {"more indices than held", r.renderIndexedGeometry(&g.vertices.getVertexDeclaration(), &g.vertices, &g.indices, renderer::DM_TRIANGLES, 4)},
        {"a buffer with an array not cached", r.setVertexBuffer(&empty)},
    };
    for (const auto& refusal : refusals)
        EXPECT_FALSE(refusal.second) << refusal.first;
    EXPECT_EQ(r.getGeometryMemoryUsed(), before);
    EXPECT_EQ(g.vertices.getNum(vertexDeclaration::VC_POS3F), 6u);
    EXPECT_EQ(g.indices.getIndexNumber(), 3u);
    EXPECT_TRUE(r.isCachedVertexBuffer(&g.vertices));
    // A buffer whose colours were never cached is not drawn from.
    vertexBuffer half(static_cast<int>(withColor));
    ASSERT_TRUE(r.cacheVertexBufferElement(&half, vertexDeclaration::VC_POS3F, positions.data(), 6));
    EXPECT_FALSE(r.renderGeometry(&half.getVertexDeclaration(), &half, renderer::DM_TRIANGLES, 0, 3));
    // No index buffer at all: the arrays are set and nothing is drawn.
    EXPECT_TRUE(r.renderIndexedGeometry(&g.vertices.getVertexDeclaration(), &g.vertices, nullptr, 0,
                                        renderer::DM_TRIANGLES, nullptr));
}

TEST_P(buffers, anErrorLeftOverFromEarlierCallsDoesNotFailAnUpload)
{
    glEnable(0xFFFF);
    geometry g;
    EXPECT_TRUE(cache(g));
    EXPECT_TRUE(gl.render.isCachedVertexBuffer(&g.vertices));
    // Nor a state call.
    glEnable(0xFFFF);
    EXPECT_TRUE(gl.render.setVertexDeclaration(&g.vertices.getVertexDeclaration()));
}

TEST_P(buffers, aNewDeclarationDisablesOnlyTheArraysItDrops)
{
    vertexBuffer lit(vertexDeclaration::VC_POS3F | vertexDeclaration::VC_NOR3F | vertexDeclaration::VC_TC12F);
    const std::vector<float> normals(9, 1.0f);
    const std::vector<float> uv(6, 0.5f);
    auto& r = gl.render;
    ASSERT_TRUE(r.cacheVertexBufferElement(&lit, vertexDeclaration::VC_POS3F, positions.data(), 3));
    ASSERT_TRUE(r.cacheVertexBufferElement(&lit, vertexDeclaration::VC_NOR3F, normals.data(), 3));
    ASSERT_TRUE(r.cacheVertexBufferElement(&lit, vertexDeclaration::VC_TC12F, uv.data(), 3));
    ASSERT_TRUE(r.setVertexDeclaration(&lit.getVertexDeclaration()));
    ASSERT_TRUE(r.setVertexBuffer(&lit));
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    const vertexDeclaration positionsOnly(vertexDeclaration::VC_POS3F);
    ASSERT_TRUE(r.setVertexDeclaration(&positionsOnly));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(buffers, discardListsFilledFromAnotherThreadAreEmptiedOnTheGLThread)
{
    textureQueueingRenderer render;
    roveze_test::glWindow window;
    bool recreate = false;
    render.setCurrentVertexProcessingType(GetParam());
    ASSERT_TRUE(render.createContext(window.dc, window.hwnd, recreate));
    ASSERT_TRUE(render.init());
    const bool objects = GetParam() == renderer::VERTEXPROCESSING_BUFFER_OBJECTS;

    const int n = 8;
    std::vector<geometry> all(n);
    std::vector<unsigned int> vertexNames;
    std::vector<unsigned int> indexNames;
    std::vector<unsigned int> textures(n, 0);
    glGenTextures(n, textures.data());
    for (unsigned int t : textures)
        glBindTexture(GL_TEXTURE_2D, t);
    const std::vector<unsigned int> textureNames = textures;
    for (geometry& g : all)
    {
        ASSERT_TRUE(render.cacheVertexBufferElement(&g.vertices, vertexDeclaration::VC_POS3F, positions.data(), 6));
        ASSERT_TRUE(render.cacheVertexBufferElement(&g.vertices, vertexDeclaration::VC_COL4B, colors.data(), 6));
        ASSERT_TRUE(render.cacheIndexBuffer(&g.indices, redIndices.data(), 3));
        vertexNames.insert(vertexNames.end(), g.vertices.bufferNames.begin(), g.vertices.bufferNames.end());
        indexNames.push_back(g.indices.bufferName);
    }
    ASSERT_EQ(render.getGeometryMemoryUsed(), unsigned(n) * (72 + 24 + 6));

    std::thread worker([&] {
        for (int i = 0; i < n; ++i)
        {
            render.addVertexBufferToDiscardList(&all[std::size_t(i)].vertices);
            render.addIndexBufferToDiscardList(&all[std::size_t(i)].indices);
            render.addTextureNameToDiscardList(textures[std::size_t(i)]);
            // A second add queues nothing more.
            render.addIndexBufferToDiscardList(&all[std::size_t(i)].indices);
        }
    });
    // The GL thread empties the lists while the worker may still be filling them.
    for (int pass = 0; pass < 50; ++pass)
        render.emptyDiscardList();
    worker.join();
    for (const geometry& g : all)
    {
        EXPECT_EQ(g.indices.bufferName, 0u);
        EXPECT_TRUE(g.indices.clientData.empty());
        for (std::size_t i = 0; i < g.vertices.bufferNames.size(); ++i)
        {
            EXPECT_EQ(g.vertices.bufferNames[i], 0u);
            EXPECT_TRUE(g.vertices.clientData[i].empty());
        }
    }
    for (unsigned int t : textures)
        EXPECT_EQ(t, 0u);
    render.emptyDiscardList();
    EXPECT_EQ(render.getGeometryMemoryUsed(), 0u);
    for (unsigned int name : vertexNames)
        EXPECT_FALSE(name != 0 && glIsBufferARB(name)) << name;
    for (unsigned int name : indexNames)
        EXPECT_FALSE(name != 0 && glIsBufferARB(name)) << name;
    for (unsigned int name : textureNames)
        EXPECT_FALSE(glIsTexture(name)) << name;
    if (objects)
    {
        EXPECT_EQ(std::count(vertexNames.begin(), vertexNames.end(), 0u), 0);
    }
}

TEST(buffersModes, withoutAContextBufferObjectsAreRefusedAndClientMemoryWorks)
{
    vertexBuffer g(static_cast<int>(withColor));
    RIR::RENDERING::renderGL objects;
    EXPECT_FALSE(objects.cacheVertexBufferElement(&g, vertexDeclaration::VC_POS3F, positions.data(), 3));
    EXPECT_FALSE(objects.setVertexBuffer(&g));
    EXPECT_FALSE(objects.draw(renderer::DM_TRIANGLES, 0, 3));
    EXPECT_EQ(objects.getGeometryMemoryUsed(), 0u);

    RIR::RENDERING::renderGL client;
    ASSERT_TRUE(client.setCurrentVertexProcessingType(renderer::VERTEXPROCESSING_CLIENT_MEMORY));
    EXPECT_TRUE(client.cacheVertexBufferElement(&g, vertexDeclaration::VC_POS3F, positions.data(), 3));
    EXPECT_EQ(client.getGeometryMemoryUsed(), 36u);
    EXPECT_FALSE(client.draw(renderer::DM_TRIANGLES, 0, 3));
    client.addVertexBufferToDiscardList(&g);
    client.emptyDiscardList();
    EXPECT_EQ(client.getGeometryMemoryUsed(), 0u);
}
