// The program's main window in a real window under Xvfb: from nothing to its first drawn frame (the
// application object with its settings, states and case, the window with its whole GUI, every step and
// container, then one frame), and one frame in state 0 with a case of two arches of 500,000 faces each
// (100 frames), beside one frame without a case, each also drawn as before (two-sided lighting in one
// pass, mipmap levels built at every bind) after checking that both ways give the same picture; and the
// teeth-measures step's update of its measures and the teeth chart with 32 measures, 16 stored on the
// upper arch and 16 edited on the lower one. The benchmark ticks the window itself, as its timer threads
// would.
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/shell/application.h"
#include "app/shell/applicationStateManager.h"
#include "app/shell/gwMeasuresTeeth.h"
#include "app/shell/gwWizardContainerTMS.h"
#include "app/shell/win1.h"
#include "bench/peakMemory.h"
#include "common/frame/programFolder.h"
#include "engine/gui/combobox.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "platform/sdlWindow.h"
#include "tests/common/case/caseFixtures.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/framePixels.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/tempFolder.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

const char* const REGISTRY_KEY = "Software\\Korvalis\\Zelvar Roveze";
// Passes the loop may take to create the window and draw its first frame.
const int PASSES = 50;
// Faces of each arch: a torus of 2 * 500 * 500 triangles.
const unsigned ARCH_RINGS = 500;

// The program's application, its loop run one pass at a time.
class benchApplication : public application
{
public:
    benchApplication() : application("", win1::BRAND_CAPTION) {}
    bool pass() { return runPass(false); }
};

// The program's main window without its timer threads, drawing its GUI in its own frame as the
// program does; counts the frames it has drawn.
class benchWindow : public roveze_test::steppedWindow<win1>
{
public:
    benchWindow() : steppedWindow("", false) { capture = false; }
    void draw() override
    {
        RIR::SYSTEM::winMain::draw();
        renderGuiAndCapture();
        ++frames;
    }
    int frames = 0;
};

// A first start: a program folder of its own with the build's language tables and patient-database
// module linked into it, and the user's data, scratch and registry folders of their own.
struct firstStart
{
    firstStart()
    {
        mkdir(program.file("config").c_str(), 0755);
        const std::string built = ROVEZE_PROGRAM_FOLDER;
        for (const char* file : {"config/en.xml", "config/it.xml", "config/es.xml", "db.so"})
            linked &= symlink((built + "/" + file).c_str(), program.file(file).c_str()) == 0;
        setProgramFolder(program.path());
    }
    ~firstStart() { setProgramFolder(""); }
    roveze_test::tempFolder program, data, temp, config;
    roveze_test::environmentSetting dataHome{"XDG_DATA_HOME", data.path().c_str()};
    roveze_test::environmentSetting tmpdir{"TMPDIR", temp.path().c_str()};
    roveze_test::environmentSetting configHome{"XDG_CONFIG_HOME", config.path().c_str()};
    bool linked = true;
};

// The application and its main window, started as the start routine starts them.
struct program
{
    // Until the window has drawn its first frame; false when it never does.
    bool start()
    {
        app = std::make_unique<benchApplication>();
        app->setApplicationInfoIntoRegistry(REGISTRY_KEY, win1::PROGRAM_VERSION);
        window = std::make_unique<benchWindow>();
        window->appInterface = app.get();
        app->setWinMainInterface(window.get());
        // The glyph renderer of the program's folder, which the benchmarks' folder lacks.
        if (auto* gl = dynamic_cast<RIR::RENDERING::renderGL*>(window->getRenderingContext()->renderer))
            gl->setGlyphRendererLibrary(std::string(ROVEZE_PROGRAM_FOLDER) + "/fonts.so");
        app->addWin(window.get());
        for (int i = 0; i < PASSES && window->frames == 0; ++i)
        {
            app->pass();
            window->tick();
        }
        return window->frames > 0;
    }
    void frame()
    {
        window->tick();
        app->pass();
    }
    // The window goes before the application that holds it.
    void stop()
    {
        if (app)
            app->setWinMainInterface(nullptr);
        window.reset();
        app.reset();
    }
    ~program() { stop(); }

    std::unique_ptr<benchApplication> app;
    std::unique_ptr<benchWindow> window;
};

// An open case of two arches, as after the database window opened it; the application in state 0.
double openTwoArchCase(benchApplication& app)
{
    orthoWorkSheet* sheet = app.getOrthoWorkSheet();
    sheet->setNewSheet(L"S", L"Surgery", L"D", L"Doctor", L"", L"", L"P-1", L"Patient", L"", L"", L"", L"",
                       L"", L"2000-01-02", L"", L"F");
    orthoModelSet* set = sheet->getOrthoModelSet(0);
    case_test::torus(*set->getMesh(0, false), ARCH_RINGS, ARCH_RINGS, 0.0f, 20.0f);
    case_test::torus(*set->getMesh(1, false), ARCH_RINGS, ARCH_RINGS, 60.0f, 20.0f);
    set->getFlags().setFlag(modelSet::MODELS_LOADED);
    app.getStateManager()->changeTo(0, nullptr);
    return double(set->getMesh(0, false)->fn() + set->getMesh(1, false)->fn());
}

void BM_startUpToFirstFrame(benchmark::State& state)
{
    if (!RIR::PLATFORM::isVideoAvailable())
    {
        state.SkipWithError("no display");
        return;
    }
    firstStart folders;
    if (!folders.linked)
    {
        state.SkipWithError("the program folder could not be made");
        return;
    }
    for (auto _ : state)
    {
        program roveze;
        const bool drawn = roveze.start();
        state.PauseTiming();
        roveze.stop();
        state.ResumeTiming();
        if (!drawn)
        {
            state.SkipWithError("the main window drew no frame");
            return;
        }
    }
}

// The program started in its folders under a display; false, the benchmark skipped, when it did not.
bool started(benchmark::State& state, const firstStart& folders, program& roveze)
{
    if (!RIR::PLATFORM::isVideoAvailable())
    {
        state.SkipWithError("no display");
        return false;
    }
    if (!folders.linked || !roveze.start())
    {
        state.SkipWithError("the main window drew no frame");
        return false;
    }
    return true;
}

// The window's next frame as RGBA rows; empty when it could not be captured.
std::vector<std::uint8_t> capturedFrame(program& roveze)
{
    RIR::RENDERING::renderingContext* context = roveze.window->getRenderingContext();
    const int width = context->width.cV(), height = context->height.cV();
    roveze.window->capture = true;
    roveze.frame();
    roveze.window->capture = false;
    return roveze.window->rgba(width, height);
}

// Frames of the started window, after the case of two arches was opened when withCase; drawn as before
// (two-sided lighting in one pass, mipmap levels built at every bind) when asBefore.
void mainWindowFrames(benchmark::State& state, bool withCase, bool asBefore = false)
{
    firstStart folders;
    program roveze;
    if (!started(state, folders, roveze))
        return;
    const unsigned long expected = withCase ? 0ul : applicationStateManager::START_STATE;
    if (withCase)
        state.counters["faces"] = openTwoArchCase(*roveze.app);
    // The state change's rules and the meshes' first upload before the measured frames.
    for (int i = 0; i < 3; ++i)
        roveze.frame();
    if (roveze.app->getStateManager()->currentState.cV() != expected)
    {
        state.SkipWithError("the application is not in the state measured");
        return;
    }
    auto* renderer = dynamic_cast<RIR::RENDERING::renderGL*>(roveze.window->getRenderingContext()->renderer);
    if (!renderer)
    {
        state.SkipWithError("the window draws without the OpenGL renderer");
        return;
    }
    // The frame drawn as before and as now is the same picture.
    renderer->drawSidesApart = false;
    renderer->mipmapsAtEveryBind = true;
    const std::vector<std::uint8_t> before = capturedFrame(roveze);
    renderer->drawSidesApart = true;
    renderer->mipmapsAtEveryBind = false;
    const int differing = roveze_test::differingPixels(before, capturedFrame(roveze));
    state.counters["differingPixels"] = double(differing);
    if (differing != 0)
    {
        state.SkipWithError("the frame's picture changed");
        return;
    }
    renderer->drawSidesApart = !asBefore;
    renderer->mipmapsAtEveryBind = asBefore;
    roveze_bench::resetPeak();
    const double start = roveze_bench::peakMiB();
    const int framesBefore = roveze.window->frames;
    for (auto _ : state)
        roveze.frame();
    state.counters["peak_MiB"] = std::max(0.0, roveze_bench::peakMiB() - start);
    if (roveze.window->frames - framesBefore < int(state.iterations()))
        state.SkipWithError("a pass drew no frame");
}

void BM_frameInStateZeroWithTwoArches(benchmark::State& state)
{
    mainWindowFrames(state, true);
}

// The same frame drawn as before.
void BM_frameInStateZeroWithTwoArchesAsBefore(benchmark::State& state)
{
    mainWindowFrames(state, true, true);
}

// The same window without a case (state 1000), for comparison.
void BM_frameWithoutCase(benchmark::State& state)
{
    mainWindowFrames(state, false);
}

void BM_frameWithoutCaseAsBefore(benchmark::State& state)
{
    mainWindowFrames(state, false, true);
}

// The measure of one tooth on mesh: two points width apart along x, the first at x.
RIR::MESH::EDITING::MODIFIER::polylineDescriptor toothMeasure(RIR::MESH::meshInterface* mesh, float x,
                                                              float width)
{
    RIR::MESH::EDITING::MODIFIER::polylineDescriptor m;
    m.meshes.push_back(mesh);
    m.controlPoints.emplace_back(RIR::MATH::point3<float>(x, 0.0f, 0.0f), 0u, 0u);
    m.controlPoints.emplace_back(RIR::MATH::point3<float>(x + width, 0.0f, 0.0f), 0u, 0u);
    return m;
}

// Each iteration is one update of the 16 edited measures, their counts and the chart of both arches.
void BM_teethChartUpdateWith32Measures(benchmark::State& state)
{
    firstStart folders;
    program roveze;
    if (!started(state, folders, roveze))
        return;
    openTwoArchCase(*roveze.app);
    orthoWorkSheet* sheet = roveze.app->getOrthoWorkSheet();
    orthoModelSet* set = sheet->getOrthoModelSet(0);
    set->setLocalOrigoDone();
    for (unsigned t = 0; t < gwMeasuresTeeth::SLOTS; ++t)
        (*set->teethMeasures.measures(0))[t] =
            toothMeasure(set->getMesh(0, true), 10.0f * t, 7.0f + 0.1f * t);
    sheet->showModelMode.setValue(1);
    roveze.app->getStateManager()->changeTo(gwWizardContainerTMS::OWN_STATE, nullptr);
    roveze.frame();
    gwWizardContainerTMS* tool = roveze.window->teethMeasuresContainer;
    gwMeasuresTeeth* step = tool ? tool->measureStep : nullptr;
    if (!step || roveze.app->getStateManager()->currentState.cV() != gwWizardContainerTMS::OWN_STATE)
    {
        state.SkipWithError("the teeth measures are not shown");
        return;
    }
    for (unsigned k = 0; k < gwMeasuresTeeth::SLOTS; ++k)
    {
        step->toothModifiers[k].clear();
        step->slotPolylines[k] = toothMeasure(set->getMesh(1, true), 10.0f * k, 6.5f + 0.1f * k);
        step->toothModifiers[k].set(&step->slotPolylines[k]);
        step->toothModifiers[k].enabled.setValue(true);
        step->toothSelectors[k]->setItemSelect(int(k), false);
    }
    for (auto _ : state)
    {
        step->onMeasureChanged();
        benchmark::DoNotOptimize(step->overallRatio);
    }
    // The lower teeth's widths (6.5 to 8.0, 116 in all) over the upper ones' (7.0 to 8.5, 124), in percent.
    if (!(std::fabs(step->overallRatio - 100.0 * 116.0 / 124.0) < 0.01))
        state.SkipWithError("the measures gave no ratio");
    state.counters["ratio"] = step->overallRatio;
    state.counters["measures"] = 32.0;
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}

} // namespace

BENCHMARK(BM_startUpToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_frameInStateZeroWithTwoArches)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_frameInStateZeroWithTwoArchesAsBefore)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_frameWithoutCase)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_frameWithoutCaseAsBefore)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_teethChartUpdateWith32Measures)->Unit(benchmark::kMicrosecond);
