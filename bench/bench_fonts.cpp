// Layout of a 256-line text through font instances with a DejaVu face: every line laid out again,
// lines that fit and lines cut to their rectangle in whole words.
#include "engine/renderer/fontInstance.h"
#include "engine/renderer/fontStorage.h"
#include "engine/system/pathUtilities.h"
#include "glBenchWindow.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using RIR::RENDERING::INSTANCING::fontInstance;

struct line : fontInstance
{
    using fontInstance::computeFontText;
    using fontInstance::fontInstance;
};

void layoutLines(benchmark::State& state, int rectWidth)
{
    roveze_bench::glBenchWindow window(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS);
    std::string folder;
    RIR::SYSTEM::getApplicationPath(folder);
    window.render.setGlyphRendererLibrary(folder + "../bin/fonts.so");
    RIR::CORE::fontStorage fonts(&window.render);
    if (!window.ready || !fonts.openFromXml() || !fonts.getFont("ID_FONT1")->isCached())
    {
        state.SkipWithError("no window or no DejaVu font");
        return;
    }
    std::vector<std::unique_ptr<line>> lines;
    std::size_t total = 0;
    for (int i = 0; i < 256; ++i)
    {
        const std::string text = "Line " + std::to_string(i) + ": the quick brown fox jumps over the lazy dog " +
                                 std::string(std::size_t(i % 7), 'x');
        total += text.size();
        lines.push_back(std::make_unique<line>(&fonts));
        lines.back()->setCaption(RIR::GUI::font::text(text.begin(), text.end()), "ID_FONT1");
        lines.back()->setCutTextType(RIR::GUI::font::TCT_END_WORDS);
        lines.back()->setTextRect(0, 32 * i, rectWidth, 32);
    }
    for (auto _ : state)
    {
        for (auto& l : lines)
            l->computeFontText();
        benchmark::DoNotOptimize(lines.back()->getRenderCaption().size());
    }
    state.SetItemsProcessed(state.iterations() * 256);
    std::size_t drawn = 0, cut = 0;
    for (auto& l : lines)
    {
        drawn += l->getRenderCaption().size();
        cut += l->getCutCaption().size();
    }
    // Wide rectangles draw every character, narrow ones cut every line.
    if (rectWidth >= 2000 ? drawn != total : !(drawn > 0 && drawn < total))
        state.SkipWithError("the lines were not laid out into their rectangles");
    state.counters["drawnChars"] = double(drawn);
    state.counters["cutChars"] = double(cut);
}

void BM_fontInstanceLayout256LinesFitting(benchmark::State& state)
{
    layoutLines(state, 2000);
}
BENCHMARK(BM_fontInstanceLayout256LinesFitting)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_fontInstanceLayout256LinesCut(benchmark::State& state)
{
    layoutLines(state, 150);
}
BENCHMARK(BM_fontInstanceLayout256LinesCut)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
