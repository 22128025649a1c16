// The measures tool's per-frame rebuild of its list and value labels from 50 polylines (25 distances and
// 25 angles) in a headless GUI: once with the list already holding the 50 entries (a frame like every
// other) and once from an empty list (the frame after onNew or a Clear).
#include "common/tools/gwMeasures.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "tests/common/cadengine/closingChecks.h"
#include "tests/common/tools/toolHost.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace RIR;
using MESH::EDITING::MODIFIER::polylineDescriptor;
using point3 = MATH::point3<float>;
using measuresHost = roveze_test::toolHost<gwWizardContainerMeasures>;

const unsigned MEASURES = 50;

// The tool shown on a sphere with 50 measures, distances and angles in turn.
struct fiftyMeasures
{
    fiftyMeasures()
    {
        roveze_test::makeSphere(model, 20.0f, 32, 24);
        if (!t.container || !t.container->addModelFromMesh(&model, &t.host.app, 0, 0, 0, false))
            return;
        t.host.app.translations = {std::vector<std::wstring>(610, L"unit")};
        t.enter(gwWizardContainerMeasures::TOOL_STATE);
        t.container->measureManager.maxControlPoints.setValue(3u);
        for (unsigned i = 0; i < MEASURES; ++i)
        {
            polylineDescriptor d;
            const float x = float(i);
            d.controlPoints.emplace_back(point3(x, 0, 0), 0u, 0u);
            d.controlPoints.emplace_back(point3(x, 10, 0), 0u, 0u);
            if (i % 2)
                d.controlPoints.emplace_back(point3(x + 10, 10, 0), 0u, 0u);
            t.container->measureManager.addPolyline(d);
        }
        ready = t.container->measurePolylines().size() == MEASURES;
    }
    measuresHost t{nullptr};
    MESH::EDITING::editMeshNode model;
    bool ready = false;
};

void BM_measuresListRebuild50(benchmark::State& state)
{
    fiftyMeasures f;
    if (!f.ready)
    {
        state.SkipWithError("the tool could not be built");
        return;
    }
    gwWizardContainerMeasures* tool = f.t.container;
    const bool fromEmpty = state.range(0) != 0;
    tool->measureWorkDoneDelegate();
    for (auto _ : state)
    {
        if (fromEmpty)
        {
            state.PauseTiming();
            // The list and the labels emptied, the measures kept.
            while (tool->rootItem->getItemCount() != 0)
                f.t.host.gui().erase(tool->rootItem->getChildItemAtIndex(0)->getId());
            while (!tool->valueLabels.empty())
            {
                f.t.host.gui().erase(tool->valueLabels.back().second->getId());
                f.t.host.gui().erase(tool->valueLabels.back().first->getId());
                tool->valueLabels.pop_back();
            }
            state.ResumeTiming();
        }
        tool->measureWorkDoneDelegate();
    }
    if (tool->rootItem->getItemCount() != MEASURES || tool->valueLabels.size() != MEASURES)
        state.SkipWithError("the list and the labels do not show every measure");
    state.counters["items"] = double(tool->rootItem->getItemCount());
    state.counters["labels"] = double(tool->valueLabels.size());
}
BENCHMARK(BM_measuresListRebuild50)->ArgName("fromEmpty")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
