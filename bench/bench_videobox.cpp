// A video box playing a 640 x 480 uncompressed AVI (made with ffmpeg, 25 frames a second) in a real
// engine window under the application's loop, drawn by Mesa (llvmpipe under Xvfb). Each pass of the
// loop sees 40 ms go by, so every pass decodes, stretches and uploads the next frame, draws it and
// swaps; frames/s is the rate the box sustains. The still box is the same pass without playback.
#include "engine/gui/guiController.h"
#include "engine/gui/videobox.h"
#include "engine/renderer/renderGL.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/updateContext.h"
#include "platform/sdlWindow.h"
#include "tests/engine/renderer/sceneWindow.h"
#include "tests/support/ffmpegAvi.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

using namespace RIR;

const int WIDTH = 640, HEIGHT = 480;

// 50 frames of ffmpeg's test picture, made once per run.
const std::string& film()
{
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / ("roveze_bench_film_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".avi"))
                .string();
        return roveze_test::makeAviWithFfmpeg("-f lavfi -i testsrc=size=640x480:rate=25:duration=2 -an", p)
                   ? p
                   : std::string();
    }();
    return path;
}

void videoPasses(benchmark::State& state, bool playing)
{
    if (!PLATFORM::isVideoAvailable() || film().empty())
    {
        state.SkipWithError("no display or no ffmpeg");
        return;
    }
    roveze_test::passApplication app;
    RENDERING::renderGL render;
    std::string folder;
    SYSTEM::getApplicationPath(folder);
    render.setGlyphRendererLibrary(folder + "../bin/fonts.so");
    roveze_test::sceneWindow win(&render);
    win.setRect2D(0, 0, WIDTH, HEIGHT);
    app.addWin(&win);
    for (int i = 0; i < 3; ++i)
        app.pass();
    unsigned now = 0;
    win.getUpdateContext()->setClock([&now] { return now; });
    GUI::guiController* gui = dynamic_cast<GUI::guiController*>(win.getGuiController());
    GUI::videobox* box = gui ? gui->addVideobox("VIDEO") : nullptr;
    if (!box || !box->openFromFile(film(), "FRAME", WIDTH, HEIGHT))
    {
        state.SkipWithError("the film cannot be opened");
        return;
    }
    box->setRect2D(0, 0, WIDTH, HEIGHT);
    if (playing)
        box->play();
    int seen = box->getCurrentFrame(), advanced = 0;
    for (auto _ : state)
    {
        now += 40;
        win.tick();
        app.pass();
        advanced += box->getCurrentFrame() != seen;
        seen = box->getCurrentFrame();
    }
    // Playing, a pass of 40 ms shows the next frame (the film runs again once it ends); still, none.
    if (playing ? advanced < int(state.iterations()) / 2 : advanced != 0)
        state.SkipWithError(playing ? "the film did not play" : "the still box played");
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    gui->erase("VIDEO");
}

void playingBox(benchmark::State& state)
{
    videoPasses(state, true);
}

void stillBox(benchmark::State& state)
{
    videoPasses(state, false);
}

BENCHMARK(playingBox)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(stillBox)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

struct removeFilm
{
    ~removeFilm()
    {
        if (!film().empty())
            std::remove(film().c_str());
    }
} cleanUp;

} // namespace
