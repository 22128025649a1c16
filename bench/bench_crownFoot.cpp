// The lowest crown foot, as the cut-and-close tool's show finds it, on the generator's arches as a scanner
// leaves them (every variant) of 180,000 and 500,000 faces, upper and lower along their own occlusal axes;
// beside it the engine's per-vertex curvature of the same mesh, as a yardstick of one pass over it.
#include "common/cadengine/crownFoot.h"
#include "engine/algo/curvature.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/common/tools/generatedScans.h"
#include "tests/support/tempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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
    bool found = true;
    for (auto _ : state)
        found = CADENGINE::lowestCrownFoot({&s->mesh.getEditMesh()}, s->occlusal, foot) && found;
    // The foot found lies by the lowest corner of the crown faces along the occlusal axis.
    const MESH::editMesh& m = s->mesh.getEditMesh();
    float lowestCrown = 1e30f;
    for (unsigned f = 0; f < m.fn() && f < s->labels.size(); ++f)
        for (unsigned k = 0; s->labels[f] != 0 && k < m.F2VNUM(f); ++k)
            lowestCrown = std::min(lowestCrown, m.vPos(m.F2V(f, k)) * s->occlusal);
    if (!found || !(std::fabs(foot - lowestCrown) < 1.5f))
        state.SkipWithError("no crown foot was found by the lowest crown");
    state.counters["foot_to_crown"] = double(foot - lowestCrown);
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
    const std::vector<float>& k = curvature.principalCurvature1;
    if (k.size() != s->mesh.vn() || !std::all_of(k.begin(), k.end(), [](float c) { return std::isfinite(c); }))
        state.SkipWithError("no curvature was computed");
    state.counters["faces"] = double(s->mesh.fn());
}

} // namespace

BENCHMARK_CAPTURE(BM_lowestCrownFoot, upper, "upper")->Arg(180000)->Arg(500000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_lowestCrownFoot, lower, "lower")->Arg(180000)->Arg(500000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_engineCurvature, upper, "upper")->Arg(180000)->Arg(500000)->Unit(benchmark::kMillisecond);
