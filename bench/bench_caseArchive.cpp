// The case archive and the tablet-viewer file of the full case of bench/fullCase.h: the archive saved
// with the set-ups and opened again (both arches, every segmentation model), the tablet file written
// (each arch reduced from 500,000 to 50,000 faces) and opened. Reports the wall time and the growth of
// the process's peak resident memory (peak_MiB; 0 when an earlier run already reached that peak, so run
// one filter at a time); the files the opens read are written by a child process.
#include "bench/fullCase.h"
#include "platform/systemInfo.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace roveze_bench;

// Writes the full case's document at path in a child process, so that the peak measured here is the
// open's own.
bool writeInChild(caseFolder& folder, const std::string& path, bool archive)
{
    const pid_t writer = fork();
    if (writer == 0)
    {
        orthoWorkSheet sheet;
        buildCase(sheet, *folder.app);
        std::_Exit((archive ? sheet.writeOrthoFile(path, true) : sheet.writeOrthoIpadFile(path)) ? 0 : 1);
    }
    int status = 1;
    return writer > 0 && waitpid(writer, &status, 0) == writer && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double facesOf(orthoWorkSheet& sheet)
{
    orthoModelSet* set = sheet.getOrthoModelSet(0);
    double faces = double(set->getMesh(0, false)->fn() + set->getMesh(1, false)->fn());
    for (setupDescriptor& setup : set->setups)
        for (modelDataBase* store : {&setup.segmentation.teeth, &setup.segmentation.plugs, &setup.segmentation.gingiva})
            for (unsigned k = 0; k < store->modelCount(); ++k)
                faces += double(store->getModel(k)->fn());
    return faces;
}

void BM_saveCaseArchive(benchmark::State& state)
{
    caseFolder folder;
    orthoWorkSheet sheet;
    buildCase(sheet, *folder.app);
    const std::string path = folder.root + "/case.ortho";
    const long before = RIR::PLATFORM::peakResidentKiB();
    bool saved = true;
    for (auto _ : state)
        saved = sheet.writeOrthoFile(path, true) && saved;
    state.counters["peak_MiB"] = double(RIR::PLATFORM::peakResidentKiB() - before) / 1024.0;
    state.counters["saved"] = saved ? 1 : 0;
    state.counters["MiB"] = double(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_saveCaseArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_openCaseArchive(benchmark::State& state)
{
    caseFolder folder;
    const std::string path = folder.root + "/case.ortho";
    if (!writeInChild(folder, path, true))
    {
        state.SkipWithError("the archive could not be written");
        return;
    }
    const long before = RIR::PLATFORM::peakResidentKiB();
    double faces = 0;
    for (auto _ : state)
    {
        orthoWorkSheet sheet;
        sheet.setApplication(folder.app.get());
        const unsigned answer = sheet.openOrthoFile(path, 0);
        faces = facesOf(sheet);
        state.counters["opened"] = answer == orthoWorkSheet::MESSAGE_OPENED ? 1 : 0;
    }
    state.counters["peak_MiB"] = double(RIR::PLATFORM::peakResidentKiB() - before) / 1024.0;
    state.counters["faces"] = faces;
    folder.app->runPostedJobs();
}
BENCHMARK(BM_openCaseArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_writeTabletFile(benchmark::State& state)
{
    caseFolder folder;
    orthoWorkSheet sheet;
    buildCase(sheet, *folder.app);
    const std::string path = folder.root + "/case.orthoipad";
    const long before = RIR::PLATFORM::peakResidentKiB();
    bool written = true;
    for (auto _ : state)
        written = sheet.writeOrthoIpadFile(path) && written;
    state.counters["peak_MiB"] = double(RIR::PLATFORM::peakResidentKiB() - before) / 1024.0;
    state.counters["written"] = written ? 1 : 0;
    state.counters["MiB"] = double(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_writeTabletFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_openTabletFile(benchmark::State& state)
{
    caseFolder folder;
    const std::string path = folder.root + "/case.orthoipad";
    if (!writeInChild(folder, path, false))
    {
        state.SkipWithError("the tablet file could not be written");
        return;
    }
    const long before = RIR::PLATFORM::peakResidentKiB();
    double faces = 0;
    for (auto _ : state)
    {
        orthoWorkSheet sheet;
        sheet.setApplication(folder.app.get());
        const unsigned answer = sheet.openOrthoIpadFile(path, 0);
        faces = facesOf(sheet);
        state.counters["opened"] = answer == orthoWorkSheet::MESSAGE_OPENED ? 1 : 0;
    }
    state.counters["peak_MiB"] = double(RIR::PLATFORM::peakResidentKiB() - before) / 1024.0;
    state.counters["faces"] = faces;
    folder.app->runPostedJobs();
}
BENCHMARK(BM_openTabletFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
