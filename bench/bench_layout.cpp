// Layout of a tree of 500 panels after one resize, through the recording renderer (no GL). Every panel
// is laid out in its parent (half the inner width and height, pinned to a corner by its place among its
// siblings); recomputation is lazy, so a read of every panel's geometry recomputes only those a resize
// marked. Counters: widgets in the tree, widgets marked by the resize, recomputations the read made.
#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/renderingContext.h"
#include "tests/support/recordingRenderer.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const int panelCount = 500;
const int branching = 7;

// A panel that counts its geometry recomputations.
struct countedPanel : panel
{
    using panel::panel;
    void computeSizePositionChanged() override
    {
        ++*recomputed;
        panel::computeSizePositionChanged();
    }
    long* recomputed = nullptr;
};

struct panelTree
{
    panelTree()
    {
        win.getRenderingContext()->width.setValue(1600);
        win.getRenderingContext()->height.setValue(1200);
        gui().init();
        for (int i = 0; i < panelCount; ++i)
        {
            auto* p = static_cast<countedPanel*>(gui().addWidget(new countedPanel(&win)));
            p->recomputed = &recomputed;
            if (i == 0)
                p->setRect2D(0, 0, 1500, 1100);
            else
            {
                p->connect(panels[std::size_t(i - 1) / branching], true);
                p->layout.setWidthSizeLayout(layout::WSL_HALF, 0, false);
                p->layout.setHeightSizeLayout(layout::HSL_HALF, 0, false);
                p->layout.setHorizontalAlignment(i % 2 ? layout::HA_LEFT : layout::HA_RIGHT, 0, false);
                p->layout.setVerticalAlignment(i % 3 ? layout::VA_TOP : layout::VA_BOTTOM, 0, false);
            }
            panels.push_back(p);
        }
        readAll();
    }
    GUI::guiController& gui() { return *static_cast<GUI::guiController*>(win.getGuiController()); }
    // Reads every panel's geometry, as the drawing pass does; answers the recomputations made.
    long readAll()
    {
        const long before = recomputed;
        float sum = 0.0f;
        for (countedPanel* p : panels)
            sum += p->getPositionX() + p->getPositionY() + p->getWidth() + p->getHeight();
        benchmark::DoNotOptimize(sum);
        return recomputed - before;
    }
    long marked() const
    {
        long n = 0;
        for (const countedPanel* p : panels)
            n += p->hasFlag(WFLAGS_SIZE_POSITION_DIRTY) ? 1 : 0;
        return n;
    }

    roveze_test::recordingRenderer render;
    RENDERING::audioRenderer audio;
    SYSTEM::winMain win{&render, &audio, false, false, ""};
    std::vector<countedPanel*> panels;
    long recomputed = 0;
};

// Resizes the panel at index and reads the whole tree again.
void layoutAfterResize(benchmark::State& state, std::size_t index)
{
    panelTree t;
    long dirty = 0, done = 0;
    float w = t.panels[index]->getWidth();
    for (auto _ : state)
    {
        state.PauseTiming();
        w = w > 1000.0f ? 900.0f : 1200.0f;
        t.panels[index]->setSize(w, 800.0f);
        dirty = t.marked();
        state.ResumeTiming();
        done = t.readAll();
    }
    // The read recomputes exactly what the resize marked; the root, which no layout sizes, takes its new size.
    if (dirty == 0 || done != dirty || t.marked() != 0 || (index == 0 && t.panels[index]->getWidth() != w))
        state.SkipWithError("the read did not lay out what the resize marked");
    state.counters["widgets"] = double(t.panels.size());
    state.counters["marked"] = double(dirty);
    state.counters["recomputed"] = double(done);
}

void BM_layoutAfterResizingTheRoot(benchmark::State& state)
{
    layoutAfterResize(state, 0);
}
// Panel 8 is a child of the root's first child: its subtree is a small part of the tree.
void BM_layoutAfterResizingOneBranch(benchmark::State& state)
{
    layoutAfterResize(state, 8);
}
void BM_readingWithNothingMarked(benchmark::State& state)
{
    panelTree t;
    long done = 0;
    for (auto _ : state)
        done = t.readAll();
    if (done != 0)
        state.SkipWithError("a read with nothing marked recomputed panels");
    state.counters["widgets"] = double(t.panels.size());
    state.counters["recomputed"] = double(done);
}

} // namespace

BENCHMARK(BM_layoutAfterResizingTheRoot);
BENCHMARK(BM_layoutAfterResizingOneBranch);
BENCHMARK(BM_readingWithNothingMarked);
