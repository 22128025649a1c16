// Render meshes: caching a 100k-triangle mesh (unification into one vertex per distinct corner and the
// hand-over to the renderer, in client memory and in buffer objects), beside meshoptimizer's multi-stream
// vertex remap doing the same unification on de-indexed streams; and triangle strips of the engine's
// stripifier beside meshoptimizer's on the same index lists, with the strip lengths as counters.
#include "engine/renderer/mesh.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/triStrip.h"
#include "glBenchWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#ifdef ROVEZE_BENCH_MESHOPT
#include <meshoptimizer.h>
#endif

using RIR::MATH::point3;
using RIR::MESH::mesh;
using RIR::RENDERING::renderer;
using D = RIR::RENDERING::vertexDeclaration;

namespace
{

// 224 x 224 cells of two triangles (100,352 triangles) on a wavy sheet.
constexpr unsigned cells = 224;

std::vector<std::uint32_t> gridIndices(bool shuffled)
{
    std::vector<std::uint32_t> out;
    const unsigned side = cells + 1;
    for (unsigned y = 0; y < cells; ++y)
        for (unsigned x = 0; x < cells; ++x)
        {
            const unsigned a = y * side + x, b = a + 1, c = a + side + 1, d = a + side;
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    if (shuffled)
    {
        std::vector<std::uint32_t> order(out.size() / 3);
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = std::uint32_t(i);
        std::shuffle(order.begin(), order.end(), std::mt19937(42));
        std::vector<std::uint32_t> mixed;
        mixed.reserve(out.size());
        for (std::uint32_t t : order)
            mixed.insert(mixed.end(), {out[3 * t], out[3 * t + 1], out[3 * t + 2]});
        out.swap(mixed);
    }
    return out;
}

// Positions shared by the cells' corners, one normal per position, as a mesh of the engine fills them.
void fillGrid(mesh& m)
{
    auto& v = m.getVertexData();
    const unsigned side = cells + 1;
    v.pos3fReserve(side * side);
    v.nor3fReserve(side * side);
    for (unsigned y = 0; y < side; ++y)
        for (unsigned x = 0; x < side; ++x)
        {
            v.addPos3f(point3<float>(float(x), float(y), float((x * 7 + y * 3) % 5)));
            v.addNor3f(point3<float>(0.0f, 0.0f, 1.0f));
        }
    const std::vector<std::uint32_t> indices = gridIndices(false);
    auto& f = m.getFaceData();
    const unsigned triangles = unsigned(indices.size() / 3);
    f.facesReserve(triangles);
    f.addFace(triangles);
    for (unsigned t = 0; t < triangles; ++t)
    {
        f.set(t, D::VC_POS3F, indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]);
        f.set(t, D::VC_NOR3F, indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]);
    }
}

void cacheGrid(benchmark::State& state, renderer::VERTEXPROCESSING_TYPE mode, bool needsContext)
{
    roveze_bench::glBenchWindow window(needsContext ? mode : renderer::VERTEXPROCESSING_CLIENT_MEMORY);
    if (needsContext && !window.ready)
    {
        state.SkipWithError("no OpenGL context (needs a display)");
        return;
    }
    RIR::RENDERING::renderGL client;
    client.setCurrentVertexProcessingType(renderer::VERTEXPROCESSING_CLIENT_MEMORY);
    renderer* r = needsContext ? static_cast<renderer*>(&window.render) : &client;
    mesh m(r, D::VC_POS3F | D::VC_NOR3F);
    fillGrid(m);
    for (auto _ : state)
    {
        if (!m.cache())
        {
            state.SkipWithError("cache failed");
            return;
        }
        r->emptyDiscardList();
    }
    // One vertex per grid point: its corners share position and normal.
    if (m.getVertexBuffer().getNum(D::VC_POS3F) != (cells + 1) * (cells + 1))
        state.SkipWithError("the corners were not unified into the grid's vertices");
    state.SetItemsProcessed(state.iterations() * std::int64_t(m.getFaceData().fn()));
    state.counters["triangles"] = double(m.getFaceData().fn());
    state.counters["vertices"] = double(m.getVertexBuffer().getNum(D::VC_POS3F));
}

void BM_renderMeshCache100kClientMemory(benchmark::State& state)
{
    cacheGrid(state, renderer::VERTEXPROCESSING_CLIENT_MEMORY, false);
}
BENCHMARK(BM_renderMeshCache100kClientMemory)->Unit(benchmark::kMillisecond);

void BM_renderMeshCache100kBufferObjects(benchmark::State& state)
{
    cacheGrid(state, renderer::VERTEXPROCESSING_BUFFER_OBJECTS, true);
}
BENCHMARK(BM_renderMeshCache100kBufferObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

// Filling the mesh's per-corner index lists, which every builder pays before caching.
void BM_renderMeshFill100k(benchmark::State& state)
{
    unsigned triangles = 0;
    for (auto _ : state)
    {
        mesh m(nullptr, D::VC_POS3F | D::VC_NOR3F);
        fillGrid(m);
        triangles = m.getFaceData().fn();
    }
    if (triangles != 2 * cells * cells)
        state.SkipWithError("the lists do not hold every triangle");
}
BENCHMARK(BM_renderMeshFill100k)->Unit(benchmark::kMillisecond);

#ifdef ROVEZE_BENCH_MESHOPT
// The same unification from de-indexed position and normal streams (what the engine's corner keys
// express), by meshoptimizer's remap, then the remapped vertex and index buffers.
void BM_meshoptRemap100k(benchmark::State& state)
{
    const std::vector<std::uint32_t> indices = gridIndices(false);
    const unsigned side = cells + 1;
    std::vector<float> positions, normals;
    for (std::uint32_t i : indices)
    {
        positions.insert(positions.end(),
                         {float(i % side), float(i / side), float(((i % side) * 7 + (i / side) * 3) % 5)});
        normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
    }
    const std::size_t corners = indices.size();
    const meshopt_Stream streams[2] = {{positions.data(), 12, 12}, {normals.data(), 12, 12}};
    std::vector<unsigned int> remap(corners), out(corners);
    std::size_t unique = 0;
    for (auto _ : state)
    {
        unique = meshopt_generateVertexRemapMulti(remap.data(), nullptr, corners, corners, streams, 2);
        std::vector<float> p(unique * 3), n(unique * 3);
        meshopt_remapVertexBuffer(p.data(), positions.data(), corners, 12, remap.data());
        meshopt_remapVertexBuffer(n.data(), normals.data(), corners, 12, remap.data());
        meshopt_remapIndexBuffer(out.data(), static_cast<const unsigned int*>(nullptr), corners,
                                 remap.data());
        benchmark::DoNotOptimize(p.data());
    }
    if (unique != (cells + 1) * (cells + 1))
        state.SkipWithError("meshoptimizer did not unify the corners into the grid's vertices");
    state.SetItemsProcessed(state.iterations() * std::int64_t(corners / 3));
    state.counters["vertices"] = double(unique);
}
BENCHMARK(BM_meshoptRemap100k)->Unit(benchmark::kMillisecond);
#endif

// Strip lengths (indices, joins included) over the triangle count: 1.0 is one index per triangle. A
// strip of the triangles holds at least two indices more than them, and with its joins no more than five
// a triangle.
void reportStrip(benchmark::State& state, std::size_t length, std::size_t triangles)
{
    if (length < triangles + 2 || length > 5 * triangles)
        state.SkipWithError("the strip does not hold the triangles");
    state.counters["stripIndices"] = double(length);
    state.counters["indicesPerTriangle"] = double(length) / double(triangles);
    state.SetItemsProcessed(state.iterations() * std::int64_t(triangles));
}

void BM_stripTriStrip(benchmark::State& state)
{
    const std::vector<std::uint32_t> indices = gridIndices(state.range(0) != 0);
    std::uint32_t length = 0;
    for (auto _ : state)
    {
        std::uint32_t* strip = nullptr;
        if (!RIR::MESH::triStrip::computeStrip(indices.data(), std::uint32_t(indices.size() / 3), strip,
                                               length))
        {
            state.SkipWithError("strip failed");
            return;
        }
        std::free(strip);
    }
    reportStrip(state, length, indices.size() / 3);
}
BENCHMARK(BM_stripTriStrip)->ArgName("shuffled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef ROVEZE_BENCH_MESHOPT
// Degenerate triangles join the strips (restart index 0), as the engine's joined strip does; with
// cacheOrder the triangles are first reordered as meshoptimizer advises for stripping.
void BM_stripMeshopt(benchmark::State& state)
{
    std::vector<std::uint32_t> indices = gridIndices(state.range(0) != 0);
    const std::size_t vertices = (cells + 1) * (cells + 1);
    if (state.range(1) != 0)
        meshopt_optimizeVertexCacheStrip(indices.data(), indices.data(), indices.size(), vertices);
    std::vector<unsigned int> strip(meshopt_stripifyBound(indices.size()));
    std::size_t length = 0;
    for (auto _ : state)
        length = meshopt_stripify(strip.data(), indices.data(), indices.size(), vertices, 0);
    reportStrip(state, length, indices.size() / 3);
}
BENCHMARK(BM_stripMeshopt)
    ->ArgNames({"shuffled", "cacheOrder"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace
