// Building a mesh of a million triangles and rebuilding its adjacency.
#include "engine/mesh/editMesh.h"

#include <benchmark/benchmark.h>

using RIR::MESH::editMesh;

namespace
{

// A grid of w x h quads, each cut into two triangles: 2wh faces.
void buildTriangleGrid(editMesh& m, unsigned w, unsigned h)
{
    m.allocateVertexArray((w + 1) * (h + 1));
    m.allocateFaceArray(2 * w * h);
    m.allocateFVArray(6 * w * h);
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
            m.addVertex(float(x), float(y), 0.0f);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
            m.addTriFace(a, b, c, false);
            m.addTriFace(a, c, d, false);
        }
}

const unsigned W = 1000, H = 500;

void buildMillionFaceMesh(benchmark::State& state)
{
    unsigned faces = 0, vertices = 0;
    for (auto _ : state)
    {
        editMesh m;
        buildTriangleGrid(m, W, H);
        faces = m.fn();
        vertices = m.vn();
    }
    if (faces != 2 * W * H || vertices != (W + 1) * (H + 1))
        state.SkipWithError("the grid was not built");
}
BENCHMARK(buildMillionFaceMesh)->Unit(benchmark::kMillisecond);

void computeEVEFOnMillionFaces(benchmark::State& state)
{
    editMesh m;
    buildTriangleGrid(m, W, H);
    for (auto _ : state)
    {
        int status = 0;
        m.computeEVEF(status);
        benchmark::DoNotOptimize(m.en());
    }
    // The grid's rows, columns and diagonals.
    if (m.en() != (W + 1) * H + W * (H + 1) + W * H)
        state.SkipWithError("the grid's edges were not all found");
    state.counters["edges"] = double(m.en());
}
BENCHMARK(computeEVEFOnMillionFaces)->Unit(benchmark::kMillisecond);

void computeVEOnMillionFaces(benchmark::State& state)
{
    editMesh m;
    buildTriangleGrid(m, W, H);
    m.computeEVEF();
    for (auto _ : state)
    {
        m.computeVE(true);
        benchmark::DoNotOptimize(m.vertEdgeArray().data());
    }
    // Every edge listed at both its ends: an inner vertex has six.
    const unsigned inner = (H / 2) * (W + 1) + W / 2;
    if (m.vertEdgeArray().size() != 2 * std::size_t(m.en()) || m.V2ENUM(inner) != 6)
        state.SkipWithError("the vertices do not list their edges");
}
BENCHMARK(computeVEOnMillionFaces)->Unit(benchmark::kMillisecond);

} // namespace
