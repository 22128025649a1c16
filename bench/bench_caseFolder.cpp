// A database case saved to its case folder and opened again: the full case of bench/fullCase.h, written
// as big-endian PLY beside case.xml. The open reads case.xml, both arches and every segmentation model.
// Reports the wall time and the growth of the process's peak resident memory (peak_MiB; 0 when an
// earlier run already reached that peak, so run one filter at a time); the case the open reads is
// written by a child process.
#include "bench/fullCase.h"
#include "platform/systemInfo.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace roveze_bench;

void BM_saveCaseFolder(benchmark::State& state)
{
    caseFolder folder;
    orthoWorkSheet sheet;
    buildCase(sheet, *folder.app);
    const long before = RIR::PLATFORM::peakResidentKiB();
    bool saved = true;
    for (auto _ : state)
        saved = sheet.saveCaseXml() && saved;
    if (!saved)
        state.SkipWithError("the case was not saved");
    state.counters["peak_MiB"] = double(RIR::PLATFORM::peakResidentKiB() - before) / 1024.0;
    state.counters["saved"] = saved ? 1 : 0;
}
BENCHMARK(BM_saveCaseFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_openCaseFolder(benchmark::State& state)
{
    caseFolder folder;
    // A child process writes the case, so that the peak measured here is the open's own.
    const pid_t writer = fork();
    if (writer == 0)
    {
        orthoWorkSheet sheet;
        buildCase(sheet, *folder.app);
        std::_Exit(sheet.saveCaseXml() && sheet.getWorkSheetFilename() == "C-00001//case.xml" ? 0 : 1);
    }
    int status = 1;
    if (writer < 0 || waitpid(writer, &status, 0) != writer || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        state.SkipWithError("the case could not be written");
        return;
    }
    const std::string relative = "C-00001//case.xml";
    const long before = RIR::PLATFORM::peakResidentKiB();
    double faces = 0;
    bool allOpened = true;
    for (auto _ : state)
    {
        orthoWorkSheet sheet;
        sheet.setApplication(folder.app.get());
        bool opened = sheet.setOpenSheet(L"S", L"Surgery", L"D", L"Doctor", L"", L"", L"P-1", L"Patient", L"", L"",
                                         L"", L"", L"", relative, L"2000-01-02", L"", L"F");
        orthoModelSet* set = sheet.getOrthoModelSet(0);
        faces = double(set->getMesh(0, false)->fn() + set->getMesh(1, false)->fn());
        for (setupDescriptor& setup : set->setups)
            for (modelDataBase* store : {&setup.segmentation.teeth, &setup.segmentation.plugs, &setup.segmentation.gingiva})
            {
                opened = store->loadModels(folder.app.get(), set->getCasePath(), nullptr, false) && opened;
                for (unsigned k = 0; k < store->modelCount(); ++k)
                    faces += double(store->getModel(k)->fn());
            }
        allOpened = opened && allOpened;
        state.counters["opened"] = opened ? 1 : 0;
    }
    if (!allOpened || faces == 0)
        state.SkipWithError("the case did not open with its models");
    state.counters["peak_MiB"] = double(RIR::PLATFORM::peakResidentKiB() - before) / 1024.0;
    state.counters["faces"] = faces;
}
BENCHMARK(BM_openCaseFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
