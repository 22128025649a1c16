// The ortho cut-and-close job: one arch of 500,000 faces cut, closed and put into the case, and the
// stage job on ten stage files of that size (each read, cut, closed in one list and written back as
// EM2). Time and the process's peak resident memory.
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "bench/cutCloseTool.h"
#include "bench/peakMemory.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "tests/common/cadengine/closingChecks.h"
#include "tests/common/tools/archMesh.h"
#include "tests/support/tempFolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace RIR;
using MESH::EDITING::editMeshNode;

// 1,000 x 250 cells of two triangles: 500,000 faces (cells about as long as wide, which the closing
// needs).
const unsigned ALONG = 1000, AROUND = 250;
const std::size_t STAGES = 10;

class caseApplication : public applicationInterface
{
public:
    caseApplication() : applicationInterface("", L"Bench")
    {
        settings = &ownSettings;
        stateManager = &ownStates;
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

// A case whose upper arch is the big arch, and the tool on it.
struct cutBench
{
    cutBench()
    {
        roveze_test::makeArch(arch, ALONG, AROUND);
        application.sheet.setApplication(&application);
        scans = application.sheet.getOrthoModelSet(0);
        scans->setCasePath(files.path());
        scans->getMesh(0, false)->clone(&arch);
        roveze_test::makeArch(*scans->getMesh(1, false), 48, 16, 40.0f);
        scans->getFlags().setFlag(modelSet::MODELS_LOADED);
        scans->setLocalOrigoDone();
        application.sheet.showModelMode.setValue(0ul);
        cutter = std::make_unique<roveze_bench::cutCloseTool>(application, tools);
    }
    void open() { cutter->open(); }
    void cut() { cutter->cut(); }

    roveze_test::tempFolder files;
    caseApplication application;
    orthoModelSet* scans = nullptr;
    setup_test::fixtureSetupTools tools;
    std::unique_ptr<roveze_bench::cutCloseTool> cutter;
    editMeshNode arch;
};

// False, with the reason given to state, when the bench cannot run: no display, or no tool.
bool runs(benchmark::State& state, const cutBench* b)
{
    const char* missing = !PLATFORM::isVideoAvailable() ? "no display" : b && !b->cutter->tool ? "no tool" : nullptr;
    if (missing)
        state.SkipWithError(missing);
    return !missing;
}

void BM_orthoCutCloseArch(benchmark::State& state)
{
    if (!runs(state, nullptr))
        return;
    cutBench b;
    if (!runs(state, &b))
        return;
    unsigned faces = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        editMeshNode* upper = b.scans->getMesh(0, false);
        upper->clear();
        upper->clone(&b.arch);
        b.open();
        state.ResumeTiming();
        b.cut();
        faces = b.scans->getMesh(0, false)->fn();
    }
    const MESH::editMesh& closed = b.scans->getMesh(0, false)->getEditMesh();
    if (faces == b.arch.fn() || !roveze_test::isClosedAndOriented(closed) || roveze_test::eulerOfReferenced(closed) != 2)
        state.SkipWithError("the arch was not cut and closed into a solid");
    state.counters["faces in"] = double(b.arch.fn());
    state.counters["faces out"] = double(faces);
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_orthoCutCloseArch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_orthoCutCloseTenStages(benchmark::State& state)
{
    if (!runs(state, nullptr))
        return;
    cutBench b;
    if (!runs(state, &b))
        return;
    b.application.sheet.addDerivedModelSet(SYSTEM::sharedPointer<SYSTEM::delegate>());
    for (std::size_t i = 0; i < STAGES; ++i)
    {
        setupStageRecord record;
        record.modelFile = "STAGE" + std::to_string(i) + ".em2";
        b.tools.stages[0].push_back(record);
    }
    b.tools.selectedLayer[0] = 0;
    std::size_t written = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Every stage back to the uncut arch, each moved a little as a time line moves the teeth.
        for (std::size_t i = 0; i < STAGES; ++i)
        {
            editMeshNode stage;
            stage.clone(&b.arch);
            MATH::matrix4<float> moved = MATH::matrix4<float>::IDENTITY();
            moved.setTranslate(0.0f, 0.0f, 0.1f * float(i));
            stage.transform(moved);
            if (!stage.writeEm2ToFile(b.files.file(b.tools.stages[0][i].modelFile), true, false, false, false,
                                      false, nullptr))
            {
                state.SkipWithError("a stage could not be written");
                return;
            }
        }
        b.application.sheet.currentModelSet.setValue(1u);
        b.open();
        state.ResumeTiming();
        b.cut();
        state.PauseTiming();
        written = 0;
        for (std::size_t i = 0; i < STAGES; ++i)
        {
            editMeshNode stage;
            written += stage.readEm2FromFile(b.files.file(b.tools.stages[0][i].modelFile), nullptr) &&
                       stage.fn() < b.arch.fn();
        }
        state.ResumeTiming();
    }
    if (written != STAGES)
        state.SkipWithError("not every stage file was cut");
    state.counters["faces per stage"] = double(b.arch.fn());
    state.counters["stages cut"] = double(written);
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_orthoCutCloseTenStages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
