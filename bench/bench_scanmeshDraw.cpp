// The scan mesh of a million faces drawn through the OpenGL renderer (needs a display; run under Xvfb,
// where the driver is llvmpipe): the first frame (buffers built and uploaded) and a redraw of the cached
// buffers, in smooth and in flat shading; then the removal of its small pieces and a sphere selection
// through its face tree. The window is cleared before each frame (outside the timing), whose picture is
// checked after the last.
#include "glBenchWindow.h"
#include "scanMeshes.h"

#include "engine/geometry/sphere3.h"
#include "engine/math/matrix4.h"
#include "engine/postprocessing/triMesh.h"
#include "engine/renderer/renderingContext.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

using RIR::MESH::meshInterface;
using RIR::MESH::POSTPROCESSING::triMesh;
using RIR::RENDERING::renderer;

namespace
{

const triMesh& scanGrid()
{
    static const triMesh grid = []
    {
        triMesh m;
        roveze_bench::buildScanGrid(m);
        return m;
    }();
    return grid;
}

// Frames of the scan grid (fitted into the window) in the given shading; firstFrame discards the
// buffers before every frame, so each one builds and uploads them again.
void scanFrames(benchmark::State& state, meshInterface::MESH_SHADING shading, bool firstFrame)
{
    roveze_bench::glBenchWindow window(renderer::VERTEXPROCESSING_BUFFER_OBJECTS);
    if (!window.ready)
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    RIR::MATH::matrix4<float> identity, fit;
    fit(0, 0) = 0.02f;
    fit(1, 1) = 0.04f;
    fit(3, 0) = -1.0f;
    fit(3, 1) = -1.0f;
    window.render.setCameraState(identity, identity);
    window.render.setTransformState(fit);
    RIR::RENDERING::renderingContext context(&window.render, nullptr);
    triMesh m = scanGrid();
    m.setRender(&window.render);
    m.shading.V() = static_cast<unsigned long>(shading);
    m.render(&context);
    glFinish();
    for (auto _ : state)
    {
        state.PauseTiming();
        window.clear();
        glFinish();
        state.ResumeTiming();
        if (firstFrame)
        {
            m.discard();
            window.render.emptyDiscardList();
        }
        m.render(&context);
        glFinish();
    }
    if (!m.isCached() || !window.drewSomething())
        state.SkipWithError("the scan is not in the picture");
    state.counters["faces"] = double(m.fn());
    state.counters["cached"] = m.isCached() ? 1.0 : 0.0;
    m.discard();
    window.render.emptyDiscardList();
}

void BM_scanMeshFirstFrameSmooth(benchmark::State& state)
{
    scanFrames(state, meshInterface::SMOOTH_SHADING, true);
}
BENCHMARK(BM_scanMeshFirstFrameSmooth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_scanMeshFirstFrameFlat(benchmark::State& state)
{
    scanFrames(state, meshInterface::FLAT_SHADING, true);
}
BENCHMARK(BM_scanMeshFirstFrameFlat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_scanMeshRedrawSmooth(benchmark::State& state)
{
    scanFrames(state, meshInterface::SMOOTH_SHADING, false);
}
BENCHMARK(BM_scanMeshRedrawSmooth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_scanMeshRedrawFlat(benchmark::State& state)
{
    scanFrames(state, meshInterface::FLAT_SHADING, false);
}
BENCHMARK(BM_scanMeshRedrawFlat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The grid with 10,000 lone triangles beside it; the pieces of at most 10 faces go (copying the
// mesh is not timed, the adjacency is built in the timed call).
void BM_removeIsolatePieces(benchmark::State& state)
{
    triMesh pieces = scanGrid();
    for (unsigned i = 0; i < 10000; ++i)
    {
        const float x = float(i % 100), y = 60.0f + float(i / 100);
        const unsigned a = pieces.addVertex(x, y, 0), b = pieces.addVertex(x + 0.5f, y, 0),
                       c = pieces.addVertex(x, y + 0.5f, 0);
        pieces.addTriFace(a, b, c);
    }
    unsigned removed = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        triMesh m = pieces;
        m.clearFaceFaceTopology();
        state.ResumeTiming();
        removed = m.removeIsolatePieces(10);
    }
    // The 10,000 lone triangles go, the grid stays.
    if (removed != 10000)
        state.SkipWithError("the lone triangles were not removed");
    state.counters["faces"] = double(pieces.fn());
}
BENCHMARK(BM_removeIsolatePieces)->Unit(benchmark::kMillisecond)->Iterations(5);

// A sphere holding about 6% of the grid's faces; the face tree is built before the timing.
void BM_selectFacesWithSphere(benchmark::State& state)
{
    triMesh m = scanGrid();
    const RIR::MATH::sphere3<float> sphere(RIR::MATH::point3<float>(50, 25, 0), 10.0f);
    unsigned selected = m.selectFacesWithSphere(sphere, false);
    for (auto _ : state)
    {
        selected = m.selectFacesWithSphere(sphere, false);
        benchmark::DoNotOptimize(selected);
    }
    // About 6 % of the grid.
    if (!(selected > m.fn() / 25 && selected < m.fn() / 10))
        state.SkipWithError("the sphere did not select the faces inside it");
    state.counters["faces"] = double(m.fn());
    state.counters["selected"] = double(selected);
}
BENCHMARK(BM_selectFacesWithSphere)->Unit(benchmark::kMillisecond);

} // namespace
