// The section tool's work per plane move: the outlines of two arches of 180,000 faces each with the plane
// patches rebuilt, once for a slider step and once for a frame of the sweep (16 ms of frame time), in the
// headless window of the tests.
#include "common/tools/gwSectionMain.h"
#include "common/tools/gwWizardContainerSection.h"
#include "engine/gui/scrollbar.h"
#include "engine/system/updateContext.h"
#include "tests/common/tools/archMesh.h"
#include "tests/common/tools/toolHost.h"

#include <benchmark/benchmark.h>

namespace
{

using RIR::MESH::EDITING::editMeshNode;

struct twoArches
{
    twoArches() : t(nullptr, true)
    {
        roveze_test::makeArch(arches[0], 1500, 60, 0.0f);
        roveze_test::makeArch(arches[1], 1500, 60, 3.0f);
        if (!t.container)
            return;
        t.container->onNew();
        t.container->addModel(&arches[0], RIR::CORE::color(0, 255, 0, 255));
        t.container->addModel(&arches[1], RIR::CORE::color(255, 0, 0, 255));
        t.enter(gwWizardContainerSection::TOOL_STATE);
        page = t.container->mainPage;
    }
    unsigned outlineEdges() const
    {
        unsigned n = 0;
        for (const editMeshNode& o : t.container->data.outlines2D)
            n += o.getEditMesh().en();
        return n;
    }
    roveze_test::toolHost<gwWizardContainerSection> t;
    editMeshNode arches[2];
    gwSectionMain* page = nullptr;
};

void BM_sectionSliderStepTwoArches(benchmark::State& state)
{
    twoArches a;
    if (!a.page)
    {
        state.SkipWithError("the tool could not be built");
        return;
    }
    float v = -40.0f;
    for (auto _ : state)
    {
        v = v >= 40.0f ? -40.0f : v + 1.0f;
        a.page->planeSlider->value.setValue(v);
        a.page->draw();
    }
    // The plane through the arches cuts both into outlines.
    if (a.t.container->data.outlines2D.size() < 2 || a.outlineEdges() == 0)
        state.SkipWithError("the plane gave no outlines");
    state.counters["faces"] = double(a.arches[0].fn() + a.arches[1].fn());
    state.counters["outline edges"] = double(a.outlineEdges());
}
BENCHMARK(BM_sectionSliderStepTwoArches)->Unit(benchmark::kMillisecond);

void BM_sectionSweepFrameTwoArches(benchmark::State& state)
{
    twoArches a;
    if (!a.page)
    {
        state.SkipWithError("the tool could not be built");
        return;
    }
    a.t.host.harness.win.getUpdateContext()->frameElapsedTime.setValue(16u);
    for (auto _ : state)
    {
        if (a.page->playClock >= gwSectionMain::SWEEP_MS)
            a.page->onPlay(nullptr);
        a.page->draw();
    }
    // A sweep run again to its middle, looked at: the plane lies across the arches there.
    a.page->onPlay(nullptr);
    while (a.page->playClock < gwSectionMain::SWEEP_MS / 2)
        a.page->draw();
    if (a.page->planeSlider->value.cV() != 0.0f || a.outlineEdges() == 0)
        state.SkipWithError("the sweep did not move the plane through the arches");
    state.counters["faces"] = double(a.arches[0].fn() + a.arches[1].fn());
}
BENCHMARK(BM_sectionSweepFrameTwoArches)->Unit(benchmark::kMillisecond);

} // namespace
