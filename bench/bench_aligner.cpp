// The aligner of one stage: the generator's ideal lower arch of 180,000 faces (scripts/generate-arch-scans,
// made at the start) trimmed along the gum round its crowns, at 0.75 mm with the default clearance and
// reduced towards the model's face count as the job asks; then the whole job's geometry for 2 x 20 stages
// (the same arch each time, as the job makes one after another).
// Targets: one aligner within 2 s and 500 MB of peak resident memory. Each result is checked: closed and
// consistently oriented, its volume positive. Wall time and the growth of the peak resident memory
// (peak_MiB); run one filter at a time for the peaks.
#include "bench/peakMemory.h"
#include "engine/algo/alignerShell.h"
#include "tests/engine/algo/alignerArch.h"
#include "tests/engine/algo/alignerShellChecks.h"

#include <benchmark/benchmark.h>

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

} // namespace
