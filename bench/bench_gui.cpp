// The GUI's per-frame cost on a desktop of 2,000 widgets drawn through the recording renderer (no GL):
// the mouse hit test at a point over the bare desktop (every widget is looked at) and over the widget
// drawn last, one drawing pass and one update pass. The widgets lie flat on the desktop or as a tree of
// ten children per widget. A frame at 25 frames per second lasts 40 ms.
#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/renderingContext.h"
#include "tests/support/recordingRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace RIR;

namespace
{

const int widgetCount = 2000;

struct desktopOf2000
{
    explicit desktopOf2000(bool tree)
    {
        win.getRenderingContext()->width.setValue(1000);
        win.getRenderingContext()->height.setValue(1000);
        gui().init();
        for (int i = 0; i < widgetCount; ++i)
        {
            GUI::widget* w = gui().add(GUI::WC_WIDGET);
            if (tree && i > 0)
                w->connect(made[std::size_t(i - 1) / 10], true);
            // Flat: a grid of 20-pixel cells; tree: each child inside its parent's inner rectangle.
            if (tree)
                w->setRect2D(6.0f, 6.0f, 900.0f, 900.0f);
            else
                w->setRect2D(float(i % 40) * 20.0f, float(i / 40) * 20.0f, 18.0f, 18.0f);
            made.push_back(w);
        }
        // The first pass computes what every fresh widget marks.
        gui().render();
        render.calls().clear();
    }
    GUI::guiController& gui() { return *static_cast<GUI::guiController*>(win.getGuiController()); }
    bool madeHere(const GUI::widget* w) const { return std::find(made.begin(), made.end(), w) != made.end(); }

    roveze_test::recordingRenderer render;
    RENDERING::audioRenderer audio;
    SYSTEM::winMain win{&render, &audio, false, false, ""};
    std::vector<GUI::widget*> made;
};

// found(d, w) tells whether w is the widget the point must hit.
template <class Found> void hitTest(benchmark::State& state, bool tree, float x, float y, Found found)
{
    desktopOf2000 d(tree);
    GUI::widget* hit = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(hit = d.gui().getWidgetBelowMouse(x, y));
    if (!found(d, hit))
        state.SkipWithError("the hit test found the wrong widget");
}

void BM_hitTestBareDesktopFlat(benchmark::State& state)
{
    hitTest(state, false, 990.0f, 990.0f, [](desktopOf2000& d, GUI::widget* w) { return !d.madeHere(w); });
}
void BM_hitTestLastWidgetFlat(benchmark::State& state)
{
    hitTest(state, false, 790.0f, 990.0f, [](desktopOf2000& d, GUI::widget* w) { return w == d.made.back(); });
}
void BM_hitTestDeepestWidgetTree(benchmark::State& state)
{
    // On top there: the last child of the last branch, drawn last (widget 1110, four levels down).
    hitTest(state, true, 500.0f, 500.0f, [](desktopOf2000& d, GUI::widget* w) { return w == d.made[1110]; });
}

void drawPass(benchmark::State& state, bool tree)
{
    desktopOf2000 d(tree);
    std::size_t calls = 0;
    for (auto _ : state)
    {
        d.gui().render();
        calls = d.render.calls().size();
        d.render.calls().clear();
    }
    if (calls == 0)
        state.SkipWithError("the pass drew nothing");
    state.counters["calls"] = double(calls);
}
void BM_drawFlat(benchmark::State& state)
{
    drawPass(state, false);
}
void BM_drawTree(benchmark::State& state)
{
    drawPass(state, true);
}

void BM_updateFlat(benchmark::State& state)
{
    desktopOf2000 d(false);
    for (auto _ : state)
        d.gui().update();
    if (d.gui().getWidgetsCount() < widgetCount)
        state.SkipWithError("the update lost widgets");
}

} // namespace

BENCHMARK(BM_hitTestBareDesktopFlat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_hitTestLastWidgetFlat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_hitTestDeepestWidgetTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_drawFlat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_drawTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_updateFlat)->Unit(benchmark::kMicrosecond);
