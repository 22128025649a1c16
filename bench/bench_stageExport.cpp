// The set-up's STL exports: a case of 30 stages per arch (a gum of 100,000 faces and 14 teeth of about
// 5,000 faces each, with labels and attachments) written as stage STL files and packed as one ZIP, and
// the model export of two arches of 500,000 faces. Time and the process's peak resident memory.
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"
#include "bench/peakMemory.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "tests/app/setup/setupFixture.h"
#include "tests/common/tools/archMesh.h"
#include "tests/support/fakeTools.h"
#include "tests/support/tempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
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

void BM_stageStlExport(benchmark::State& state)
{
    stageBench b;
    if (!b.written)
    {
        state.SkipWithError("the gum could not be written");
        return;
    }
    roveze_test::tempFolder out;
    std::size_t files = 0;
    for (auto _ : state)
    {
        std::vector<std::string> entries, paths;
        std::wstring message;
        for (unsigned arch = 0; arch < 2; ++arch)
            b.setup.exportSetupStl(out.path(), L"Bench", arch, entries, paths, message, L".stl", b.parts);
        files = paths.size();
    }
    // A file for each stage of both arches (the start is not a stage).
    if (files != 2 * STAGES || bytesIn(out.path()) == 0)
        state.SkipWithError("not every stage was exported");
    state.counters["files"] = double(files);
    state.counters["MiB written"] = double(bytesIn(out.path())) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_stageStlExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_stageZipExport(benchmark::State& state)
{
    stageBench b;
    if (!b.written)
    {
        state.SkipWithError("the gum could not be written");
        return;
    }
    roveze_test::tempFolder out;
    const std::string archive = out.file("bench.zip");
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", archive + "\n", 0);
    for (auto _ : state)
        b.setup.exportStagesZip(L"Bench", b.parts);
    b.application.runPostedJobs();
    if (!std::filesystem::exists(archive) || std::filesystem::file_size(archive) == 0)
    {
        state.SkipWithError("no archive was written");
        return;
    }
    state.counters["MiB archive"] = double(std::filesystem::file_size(archive)) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_stageZipExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
