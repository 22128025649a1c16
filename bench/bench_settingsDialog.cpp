// Opening the settings dialog to its first drawn frame under Xvfb: the image pack and descriptor, a theme
// list of 20 pictures with the current one loaded, the language list with its flags, and the preview's
// two meshes; one dialog per iteration.
#include "common/frame/programFolder.h"
#include "common/frame/winSettings.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/pathUtilities.h"
#include "platform/sdlWindow.h"
#include "tests/common/frame/dialogFrame.h"
#include "tests/support/hostMainWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{

namespace fs = std::filesystem;

// A program folder whose config holds the test programs' language files and 20 theme pictures.
fs::path makeProgramFolder(const std::string& executableFolder)
{
    std::error_code ignored;
    const fs::path root = fs::temp_directory_path() / ("roveze-bench-settings-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const fs::path config = root / "config";
    fs::create_directories(config / "backgroundTheme", ignored);
    const fs::path source = fs::path(executableFolder) / ".." / "bin" / "config";
    for (const char* name : {"en.xml", "it.xml", "es.xml", "en.png", "it.png", "es.png"})
        fs::copy_file(source / name, config / name, fs::copy_options::overwrite_existing, ignored);
    for (int i = 0; i < 20; ++i)
        fs::copy_file(source / "backgroundTheme" / "bk1.png",
                      config / "backgroundTheme" / ("theme" + std::to_string(i) + ".png"),
                      fs::copy_options::overwrite_existing, ignored);
    return root;
}

void BM_settingsDialogToFirstFrame(benchmark::State& state)
{
    if (!RIR::PLATFORM::isVideoAvailable())
    {
        state.SkipWithError("no display");
        return;
    }
    std::string executableFolder;
    RIR::SYSTEM::getApplicationPath(executableFolder);
    const fs::path folder = makeProgramFolder(executableFolder);
    setProgramFolder(folder.string() + "/");
    roveze_test::frameApplication app;
    app.settings->BackgroundTheme.setValue("theme7.png");
    int passes = 0;
    for (auto _ : state)
    {
        roveze_test::drawnDialog<winSettings> dialog(&app, 1);
        // The glyph renderer of the test programs' folder, which the benchmarks' folder lacks.
        if (auto* gl = dynamic_cast<RIR::RENDERING::renderGL*>(dialog.getRenderingContext()->renderer))
            gl->setGlyphRendererLibrary(executableFolder + "../bin/fonts.so");
        dialog.takeValuesFrom(*app.settings);
        app.addWin(&dialog);
        for (int i = 0; i < 20 && !dialog.captured; ++i, ++passes)
        {
            dialog.tick();
            app.pass();
        }
        state.PauseTiming();
        if (!dialog.captured || !dialog.preview)
        {
            state.SkipWithError("the dialog drew no frame");
            break;
        }
        dialog.closeWindow();
        app.pass();
        state.ResumeTiming();
    }
    state.counters["passes"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
    setProgramFolder("");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace

BENCHMARK(BM_settingsDialogToFirstFrame)->Iterations(20)->Unit(benchmark::kMillisecond);
