// Items on a headless window (recording renderer with fixed-metric glyphs, no GL), by entry count:
// sorting the child items of an item by caption, one drawing pass of the desktop with a combo box's
// list open after its re-layout, and one of a widget group after a scroll step; and the teardown of a
// window holding a combo box with that many entries (four widgets each). Building the widgets is left
// out of every timing, erasing them out of all but the teardown's.
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/widgetgroup.h"
#include "tests/support/guiHarness.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

std::wstring captionOf(int i, int count)
{
    // Scrambled so that the sort has work to do.
    return L"entry " + std::to_wstring((static_cast<long long>(i) * 7919) % count);
}

void sortByCaption(benchmark::State& state)
{
    roveze_test::guiHarness h(1000, 1000);
    item* root = h.gui().addItem();
    std::vector<item*> children;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        item* child = h.gui().addItem();
        child->setCaptionAutosize(captionOf(i, count), false);
        children.push_back(child);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        root->removeAllChilds();
        for (item* child : children)
            root->appendChildItem(child);
        state.ResumeTiming();
        root->sortChildsByCaptionAscending(false);
    }
    bool sorted = root->getItemCount() == unsigned(count);
    for (unsigned i = 1; sorted && i < root->getItemCount(); ++i)
        sorted = !(root->getChildItemAtIndex(i)->getCaption() < root->getChildItemAtIndex(i - 1)->getCaption());
    if (!sorted)
        state.SkipWithError("the items are not in caption order");
}

// Draws once and answers whether the pass drew anything.
bool drawsSomething(roveze_test::guiHarness& h)
{
    h.render.calls().clear();
    h.gui().render();
    return !h.render.calls().empty();
}

void redrawOpenCombobox(benchmark::State& state)
{
    roveze_test::guiHarness h(1000, 1000);
    combobox* c = h.gui().addCombobox("C");
    c->setRect2D(10, 900, 200, 20);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        c->addItem(captionOf(i, count));
    c->open();
    h.gui().render();
    for (auto _ : state)
    {
        c->getDropList()->setOrientation(widgetgroup::VERTICAL);
        h.gui().render();
    }
    if (!c->getDropList()->visible.cV() || !drawsSomething(h))
        state.SkipWithError("the open list was not drawn");
}

void redrawScrolledGroup(benchmark::State& state)
{
    roveze_test::guiHarness h(1000, 1000);
    widgetgroup* g = h.gui().addWidgetgroup("G");
    g->setRect2D(10, 10, 300, 900);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        g->addItem(captionOf(i, count));
    h.gui().render();
    float v = 1.0f;
    for (auto _ : state)
    {
        v = v > 0.5f ? 0.0f : 1.0f;
        g->setScrollValue(v);
        h.gui().render();
    }
    if (!g->isScrollbarOrArrowsVisible() || !drawsSomething(h))
        state.SkipWithError("the scrolled group was not drawn");
}

void destroyWindowWithCombobox(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    int widgets = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto h = std::make_unique<roveze_test::guiHarness>(1000, 1000);
        combobox* c = h->gui().addCombobox("C");
        for (int i = 0; i < count; ++i)
            c->addItem(captionOf(i, count));
        widgets = h->gui().getWidgetsCount();
        state.ResumeTiming();
        h.reset();
    }
    if (widgets < 4 * count)
        state.SkipWithError("the combo box did not hold its entries");
    state.counters["widgets"] = widgets;
}

} // namespace

BENCHMARK(sortByCaption)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(redrawOpenCombobox)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(redrawScrolledGroup)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(destroyWindowWithCombobox)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
