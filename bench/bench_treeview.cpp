// A tree view of 10,000 items (1,000 parents of 9 children each, or 10,000 top-level items) on a
// headless window (recording renderer with fixed-metric glyphs, no GL): opening every parent and
// drawing the rows it lays out, laying out and drawing again after a refresh with everything open,
// and one drawing pass with nothing changed. Building the widgets is left out; the window and its
// 50,000 widgets are not erased at all (erasing is the list teardown's own benchmark), so a run ends
// as soon as its timings are taken.
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/treeview.h"
#include "tests/support/guiHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const int ITEMS = 10000;

struct tree
{
    roveze_test::guiHarness& h = *new roveze_test::guiHarness(1000, 1000);
    treeview* view = nullptr;
    std::vector<item*> parents;
    // children per parent; 0 puts every item at the top level.
    explicit tree(int children)
    {
        view = h.gui().addTreeview("T");
        view->setRect2D(10, 10, 400, 900);
        const int groups = children > 0 ? ITEMS / (children + 1) : ITEMS;
        for (int p = 0; p < groups; ++p)
        {
            item* parent = static_cast<item*>(view->getWidget(view->attachItem(nullptr, L"case " + std::to_wstring(p))));
            parents.push_back(parent);
            for (int c = 0; c < children; ++c)
                view->attachItem(parent, L"tooth " + std::to_wstring(c + 1));
        }
        h.gui().render();
    }
};

// One more drawing pass, looked at: it draws the rows' captions.
bool drawsRows(tree& t)
{
    t.h.render.calls().clear();
    t.h.gui().render();
    return !t.h.render.calls().empty();
}

void expandAll(benchmark::State& state)
{
    tree t(9);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (item* p : t.parents)
            p->setTreeClose();
        t.h.gui().render();
        state.ResumeTiming();
        for (item* p : t.parents)
            p->setTreeOpen();
        t.h.gui().render();
    }
    if (!std::all_of(t.parents.begin(), t.parents.end(), [](const item* p) { return p->isTreeOpen(); }) ||
        !drawsRows(t))
        state.SkipWithError("the parents were not opened and drawn");
    state.counters["rows"] = static_cast<double>(ITEMS);
}

void relayoutOpenTree(benchmark::State& state)
{
    tree t(static_cast<int>(state.range(0)));
    for (item* p : t.parents)
        p->setTreeOpen();
    t.h.gui().render();
    for (auto _ : state)
    {
        t.view->refresh();
        t.h.gui().render();
    }
    if (!drawsRows(t))
        state.SkipWithError("the open tree was not drawn");
}

void redrawUnchanged(benchmark::State& state)
{
    tree t(static_cast<int>(state.range(0)));
    for (item* p : t.parents)
        p->setTreeOpen();
    t.h.gui().render();
    for (auto _ : state)
        t.h.gui().render();
    if (!drawsRows(t))
        state.SkipWithError("the tree was not drawn");
}

} // namespace

BENCHMARK(expandAll)->Unit(benchmark::kMillisecond);
BENCHMARK(relayoutOpenTree)->Arg(9)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(redrawUnchanged)->Arg(9)->Arg(0)->Unit(benchmark::kMillisecond);
