// Loading and saving a mesh of a million triangles as binary STL (with vertex merging) and as
// binary PLY, against reading the same bytes from the file.
#include "engine/io/ioFile.h"
#include "engine/mesh/editMesh.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using RIR::MESH::editMesh;

namespace
{

// A grid of 1000 x 500 quads, each cut into two triangles: 1,000,000 faces.
void buildTriangleGrid(editMesh& m)
{
    const unsigned w = 1000, h = 500;
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
            m.addVertex(float(x) * 0.1f, float(y) * 0.1f, float((x * 7 + y * 3) % 11) * 0.01f);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
            m.addTriFace(a, b, c, false);
            m.addTriFace(a, c, d, false);
        }
}

// The mesh and its two files, made once per run in a folder of its own.
struct meshFiles
{
    editMesh mesh;
    std::string folder, stl, ply;

    meshFiles()
    {
        folder =
            (std::filesystem::temp_directory_path() / ("roveze_bench_meshio_" + std::to_string(getpid())))
                .string();
        std::filesystem::create_directories(folder);
        stl = folder + "/grid.stl";
        ply = folder + "/grid.ply";
        buildTriangleGrid(mesh);
        if (!mesh.saveMeshToStl(stl, true, true, nullptr) ||
            !mesh.saveMeshToPly(ply, false, false, true, nullptr))
            std::abort();
    }
    ~meshFiles() { std::filesystem::remove_all(folder); }
};

meshFiles& files()
{
    static meshFiles f;
    return f;
}

void readBytes(benchmark::State& state, const std::string& path)
{
    unsigned long size = 0;
    for (auto _ : state)
    {
        void* data = nullptr;
        if (!RIR::IO::ioFile::readFromFile(path, data, size, true))
            state.SkipWithError("cannot read");
        benchmark::DoNotOptimize(data);
        std::free(data);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}

void readStlBytes(benchmark::State& state)
{
    readBytes(state, files().stl);
}
BENCHMARK(readStlBytes)->Unit(benchmark::kMillisecond);

// merge: 1 equal positions become one vertex, 0 one vertex per corner.
void loadStl(benchmark::State& state)
{
    const std::string& path = files().stl;
    for (auto _ : state)
    {
        editMesh m;
        if (!m.loadMeshFromStl(path, state.range(0) != 0, nullptr, false, false, false))
            state.SkipWithError("cannot load");
        benchmark::DoNotOptimize(m.vn());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(loadStl)->ArgName("merge")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void saveStlBinary(benchmark::State& state)
{
    meshFiles& f = files();
    const std::string path = f.folder + "/saved.stl";
    for (auto _ : state)
        if (!f.mesh.saveMeshToStl(path, true, true, nullptr))
            state.SkipWithError("cannot save");
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(saveStlBinary)->Unit(benchmark::kMillisecond);

void readPlyBytes(benchmark::State& state)
{
    readBytes(state, files().ply);
}
BENCHMARK(readPlyBytes)->Unit(benchmark::kMillisecond);

void loadPlyBinary(benchmark::State& state)
{
    const std::string& path = files().ply;
    for (auto _ : state)
    {
        editMesh m;
        if (!m.loadMeshFromPly(path, nullptr, false, false, false))
            state.SkipWithError("cannot load");
        benchmark::DoNotOptimize(m.fn());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(loadPlyBinary)->Unit(benchmark::kMillisecond);

void savePlyBinary(benchmark::State& state)
{
    meshFiles& f = files();
    const std::string path = f.folder + "/saved.ply";
    for (auto _ : state)
        if (!f.mesh.saveMeshToPly(path, false, false, true, nullptr))
            state.SkipWithError("cannot save");
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(savePlyBinary)->Unit(benchmark::kMillisecond);

} // namespace
