// The occlusion inspection's colouring: two arches of 500,000 faces each, copied and registered as its
// show does; the first colouring (what the first frame after show measures: every vertex of each copy
// against the other, then both recoloured); and one change of the ramp's range after it, to a range
// wider than any measured yet (2.0 to 2.5 mm, or to the slider's end, 5.0 mm), to a narrower one, and
// back and forth between ranges measured already. Time and the peak memory above the job's start.
// Before the searches were kept and shared out between threads, a range change took 795 ms (2.0 to
// 2.5 mm) on this pair; the goal is 100 ms. The first colouring searches within its range; the copies'
// searches are then widened to the slider's end (5.0 mm) on a worker, as the step registers them: a
// range change after that is a recolouring, one during it waits for it.
#include "app/shell/gwOcclusionInspection.h"
#include "bench/peakMemory.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/common/tools/archMesh.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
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
    }
    editMeshNode upper, lower;
};

const occludedPair& thePair()
{
    static const std::unique_ptr<occludedPair> made(new occludedPair());
    return *made;
}

// The step's state: the copies registered with a proximity ramp from 0 to range.
struct inspection
{
    explicit inspection(float range)
    {
        distances.rampMin.setValue(0.0f);
        distances.rampMax.setValue(range);
        distances.distanceMode.setValue(1ul);
        prepareDistanceCopy(copies[0], &thePair().upper, grey, distances);
        prepareDistanceCopy(copies[1], &thePair().lower, grey, distances);
    }
    void colour(float range)
    {
        distances.rampMax.setValue(range);
        colourByDistance(distances, copies[0], copies[1]);
    }
    // Empty when the colouring is what the pair's shape gives at the current range: the crowns' bumps
    // 0.5 apart, the vertices measured well within the range coloured, those beyond it left above the
    // ramp.
    const char* wrongColouring() const
    {
        const float range = distances.rampMax.cV();
        const CORE::color above = distances.aboveColor.cV();
        float nearest = range;
        unsigned within = 0;
        for (const editMeshNode& copy : copies)
        {
            const std::vector<float>* measured = distances.getModelDistPerVert(const_cast<editMeshNode*>(&copy));
            if (!measured || measured->size() != copy.vn())
                return "a copy has no distances";
            for (unsigned v = 0; v < copy.vn(); ++v)
            {
                const float d = (*measured)[v];
                const CORE::color c = copy.vCol(v);
                const bool coloured = !(c.r == above.r && c.g == above.g && c.b == above.b && c.a == above.a);
                // (Just below the range the ramp's last band fades into the colour above it.)
                if (d >= range ? coloured : d < 0.9f * range && !coloured)
                    return "a vertex is coloured against its distance";
                nearest = std::min(nearest, d);
                within += d < range ? 1 : 0;
            }
        }
        if (!(nearest > 0.49f && nearest < 0.51f))
            return "the nearest distance is not the bumps' 0.5";
        return within > 1000 ? nullptr : "hardly a vertex lies within the range";
    }

    const CORE::color grey{180, 180, 180, 255};
    MESH::ALGO::MEASUREMENT::distance distances;
    editMeshNode copies[2];
};

void report(benchmark::State& state, const inspection& step, double start)
{
    if (const char* wrong = step.wrongColouring())
        state.SkipWithError(wrong);
    state.counters["faces"] = double(step.copies[0].fn() + step.copies[1].fn());
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
}

void BM_occlusionCopiesRegistered(benchmark::State& state)
{
    thePair();
    const double start = roveze_bench::startPeak();
    std::unique_ptr<inspection> step;
    for (auto _ : state)
    {
        step.reset();
        step.reset(new inspection(2.0f));
    }
    state.counters["faces"] = double(step->copies[0].fn() + step->copies[1].fn());
    state.counters["models"] = double(step->distances.models.size());
    if (step->distances.models.size() != 2 || step->copies[0].vn() != thePair().upper.vn())
        state.SkipWithError("the copies were not registered");
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
}
BENCHMARK(BM_occlusionCopiesRegistered)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_occlusionFirstColouring(benchmark::State& state)
{
    inspection step(2.0f);
    const double start = roveze_bench::startPeak();
    for (auto _ : state)
        step.colour(2.0f);
    report(state, step, start);
}
BENCHMARK(BM_occlusionFirstColouring)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same colouring with no reach, so nothing widened afterwards: the first colouring before the reach.
void BM_occlusionFirstColouringWithoutWidening(benchmark::State& state)
{
    inspection step(2.0f);
    step.distances.searchReach = 0.0f;
    const double start = roveze_bench::startPeak();
    for (auto _ : state)
        step.colour(2.0f);
    if (step.distances.isWidening())
        state.SkipWithError("a widening started without a reach");
    report(state, step, start);
}
BENCHMARK(BM_occlusionFirstColouringWithoutWidening)->Unit(benchmark::kMillisecond)->Iterations(1);

// Argument: the new range in tenths of a millimetre, after the first colouring at 2.0 and, with
// widened, after the widening of its searches has ended (else at once).
void rangeChange(benchmark::State& state, bool widened)
{
    const float range = float(state.range(0)) / 10.0f;
    std::unique_ptr<inspection> step;
    double start = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        step.reset();
        step.reset(new inspection(2.0f));
        step->colour(2.0f);
        if (!step->distances.isWidening())
            state.SkipWithError("the first colouring left its searches narrow");
        if (widened)
            step->distances.finishWidening();
        start = roveze_bench::startPeak();
        state.ResumeTiming();
        step->colour(range);
    }
    report(state, *step, start);
}

void BM_occlusionRangeChange(benchmark::State& state)
{
    rangeChange(state, true);
}
BENCHMARK(BM_occlusionRangeChange)->Arg(25)->Arg(50)->Arg(15)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_occlusionRangeChangeDuringWidening(benchmark::State& state)
{
    rangeChange(state, false);
}
BENCHMARK(BM_occlusionRangeChangeDuringWidening)
    ->Arg(50)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_occlusionRangeChangeWithinMeasured(benchmark::State& state)
{
    inspection step(2.0f);
    step.colour(2.0f);
    step.distances.finishWidening();
    step.colour(2.5f);
    const double start = roveze_bench::startPeak();
    float range = 2.5f;
    for (auto _ : state)
    {
        range = range == 2.0f ? 2.5f : 2.0f;
        step.colour(range);
    }
    report(state, step, start);
}
BENCHMARK(BM_occlusionRangeChangeWithinMeasured)->Unit(benchmark::kMillisecond);

} // namespace
