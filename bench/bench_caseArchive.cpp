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

enum DOCUMENT
{
    CASE_ARCHIVE,
    TABLET_FILE,
};

std::string pathIn(const caseFolder& folder, DOCUMENT document)
{
    return folder.root + (document == CASE_ARCHIVE ? "/case.ortho" : "/case.orthoipad");
}

// The archive with the set-ups, or the tablet file with each arch reduced to the face limit.
bool write(orthoWorkSheet& sheet, const std::string& path, DOCUMENT document)
{
    return document == CASE_ARCHIVE ? sheet.writeOrthoFile(path, true) : sheet.writeOrthoIpadFile(path);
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

void BM_write(benchmark::State& state, DOCUMENT document)
{
    caseFolder folder;
    orthoWorkSheet sheet;
    buildCase(sheet, *folder.app);
    const std::string path = pathIn(folder, document);
    const long before = RIR::PLATFORM::peakResidentKiB();
    bool written = true;
    for (auto _ : state)
        written = write(sheet, path, document) && written;
    if (!written || std::filesystem::file_size(path) == 0)
        state.SkipWithError("the file was not written");
    state.counters["peak_MiB"] = double(RIR::PLATFORM::peakResidentKiB() - before) / 1024.0;
    state.counters["written"] = written ? 1 : 0;
    state.counters["MiB"] = double(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}
BENCHMARK_CAPTURE(BM_write, caseArchive, CASE_ARCHIVE)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_write, tabletFile, TABLET_FILE)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_open(benchmark::State& state, DOCUMENT document)
{
    caseFolder folder;
    const std::string path = pathIn(folder, document);
    // A child process writes the file, so that the peak measured here is the open's own.
    const pid_t writer = fork();
    if (writer == 0)
    {
        orthoWorkSheet sheet;
        buildCase(sheet, *folder.app);
        std::_Exit(write(sheet, path, document) ? 0 : 1);
    }
    int status = 1;
    if (writer < 0 || waitpid(writer, &status, 0) != writer || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        state.SkipWithError("the file could not be written");
        return;
    }
    const long before = RIR::PLATFORM::peakResidentKiB();
    double faces = 0;
    bool opened = true;
    for (auto _ : state)
    {
        orthoWorkSheet sheet;
        sheet.setApplication(folder.app.get());
        const unsigned answer =
            document == CASE_ARCHIVE ? sheet.openOrthoFile(path, 0) : sheet.openOrthoIpadFile(path, 0);
        faces = facesOf(sheet);
        opened = answer == orthoWorkSheet::MESSAGE_OPENED && opened;
        state.counters["opened"] = answer == orthoWorkSheet::MESSAGE_OPENED ? 1 : 0;
    }
    if (!opened || faces == 0)
        state.SkipWithError("the file did not open with its models");
    state.counters["peak_MiB"] = double(RIR::PLATFORM::peakResidentKiB() - before) / 1024.0;
    state.counters["faces"] = faces;
    folder.app->runPostedJobs();
}
BENCHMARK_CAPTURE(BM_open, caseArchive, CASE_ARCHIVE)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_open, tabletFile, TABLET_FILE)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
