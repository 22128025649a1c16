// Drawing a million triangles through the OpenGL renderer, from buffer objects and from client memory
// (needs a display; run under Xvfb).
#include "bench/benchWindow.h"
#include "engine/renderer/renderGL.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using RIR::RENDERING::indexBuffer;
using RIR::RENDERING::renderer;
using RIR::RENDERING::renderGL;
using RIR::RENDERING::vertexBuffer;
using RIR::RENDERING::vertexDeclaration;

namespace
{

// A grid of w x h quads over the view, two triangles each, with per-vertex normals and colours.
struct grid
{
    grid(unsigned w, unsigned h)
    {
        for (unsigned y = 0; y <= h; ++y)
            for (unsigned x = 0; x <= w; ++x)
            {
                positions.insert(positions.end(), {-1.0f + 2.0f * x / w, -1.0f + 2.0f * y / h, 0.5f});
                normals.insert(normals.end(), {0.0f, 0.0f, -1.0f});
                colors.insert(colors.end(), {std::uint8_t(x), std::uint8_t(y), 128, 255});
            }
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
            {
                const std::uint32_t a = y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
                indices.insert(indices.end(), {a, b, c, a, c, d});
            }
    }
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<std::uint8_t> colors;
    std::vector<std::uint32_t> indices;
};

void drawTriangles(benchmark::State& state, renderer::VERTEXPROCESSING_TYPE mode)
{
    roveze_bench::inGLWindow(state, mode, [&](renderGL& render) {
        const grid g(1000, 500);
        const unsigned vertices = unsigned(g.positions.size() / 3);
        vertexBuffer buffer(vertexDeclaration::VC_POS3F | vertexDeclaration::VC_NOR3F |
                            vertexDeclaration::VC_COL4B);
        indexBuffer triangles;
        render.cacheVertexBufferElement(&buffer, vertexDeclaration::VC_POS3F, g.positions.data(), vertices);
        render.cacheVertexBufferElement(&buffer, vertexDeclaration::VC_NOR3F, g.normals.data(), vertices);
        render.cacheVertexBufferElement(&buffer, vertexDeclaration::VC_COL4B, g.colors.data(), vertices);
        render.cacheIndexBuffer(&triangles, g.indices.data(), unsigned(g.indices.size()));
        for (auto _ : state)
        {
            render.renderIndexedGeometry(&buffer.getVertexDeclaration(), &buffer, &triangles,
                                         renderer::DM_TRIANGLES, unsigned(g.indices.size()));
            glFinish();
        }
        state.SetItemsProcessed(state.iterations() * std::int64_t(g.indices.size() / 3));
        state.counters["triangles"] = double(g.indices.size() / 3);
        render.discardVertexBuffer(&buffer);
        render.discardIndexBuffer(&triangles);
    });
}

void BM_millionTrianglesBufferObjects(benchmark::State& state)
{
    drawTriangles(state, renderer::VERTEXPROCESSING_BUFFER_OBJECTS);
}
BENCHMARK(BM_millionTrianglesBufferObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_millionTrianglesClientMemory(benchmark::State& state)
{
    drawTriangles(state, renderer::VERTEXPROCESSING_CLIENT_MEMORY);
}
BENCHMARK(BM_millionTrianglesClientMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
