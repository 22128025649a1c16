// The trim of the virtual-base outline step: two arches of 500,000 faces (flat sheets of 500 x 500 cells
// of 0.12, 60 wide as an arch in millimetres), each cut along a closed 40-point outline of radius 20 round
// its middle (neighbouring points 3.1 apart, as the outline editor keeps them at the least), the seeds
// found and both outer parts removed, as the step's worker does it.
#include "app/bases/gwDefinePolyline.h"
#include "app/bases/virtualBaseData.h"
#include "bench/peakMemory.h"
#include "common/cadengine/cadEngine.h"
#include "tests/app/bases/liveFaces.h"
#include "tests/common/cadengine/splitGrid.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

using roveze_bench::peakMiB;

constexpr unsigned CELLS = 500;
constexpr float CELL = 0.12f;
constexpr unsigned POINTS = 40;

std::vector<std::vector<float>> ring()
{
    std::vector<std::vector<float>> xy;
    const float centre = 0.5f * float(CELLS) * CELL;
    for (unsigned k = 0; k < POINTS; ++k)
    {
        const float a = 6.2831853f * float(k) / float(POINTS);
        xy.push_back({centre + 20.0f * std::cos(a) + 0.013f, centre + 20.0f * std::sin(a) + 0.011f});
    }
    return xy;
}

void BM_virtualBaseTrim(benchmark::State& state)
{
    roveze_test::bumpyArch upper(CELLS, CELLS, CELL, {}), lower(CELLS, CELLS, CELL, {});
    const RIR::CADENGINE::cadEngine engine;
    const double before = peakMiB();
    bool trimmed = false;
    std::size_t loop = 0, faces = 0;
    for (auto _ : state)
    {
        virtualBaseData data;
        data.outline[virtualBaseData::UPPER] = roveze_test::gridPolyline(upper, ring());
        data.outline[virtualBaseData::UPPER].meshes.assign(1, &upper.node);
        data.outline[virtualBaseData::LOWER] = roveze_test::gridPolyline(lower, ring());
        data.outline[virtualBaseData::LOWER].meshes.assign(1, &lower.node);
        trimmed = gwDefinePolylineMain::trimArches(engine, &upper.node, &lower.node, data, nullptr);
        loop = data.outlineVertices[virtualBaseData::UPPER].size();
        faces = roveze_test::liveFaces(data.trimmedArch[virtualBaseData::UPPER].getEditMesh());
    }
    // The ring's middle kept, the outline's loop in the mesh.
    if (!trimmed || faces == 0 || faces >= upper.node.getEditMesh().fn() || loop < POINTS)
        state.SkipWithError("the arches were not trimmed along their outlines");
    state.counters["trimmed"] = trimmed ? 1 : 0;
    state.counters["faces_per_arch"] = double(upper.node.getEditMesh().fn());
    state.counters["kept_faces"] = double(faces);
    state.counters["loop_vertices"] = double(loop);
    state.counters["peak_MiB"] = peakMiB() - before;
}
BENCHMARK(BM_virtualBaseTrim)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
