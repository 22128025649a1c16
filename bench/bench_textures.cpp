// Start-up cost of the built-in skins and icons: decoding the skin and icon pack into a texture storage,
// and decoding plus uploading every picture to the card (needs a display; run under Xvfb).
#include "glBenchWindow.h"
#include "engine/renderer/textureStorage.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

using RIR::CORE::textureStorage;

namespace
{

void BM_skinPackDecode(benchmark::State& state)
{
    roveze_bench::glBenchWindow window(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS);
    RIR::RENDERING::renderer* render = window.ready ? &window.render : nullptr;
    int textures = 0;
    for (auto _ : state)
    {
        textureStorage storage(render);
        if (!storage.loadDefaultTexture())
        {
            state.SkipWithError("no skin and icon pack");
            return;
        }
        textures = storage.getEntryCount();
    }
    if (textures == 0)
        state.SkipWithError("the pack gave no picture");
    state.counters["textures"] = textures;
}
BENCHMARK(BM_skinPackDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_skinPackDecodeAndUpload(benchmark::State& state)
{
    roveze_bench::glBenchWindow window(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS);
    if (!window.ready)
    {
        state.SkipWithError("no display or no OpenGL context");
        return;
    }
    unsigned int bytes = 0;
    for (auto _ : state)
    {
        textureStorage storage(&window.render);
        if (!storage.loadDefaultTexture())
        {
            state.SkipWithError("no skin and icon pack");
            return;
        }
        for (int i = 0; i < storage.getEntryCount(); ++i)
            storage.cache(storage.getName(i));
        glFinish();
        bytes = window.render.getTextureMemoryUsed();
        storage.clear();
        window.render.emptyDiscardList();
    }
    if (bytes == 0)
        state.SkipWithError("no picture reached the card");
    state.counters["textureBytes"] = double(bytes);
}
BENCHMARK(BM_skinPackDecodeAndUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
