// The aligner of one stage: the generator's ideal lower arch of 180,000 faces (scripts/generate-arch-scans,
// made at the start) trimmed along the gum round its crowns, at 0.75 mm with the default clearance and
// reduced towards the model's face count as the job asks; then the whole job's geometry for 2 x 20 stages
// (the same arch each time, as the job once made them, one after another), and the aligner job of 2 x 5 stages
// made one after another and several at once.
// Targets: one aligner within 2 s and 500 MB of peak resident memory. Each result is checked: closed and
// consistently oriented, its volume positive. Wall time and the growth of the peak resident memory
// (peak_MiB); run one filter at a time for the peaks.
#include "bench/peakMemory.h"
#include "engine/algo/alignerShell.h"
#include "engine/system/parallelTasks.h"
#include "tests/engine/algo/alignerArch.h"
#include "tests/engine/algo/alignerShellChecks.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{

using namespace RIR::MESH::ALGO;

// The arch, or null with the benchmark skipped.
const aligner_test::generatedArch* arch180k(benchmark::State& state)
{
    const aligner_test::generatedArch& arch = aligner_test::sharedArch("lower", 180000);
    if (arch.why.empty())
        return &arch;
    state.SkipWithError(arch.why.c_str());
    return nullptr;
}

alignerShellRequest request075(const aligner_test::generatedArch& arch)
{
    alignerShellRequest request;
    request.trimLine = arch.trimLine;
    request.thickness = 0.75f;
    request.clearance = 0.05f;
    request.occlusal = arch.occlusal;
    request.faceTarget = arch.model.faces.size();
    return request;
}

bool sound(const triangleWorkMesh& shell)
{
    return !shell.faces.empty() && aligner_test::closureFaults(shell).empty() && aligner_test::signedVolume(shell) > 0.0;
}

void BM_alignerOfOneStage(benchmark::State& state)
{
    const aligner_test::generatedArch* arch = arch180k(state);
    if (!arch)
        return;
    const alignerShellRequest request = request075(*arch);
    const double before = roveze_bench::peakMiB();
    triangleWorkMesh shell;
    alignerShellStatistics stats;
    for (auto _ : state)
        if (computeAlignerShell(arch->model, request, shell, &stats) != ALIGNER_SHELL_DONE)
            state.SkipWithError("no shell");
    if (!sound(shell))
        state.SkipWithError("the shell is not a closed oriented solid");
    state.counters["model_faces"] = double(arch->model.faces.size());
    state.counters["shell_faces"] = double(shell.faces.size());
    state.counters["sampled_faces"] = double(stats.facesSampled);
    state.counters["nodes"] = double(stats.nodesSampled);
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - before;
}
BENCHMARK(BM_alignerOfOneStage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_alignersOfTwoArchesOf20Stages(benchmark::State& state)
{
    const aligner_test::generatedArch* arch = arch180k(state);
    if (!arch)
        return;
    const alignerShellRequest request = request075(*arch);
    const double before = roveze_bench::peakMiB();
    for (auto _ : state)
        for (int stage = 0; stage < 40; ++stage)
        {
            triangleWorkMesh shell;
            if (computeAlignerShell(arch->model, request, shell) != ALIGNER_SHELL_DONE || !sound(shell))
                state.SkipWithError("a stage's shell failed");
        }
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - before;
}
BENCHMARK(BM_alignersOfTwoArchesOf20Stages)->Unit(benchmark::kMillisecond)->Iterations(1);

// The aligner job of 2 x stages stages (argument 0) of the same arch, as the job makes them: up to atOnce
// (argument 1; 0: alignerShellsAtOnce, as the job chooses) at a time, taken up in stage order. Each shell
// is checked, and each must be the first one to the bit, whatever ran beside it. peak_MiB: the job's peak
// resident memory above its start.
void BM_alignerJob(benchmark::State& state)
{
    const aligner_test::generatedArch* arch = arch180k(state);
    if (!arch)
        return;
    const alignerShellRequest request = request075(*arch);
    const std::size_t stages = 2 * std::size_t(state.range(0));
    const unsigned atOnce =
        state.range(1) > 0 ? unsigned(state.range(1)) : alignerShellsAtOnce(arch->model.faces.size());
    const double before = roveze_bench::startPeak();
    std::size_t kept = 0;
    for (auto _ : state)
    {
        std::vector<triangleWorkMesh> shells(stages);
        std::vector<ALIGNER_SHELL_RESULT> results(stages, ALIGNER_SHELL_EMPTY);
        triangleWorkMesh first;
        kept = RIR::SYSTEM::runTasksInOrderUntil(
            stages, atOnce,
            [&](std::size_t i)
            {
                results[i] = computeAlignerShell(arch->model, request, shells[i]);
                return results[i] == ALIGNER_SHELL_DONE;
            },
            [&](std::size_t i)
            {
                if (results[i] != ALIGNER_SHELL_DONE || !sound(shells[i]))
                    return false;
                if (i == 0)
                    first = std::move(shells[0]);
                else if (shells[i].vertices.size() != first.vertices.size() ||
                         shells[i].faces.size() != first.faces.size() ||
                         std::memcmp(shells[i].vertices.data(), first.vertices.data(),
                                     first.vertices.size() * sizeof(first.vertices[0])) != 0 ||
                         std::memcmp(shells[i].faces.data(), first.faces.data(),
                                     first.faces.size() * sizeof(first.faces[0])) != 0)
                    return false;
                shells[i] = triangleWorkMesh();
                return true;
            });
        if (kept != stages)
            state.SkipWithError("a stage's shell failed or differs from the first");
    }
    state.counters["stages"] = double(stages);
    state.counters["at_once"] = double(atOnce);
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - before;
}
BENCHMARK(BM_alignerJob)
    ->ArgNames({"stages", "atOnce"})
    ->Args({5, 1})
    ->Args({5, 2})
    ->Args({5, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
