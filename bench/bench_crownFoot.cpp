// The lowest crown foot, as the cut-and-close tool's show finds it, on the generator's arches as a scanner
// leaves them (every variant) of 180,000 and 500,000 faces, upper and lower along their own occlusal axes;
// beside it the engine's per-vertex curvature of the same mesh, as a yardstick of one pass over it.
#include "common/cadengine/crownFoot.h"
#include "engine/algo/curvature.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/common/tools/generatedScans.h"
#include "tests/support/tempFolder.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace
{

using namespace RIR;

// The arch of that many faces, generated once into a folder of its own; null when the generator fails.
roveze_test::generatedScan* archScan(unsigned faces, const std::string& arch)
{
    static roveze_test::tempFolder folder;
    static std::map<std::string, std::unique_ptr<roveze_test::generatedScan>> made;
    const std::string key = std::to_string(faces) + arch;
    if (made.count(key))
        return made[key].get();
    const std::string into = folder.file(std::to_string(faces));
    std::string why;
    if (!std::ifstream(into + "/frames.txt").good() && !roveze_test::generateScans(into, "real", "", faces, why))
        return nullptr;
    auto s = std::make_unique<roveze_test::generatedScan>();
    if (!roveze_test::readScan(into, arch, *s))
        return nullptr;
    return (made[key] = std::move(s)).get();
}

void BM_lowestCrownFoot(benchmark::State& state, const char* arch)
{
    roveze_test::generatedScan* s = archScan(unsigned(state.range(0)), arch);
    if (!s)
    {
        state.SkipWithError("the generator made no scan");
        return;
    }
    float foot = 0.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize(CADENGINE::lowestCrownFoot({&s->mesh.getEditMesh()}, s->occlusal, foot));
    state.counters["faces"] = double(s->mesh.fn());
}

void BM_engineCurvature(benchmark::State& state, const char* arch)
{
    roveze_test::generatedScan* s = archScan(unsigned(state.range(0)), arch);
    if (!s)
    {
        state.SkipWithError("the generator made no scan");
        return;
    }
    MESH::ALGO::SURFACE::curvatureDescriptor curvature;
    for (auto _ : state)
        MESH::ALGO::computeCurvature(s->mesh, curvature, nullptr);
    state.counters["faces"] = double(s->mesh.fn());
}

} // namespace

BENCHMARK_CAPTURE(BM_lowestCrownFoot, upper, "upper")->Arg(180000)->Arg(500000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_lowestCrownFoot, lower, "lower")->Arg(180000)->Arg(500000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_engineCurvature, upper, "upper")->Arg(180000)->Arg(500000)->Unit(benchmark::kMillisecond);
