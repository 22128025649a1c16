// The CAD engine's closing operations on model-sized meshes: cut-and-close of an arch-like model
// of 180,000 faces (one mesh, and a leader with 10 stage versions) and the interproximal
// reduction of a 30,000-face tooth. Each run reports the growth of the process's peak resident
// memory (peak_MiB; 0 when an earlier run already reached that peak, so run one filter at a time).
#include "common/cadengine/cadEngine.h"
#include "common/cadengine/cutAndClose.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;

double peakMiB()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 6, "VmHWM:") == 0)
            return double(std::atol(line.c_str() + 6)) / 1024.0;
    return 0;
}

// A sphere of around x along cells stretched to arch size and bent into a horseshoe, the faces
// reaching below y = 0 deleted and their corners selected (as the cut-and-close tool leaves them).
void makeCutModel(editMeshNode& node, unsigned around, unsigned along, const point3<float>& size, float bend)
{
    editMesh& m = node.getEditMesh();
    m.makeSphere(around, along);
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        point3<float>& p = m.vPos(v);
        p = point3<float>(p.x * 2 * size.x, p.y * 2 * size.y, p.z * 2 * size.z);
        p.z += bend * p.x * p.x;
    }
    m.deselectAllVertices();
    std::vector<unsigned> corners;
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        bool below = false;
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            below = below || m.vPos(m.F2V(f, k)).y < 0.0f;
        if (!below)
            continue;
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            corners.push_back(m.F2V(f, k));
        m.deleteFace(f);
    }
    for (unsigned v : corners)
        m.selectVert(v);
    m.computeEdges(false);
    m.computeVE(true);
}

void cutModel(editMeshNode& node)
{
    makeCutModel(node, 600, 600, point3<float>(25, 10, 20), 0.03f);
}

void BM_cutAndCloseArch(benchmark::State& state)
{
    editMeshNode input;
    cutModel(input);
    const double before = peakMiB();
    for (auto _ : state)
    {
        editMeshNode result;
        benchmark::DoNotOptimize(RIR::CADENGINE::cutAndClose(input, point3<float>(0, 1, 0), result));
        state.counters["faces_out"] = double(result.getEditMesh().fn());
    }
    state.counters["faces_in"] = double(input.getEditMesh().fn() - input.getEditMesh().getDelFn());
    state.counters["peak_MiB"] = peakMiB() - before;
}
BENCHMARK(BM_cutAndCloseArch)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_cutAndCloseArchStages(benchmark::State& state)
{
    editMeshNode leader;
    cutModel(leader);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<std::unique_ptr<editMeshNode>> stages;
        std::vector<editMeshNode*> list;
        for (int i = 0; i <= 10; ++i)
        {
            stages.push_back(std::make_unique<editMeshNode>());
            stages.back()->clone(&leader);
            editMesh& m = stages.back()->getEditMesh();
            for (unsigned v = 0; v < m.vn(); ++v)
                m.vPos(v).x += 0.01f * float(i);
            list.push_back(stages.back().get());
        }
        const double before = peakMiB();
        state.ResumeTiming();
        benchmark::DoNotOptimize(RIR::CADENGINE::cutAndClose(list, point3<float>(0, 1, 0)));
        state.counters["peak_MiB"] = peakMiB() - before;
    }
}
BENCHMARK(BM_cutAndCloseArchStages)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_interproximalReduction(benchmark::State& state)
{
    editMeshNode tooth;
    makeCutModel(tooth, 200, 300, point3<float>(4, 5, 4), 0.0f);
    editMesh& m = tooth.getEditMesh();
    m.deselectAllVertices();
    for (unsigned f = 0; f < m.fn(); ++f)
        if (!m.isFaceDeleted(f) && m.getFaceBarycenter(f).x > 2.5f)
            m.selectFace(f);
    const RIR::MATH::plane3<float> blade(point3<float>(1, 0, 0), 3.6f);
    const double before = peakMiB();
    for (auto _ : state)
    {
        editMeshNode out;
        state.counters["reduced"] = RIR::CADENGINE::cadEngine::computeIPR(tooth, blade, out, "") ? 1 : 0;
    }
    state.counters["faces_in"] = double(m.fn() - m.getDelFn());
    state.counters["peak_MiB"] = peakMiB() - before;
}
BENCHMARK(BM_interproximalReduction)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
