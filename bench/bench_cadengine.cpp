// The CAD engine's closing operations on model-sized meshes: cut-and-close of an arch-like model
// of 180,000 faces (one mesh, and a leader with 10 stage versions), of the generator's 180,000-face
// scans of each kind as a scanner leaves them (both arches, three planes), and the interproximal
// reduction of a 30,000-face tooth. Each run reports the growth of the process's peak resident
// memory (peak_MiB; 0 when an earlier run already reached that peak, so run one filter at a time).
#include "bench/peakMemory.h"
#include "common/cadengine/cadEngine.h"
#include "common/cadengine/cutAndClose.h"
#include "common/cadengine/gumHoleFilling.h"
#include "common/cadengine/outlineCycles.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/common/cadengine/closingChecks.h"
#include "tests/common/cadengine/generatorScans.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

using roveze_bench::peakMiB;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;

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
    bool closed = true;
    for (auto _ : state)
    {
        editMeshNode result;
        closed = RIR::CADENGINE::cutAndClose(input, point3<float>(0, 1, 0), result) == RIR::CADENGINE::HOLE_FILLING_OK &&
                 roveze_test::isClosedAndOriented(result.getEditMesh()) &&
                 roveze_test::eulerOfReferenced(result.getEditMesh()) == 2 && closed;
        state.counters["faces_out"] = double(result.getEditMesh().fn());
    }
    if (!closed)
        state.SkipWithError("the model was not closed into a solid");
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
        const bool closed = RIR::CADENGINE::cutAndClose(list, point3<float>(0, 1, 0)) == RIR::CADENGINE::HOLE_FILLING_OK;
        state.counters["peak_MiB"] = peakMiB() - before;
        // Every stage closed: no open border left on any.
        state.PauseTiming();
        for (std::size_t i = 0; closed && i < stages.size(); ++i)
            if (!roveze_test::isClosedAndOriented(stages[i]->getEditMesh()))
            {
                state.SkipWithError("a stage was not closed");
                break;
            }
        if (!closed)
            state.SkipWithError("the stages were not closed");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_cutAndCloseArchStages)->Unit(benchmark::kMillisecond)->Iterations(1);

// The generator's kinds of scan; the pair of each is written once into the bench's folder.
const char* const scanKinds[] = {"real", "palate", "tongue", "border", "crowns", "noise", "holes", "defects", "frame"};

std::string scanPair(const char* kind)
{
    const std::string folder = std::string("bench-scans-") + kind;
    static std::vector<std::string> written;
    if (std::find(written.begin(), written.end(), folder) == written.end() &&
        std::system(("mkdir -p '" + folder + "'").c_str()) == 0 &&
        roveze_test::writeGeneratedPair(folder, std::string("--variant ") + kind + " --faces 180000 --seed 1"))
        written.push_back(folder);
    return folder;
}

// Arguments: the kind, the arch (0 upper, 1 lower), the plane (0 at 15% of the height off the open side,
// 1 at 30%, 2 half a millimetre under the lowest crown's foot). Counters: closed (1 for a solid), the
// reason otherwise, the faces in and out, and the growth of the peak memory.
void BM_cutAndCloseScan(benchmark::State& state)
{
    const char* kind = scanKinds[state.range(0)];
    roveze_test::generatedScan scan;
    if (!roveze_test::readGeneratedScan(scanPair(kind), state.range(1) == 0 ? "upper" : "lower", scan))
    {
        state.SkipWithError("the generator's scan could not be written or read");
        return;
    }
    const double share[] = {0.15, 0.30};
    const float level = state.range(2) < 2 ? scan.bottom + float(share[state.range(2)]) * (scan.top - scan.bottom)
                                           : scan.lowestCrown - 0.5f;
    roveze_test::cutAcross(scan.mesh, scan.occlusal, level);
    const double before = peakMiB();
    for (auto _ : state)
    {
        editMeshNode result;
        std::vector<unsigned char> flags;
        RIR::CADENGINE::CUT_CLOSING why = RIR::CADENGINE::CUT_CLOSING::CLOSED;
        state.counters["closed"] =
            RIR::CADENGINE::cutAndClose(scan.mesh, scan.occlusal, result, flags, why) == RIR::CADENGINE::HOLE_FILLING_OK;
        state.counters["reason"] = double(int(why));
        state.counters["faces_out"] = double(result.getEditMesh().fn() - result.getEditMesh().getDelFn());
    }
    state.counters["faces_in"] = double(scan.mesh.getEditMesh().fn() - scan.mesh.getEditMesh().getDelFn());
    state.counters["peak_MiB"] = peakMiB() - before;
    state.SetLabel(std::string(kind) + (state.range(1) == 0 ? " upper" : " lower"));
    if (state.counters["closed"] != 1)
        state.SkipWithError(("the scan was not closed: reason " + std::to_string(int(state.counters["reason"]))).c_str());
}
BENCHMARK(BM_cutAndCloseScan)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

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
    bool reduced = true;
    for (auto _ : state)
    {
        editMeshNode out;
        reduced = RIR::CADENGINE::cadEngine::computeIPR(tooth, blade, out, "") && out.getEditMesh().fn() > 0 && reduced;
        state.counters["reduced"] = reduced ? 1 : 0;
    }
    if (!reduced)
        state.SkipWithError("the tooth was not reduced");
    state.counters["faces_in"] = double(m.fn() - m.getDelFn());
    state.counters["peak_MiB"] = peakMiB() - before;
}
BENCHMARK(BM_interproximalReduction)->Unit(benchmark::kMillisecond)->Iterations(3);

// A flat sheet of cells x cells squares of side step (two triangles each) with bumps of height 1.
void makeBumpySheet(editMeshNode& node, unsigned cells, float step, const std::vector<point3<float>>& bumps)
{
    editMesh& m = node.getEditMesh();
    for (unsigned y = 0; y <= cells; ++y)
        for (unsigned x = 0; x <= cells; ++x)
        {
            const float px = step * float(x), py = step * float(y);
            float z = 0;
            for (const point3<float>& b : bumps)
                z += std::exp(-((px - b.x) * (px - b.x) + (py - b.y) * (py - b.y)) / 0.05f);
            m.addVertex(px, py, z);
        }
    for (unsigned y = 0; y < cells; ++y)
        for (unsigned x = 0; x < cells; ++x)
        {
            const unsigned a = y * (cells + 1) + x;
            m.addTriFace(a, a + 1, a + cells + 2, true);
            m.addTriFace(a, a + cells + 2, a + cells + 1, true);
        }
    m.computeEdges(false);
    m.computeVE(true);
    m.computeBBox();
}

RIR::MESH::EDITING::MODIFIER::polylineDescriptor circleOn(editMeshNode& node, const point3<float>& c, float radius,
                                                          unsigned count)
{
    RIR::MESH::EDITING::MODIFIER::polylineDescriptor p;
    p.meshes.push_back(&node);
    for (unsigned k = 0; k < count; ++k)
    {
        const float a = 6.2831853f * float(k) / float(count);
        point3<float> q(c.x + radius * std::cos(a), c.y + radius * std::sin(a), 0), closest;
        float distance = 0;
        unsigned face = 0;
        node.getClosestPoint(q, 1e30f, distance, closest, face);
        p.controlPoints.emplace_back(closest, face, 0);
    }
    return p;
}

const unsigned ARCH_CELLS = 300;
const float ARCH_STEP = 0.05f;

// One tooth cut out of a 180,000-face arch along a closed outline of 32 points.
void BM_teethSegmentation(benchmark::State& state)
{
    editMeshNode arch, tooth, rest;
    makeBumpySheet(arch, ARCH_CELLS, ARCH_STEP, {point3<float>(7.5f, 7.5f, 0)});
    RIR::MESH::EDITING::MODIFIER::polylineDescriptor outline = circleOn(arch, point3<float>(7.5f, 7.5f, 0), 0.6f, 32);
    const double before = peakMiB();
    for (auto _ : state)
    {
        RIR::CADENGINE::cadEngine::teethDijkstraSegmentationParam param;
        param.mesh = &arch;
        param.toothMesh = &tooth;
        param.archMesh = &rest;
        param.polylines = {&outline};
        param.closedPolylines = {true};
        RIR::CADENGINE::cadEngine::teethDijkstraSegmentation(param);
    }
    if (tooth.getEditMesh().fn() == 0 || rest.getEditMesh().fn() == 0)
        state.SkipWithError("the tooth was not cut from the arch");
    state.counters["faces_in"] = double(arch.getEditMesh().fn());
    state.counters["tooth_faces"] = double(tooth.getEditMesh().fn());
    state.counters["peak_MiB"] = peakMiB() - before;
}
BENCHMARK(BM_teethSegmentation)->Unit(benchmark::kMillisecond)->Iterations(3);

// The geodesic record of the 180,000-face arch and one path of 1.0 beside the bump (0 exact, 2 Dijkstra).
void BM_geodesicPath(benchmark::State& state)
{
    editMeshNode arch;
    makeBumpySheet(arch, ARCH_CELLS, ARCH_STEP, {point3<float>(7.5f, 7.5f, 0)});
    const unsigned source = 140 * (ARCH_CELLS + 1) + 140, target = 140 * (ARCH_CELLS + 1) + 160;
    RIR::CADENGINE::cadEngine engine;
    const double before = peakMiB();
    std::size_t points = 0;
    for (auto _ : state)
    {
        RIR::CADENGINE::cadEngine::geodesicInfo info;
        info.algorithmType = int(state.range(0));
        engine.initGeodesicInfo(&arch, info);
        engine.initGeodesicAlgo(info);
        std::vector<RIR::CADENGINE::cadEngine::geodesicVert> path;
        engine.computeGeodesicPath(info, &arch, source, target, path);
        points = path.size();
    }
    if (points < 2)
        state.SkipWithError("no path was found");
    state.counters["path_points"] = double(points);
    state.counters["peak_MiB"] = peakMiB() - before;
}
BENCHMARK(BM_geodesicPath)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The merge of 14 neighbouring outlines in a row, each within 0.1 of the next.
void BM_mergeOutlines(benchmark::State& state)
{
    editMeshNode arch;
    std::vector<point3<float>> centres;
    for (unsigned k = 0; k < 14; ++k)
        centres.push_back(point3<float>(1.0f + 0.95f * float(k), 7.5f, 0));
    makeBumpySheet(arch, ARCH_CELLS, ARCH_STEP, centres);
    RIR::CADENGINE::mergeMutiplePolylineDescriptor d;
    for (const point3<float>& c : centres)
        d.polylines.push_back(circleOn(arch, c, 0.45f, 32));
    std::vector<RIR::MESH::EDITING::MODIFIER::polylineDescriptor> pieces;
    std::vector<RIR::CADENGINE::edge> edges;
    d.mergeDistance = 0.15f;
    d.mesh = &arch;
    d.outPolylines = &pieces;
    d.outEdges = &edges;
    const double before = peakMiB();
    for (auto _ : state)
        RIR::CADENGINE::mergeMutiplePolyline(d);
    if (pieces.empty() || edges.empty())
        state.SkipWithError("the outlines were not merged");
    state.counters["pieces"] = double(pieces.size());
    state.counters["edges"] = double(edges.size());
    state.counters["peak_MiB"] = peakMiB() - before;
}
BENCHMARK(BM_mergeOutlines)->Unit(benchmark::kMillisecond)->Iterations(1);

// The 180,000-face arch with 14 tooth openings of radius 0.6 in two rows, each closed along an
// outline of 200 points just outside it.
void BM_gumHoleFilling(benchmark::State& state)
{
    editMeshNode arch, gum;
    std::vector<point3<float>> centres;
    for (unsigned k = 0; k < 14; ++k)
        centres.push_back(point3<float>(1.5f + 2.0f * float(k % 7), k < 7 ? 4.0f : 11.0f, 0));
    makeBumpySheet(arch, ARCH_CELLS, ARCH_STEP, {});
    gum.clone(&arch);
    std::vector<std::vector<point3<float>>> outlines;
    for (const point3<float>& c : centres)
    {
        roveze_test::cutFacesWhere(gum.getEditMesh(),
                                   [&c](const point3<float>& p) { return (p - c).length() < 0.6f; });
        outlines.emplace_back();
        for (unsigned k = 0; k < 200; ++k)
        {
            const float a = 6.2831853f * float(k) / 200.0f;
            outlines.back().push_back(point3<float>(c.x + 0.63f * std::cos(a), c.y + 0.63f * std::sin(a), 0));
        }
    }
    gum.getEditMesh().deselectAllVertices();
    editMeshNode closed, open;
    std::vector<editMeshNode> plugs;
    std::vector<std::vector<point3<float>>> stitched;
    const double before = peakMiB();
    int result = 0;
    for (auto _ : state)
        result = RIR::CADENGINE::gumHoleFilling(gum, outlines, point3<float>(0, 0, -1), arch, closed, open, plugs,
                                                stitched, 0.2f, nullptr);
    std::size_t plugFaces = 0;
    for (const editMeshNode& plug : plugs)
        plugFaces += plug.getEditMesh().fn();
    if (result != RIR::CADENGINE::GUM_HOLE_FILLING_OK || plugs.size() != centres.size())
        state.SkipWithError("the openings were not all filled");
    state.counters["faces_in"] = double(arch.getEditMesh().fn());
    state.counters["result"] = double(result);
    state.counters["plugs"] = double(plugs.size());
    state.counters["plug_faces"] = double(plugFaces);
    state.counters["peak_MiB"] = peakMiB() - before;
}
BENCHMARK(BM_gumHoleFilling)->Unit(benchmark::kMillisecond)->Iterations(1);

// A closed 40-point outline of radius 3 round the bump of the 180,000-face arch split into a copy
// (0 along edge paths, 1 through inserted points and exact paths), then the copy flooded from the
// bump's top without crossing the cut.
void BM_splitAlongPolyline(benchmark::State& state)
{
    editMeshNode arch;
    makeBumpySheet(arch, ARCH_CELLS, ARCH_STEP, {point3<float>(7.5f, 7.5f, 0)});
    const RIR::MESH::EDITING::MODIFIER::polylineDescriptor outline =
        circleOn(arch, point3<float>(7.5f, 7.5f, 0), 3.0f, 40);
    const unsigned seed = 2 * (150 * ARCH_CELLS + 150);
    const RIR::CADENGINE::cadEngine engine;
    const double before = peakMiB();
    std::size_t inside = 0, cut = 0;
    for (auto _ : state)
    {
        editMeshNode result;
        std::vector<std::vector<std::uint32_t>> segments;
        std::vector<std::uint32_t> cutEdges, faces;
        if (state.range(0) == 0)
            engine.splitMeshAlongPolyline(&arch, outline, &result, segments, cutEdges, nullptr);
        else
            engine.splitMeshAlongPolylineAccurate(&arch, outline, &result, segments, cutEdges, nullptr);
        engine.constrainedFloodFill(&result, seed, faces);
        inside = faces.size();
        cut = cutEdges.size();
    }
    // The bump's side of the cut: a part of the arch, bounded by the cut's edges.
    if (cut == 0 || inside == 0 || inside >= arch.getEditMesh().fn())
        state.SkipWithError("the arch was not split along the line");
    state.counters["cut_edges"] = double(cut);
    state.counters["faces_inside"] = double(inside);
    state.counters["peak_MiB"] = peakMiB() - before;
}
BENCHMARK(BM_splitAlongPolyline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
