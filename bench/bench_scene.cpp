// Scene-graph traversals under the controller: one update and one render pass over 10,000 nodes, laid
// out flat (all below the root) and as a tree of ten children per node, with plain nodes only and with
// every tenth node a transform. A frame at 25 frames per second lasts 40 ms.
#include "engine/renderer/node.h"
#include "engine/renderer/sgController.h"
#include "engine/renderer/transformState.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using RIR::SG::node;
using RIR::SG::sgController;

namespace
{

const int nodeCount = 10000;

enum layout : int
{
    FLAT = 0,
    TREE = 1,
};

// Counts the passes that reach the node it watches.
struct visits
{
    void updated(RIR::RENDERING::renderingContext*, RIR::SYSTEM::updateContext*) { ++count; }
    void rendered(RIR::RENDERING::renderingContext*) { ++count; }
    long count = 0;
};

// The root, then nodeCount more nodes, each linked below the root (flat) or below the node that
// came fanout places before it in breadth-first order (tree). Every tenth is a transform when asked.
// Answers the last node made (the deepest of the tree).
node* build(sgController& sg, layout shape, bool transforms)
{
    std::vector<node*> made{sg.addNode(new node, "ROOT")};
    made.reserve(nodeCount + 1);
    for (int i = 1; i <= nodeCount; ++i)
    {
        const std::string name = "N" + std::to_string(i);
        node* n = transforms && i % 10 == 0 ? sg.addTransformStateNode(name) : sg.addNode(new node, name);
        node* parent = shape == FLAT ? made[0] : made[std::size_t(i - 1) / 10];
        n->connect(parent, false);
        made.push_back(n);
    }
    sg.setRoot("ROOT");
    return made.back();
}

void traverse(benchmark::State& state, bool render)
{
    // Without a window the traversals hand null contexts down: only the walk itself is measured.
    sgController sg(nullptr);
    node* last = build(sg, layout(state.range(0)), state.range(1) != 0);
    visits seen;
    (render ? last->renderCallBack : last->updateCallBack) =
        render ? RIR::SYSTEM::makeSharedDelegate<&visits::rendered>(&seen)
               : RIR::SYSTEM::makeSharedDelegate<&visits::updated>(&seen);
    for (auto _ : state)
    {
        if (render)
            sg.render();
        else
            sg.update();
        benchmark::ClobberMemory();
    }
    // Every pass walks down to the last node.
    if (seen.count != long(state.iterations()))
        state.SkipWithError("a pass did not reach every node");
    last->renderCallBack = last->updateCallBack = RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>();
    state.SetItemsProcessed(state.iterations() * (nodeCount + 1));
    state.SetLabel(std::string(state.range(0) == FLAT ? "flat" : "tree") +
                   (state.range(1) ? ", every tenth a transform" : ", plain nodes"));
}

void updatePass(benchmark::State& state)
{
    traverse(state, false);
}
void renderPass(benchmark::State& state)
{
    traverse(state, true);
}

} // namespace

BENCHMARK(updatePass)->ArgsProduct({{FLAT, TREE}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(renderPass)->ArgsProduct({{FLAT, TREE}, {0, 1}})->Unit(benchmark::kMicrosecond);
