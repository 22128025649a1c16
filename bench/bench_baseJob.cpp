// The base job of the virtual-base tool: both welded base models built from two trimmed arches of
// 500,000 faces each (crowned U bands standing 6 above and below the occlusal plane, cut along their
// only border), for the Parallel and the ABO style. The build of the base shapes is done once before
// the timing, as the step has it done before Next; peak_MiB is the process's peak resident memory.
#include "app/bases/virtualBaseComputation.h"
#include "bench/peakMemory.h"
#include "tests/common/cadengine/closingChecks.h"

#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/mesh/editMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseComputation;

namespace
{

constexpr unsigned ALONG = 2000;
constexpr unsigned ACROSS = 125;

// ALONG x ACROSS cells of two triangles on a half ring of radius 20 to 30 round (0, height, 0); the
// middle rows rise by up to 3 towards the occlusal plane like a crown, and every other border vertex
// is 1.5 off the plane like a gum line. The border loop goes into loop.
void buildTrimmedArch(editMeshNode& node, float height, std::vector<unsigned>& loop)
{
    RIR::MESH::editMesh& m = node.getEditMesh();
    m.clear();
    const float pi = 3.14159265f;
    const float towardsOcclusal = height > 0 ? -1.0f : 1.0f;
    for (unsigned i = 0; i <= ALONG; ++i)
    {
        const float a = pi * float(i) / float(ALONG);
        for (unsigned j = 0; j <= ACROSS; ++j)
        {
            const float t = float(j) / float(ACROSS);
            const bool border = i == 0 || i == ALONG || j == 0 || j == ACROSS;
            const float wave = border ? ((i + j) % 2 == 0 ? -1.5f : 1.5f) : 0.0f;
            const float r = 20.0f + 10.0f * t;
            m.addVertex(-r * std::cos(a), height + wave + towardsOcclusal * 3.0f * std::sin(pi * t),
                        r * std::sin(a));
        }
    }
    for (unsigned i = 0; i < ALONG; ++i)
        for (unsigned j = 0; j < ACROSS; ++j)
        {
            const unsigned a = i * (ACROSS + 1) + j, b = a + 1, c = a + ACROSS + 2, d = a + ACROSS + 1;
            m.addTriFace(a, b, c, false);
            m.addTriFace(a, c, d, false);
        }
    m.computeEdges(false);
    m.computeVE(true);
    std::vector<unsigned> edges;
    RIR::MESH::EDITING::UTILS::getBoundaryEdges(node, edges);
    RIR::MESH::EDITING::UTILS::getVertLoopBoundary(node, edges, loop);
}

void baseJob(benchmark::State& state)
{
    editMeshNode upper, lower, upperOut, lowerOut;
    std::vector<unsigned> upperLoop, lowerLoop;
    buildTrimmedArch(upper, 6.0f, upperLoop);
    buildTrimmedArch(lower, -6.0f, lowerLoop);
    virtualBaseComputation c;
    c.setArches(&upper, upperLoop, &lower, lowerLoop);
    c.buildBase(virtualBaseComputation::baseType(state.range(0)), true, false);
    c.computeBase();
    for (auto _ : state)
    {
        upperOut.clear();
        lowerOut.clear();
        c.makeBaseMeshes(&upperOut, &lowerOut, nullptr, nullptr);
        benchmark::DoNotOptimize(upperOut.fn());
    }
    // Each output is its arch, the base solid and the ring between them: more faces than the arch, closed,
    // of one piece's Euler characteristic.
    if (!(upperOut.fn() > upper.fn() && lowerOut.fn() > lower.fn() && roveze_test::isClosed(upperOut.getEditMesh()) &&
          roveze_test::isClosed(lowerOut.getEditMesh()) && roveze_test::eulerOfReferenced(upperOut.getEditMesh()) == 2 &&
          roveze_test::eulerOfReferenced(lowerOut.getEditMesh()) == 2))
        state.SkipWithError("the job did not weld both bases to their arches into closed models");
    state.counters["arch_faces"] = double(upper.fn());
    state.counters["upper_faces"] = double(upperOut.fn());
    state.counters["lower_faces"] = double(lowerOut.fn());
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}

} // namespace

BENCHMARK(baseJob)
    ->Arg(virtualBaseComputation::PARALLEL)
    ->Arg(virtualBaseComputation::ABO)
    ->ArgName("style")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
