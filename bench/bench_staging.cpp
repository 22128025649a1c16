// The stage-count search of one layer pair for a full arch: 16 box teeth, each moved 5.9 along its own
// x axis and turned 3 degrees about its z axis, so that the translation limit of 0.3 needs 20 stages.
// The search measures every candidate count from 1 up, each with n + 1 states per tooth, so the work
// grows with the square of the count; a staging runs it twice per pair. Target: below 0.5 s.
#include "app/segmentation/toothSegmentationDescriptor.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "app/setup/virtualSetupModifier.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using point3 = virtualSetupModifier::point3;
using globalManipulatorState = virtualSetupModifier::globalManipulatorState;

const unsigned TEETH = 16;

// A closed box of twelve triangles, half sides 1, centred at (cx, 0, 0).
void addBox(RIR::MESH::EDITING::editMeshNode& node, float cx)
{
    unsigned v[8];
    for (unsigned i = 0; i < 8; ++i)
        v[i] = node.addVertex(cx + ((i & 1) ? 1.0f : -1.0f), (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    const unsigned faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                   {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : faces)
        node.addTriFace(v[f[0]], v[f[1]], v[f[2]]);
}

struct fullArch
{
    toothSegmentationDescriptor segmentation;
    virtualSetupDescriptor working;
    virtualSetupModifier modifier{0};

    fullArch()
    {
        working.layers.emplace_back();
        modifier.descriptor = &working;
        vsLayerDescriptor& target = working.layers.back();
        for (unsigned p = 0; p < TEETH; ++p)
        {
            const float cx = 4.0f * float(p);
            segmentation.toothIds.push_back(int(p));
            addBox(*segmentation.teeth.getModel(p), cx);
            globalManipulatorState origin;
            origin.rigidTranslate(point3(cx, 0.0f, 0.0f));
            segmentation.localOrigoStates[p] = origin;
            origin.referenceShape = origin.manipShape;
            globalManipulatorState state;
            state.setNewLocalOrigoState(origin);
            state.translateWrtXLocalAxis(5.9f);
            state.rotateAboutZLocalAxis(3.0f, true);
            target.toothManipulatorState[p] = state;
        }
    }
};

void stageCountSearch(benchmark::State& state)
{
    std::unique_ptr<fullArch> arch(new fullArch());
    std::uint64_t stages = 0;
    for (auto _ : state)
    {
        stages = arch->modifier.findStageCount(0, 1, arch->segmentation);
        benchmark::DoNotOptimize(stages);
    }
    // 5.9 at most 0.3 a stage.
    if (stages != 20)
        state.SkipWithError("the search did not find the 20 stages the limit needs");
    state.counters["stages"] = double(stages);
}

} // namespace

BENCHMARK(stageCountSearch)->Unit(benchmark::kMillisecond);
