// The occlusion inspection's colouring: two arches of 500,000 faces each, copied and
// registered as its show does, then one change of the ramp's range (the frame that measures every
// vertex of each copy against the other and recolours both). Time and peak memory.
#include "app/shell/gwOcclusionInspection.h"
#include "bench/peakMemory.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/common/tools/archMesh.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{

using namespace RIR;
using MESH::EDITING::editMeshNode;

// 2 x 1250 x 200 faces per arch; the upper one lies 13 higher: the bumps of the crowns come within
// 0.5 of each other, between them the arches lie up to 3 apart.
struct occludedPair
{
    occludedPair()
    {
        roveze_test::makeArch(upper, 1250, 200);
        roveze_test::makeArch(lower, 1250, 200);
        MATH::matrix4<float> lift;
        lift.setTranslate(0.0f, 13.0f, 0.0f);
        upper.transform(lift);
        distances.rampMin.setValue(0.0f);
        distances.rampMax.setValue(2.0f);
        distances.distanceMode.setValue(1ul);
    }
    editMeshNode upper, lower;
    MESH::ALGO::MEASUREMENT::distance distances;
};

void BM_occlusionCopiesRegistered(benchmark::State& state)
{
    occludedPair pair;
    editMeshNode copies[2];
    for (auto _ : state)
    {
        pair.distances.clear();
        prepareDistanceCopy(copies[0], &pair.upper, CORE::color(180, 180, 180, 255), pair.distances);
        prepareDistanceCopy(copies[1], &pair.lower, CORE::color(180, 180, 180, 255), pair.distances);
    }
    if (copies[0].fn() != pair.upper.fn() || copies[1].fn() != pair.lower.fn() ||
        !pair.distances.getModelDistPerVert(&copies[0]) || !pair.distances.getModelDistPerVert(&copies[1]))
        state.SkipWithError("the copies were not registered for their distances");
    state.counters["faces"] = double(copies[0].fn() + copies[1].fn());
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_occlusionCopiesRegistered)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_occlusionRangeChange(benchmark::State& state)
{
    occludedPair pair;
    editMeshNode copies[2];
    prepareDistanceCopy(copies[0], &pair.upper, CORE::color(180, 180, 180, 255), pair.distances);
    prepareDistanceCopy(copies[1], &pair.lower, CORE::color(180, 180, 180, 255), pair.distances);
    float range = 2.0f;
    for (auto _ : state)
    {
        range = range == 2.0f ? 2.5f : 2.0f;
        pair.distances.rampMax.setValue(range);
        colourByDistance(pair.distances, copies[0], copies[1]);
    }
    const std::vector<float>* measured = pair.distances.getModelDistPerVert(&copies[0]);
    const float nearest = measured && !measured->empty() ? *std::min_element(measured->begin(), measured->end()) : -1.0f;
    // The crowns' bumps come within half a millimetre of the other arch.
    if (!(nearest >= 0.0f && nearest < 1.0f))
        state.SkipWithError("the arches were not measured against each other");
    state.counters["faces"] = double(copies[0].fn() + copies[1].fn());
    state.counters["nearest_mm"] = nearest;
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_occlusionRangeChange)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
