// A database case saved to its case folder and opened again: two arches of 500,000 faces each and, per
// arch, a segmentation of 14 teeth (tooth and plug models of 2,000 faces, the gum of 100,000), written as
// big-endian PLY beside case.xml. The open reads case.xml, both arches and every segmentation model.
// Reports the wall time and the growth of the process's peak resident memory (peak_MiB; 0 when an
// earlier run already reached that peak, so run one filter at a time); the case the open reads is
// written by a child process.
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "engine/system/fileUtilities.h"
#include "platform/systemInfo.h"
#include "tests/common/case/caseFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace case_test;

const unsigned TEETH = 14;

struct caseFolder
{
    caseFolder()
    {
        RIR::SYSTEM::getUniqueFoldername(root, "/tmp/", "caseFolder_", false, false, true);
        std::filesystem::create_directories(root + "/data/OrthoData");
        app = std::make_unique<testApplication>(root + "/data");
    }
    ~caseFolder() { RIR::SYSTEM::removeFolder(root.c_str()); }
    std::string root;
    std::unique_ptr<testApplication> app;
};

void fillSegmentation(toothSegmentationDescriptor& segmentation, float shift)
{
    for (unsigned k = 0; k < TEETH; ++k)
    {
        segmentation.toothIds.push_back(int(k + 1));
        torus(*segmentation.teeth.getModel(k), 50, 20, shift + float(k));
        torus(*segmentation.plugs.getModel(k), 50, 20, shift + float(k), 4.0f);
        for (auto* lines : {&segmentation.userPolylines, &segmentation.cutPolylines})
            for (unsigned i = 0; i < 12; ++i)
                (*lines)[k + 1].controlPoints.emplace_back(RIR::MATH::point3<float>(float(i), shift, 0), i, 0u);
    }
    torus(*segmentation.gingiva.getModel(0), 500, 100, shift, 20.0f);
}

// A new case of two full arches with their segmentations, saved once.
void buildCase(orthoWorkSheet& sheet, testApplication& app)
{
    sheet.setApplication(&app);
    sheet.setNewSheet(L"S", L"Surgery", L"D", L"Doctor", L"", L"", L"P-1", L"Patient", L"", L"", L"", L"", L"",
                      L"2000-01-02", L"", L"F");
    orthoModelSet* set = sheet.getOrthoModelSet(0);
    torus(*set->getMesh(0, false), 500, 500, 0.0f, 20.0f);
    torus(*set->getMesh(1, false), 500, 500, 60.0f, 20.0f);
    set->getFlags().setFlag(modelSet::MODELS_LOADED);
    fillSegmentation(set->setups[0].segmentation, 0.0f);
    fillSegmentation(set->setups[1].segmentation, 60.0f);
}

void BM_saveCaseFolder(benchmark::State& state)
{
    caseFolder folder;
    orthoWorkSheet sheet;
    buildCase(sheet, *folder.app);
    const long before = RIR::PLATFORM::peakResidentKiB();
    bool saved = true;
    for (auto _ : state)
        saved = sheet.saveCaseXml() && saved;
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
        benchmark::DoNotOptimize(opened);
        state.counters["opened"] = opened ? 1 : 0;
    }
    state.counters["peak_MiB"] = double(RIR::PLATFORM::peakResidentKiB() - before) / 1024.0;
    state.counters["faces"] = faces;
}
BENCHMARK(BM_openCaseFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
