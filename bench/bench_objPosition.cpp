// The object-position tool's colouring: the proximity recolouring of two closed arch-like rings of
// 180,000 faces each after one of them moved (the main-thread cost of that frame), and one
// solid-intersection test of the same pair on its worker, and of a pair of 500,000 faces each (the
// articulator's arches), with the peak memory above the test's start. The articulator's test took
// 6.47 s (peak 683 MiB) on the 500,000-face pair; the goal is 1 s.
#include "common/frame/applicationStateManagerInterface.h"
#include "common/tools/objPositionColoring.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "engine/meshnode/editMeshNode.h"
#include "peakMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

using namespace RIR;
using MESH::EDITING::editMeshNode;

// A closed ring of radius 25 round the y axis with a section of radius 5 (a bump per crown along it):
// along x around x 2 triangles.
void makeClosedArch(editMeshNode& node, unsigned along, unsigned around)
{
    MESH::editMesh& m = node.getEditMesh();
    const float pi = 3.14159265f;
    for (unsigned i = 0; i < along; ++i)
    {
        const float t = 2.0f * pi * float(i) / float(along);
        const float bump = 1.0f + 0.25f * std::pow(std::sin(7.0f * t), 2.0f);
        for (unsigned j = 0; j < around; ++j)
        {
            const float a = 2.0f * pi * float(j) / float(around);
            const float r = 25.0f + 5.0f * std::cos(a);
            m.addVertex(r * std::cos(t), 5.0f * bump * std::sin(a), r * std::sin(t));
        }
    }
    for (unsigned i = 0; i < along; ++i)
        for (unsigned j = 0; j < around; ++j)
        {
            const unsigned next = (i + 1) % along;
            const unsigned a = i * around + j, b = i * around + (j + 1) % around;
            const unsigned c = next * around + (j + 1) % around, d = next * around + j;
            m.addTriFace(a, b, c, true);
            m.addTriFace(a, c, d, true);
        }
    m.computeBBox();
    node.computeNormals();
}

class holder : public winPlugin
{
public:
    holder() : winPlugin(1) {}

protected:
    modelData* buildModelData(bool external) override { return new objPositionData(external); }
};

// Two rings of 2 x side x side faces, the second lifted by lift along y, both measured against each other.
struct archPair
{
    explicit archPair(float lift, unsigned side = 300)
    {
        makeClosedArch(upper, side, side);
        makeClosedArch(lower, side, side);
        const int both = objPositionData::FIRST_OF_PAIR | objPositionData::SECOND_OF_PAIR;
        models.addModelFromMesh(&upper, nullptr, 0, both, 0, true);
        models.addModelFromMesh(&lower, nullptr, 0, both, 0, true);
        moved()->placement.rigidTranslate(MATH::point3<float>(0.0f, lift, 0.0f));
        moved()->userFlags.setFlag(objPositionData::PLACEMENT_CHANGED);
        ramp.distanceMap.rampMin.setValue(0.0f);
        ramp.distanceMap.rampMax.setValue(2.0f);
        ramp.distanceMap.distanceMode.setValue(1ul);
        ramp.shown.setValue(true);
        colour.initDistanceComputation(ramp);
        colour.onFrame(ramp, &states);
    }
    objPositionData* moved() { return static_cast<objPositionData*>(models.getModelData(1, 0)); }

    editMeshNode upper, lower;
    holder models;
    gToolboxColorRamp ramp;
    applicationStateManagerInterface states;
    objPositionColoring colour{models};
};

void BM_proximityFrameAfterOneMove(benchmark::State& state)
{
    archPair pair(12.0f);
    float step = 0.05f;
    for (auto _ : state)
    {
        state.PauseTiming();
        pair.moved()->placement.rigidTranslate(MATH::point3<float>(0.0f, step, 0.0f));
        pair.moved()->userFlags.setFlag(objPositionData::PLACEMENT_CHANGED);
        pair.ramp.needsUpdate.setValue(true);
        step = -step;
        state.ResumeTiming();
        pair.colour.onFrame(pair.ramp, &pair.states);
    }
    // The moved ring is measured against the other: its vertices nearest to it lie within the ramp.
    const std::vector<float>* measured = pair.ramp.distanceMap.getModelDistPerVert(pair.models.getModel(1, 0));
    if (!measured || measured->size() != pair.models.getModel(1, 0)->vn() ||
        !(*std::min_element(measured->begin(), measured->end()) < 2.0f))
        state.SkipWithError("the moved ring was not measured against the other");
    state.counters["faces"] = double(pair.upper.fn() + pair.lower.fn());
    // The lifted ring's bumps come within the ramp's 2 of the other ring.
    const float nearest = static_cast<objPositionData*>(pair.models.getModelData(0, 0))->minDistance;
    state.counters["nearest"] = nearest;
    if (!(nearest >= 0.0f && nearest < 2.0f) || pair.ramp.needsUpdate.cV())
        state.SkipWithError("the rings were not measured against each other");
}
BENCHMARK(BM_proximityFrameAfterOneMove)->Unit(benchmark::kMillisecond);

void BM_solidIntersectionOnWorker(benchmark::State& state)
{
    archPair pair(9.0f, unsigned(state.range(0)));
    pair.ramp.distanceMap.rampMin.setValue(-2.0f);
    pair.ramp.distanceMap.rampMax.setValue(0.0f);
    pair.ramp.distanceMap.distanceMode.setValue(0ul);
    const double start = roveze_bench::startPeak();
    for (auto _ : state)
    {
        pair.ramp.intersectRequested.setValue(true);
        pair.colour.onFrame(pair.ramp, &pair.states);
        pair.colour.deleteWorker();
    }
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
    // The rings overlap by a millimetre: every pair tested, a depth found.
    if (!pair.ramp.distanceMap.getFailedIntersectionPairs().empty() || !(pair.moved()->intersectionDepth != 0.0f))
        state.SkipWithError("the overlap of the rings was not found");
    state.counters["depth"] = pair.moved()->intersectionDepth;
    state.counters["failedPairs"] = double(pair.ramp.distanceMap.getFailedIntersectionPairs().size());
    state.counters["faces"] = double(pair.upper.fn());
    // The rings' sections (5 high, their bumps up to 6.25) overlap by up to 3.5 at the lift of 9.
    if (!pair.ramp.distanceMap.getFailedIntersectionPairs().empty())
        state.SkipWithError("the boolean of the pair failed");
    else if (!(pair.moved()->intersectionDepth >= -3.5f && pair.moved()->intersectionDepth <= -3.0f))
        state.SkipWithError("the depth is not the rings' overlap");
}
BENCHMARK(BM_solidIntersectionOnWorker)->Arg(300)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
