// The scan import of a case: two arches of 500,000 faces each, read from binary PLY, cut down, decimated
// to the default face limit (180,000) and cleaned, as the import thread does it. Reports the wall time
// and the growth of the process's peak resident memory (peak_MiB; 0 when an earlier run already
// reached that peak, so run one filter at a time).
#include "platform/systemInfo.h"
#include "tests/common/case/caseFixtures.h"
#include "engine/system/fileUtilities.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace case_test;

void BM_importTwoArches(benchmark::State& state)
{
    std::string folder;
    RIR::SYSTEM::getUniqueFoldername(folder, "/tmp/", "caseImport_", false, false, true);
    std::vector<std::string> files[3];
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        editMeshNode scan;
        torus(scan, 500, 500, 0.0f, 20.0f);
        files[arch].push_back(folder + "/arch" + std::to_string(arch) + ".ply");
        scan.writePlyToFile(files[arch].back(), false, true, nullptr);
    }
    testApplication app;
    fileModelSet set(2, folder + "/");
    set.setApplication(&app);
    const long before = RIR::PLATFORM::peakResidentKiB();
    bool imported = true;
    for (auto _ : state)
        imported = set.setNewModels(files, 180000, false) && imported;
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        const unsigned faces = set.getMesh(arch, false) ? set.getMesh(arch, false)->fn() : 0;
        imported = imported && faces > 0 && faces <= 180000;
    }
    if (!imported)
        state.SkipWithError("the arches were not imported at the face limit");
    state.counters["peak_MiB"] = double(RIR::PLATFORM::peakResidentKiB() - before) / 1024.0;
    state.counters["faces"] = double(set.getMesh(0, false)->fn() + set.getMesh(1, false)->fn());
    RIR::SYSTEM::removeFolder(folder.c_str());
}
BENCHMARK(BM_importTwoArches)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
