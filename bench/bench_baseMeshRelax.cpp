// The relax a base construction runs along the seam between arch and base: 1000 passes of
// smoothMarkedVertices over a strip of three vertex rows (1,501 vertices each) at one border of a
// U-shaped band of 1,000,000 and of 100,000 faces. The passes after the first follow the strip, so
// the two sizes stay within 1.5 times of each other.
#include "app/bases/baseMeshUtilities.h"

#include "engine/mesh/editMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>

using RIR::MESH::EDITING::editMeshNode;

namespace
{

constexpr unsigned ALONG = 1500;
constexpr unsigned STRIP_ROWS = 3;

// ALONG x across cells of two triangles on a half ring of radius 22 to 28; the strip selected.
void buildBand(editMeshNode& node, unsigned across)
{
    RIR::MESH::editMesh& m = node.getEditMesh();
    m.clear();
    for (unsigned i = 0; i <= ALONG; ++i)
    {
        const float a = 3.14159265f * float(i) / float(ALONG);
        for (unsigned j = 0; j <= across; ++j)
        {
            const float r = 22.0f + 6.0f * float(j) / float(across);
            m.addVertex(-r * std::cos(a), 0.01f * float((i * 7 + j * 3) % 11), r * std::sin(a));
        }
    }
    for (unsigned i = 0; i < ALONG; ++i)
        for (unsigned j = 0; j < across; ++j)
        {
            const unsigned a = i * (across + 1) + j, b = a + 1, c = a + across + 2, d = a + across + 1;
            m.addTriFace(a, b, c, false);
            m.addTriFace(a, c, d, false);
        }
    m.computeEdges(false);
    m.computeVE(true);
    m.checkMeshState();
    for (unsigned i = 0; i <= ALONG; ++i)
        for (unsigned j = 0; j < STRIP_ROWS; ++j)
            m.selectVert(i * (across + 1) + j);
}

void restrictedRelax(benchmark::State& state)
{
    const unsigned across = unsigned(state.range(0));
    editMeshNode node;
    buildBand(node, across);
    for (auto _ : state)
    {
        state.PauseTiming();
        buildBand(node, across);
        state.ResumeTiming();
        RIR::ORTHOENGINE::smoothMarkedVertices(&node, 1000, true);
        benchmark::DoNotOptimize(node.getEditMesh().vPos(0));
    }
    state.counters["faces"] = double(node.getEditMesh().fn());
}

} // namespace

// 333 and 33 cells across: 999,000 and 99,000 faces.
BENCHMARK(restrictedRelax)->Arg(333)->Arg(33)->Unit(benchmark::kMillisecond)->Iterations(3);
