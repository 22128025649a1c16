// The scan mesh's loading path on a 1,000,000-facet binary STL: the read with duplicate-vertex
// merging, the bitwise merge alone over the 3,000,000 corners against meshoptimizer's
// meshopt_generateVertexRemap over the same corners, and the face-face adjacency of the merged
// mesh (items per second = faces per second).
#include "engine/postprocessing/triMesh.h"
#include "scanMeshes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#if ROVEZE_BENCH_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif

using RIR::MESH::POSTPROCESSING::triMesh;

namespace
{

// The scan grid and its binary STL, made once per run.
struct scanFile
{
    std::string folder, stl;
    triMesh soup; // the file read without merging: 3 corners per facet
    unsigned vertices = 0, faces = 0; // the grid's

    scanFile()
    {
        folder =
            (std::filesystem::temp_directory_path() / ("roveze_bench_scanmesh_" + std::to_string(getpid())))
                .string();
        std::filesystem::create_directories(folder);
        stl = folder + "/grid.stl";
        triMesh grid;
        roveze_bench::buildScanGrid(grid);
        vertices = grid.vn();
        faces = grid.fn();
        if (!grid.writeStlToFile(stl, true, nullptr) || !soup.readStlFromFile(stl, false, nullptr))
            std::abort();
    }
    ~scanFile() { std::filesystem::remove_all(folder); }
};

scanFile& file()
{
    static scanFile f;
    return f;
}

void BM_readStlMerged(benchmark::State& state)
{
    const std::string& path = file().stl;
    unsigned vertices = 0, faces = 0;
    for (auto _ : state)
    {
        triMesh m;
        if (!m.readStlFromFile(path, true, nullptr))
            state.SkipWithError("cannot read");
        vertices = m.vn();
        faces = m.fn();
    }
    if (vertices != file().vertices || faces != file().faces)
        state.SkipWithError("the read did not give back the grid");
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 1000000);
}
BENCHMARK(BM_readStlMerged)->Unit(benchmark::kMillisecond);

void BM_mergeDuplicateVertices(benchmark::State& state)
{
    unsigned left = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        triMesh m(file().soup);
        state.ResumeTiming();
        benchmark::DoNotOptimize(m.removeDuplicateVertices());
        left = m.vn();
    }
    if (left != file().vertices)
        state.SkipWithError("the corners were not merged into the grid's vertices");
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 3000000);
}
BENCHMARK(BM_mergeDuplicateVertices)->Unit(benchmark::kMillisecond);

#if ROVEZE_BENCH_MESHOPTIMIZER
// The outside anchor: the remap table of bitwise-equal vertices over the same corners.
void BM_meshoptGenerateVertexRemap(benchmark::State& state)
{
    const std::vector<RIR::MATH::point3<float>>& corners = file().soup.getVertexPositionVector();
    std::vector<unsigned> remap(corners.size());
    std::size_t unique = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(unique = meshopt_generateVertexRemap(
                                     remap.data(), nullptr, corners.size(), corners.data(), corners.size(),
                                     sizeof(corners[0])));
    if (unique != file().vertices)
        state.SkipWithError("meshoptimizer did not find the grid's vertices");
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(corners.size()));
}
BENCHMARK(BM_meshoptGenerateVertexRemap)->Unit(benchmark::kMillisecond);
#endif

void BM_computeFaceFaceTopology(benchmark::State& state)
{
    triMesh merged(file().soup);
    merged.removeDuplicateVertices();
    for (auto _ : state)
    {
        merged.clearFaceFaceTopology();
        merged.computeFaceFaceTopology();
        benchmark::DoNotOptimize(merged.f2fNum(0));
    }
    // Every face meets those across its sides: three, but on the border.
    std::size_t links = 0;
    for (unsigned f = 0; f < merged.fn(); ++f)
        links += merged.f2fNum(f);
    if (links < 29 * std::size_t(merged.fn()) / 10)
        state.SkipWithError("the faces do not know their neighbours");
    state.SetItemsProcessed(std::int64_t(state.iterations()) * merged.fn());
}
BENCHMARK(BM_computeFaceFaceTopology)->Unit(benchmark::kMillisecond);

} // namespace
