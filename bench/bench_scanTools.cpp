// The scan tools' jobs as the tools run them (Fill or OK clicked, the worker waited for): hole filling of
// one arch of about 180,000 faces with 30 holes, and decimation of two 500,000-face arches to 40,000
// faces. Each iteration builds a fresh host and reads the PLY files untimed. peak_MiB is the process's
// peak resident memory after the last job, rise_MiB how far the benchmark raised it.
#include "bench/peakMemory.h"
#include "common/tools/gwDeci.h"
#include "common/tools/gwHoleFilling.h"
#include "engine/gui/item.h"
#include "engine/gui/textedit.h"
#include "tests/common/tools/archMesh.h"
#include "tests/common/tools/toolHost.h"
#include "tests/support/tempFolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

namespace
{

using namespace RIR;
using MESH::EDITING::editMeshNode;
using roveze_bench::peakMiB;

class benchHoleFilling : public gwWizardContainerHoleFilling
{
public:
    using gwWizardContainerHoleFilling::gwWizardContainerHoleFilling;
    void endWork() override {}
};

class benchDeci : public gwWizardContainerDeci
{
public:
    using gwWizardContainerDeci::gwWizardContainerDeci;
    void endWork() override {}
};

template <class Container> using hostPointer = std::unique_ptr<roveze_test::toolHost<Container>>;

// Each iteration, untimed: the last host dropped, a fresh one built and readied by prepare, which answers
// the item that starts the job (null, the benchmark skipped, when the models are not as expected).
// Timed: the item clicked and the worker waited for. The last host is kept for the counters.
template <class Container, class Prepare>
hostPointer<Container> runJobs(benchmark::State& state, Prepare prepare)
{
    hostPointer<Container> host;
    for (auto _ : state)
    {
        state.PauseTiming();
        host.reset();
        host.reset(new roveze_test::toolHost<Container>(nullptr));
        if (!host->container)
        {
            state.SkipWithError("the tool could not be built");
            break;
        }
        RIR::GUI::item* start = prepare(*host);
        if (!start)
            break;
        state.ResumeTiming();
        host->click(start);
        host->container->waitForWorker();
    }
    return host && host->container ? std::move(host) : hostPointer<Container>();
}

void report(benchmark::State& state, unsigned facesIn, unsigned facesOut, double peakBefore)
{
    state.counters["faces_in"] = double(facesIn);
    state.counters["faces_out"] = double(facesOut);
    state.counters["peak_MiB"] = peakMiB();
    state.counters["rise_MiB"] = peakMiB() - peakBefore;
}

// The arch's two open ends plus 28 holes of 2 x 2 cells (8 faces) spread along it and around it.
std::string archWithHoles(roveze_test::tempFolder& folder, unsigned& faces)
{
    const unsigned along = 1502, around = 60, cutHoles = 28;
    editMeshNode arch;
    roveze_test::makeArch(arch, along, around);
    MESH::editMesh& m = arch.getEditMesh();
    for (unsigned k = 0; k < cutHoles; ++k)
    {
        const unsigned i0 = 50 * (k + 1), j0 = (k * 17) % (around - 2);
        for (unsigned i = i0; i < i0 + 2; ++i)
            for (unsigned j = j0; j < j0 + 2; ++j)
            {
                m.deleteFace(2 * (i * around + j));
                m.deleteFace(2 * (i * around + j) + 1);
            }
    }
    m.compactFaces();
    m.removeUnreferencedVertices(false);
    m.computeBBox();
    arch.computeNormals();
    faces = m.fn();
    const std::string file = folder.file("holes.ply");
    return arch.writePlyToFile(file, false, true, nullptr) ? file : std::string();
}

void BM_holeFillingJob30Holes(benchmark::State& state)
{
    roveze_test::tempFolder folder;
    unsigned facesIn = 0;
    const std::string file = archWithHoles(folder, facesIn);
    if (file.empty())
    {
        state.SkipWithError("the scan could not be written");
        return;
    }
    const double before = peakMiB();
    const auto prepare = [&](roveze_test::toolHost<benchHoleFilling>& t)
    {
        t.container->addModel(file);
        t.enter(gwWizardContainerHoleFilling::TOOL_STATE);
        t.container->getStep()->draw();
        if (t.container->modelCount() == 1 && t.container->getModel(0)->fn() == facesIn)
            return t.container->getFillItem();
        state.SkipWithError("the scan was not read");
        return static_cast<GUI::item*>(nullptr);
    };
    const auto host = runJobs<benchHoleFilling>(state, prepare);
    const bool filled = host && host->container->modelCount() == 1;
    const unsigned facesOut = filled ? host->container->getModel(0)->fn() : 0u;
    // Every hole closed with n - 2 faces: the 28 of 8 border vertices and the tube's two ends of 60.
    if (!state.error_occurred() && facesOut != facesIn + 28 * 6 + 2 * 58)
        state.SkipWithError("the job did not fill every hole");
    report(state, facesIn, facesOut, before);
}
BENCHMARK(BM_holeFillingJob30Holes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_decimationJobTwoArchesTo40000(benchmark::State& state)
{
    roveze_test::tempFolder folder;
    std::string files[2];
    for (unsigned i = 0; i < 2; ++i)
    {
        editMeshNode arch;
        roveze_test::makeArch(arch, 2500, 100, 40.0f * float(i));
        files[i] = folder.file("arch" + std::to_string(i) + ".ply");
        if (!arch.writePlyToFile(files[i], false, true, nullptr))
        {
            state.SkipWithError("the arches could not be written");
            return;
        }
    }
    unsigned facesIn = 0;
    const double before = peakMiB();
    const auto prepare = [&](roveze_test::toolHost<benchDeci>& t)
    {
        for (const std::string& file : files)
            t.container->addModel(file);
        t.enter(gwWizardContainerDeci::TOOL_STATE);
        const auto& models = t.container->getModels();
        t.container->getTargetEdit()->setCaption(std::wstring(L"40000"), false);
        if (models.size() == 2 && t.container->readTarget() == 40000u)
        {
            facesIn = models[0]->fn() + models[1]->fn();
            return t.container->getOkItem();
        }
        state.SkipWithError("the arches were not read or the target not set");
        return static_cast<GUI::item*>(nullptr);
    };
    const auto host = runJobs<benchDeci>(state, prepare);
    unsigned facesOut = 0;
    if (host)
        for (const auto& model : host->container->getModels())
            facesOut += model->fn();
    // Each arch at its target of 40,000 faces.
    if (!state.error_occurred() && !(facesOut <= 80000 && facesOut >= 76000))
        state.SkipWithError("the job did not decimate both arches to the target");
    report(state, facesIn, facesOut, before);
}
BENCHMARK(BM_decimationJobTwoArchesTo40000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
