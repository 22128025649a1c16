// Loading and saving a mesh of a million triangles as binary STL (with vertex merging) and as
// binary PLY, against reading the same bytes from the file, a plain STL reader that merges
// corners with a hash map, a minimal binary PLY reader and, where installed, assimp. Every load
// also reports the peak memory it adds (peak_MiB), measured in a child process of its own.
#include "engine/io/ioFile.h"
#include "engine/io/ioPly.h"
#include "engine/io/ioStl.h"
#include "engine/mesh/editMesh.h"
#include "scanMeshes.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#if ROVEZE_BENCH_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#endif

using RIR::MESH::editMesh;

namespace
{

// The mesh and its two files, made once per run in a folder of its own. Every load is checked against the
// mesh: its vertex and face counts.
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
        roveze_bench::buildScanGrid(mesh);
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
    if (size != std::filesystem::file_size(path))
        state.SkipWithError("the file was not read whole");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}

// ---------------------------------------------------------------- peak memory

long statusKiB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0)
            return std::atol(line.c_str() + n);
    return -1;
}

// The resident memory one call of load adds at its peak, in MiB: measured in a child process
// that first hands its free heap back, so that what earlier runs left does not count.
double peakMiB(const std::function<void()>& load)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0)
    {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKiB("VmRSS:");
        load();
        const double added = double(statusKiB("VmHWM:") - before) / 1024.0;
        const ssize_t written = write(fds[1], &added, sizeof added);
        _exit(written == sizeof added ? 0 : 1);
    }
    close(fds[1]);
    double added = -1;
    if (pid < 0 || read(fds[0], &added, sizeof added) != sizeof added)
        added = -1;
    close(fds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return added;
}

// Runs load in the timed loop, then once more for its peak memory.
void measureLoads(benchmark::State& state, const std::string& path, const std::function<bool()>& load)
{
    for (auto _ : state)
        if (!load())
            state.SkipWithError("cannot load");
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(std::filesystem::file_size(path)));
    state.counters["peak_MiB"] = peakMiB([&] { load(); });
}

// ---------------------------------------------------------------- peers written here

std::vector<char> wholeFile(const std::string& path)
{
    std::vector<char> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb"))
    {
        std::fseek(f, 0, SEEK_END);
        bytes.resize(size_t(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
            bytes.clear();
        std::fclose(f);
    }
    return bytes;
}

struct indexedMesh
{
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
};

struct positionKey
{
    std::array<std::uint32_t, 3> bits;
    bool operator==(const positionKey& o) const { return bits == o.bits; }
};

struct positionKeyHash
{
    size_t operator()(const positionKey& k) const
    {
        std::uint64_t h = std::uint64_t(k.bits[0]) * 0x9E3779B97F4A7C15ull ^
                          std::uint64_t(k.bits[1]) * 0xC2B2AE3D27D4EB4Full ^
                          std::uint64_t(k.bits[2]) * 0x165667B19E3779F9ull;
        return size_t(h ^ (h >> 32));
    }
};

// A plain binary STL reader that merges corners with a hash map while reading.
bool plainMergedStl(const std::string& path, indexedMesh& m)
{
    const std::vector<char> file = wholeFile(path);
    if (file.size() < 84)
        return false;
    std::uint32_t count;
    std::memcpy(&count, file.data() + 80, 4);
    if ((file.size() - 84) / 50 < count)
        return false;
    std::unordered_map<positionKey, std::uint32_t, positionKeyHash> ids;
    ids.reserve(count / 2);
    m.indices.reserve(3 * size_t(count));
    for (std::uint32_t f = 0; f < count; ++f)
        for (int k = 0; k < 3; ++k)
        {
            positionKey key;
            std::memcpy(key.bits.data(), file.data() + 84 + 50 * size_t(f) + 12 * (k + 1), 12);
            const auto it = ids.try_emplace(key, std::uint32_t(ids.size())).first;
            if (it->second == m.positions.size() / 3)
            {
                float p[3];
                std::memcpy(p, key.bits.data(), 12);
                m.positions.insert(m.positions.end(), p, p + 3);
            }
            m.indices.push_back(it->second);
        }
    return true;
}

// A minimal binary PLY reader for the layout the mesh writes: big-endian float x, y, z, then
// faces of a uchar count and int indices.
bool minimalPly(const std::string& path, indexedMesh& m)
{
    const std::vector<char> file = wholeFile(path);
    const std::string head(file.data(), std::min<size_t>(file.size(), 4096));
    const size_t body = head.find("end_header\n");
    const size_t v = head.find("element vertex "), f = head.find("element face ");
    if (body == std::string::npos || v == std::string::npos || f == std::string::npos)
        return false;
    const size_t vertices = std::strtoul(head.c_str() + v + 15, nullptr, 10);
    const size_t faces = std::strtoul(head.c_str() + f + 13, nullptr, 10);
    const char* p = file.data() + body + 11;
    if (size_t(file.data() + file.size() - p) < 12 * vertices + 13 * faces)
        return false;
    m.positions.resize(3 * vertices);
    for (size_t i = 0; i < 3 * vertices; ++i, p += 4)
    {
        std::uint32_t u;
        std::memcpy(&u, p, 4);
        u = __builtin_bswap32(u);
        std::memcpy(&m.positions[i], &u, 4);
    }
    m.indices.resize(3 * faces);
    for (size_t i = 0; i < faces; ++i, p += 13)
    {
        if (*p != 3)
            return false;
        for (int k = 0; k < 3; ++k)
        {
            std::uint32_t u;
            std::memcpy(&u, p + 1 + 4 * k, 4);
            m.indices[3 * i + size_t(k)] = __builtin_bswap32(u);
        }
    }
    return true;
}

void readStlBytes(benchmark::State& state)
{
    readBytes(state, files().stl);
}
BENCHMARK(readStlBytes)->Unit(benchmark::kMillisecond);

// merge: 1 equal positions become one vertex, 0 one vertex per corner.
void loadStl(benchmark::State& state)
{
    const bool merge = state.range(0) != 0;
    measureLoads(state, files().stl,
                 [&]
                 {
                     editMesh m;
                     const editMesh& grid = files().mesh;
                     return m.loadMeshFromStl(files().stl, merge, nullptr, false, false, false) &&
                            m.fn() == grid.fn() && m.vn() == (merge ? grid.vn() : 3 * grid.fn());
                 });
}
BENCHMARK(loadStl)->ArgName("merge")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The codec alone: positions and indices, as the plain reader gives them.
void readMergedStl(benchmark::State& state)
{
    measureLoads(state, files().stl,
                 []
                 {
                     std::vector<RIR::MATH::point3<float>> positions;
                     std::vector<unsigned> indices;
                     return RIR::IO::STL::ioStl::readMergedStlFromFile(files().stl, positions, indices, nullptr) &&
                            positions.size() == files().mesh.vn() && indices.size() == 3 * std::size_t(files().mesh.fn());
                 });
}
BENCHMARK(readMergedStl)->Unit(benchmark::kMillisecond);

void plainMergedStlReader(benchmark::State& state)
{
    measureLoads(state, files().stl,
                 []
                 {
                     indexedMesh m;
                     return plainMergedStl(files().stl, m) && m.positions.size() == 3 * std::size_t(files().mesh.vn()) &&
                            m.indices.size() == 3 * std::size_t(files().mesh.fn());
                 });
}
BENCHMARK(plainMergedStlReader)->Unit(benchmark::kMillisecond);

void saveStlBinary(benchmark::State& state)
{
    meshFiles& f = files();
    const std::string path = f.folder + "/saved.stl";
    for (auto _ : state)
        if (!f.mesh.saveMeshToStl(path, true, true, nullptr))
            state.SkipWithError("cannot save");
    // The 80-byte header, the count, 50 bytes a facet.
    if (std::filesystem::file_size(path) != 84 + 50 * std::uintmax_t(f.mesh.fn()))
        state.SkipWithError("the STL does not hold every facet");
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
    measureLoads(state, files().ply,
                 []
                 {
                     editMesh m;
                     return m.loadMeshFromPly(files().ply, nullptr, false, false, false) && m.fn() == files().mesh.fn() &&
                            m.vn() == files().mesh.vn();
                 });
}
BENCHMARK(loadPlyBinary)->Unit(benchmark::kMillisecond);

// The codec alone: positions and indices, as the minimal reader gives them.
void readPly(benchmark::State& state)
{
    measureLoads(state, files().ply,
                 []
                 {
                     std::vector<RIR::MATH::point3<float>> positions, normals;
                     std::vector<RIR::CORE::color> colors;
                     std::vector<RIR::MATH::point2<float>> texture;
                     std::vector<unsigned> indices;
                     std::string textureFile;
                     return RIR::IO::PLY::ioPly::readPlyFromFile(files().ply, positions, normals, colors, texture,
                                                                 indices, textureFile, nullptr) &&
                            positions.size() == files().mesh.vn() && indices.size() == 3 * std::size_t(files().mesh.fn());
                 });
}
BENCHMARK(readPly)->Unit(benchmark::kMillisecond);

void minimalPlyReader(benchmark::State& state)
{
    measureLoads(state, files().ply,
                 []
                 {
                     indexedMesh m;
                     return minimalPly(files().ply, m) && m.positions.size() == 3 * std::size_t(files().mesh.vn()) &&
                            m.indices.size() == 3 * std::size_t(files().mesh.fn());
                 });
}
BENCHMARK(minimalPlyReader)->Unit(benchmark::kMillisecond);

#if ROVEZE_BENCH_ASSIMP
// assimp's import with its corners joined into vertices.
void assimpImport(benchmark::State& state, const std::string& path)
{
    measureLoads(state, path,
                 [&]
                 {
                     Assimp::Importer importer;
                     const aiScene* scene = importer.ReadFile(path, aiProcess_JoinIdenticalVertices);
                     return scene && scene->mNumMeshes > 0 && scene->mMeshes[0]->mNumFaces == files().mesh.fn();
                 });
}

void assimpStl(benchmark::State& state)
{
    assimpImport(state, files().stl);
}
BENCHMARK(assimpStl)->Unit(benchmark::kMillisecond);

void assimpPly(benchmark::State& state)
{
    assimpImport(state, files().ply);
}
BENCHMARK(assimpPly)->Unit(benchmark::kMillisecond);
#endif

void savePlyBinary(benchmark::State& state)
{
    meshFiles& f = files();
    const std::string path = f.folder + "/saved.ply";
    for (auto _ : state)
        if (!f.mesh.saveMeshToPly(path, false, false, true, nullptr))
            state.SkipWithError("cannot save");
    // Past the header, 12 bytes a vertex and 13 a face.
    if (std::filesystem::file_size(path) < 12 * std::uintmax_t(f.mesh.vn()) + 13 * std::uintmax_t(f.mesh.fn()))
        state.SkipWithError("the PLY does not hold every vertex and face");
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(savePlyBinary)->Unit(benchmark::kMillisecond);

} // namespace
