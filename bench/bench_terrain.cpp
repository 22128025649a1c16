// Terrain frame time: a 257 x 257 height field (256 leaves of 16 x 16 cells) drawn from a camera standing
// on it and looking across, with the view-frustum test on and off; the leaves drawn are a counter.
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/terrain.h"
#include "glBenchWindow.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using RIR::MATH::matrix4;
using RIR::MATH::point3;
using RIR::RENDERING::renderer;
using RIR::TERRAIN::terrain;
using RIR::TERRAIN::MAP::colorMap;
using RIR::TERRAIN::MAP::heightMap;

namespace
{

void BM_terrainFrame257(benchmark::State& state)
{
    static roveze_bench::glBenchWindow window(renderer::VERTEXPROCESSING_BUFFER_OBJECTS);
    if (!window.ready)
    {
        state.SkipWithError("no OpenGL context (needs a display)");
        return;
    }
    heightMap heights;
    heights.set(8, 0.0f);
    for (unsigned int z = 0; z < 257; ++z)
        for (unsigned int x = 0; x < 257; ++x)
            heights.getValue(x, z) = 8.0f * std::sin(float(x) * 0.05f) * std::cos(float(z) * 0.07f);
    heights.compute();
    colorMap colours;
    colours.set(8, RIR::CORE::color(120, 160, 80, 255));
    RIR::RENDERING::renderingContext context(&window.render, nullptr);
    auto land = std::make_unique<terrain>(nullptr);
    if (!land->createTerrain(heights, colours, heightMap::MAP_LEVEL(4), heightMap::MAP_LEVEL(0)))
    {
        state.SkipWithError("terrain refused");
        return;
    }
    land->frustumCulling = state.range(0) != 0;
    const matrix4<float> projection = matrix4<float>().getPerspectiveLHDeg(60.0f, 1.0f, 1.0f, 1000.0f);
    window.render.setCameraState(projection, matrix4<float>().getLookAtLH(point3<float>(128.0f, 20.0f, 20.0f),
                                                                         point3<float>(128.0f, 0.0f, 120.0f),
                                                                         point3<float>(0.0f, 1.0f, 0.0f)));
    window.render.setTransformState(matrix4<float>());
    window.render.updateFrustum();
    for (auto _ : state)
    {
        window.clear();
        land->render(&context);
        glFinish();
    }
    // Culling leaves out the leaves behind the camera; without it all 256 are drawn.
    const unsigned drawn = unsigned(land->getRenderedTiles());
    if (!window.drewSomething() || drawn == 0 || (land->frustumCulling ? drawn >= 256 : drawn != 256))
        state.SkipWithError("the terrain's leaves were not drawn as the view asks");
    state.counters["leaves"] = land->getRenderedTiles();
    land.reset();
    window.render.emptyDiscardList();
}
BENCHMARK(BM_terrainFrame257)->ArgName("culling")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
