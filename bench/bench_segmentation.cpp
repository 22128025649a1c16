// The tooth segmentation on an arch of 500,000 faces with 14 crowns in a row, 2.5 apart so that
// neighbouring outlines overlap: one click of the outline path (its region prepared once, as the drawing
// step prepares it per tooth), the merge of the 14 drawn outlines, the segmentation job (cut, gum hole
// filling, stitching, roots) and the roots of 14 cut crowns. Then on a realistic pair of 180,000 faces
// (scripts/generate-arch-scans --variant real, 14 crowns per arch, generated at the start): the eight
// clicks round one crown's foot, the merge of the upper arch's 14 outlines and the job on its 14 teeth.
// Wall time and the growth of the peak resident memory above the start of each row (peak_MiB); the jobs
// also give the processor time of their worker (worker_cpu_ms: the process's less the main thread's), which
// a busy machine does not stretch as it stretches the wall time.
#include "app/segmentation/cutToothPolylineParam.h"
#include "app/segmentation/toothRoots.h"
#include "bench/peakMemory.h"
#include "tests/app/segmentation/generatedArchSegmentation.h"
#include "tests/app/segmentation/segmentationJobFixture.h"
#include "tests/support/tempFolder.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <utility>

namespace
{

using namespace segmentation_test;

const unsigned TEETH = 14;
const float SPACING = 2.5f, CELL = 0.04f;

// 1000 x 250 cells of two triangles: 500,000 faces, 40 x 10 in size, a crown every 2.5 along y = 5.
std::unique_ptr<roveze_test::bumpyArch> arch500k()
{
    std::vector<point3<float>> crowns;
    for (unsigned k = 0; k < TEETH; ++k)
        crowns.emplace_back(3.75f + SPACING * float(k), 5.0f, 0.0f);
    return std::make_unique<roveze_test::bumpyArch>(1000, 250, CELL, crowns);
}

std::vector<unsigned> allCrowns()
{
    std::vector<unsigned> bumps;
    for (unsigned k = 0; k < TEETH; ++k)
        bumps.push_back(k);
    return bumps;
}

double grownMiB(double before)
{
    return roveze_bench::peakMiB() - before;
}

double cpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The processor time of the process less that of the calling thread, from construction on.
struct otherThreadsClock
{
    double process = cpuMs(CLOCK_PROCESS_CPUTIME_ID), self = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    double ms() const
    {
        return (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - process) - (cpuMs(CLOCK_THREAD_CPUTIME_ID) - self);
    }
};

// The faces of every tooth together, and of the gum, that a job left in S.
std::pair<double, double> teethAndGumFaces(const toothSegmentationDescriptor& S)
{
    double teeth = 0;
    for (unsigned k = 0; k < unsigned(S.teeth.modelCount()); ++k)
        teeth += double(S.teeth.getModel(k)->fn());
    return {teeth, double(S.gingiva.getModel(0)->fn())};
}

// One click: the path from the previous control point to the new one along the crease round a crown,
// on the region the drawing step prepares for that tooth (2.4 times the crown's width round it).
void BM_toothPathClick(benchmark::State& state)
{
    const std::unique_ptr<roveze_test::bumpyArch> arch = arch500k();
    cutToothPolylineParam param;
    const point3<float> centre = arch->centres[6];
    param.setRegion(arch->node, RIR::MATH::sphere3<float>(centre, 2.4f * 1.2f));
    const std::vector<float> unmarked = param.curvature;
    const double before = roveze_bench::startPeak();
    std::size_t points = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        param.curvature = unmarked;
        state.ResumeTiming();
        std::vector<point3<float>> path;
        computeToothPath(param, centre + point3<float>(1.1f, 0, 0), centre + point3<float>(0, 1.1f, 0), path);
        points = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    if (points < 2)
        state.SkipWithError("the click found no path");
    state.counters["peak_MiB"] = grownMiB(before);
    state.counters["region_faces"] = double(param.region.fn());
    state.counters["path_points"] = double(points);
}
BENCHMARK(BM_toothPathClick)->Unit(benchmark::kMillisecond)->UseRealTime();

// Showing a tooth: the region cut from the arch, decimated and given its curvature.
void BM_toothPathRegion(benchmark::State& state)
{
    const std::unique_ptr<roveze_test::bumpyArch> arch = arch500k();
    cutToothPolylineParam param;
    const double before = roveze_bench::startPeak();
    for (auto _ : state)
        param.setRegion(arch->node, RIR::MATH::sphere3<float>(arch->centres[6], 2.4f * 1.2f));
    if (param.region.fn() == 0 || param.curvature.size() != param.region.vn())
        state.SkipWithError("no region with its curvature was made");
    state.counters["peak_MiB"] = grownMiB(before);
    state.counters["region_faces"] = double(param.region.fn());
}
BENCHMARK(BM_toothPathRegion)->Unit(benchmark::kMillisecond)->UseRealTime();

// The acceptance step's merge of the 14 drawn outlines into the network.
void BM_mergeFourteenOutlines(benchmark::State& state)
{
    const std::unique_ptr<roveze_test::bumpyArch> arch = arch500k();
    const double before = roveze_bench::startPeak();
    std::size_t cycles = 0, edges = 0;
    for (auto _ : state)
    {
        std::vector<polylineDescriptor> pieces;
        std::vector<RIR::CADENGINE::edge> joins;
        RIR::CADENGINE::mergeMutiplePolylineDescriptor merge =
            roveze_test::mergeRecord(*arch, allCrowns(), 0.3f, pieces, joins);
        RIR::CADENGINE::mergeMutiplePolyline(merge);
        cycles = merge.cycles.size();
        edges = joins.size();
    }
    // An outline round each crown.
    if (cycles < TEETH || edges == 0)
        state.SkipWithError("the outlines were not merged into a network round every crown");
    state.counters["peak_MiB"] = grownMiB(before);
    state.counters["cycles"] = double(cycles);
    state.counters["edges"] = double(edges);
}
BENCHMARK(BM_mergeFourteenOutlines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The segmentation job of 14 teeth on the arch, from the accepted network to the case's teeth, plugs,
// gum and roots.
void BM_segmentationJob(benchmark::State& state)
{
    const std::unique_ptr<roveze_test::bumpyArch> arch = arch500k();
    editMeshNode gum;
    gum.clone(&arch->node);
    standUp(gum);
    std::vector<int> slots;
    for (unsigned k = 0; k < TEETH; ++k)
        slots.push_back(int(k + 1));
    const double before = roveze_bench::startPeak();
    int result = -1;
    double plugs = 0, workerMs = 0;
    std::pair<double, double> faces;
    for (auto _ : state)
    {
        state.PauseTiming();
        caseApplication app;
        toothSegmentationDescriptor w;
        setArch(app.sheet, gum);
        accept(w, *arch, gum, allCrowns(), slots);
        segmentationJob job;
        job.app = &app;
        job.working = &w;
        std::vector<RIR::PLATFORM::messageBoxRecord> boxes;
        state.ResumeTiming();
        const otherThreadsClock clock;
        result = runOnWorker(app, job, boxes);
        workerMs += clock.ms();
        state.PauseTiming();
        const toothSegmentationDescriptor& S = app.sheet.getOrthoModelSet(0)->setups[0].segmentation;
        plugs = double(S.plugs.presentCount());
        faces = teethAndGumFaces(S);
        state.ResumeTiming();
    }
    if (result != SEGMENTATION_DONE || plugs != TEETH)
        state.SkipWithError("the job did not separate every tooth");
    state.counters["peak_MiB"] = grownMiB(before);
    state.counters["done"] = result == SEGMENTATION_DONE ? 1 : 0;
    state.counters["plugs"] = plugs;
    state.counters["teeth_faces"] = faces.first;
    state.counters["gum_faces"] = faces.second;
    state.counters["worker_cpu_ms"] = workerMs / double(state.iterations());
}
BENCHMARK(BM_segmentationJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The roots of 14 crowns cut from the arch (each crown's faces within 1.2 of its centre).
void BM_buildToothRoots(benchmark::State& state)
{
    const std::unique_ptr<roveze_test::bumpyArch> arch = arch500k();
    case_test::testApplication app;
    toothSegmentationDescriptor d;
    const RIR::MESH::editMesh& m = arch->node.getEditMesh();
    std::vector<std::vector<unsigned>> faces(TEETH);
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        const point3<float> c = roveze_test::faceCentre(m, f);
        const unsigned k = unsigned(std::max(0.0f, (c.x - 3.75f) / SPACING + 0.5f));
        if (k < TEETH && roveze_test::planeDistance(c, arch->centres[k]) < 1.2f)
            faces[k].push_back(f);
    }
    for (unsigned k = 0; k < TEETH; ++k)
    {
        d.toothIds.push_back(int(k + 1));
        editMeshNode& tooth = *d.teeth.getModel(k);
        tooth.getEditMesh().subset(m, faces[k]);
        tooth.getEditMesh().computeEdges(false);
        tooth.getEditMesh().computeVE(true);
        standUp(tooth);
    }
    const double before = roveze_bench::startPeak();
    for (auto _ : state)
        buildToothRoots(app, d, 0);
    for (unsigned k = 0; k < TEETH; ++k)
        if (d.rootedTeeth.getModel(k)->fn() <= d.teeth.getModel(k)->fn())
        {
            state.SkipWithError("a crown got no root");
            break;
        }
    state.counters["peak_MiB"] = grownMiB(before);
    state.counters["crown_faces"] = double(d.teeth.getModel(0)->fn());
    state.counters["rooted_faces"] = double(d.rootedTeeth.getModel(0)->fn());
}
BENCHMARK(BM_buildToothRoots)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The realistic pair, generated once; its upper arch placed as the local origin places it.
struct realisticArch
{
    realisticArch()
    {
        roveze_test::archScanRequest request;
        request.variants = "real";
        request.upperCrowns = request.lowerCrowns = int(TEETH);
        request.faces = 180000;
        ok = roveze_test::generateArchScans(folder.path(), request, why) &&
             placeGeneratedArch(folder.path(), 0, arch, why);
    }
    roveze_test::tempFolder folder;
    placedArch arch;
    bool ok = false;
    std::string why;
};

// The realistic upper arch; null, the benchmark skipped with the reason, when it could not be made.
placedArch* realistic(benchmark::State& state)
{
    static realisticArch pair;
    if (!pair.ok)
        state.SkipWithError(pair.why.c_str());
    return pair.ok ? &pair.arch : nullptr;
}

// A person's eight clicks round the foot of the upper left first molar, each joined to the one before by
// the drawing step's path on the region the step prepares for it.
void BM_realToothOutline(benchmark::State& state)
{
    placedArch* arch = realistic(state);
    if (!arch)
        return;
    const double before = roveze_bench::startPeak();
    std::size_t points = 0;
    for (auto _ : state)
        points = drawnOutline(*arch, 26, arch->node).controlPoints.size();
    if (points < 8)
        state.SkipWithError("the clicks gave no outline");
    state.counters["peak_MiB"] = grownMiB(before);
    state.counters["arch_faces"] = double(arch->node.fn());
    state.counters["outline_points"] = double(points);
}
BENCHMARK(BM_realToothOutline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The acceptance step's merge of the upper arch's 14 drawn outlines into the network.
void BM_realMergeFourteenOutlines(benchmark::State& state)
{
    placedArch* arch = realistic(state);
    if (!arch)
        return;
    separation s(*arch);
    const double before = roveze_bench::startPeak();
    for (auto _ : state)
        s.merge();
    if (s.w.cycles.size() < TEETH)
        state.SkipWithError("the outlines were not merged into a network round every crown");
    state.counters["peak_MiB"] = grownMiB(before);
    state.counters["cycles"] = double(s.w.cycles.size());
    state.counters["pieces"] = double(s.w.trimLineManager.polylineCount());
}
BENCHMARK(BM_realMergeFourteenOutlines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The segmentation job of the upper arch's 14 teeth, from the accepted network to the case's teeth,
// plugs, gum and roots.
void BM_realSegmentationJob(benchmark::State& state)
{
    placedArch* arch = realistic(state);
    if (!arch)
        return;
    const double before = roveze_bench::startPeak();
    int result = -1;
    double teeth = 0, workerMs = 0;
    std::pair<double, double> faces;
    for (auto _ : state)
    {
        state.PauseTiming();
        separation s(*arch);
        s.merge();
        state.ResumeTiming();
        const otherThreadsClock clock;
        result = s.run();
        workerMs += clock.ms();
        state.PauseTiming();
        teeth = double(s.S().teeth.presentCount());
        faces = teethAndGumFaces(s.S());
        state.ResumeTiming();
    }
    if (result != SEGMENTATION_DONE || teeth != TEETH)
        state.SkipWithError("the job did not separate every tooth");
    state.counters["peak_MiB"] = grownMiB(before);
    state.counters["done"] = result == SEGMENTATION_DONE ? 1 : 0;
    state.counters["teeth"] = teeth;
    state.counters["teeth_faces"] = faces.first;
    state.counters["gum_faces"] = faces.second;
    state.counters["worker_cpu_ms"] = workerMs / double(state.iterations());
}
BENCHMARK(BM_realSegmentationJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
