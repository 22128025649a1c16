// The welding of the bases to their arches. The relax along the seam between arch and base: 1000
// passes of smoothMarkedVertices over a strip of three vertex rows (1,501 vertices each) at one
// border of a U-shaped band of 1,000,000 and of 100,000 faces; the passes after the first follow the
// strip, so the two sizes stay within 1.5 times of each other. And the whole pipeline of one arch
// (base solid, ring, weld, clean-up, relax) on a band of 500,000 faces; the target is below 10 s.
#include "app/bases/baseMeshUtilities.h"
#include "app/bases/virtualBaseComputation.h"

#include "engine/mesh/editMesh.h"
#include "tests/common/cadengine/closingChecks.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <sstream>

using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseComputation;

namespace
{

constexpr unsigned ALONG = 1500;
constexpr unsigned STRIP_ROWS = 3;

// ALONG x across cells of two triangles on a half ring of radius 22 to 28 about y = height, a little
// rough; wound to look down (towards -y), or up with lookUp.
void buildBand(editMeshNode& node, unsigned across, float height = 0.0f, bool lookUp = false)
{
    RIR::MESH::editMesh& m = node.getEditMesh();
    m.clear();
    for (unsigned i = 0; i <= ALONG; ++i)
    {
        const float a = 3.14159265f * float(i) / float(ALONG);
        for (unsigned j = 0; j <= across; ++j)
        {
            const float r = 22.0f + 6.0f * float(j) / float(across);
            m.addVertex(-r * std::cos(a), height + 0.01f * float((i * 7 + j * 3) % 11), r * std::sin(a));
        }
    }
    for (unsigned i = 0; i < ALONG; ++i)
        for (unsigned j = 0; j < across; ++j)
        {
            const unsigned a = i * (across + 1) + j, b = a + 1, c = a + across + 2, d = a + across + 1;
            if (lookUp)
            {
                m.addTriFace(a, c, b, false);
                m.addTriFace(a, d, c, false);
            }
            else
            {
                m.addTriFace(a, b, c, false);
                m.addTriFace(a, c, d, false);
            }
        }
    m.computeEdges(false);
    m.computeVE(true);
    m.checkMeshState();
}

void selectStrip(editMeshNode& node, unsigned across)
{
    for (unsigned i = 0; i <= ALONG; ++i)
        for (unsigned j = 0; j < STRIP_ROWS; ++j)
            node.getEditMesh().selectVert(i * (across + 1) + j);
}

void restrictedRelax(benchmark::State& state)
{
    const unsigned across = unsigned(state.range(0));
    editMeshNode node;
    for (auto _ : state)
    {
        state.PauseTiming();
        buildBand(node, across);
        selectStrip(node, across);
        state.ResumeTiming();
        RIR::ORTHOENGINE::smoothMarkedVertices(&node, 1000, true);
        benchmark::DoNotOptimize(node.getEditMesh().vPos(0));
    }
    // The strip's vertices moved, the others stayed.
    editMeshNode unrelaxed;
    buildBand(unrelaxed, across);
    unsigned moved = 0, strayed = 0;
    for (unsigned v = 0; v < node.vn(); ++v)
        if (!(node.getEditMesh().vPos(v) == unrelaxed.getEditMesh().vPos(v)))
            ++(v % (across + 1) < STRIP_ROWS ? moved : strayed);
    if (moved == 0 || strayed != 0)
        state.SkipWithError("the relax did not move the strip alone");
    state.counters["moved"] = double(moved);
    state.counters["faces"] = double(node.getEditMesh().fn());
}

// The arches (the upper above the occlusal plane looking down, the lower below looking up) with the
// Parallel bases built on them.
struct archPair
{
    archPair()
    {
        buildBand(upper, ACROSS, 6.0f, false);
        buildBand(lower, ACROSS, -6.0f, true);
        step.setUpperArchFromBorder(&upper);
        step.setLowerArchFromBorder(&lower);
        step.buildBase(virtualBaseComputation::PARALLEL, true, false);
    }
    // 167 cells across: 501,000 faces.
    static constexpr unsigned ACROSS = 167;
    editMeshNode upper, lower;
    virtualBaseComputation step;
};

void wholePipelinePerArch(benchmark::State& state)
{
    archPair arches;
    const bool lower = state.range(0) != 0;
    editMeshNode output;
    // The pipeline's "smooth" lines are not the benchmark's output.
    std::ostringstream trace;
    std::streambuf* kept = std::cout.rdbuf(trace.rdbuf());
    for (auto _ : state)
    {
        output.getEditMesh().clear();
        arches.step.makeArchBaseMesh(lower ? &arches.lower : &arches.upper,
                                     lower ? arches.step.lowerWorkPtr : arches.step.upperWorkPtr, &output, nullptr,
                                     lower);
        benchmark::DoNotOptimize(output.getEditMesh().fn());
    }
    std::cout.rdbuf(kept);
    const editMeshNode& arch = lower ? arches.lower : arches.upper;
    if (!(output.getEditMesh().fn() > arch.getEditMesh().fn() && roveze_test::isClosed(output.getEditMesh()) &&
          roveze_test::eulerOfReferenced(output.getEditMesh()) == 2))
        state.SkipWithError("the pipeline did not weld a base to the arch into a closed model");
    state.counters["arch faces"] = double(arches.upper.getEditMesh().fn());
    state.counters["output faces"] = double(output.getEditMesh().fn());
}

} // namespace

// 333 and 33 cells across: 999,000 and 99,000 faces.
BENCHMARK(restrictedRelax)->Arg(333)->Arg(33)->Unit(benchmark::kMillisecond)->Iterations(3);
// 0 the upper arch, 1 the lower.
BENCHMARK(wholePipelinePerArch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
