// The time-line tree's build for one arch: a segmented arch of 14 teeth on a gum of 150,000 faces, the
// base layer and 10 layers, each moving one tooth; every layer's gum follows its teeth, gets its face
// tree and is written as a stage model. Target: below 2 s, so that opening the time line does not stall.
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gVsTree.h"
#include "app/setup/setupDescriptor.h"
#include "app/setup/timeLineDescriptor.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "app/setup/virtualSetupModifier.h"
#include "tests/app/documents/segmentationFixture.h"
#include "tests/support/guiHarness.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

const unsigned TEETH = 14;
const unsigned LAYERS = 10;
// A torus of 2 x rings x 100 faces.
const unsigned GUM_RINGS = 750;
const unsigned BOUND_EVERY = 10;

class benchApplication : public case_test::testApplication
{
public:
    benchApplication()
    {
        translations = {std::vector<std::wstring>(480)};
        for (unsigned id : {145u, 146u, 464u, 477u})
            translations[0][id] = L"T" + std::to_wstring(id);
    }
    workSheet* getWorkSheet() override { return &sheet; }
    orthoWorkSheet sheet;
};

struct timeLineArch
{
    benchApplication app;
    roveze_test::guiHarness harness{400, 600};
    setupDescriptor& setup = app.sheet.getOrthoModelSet(0)->setups[0];
    virtualSetupDescriptor working;
    virtualSetupModifier modifier{0};
    gVsTimeLineTree tree;
    timeLineDescriptor line;

    timeLineArch()
    {
        documents_test::segment(setup.segmentation, TEETH, 2, GUM_RINGS, 0.0f);
        modifier.application = &app;
        modifier.descriptor = &working;
        RIR::MESH::EDITING::editMeshNode& gum = modifier.workMesh;
        gum.clone(setup.segmentation.gingiva.getModel(0));
        gIle& editor = modifier.gingivaEditor;
        editor.gingivaMesh = &gum;
        for (unsigned v = 0; v < gum.vn(); v += BOUND_EVERY)
        {
            float x = 0, y = 0, z = 0;
            gum.getvPos(v, x, y, z);
            editor.bindings[(v / BOUND_EVERY) % TEETH].push_back({v, RIR::MATH::point3<float>(x, y, z)});
        }
        for (unsigned n = 1; n <= LAYERS; ++n)
        {
            working.layers.emplace_back();
            vsLayerDescriptor& layer = working.layers.back();
            if (n > 1)
                layer.toothManipulatorState = std::next(working.layers.rbegin())->toothManipulatorState;
            layer.caption = L"L" + std::to_wstring(n);
            layer.toothManipulatorState[(n - 1) % TEETH].translateWrtXLocalAxis(0.2f);
        }
        tree.init(&harness.gui(), &app);
    }
};

void timeLineTreeBuild(benchmark::State& state)
{
    std::unique_ptr<timeLineArch> arch(new timeLineArch());
    bool built = false;
    for (auto _ : state)
    {
        built = arch->tree.build(&arch->modifier, &arch->line, &arch->setup.segmentation, 0, false);
        benchmark::DoNotOptimize(built);
    }
    if (!built || arch->line.stages.size() != LAYERS + 1)
        state.SkipWithError("the time line was not built");
    state.counters["stages"] = double(arch->line.stages.size());
    state.counters["gumFaces"] = double(arch->modifier.workMesh.fn());
}

} // namespace

BENCHMARK(timeLineTreeBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
