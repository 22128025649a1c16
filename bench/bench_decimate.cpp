// Quadric edge-collapse decimation of the 1,002,528-facet sphere and of the 1,000,000-face scan
// grid to 100,000 faces and to 10 %, against meshoptimizer's meshopt_simplify to the same index
// counts on the same meshes (items per second = input faces per second; the faces counter is the
// result's face count), and 10 Taubin iterations of both meshes.
#include "engine/postprocessing/editing.h"
#include "engine/postprocessing/triMesh.h"
#include "scanMeshes.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdint>
#include <vector>

#if ROVEZE_BENCH_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif

using RIR::MESH::POSTPROCESSING::editing;
using RIR::MESH::POSTPROCESSING::triMesh;

namespace
{

const triMesh& sphere()
{
    static triMesh m;
    if (m.fn() == 0)
        roveze_bench::buildMillionFacetSphere(m);
    return m;
}

const triMesh& scanGrid()
{
    static triMesh m;
    if (m.fn() == 0)
        roveze_bench::buildScanGrid(m);
    return m;
}

const triMesh& meshOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? sphere() : scanGrid();
}

// range(1) is the target: 0 for 10 % of the input, else that face count.
unsigned targetOf(const benchmark::State& state)
{
    return state.range(1) == 0 ? meshOf(state).fn() / 10 : unsigned(state.range(1));
}

void label(benchmark::State& state, unsigned faces)
{
    state.SetLabel(state.range(0) == 0 ? "sphere" : "scan grid");
    state.counters["faces"] = double(faces);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * meshOf(state).fn());
}

// Both meshes to 100,000 faces and to 10 %.
void everyTarget(benchmark::internal::Benchmark* b)
{
    b->Args({0, 100000})->Args({0, 0})->Args({1, 100000})->Args({1, 0})->Unit(benchmark::kMillisecond)->Iterations(2);
}

void BM_decimate(benchmark::State& state)
{
    const triMesh& input = meshOf(state);
    triMesh output;
    for (auto _ : state)
        if (!editing::decimate(input, targetOf(state), output, nullptr))
            state.SkipWithError("target not reached");
    if (!state.error_occurred() && !(output.fn() > 0 && output.fn() <= targetOf(state)))
        state.SkipWithError("the decimation left more faces than asked");
    label(state, output.fn());
}
BENCHMARK(BM_decimate)->Apply(everyTarget);

#if ROVEZE_BENCH_MESHOPTIMIZER
// The outside anchor: the same meshes to the same index counts, no error bound.
void BM_meshoptSimplify(benchmark::State& state)
{
    const triMesh& input = meshOf(state);
    const std::vector<unsigned>& indices = input.getFaceIndexVector();
    const std::vector<RIR::MATH::point3<float>>& points = input.getVertexPositionVector();
    std::vector<unsigned> output(indices.size());
    std::size_t count = 0;
    for (auto _ : state)
        count = meshopt_simplify(output.data(), indices.data(), indices.size(), &points[0].x, points.size(),
                                 sizeof(points[0]), std::size_t(targetOf(state)) * 3, FLT_MAX, 0, nullptr);
    if (!(count > 0 && count <= std::size_t(targetOf(state)) * 3))
        state.SkipWithError("meshoptimizer left more faces than asked");
    label(state, unsigned(count / 3));
}
BENCHMARK(BM_meshoptSimplify)->Apply(everyTarget);
#endif

void BM_taubinSmoothing(benchmark::State& state)
{
    triMesh m;
    for (auto _ : state)
    {
        state.PauseTiming();
        m = meshOf(state);
        state.ResumeTiming();
        m.taubinSmoothing(10, 0.5f, -0.53f);
        benchmark::DoNotOptimize(m.vPos(0));
    }
    unsigned moved = 0;
    for (unsigned v = 0; v < m.vn(); ++v)
        moved += !(m.vPos(v) == meshOf(state).vPos(v));
    if (moved == 0)
        state.SkipWithError("the smoothing moved no vertex");
    label(state, meshOf(state).fn());
}
BENCHMARK(BM_taubinSmoothing)->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
