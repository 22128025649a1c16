// The set-up's STL exports: a case of 30 stages per arch (a gum of 100,000 faces and 14 teeth of about
// 5,000 faces each, with labels and attachments) written as stage STL files and packed as one ZIP, and
// the model export of two arches of 500,000 faces. Time and the peak resident memory during the job
// (peak_MiB; growth_MiB above the memory at its start).
// The stage rows run with one stage thread (one stage after the other, as the exports first did: 5.9 s
// for the STL files and 20 s for the ZIP on this case) and with the export's own number of threads.
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"
#include "bench/peakMemory.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/io/ioFile.h"
#include "platform/messageBox.h"
#include "tests/app/setup/setupFixture.h"
#include "tests/common/tools/archMesh.h"
#include "tests/support/fakeTools.h"
#include "tests/support/tempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace RIR;
using MESH::EDITING::editMeshNode;

const std::size_t STAGES = 30;
const unsigned TEETH = 14;

class caseApplication : public applicationInterface
{
public:
    caseApplication() : applicationInterface("", L"Bench")
    {
        settings = &ownSettings;
        stateManager = &ownStates;
        translations = {std::vector<std::wstring>(1206)};
        for (unsigned id : {9u, 10u, 59u, 106u, 107u, 147u, 148u, 363u, 478u})
            translations[0][id] = L"T" + std::to_wstring(id);
    }
    ~caseApplication() override
    {
        settings = nullptr;
        stateManager = nullptr;
    }
    workSheet* getWorkSheet() override { return &sheet; }
    applicationSettingsInterface ownSettings;
    applicationStateManagerInterface ownStates;
    orthoWorkSheet sheet;
};

MATH::matrix4<float> shifted(float x)
{
    MATH::matrix4<float> m = MATH::matrix4<float>::IDENTITY();
    m.setTranslate(x, 0.0f, 0.0f);
    return m;
}

// Both arches with a start and 30 stages, each stage's gum an EM2 file of the case folder.
struct stageBench
{
    stageBench()
    {
        application.sheet.setApplication(&application);
        application.sheet.getOrthoModelSet(0)->setCasePath(files.path());
        editMeshNode gum;
        roveze_test::makeArch(gum, 400, 125);
        written = gum.writeEm2ToFile(files.file("gum.em2"), nullptr);
        for (unsigned arch = 0; arch < 2; ++arch)
        {
            for (unsigned t = 0; t < TEETH; ++t)
            {
                std::unique_ptr<editMeshNode> tooth(new editMeshNode);
                tooth->getEditMesh().makeSphere(50, 50);
                tools.addTooth(arch, t, std::move(tooth));
            }
            std::unique_ptr<editMeshNode> item(new editMeshNode);
            item->getEditMesh().makeCube();
            editMeshNode* kept = tools.keep(std::move(item));
            tools.attachments[{arch, 1}] = {{kept, shifted(1.0f), 0}, {kept, shifted(2.0f), 5}};
            for (std::size_t s = 0; s <= STAGES; ++s)
            {
                setupStageRecord stage;
                stage.kind = s == 0 ? 0 : 2;
                stage.layerIndex = 1;
                stage.modelFile = "gum.em2";
                for (std::size_t k = 0; k < setupStageRecord::TOOTH_COUNT; ++k)
                    stage.toothMatrices[k] = shifted(float(k) + 0.01f * float(s));
                stage.labels = {{kept, shifted(3.0f), 2}};
                tools.stages[arch].push_back(stage);
            }
        }
        setup.setApplication(&application);
        setup.attach(&tools);
        parts.gum = parts.teeth = parts.attachments = parts.labels = true;
    }
    ~stageBench() { setup.attach(nullptr); }

    roveze_test::tempFolder files;
    caseApplication application;
    setup_test::fixtureSetupTools tools;
    gSetup setup;
    stageParts parts;
    bool written = false;
};

std::uintmax_t bytesIn(const std::string& folder)
{
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        bytes += entry.file_size();
    return bytes;
}

// The stage threads of a row: its argument, or the export's own number for 0.
void useThreads(benchmark::State& state, gSetup& setup)
{
    if (state.range(0) > 0)
        setup.setStageThreads(unsigned(state.range(0)));
    state.counters["threads"] = double(setup.getStageThreads());
}

// Whether each of the paths is a whole binary STL file: 84 bytes, then 50 a facet its head counts.
bool wholeStlFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
    {
        std::ifstream in(path, std::ios::binary);
        char head[84];
        std::uint32_t facets = 0;
        if (!in.read(head, sizeof head))
            return false;
        std::memcpy(&facets, head + 80, 4);
        std::error_code ec;
        if (facets == 0 || std::filesystem::file_size(path, ec) != 84 + 50 * std::uintmax_t(facets) || ec)
            return false;
    }
    return true;
}

void BM_stageStlExport(benchmark::State& state)
{
    stageBench b;
    if (!b.written)
    {
        state.SkipWithError("the gum could not be written");
        return;
    }
    useThreads(state, b.setup);
    roveze_test::tempFolder out;
    std::vector<std::string> paths;
    std::vector<gSetup::stageFile> failed;
    roveze_bench::resetPeak();
    const double start = roveze_bench::peakMiB();
    for (auto _ : state)
    {
        std::vector<std::string> entries;
        std::wstring message;
        paths.clear();
        failed.clear();
        for (unsigned arch = 0; arch < 2; ++arch)
            b.setup.exportSetupStl(out.path(), L"Bench", arch, entries, paths, message, L".stl", b.parts,
                                   &failed);
    }
    const double peak = roveze_bench::peakMiB();
    if (paths.size() != 2 * STAGES || !failed.empty() || !wholeStlFiles(paths))
    {
        state.SkipWithError("the stage files were not all written");
        return;
    }
    state.counters["files"] = double(paths.size());
    state.counters["MiB written"] = double(bytesIn(out.path())) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = peak;
    state.counters["growth_MiB"] = peak - start;
}
BENCHMARK(BM_stageStlExport)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_stageZipExport(benchmark::State& state)
{
    stageBench b;
    if (!b.written)
    {
        state.SkipWithError("the gum could not be written");
        return;
    }
    useThreads(state, b.setup);
    // The job's notices are recorded, not shown.
    setenv("ROVEZE_NONINTERACTIVE", "1", 1);
    RIR::PLATFORM::takeRecordedMessageBoxes();
    roveze_test::tempFolder out;
    const std::string archive = out.file("bench.zip");
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", archive + "\n", 0);
    roveze_bench::resetPeak();
    const double start = roveze_bench::peakMiB();
    for (auto _ : state)
        b.setup.exportStagesZip(L"Bench", b.parts);
    const double peak = roveze_bench::peakMiB();
    b.application.runPostedJobs();
    const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
    // Each run tells the archive written, and nothing else.
    bool told = boxes.size() == std::size_t(state.iterations());
    for (const RIR::PLATFORM::messageBoxRecord& box : boxes)
        told = told && box.text == "T10\n" + archive;
    if (!told || !RIR::IO::ioFile::findFromZipFile(
                     archive, {"Bench - T147 - 01 - T363.stl", "Bench - T148 - 30 - T363.stl"}))
    {
        state.SkipWithError("the archive was not written with every stage");
        return;
    }
    state.counters["MiB archive"] = double(std::filesystem::file_size(archive)) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = peak;
    state.counters["growth_MiB"] = peak - start;
}
BENCHMARK(BM_stageZipExport)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A case whose model export runs on the bench's thread.
class exportingCase : public orthoWorkSheet
{
public:
    using orthoWorkSheet::exportModelsAsStl;
    void setCaseIdText(const std::wstring& text) { cid = text; }
};

void BM_modelStlExport(benchmark::State& state)
{
    caseApplication application;
    exportingCase sheet;
    sheet.setApplication(&application);
    sheet.setCaseIdText(L"C-00042");
    orthoModelSet* set = sheet.getOrthoModelSet(0);
    roveze_test::makeArch(*set->getMesh(0, false), 1000, 250);
    roveze_test::makeArch(*set->getMesh(1, false), 1000, 250, 40.0f);
    set->getFlags().setFlag(modelSet::MODELS_LOADED);
    roveze_test::tempFolder out;
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", out.path() + "\n", 0);
    for (auto _ : state)
        sheet.exportModelsAsStl();
    application.runPostedJobs();
    // Both arches as STL files in the case's folder under the chosen one.
    std::size_t stl = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out.path()))
        stl += entry.path().extension() == ".stl" && entry.file_size() > 0;
    if (stl < 2)
        state.SkipWithError("the arches were not exported");
    state.counters["faces"] = double(set->getMesh(0, false)->fn() + set->getMesh(1, false)->fn());
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_modelStlExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
