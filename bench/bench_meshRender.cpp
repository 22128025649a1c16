// Frames of a mesh of a million faces drawn from the render cache through the OpenGL renderer: the
// full build and upload, a frame after 1% of the vertices moved (marks, normals, in-place patches),
// the marks of that move alone, and a frame of a clean cache (needs a display; run under Xvfb, where the driver is llvmpipe).
// The window is cleared before each frame (outside the timing), so that every frame draws into the
// picture; the picture is checked after the last.
#include "glBenchWindow.h"
#include "millionFaces.h"

#include "engine/math/matrix4.h"
#include "engine/mesh/editMesh.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using RIR::MESH::editMesh;
using RIR::RENDERING::renderer;
using RIR::RENDERING::renderGL;

namespace
{

// How many surface chunks are dirty or unfilled; -1 without any.
long dirtyChunks(const editMesh& m)
{
    const std::vector<editMesh::renderChunk*>& chunks = m.getRenderChunks(editMesh::RCK_SURFACE);
    if (chunks.empty())
        return -1;
    long dirty = 0;
    for (const editMesh::renderChunk* c : chunks)
        dirty += !c->isClean();
    return dirty;
}

// Runs frame(mesh, context) once per iteration in a 256 x 256 window, the GPU finished each time.
void meshFrames(benchmark::State& state, const std::function<void(editMesh&, RIR::RENDERING::renderingContext&)>& frame)
{
    roveze_bench::glBenchWindow window(renderer::VERTEXPROCESSING_BUFFER_OBJECTS);
    if (!window.ready)
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    renderGL& render = window.render;
    RIR::MATH::matrix4<float> identity;
    identity.setIdentity();
    render.setCameraState(identity, identity);
    render.setTransformState(identity);
    RIR::RENDERING::renderingContext context(&render, nullptr);
    editMesh m;
    roveze_bench::buildMillionFaces(m);
    m.renderChunks(&context);
    glFinish();
    for (auto _ : state)
    {
        state.PauseTiming();
        window.clear();
        glFinish();
        state.ResumeTiming();
        frame(m, context);
        glFinish();
    }
    // A frame leaves every chunk filled and clean, and the mesh in the picture.
    if (dirtyChunks(m) != 0)
        state.SkipWithError("the frame left chunks unfilled or dirty");
    else if (!window.drewSomething())
        state.SkipWithError("the mesh is not in the picture");
    state.counters["faces"] = double(m.fn());
    state.counters["chunks"] = double(m.getRenderChunks(editMesh::RCK_SURFACE).size());
    m.needDiscardRenderChunks();
    m.discardRenderChunks(&render);
    render.emptyDiscardList();
}

void BM_meshFrameFullUpload(benchmark::State& state)
{
    meshFrames(state,
               [](editMesh& m, RIR::RENDERING::renderingContext& context)
               {
                   m.invalidateAllRenderFlags();
                   m.renderChunks(&context);
               });
}
BENCHMARK(BM_meshFrameFullUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same 1% of the vertices moved back or forth and marked (normals recomputed around them):
// scattered at random over the mesh, or one block of consecutive rows (as a brush moves them).
void moveOnePercent(editMesh& m, std::vector<unsigned>& moved, float& step, bool scattered)
{
    if (moved.empty())
    {
        std::mt19937 random(11);
        std::uniform_int_distribution<unsigned> vertex(0, m.vn() - 1);
        for (unsigned i = 0; i < m.vn() / 100; ++i)
            moved.push_back(scattered ? vertex(random) : m.vn() / 2 + i);
    }
    for (unsigned v : moved)
    {
        m.vPos(v).z += step;
        m.setVertFlag(v, editMesh::VERT_SCRATCH);
    }
    step = -step;
    m.markForRenderingUpdateVerticesWith(moved, editMesh::VERT_SCRATCH);
    for (unsigned v : moved)
        m.unsetVertFlag(v, editMesh::VERT_SCRATCH);
}

// A frame after the move (marks, in-place patches, draw), or the marks alone (the frame that
// consumes them is not timed).
void movedFrames(benchmark::State& state, bool scattered, bool marksOnly)
{
    std::vector<unsigned> moved;
    float step = 0.001f;
    long marked = 0;
    meshFrames(state,
               [&](editMesh& m, RIR::RENDERING::renderingContext& context)
               {
                   moveOnePercent(m, moved, step, scattered);
                   marked = dirtyChunks(m);
                   if (marksOnly)
                       state.PauseTiming();
                   m.renderChunks(&context);
                   if (marksOnly)
                   {
                       glFinish();
                       state.ResumeTiming();
                   }
               });
    // The move marks the chunks of the moved vertices.
    if (!state.error_occurred() && marked <= 0)
        state.SkipWithError("the move marked no chunk");
    state.counters["moved"] = double(moved.size());
}

void BM_meshFrameOnePercentScattered(benchmark::State& state)
{
    movedFrames(state, true, false);
}
BENCHMARK(BM_meshFrameOnePercentScattered)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_meshFrameOnePercentBlock(benchmark::State& state)
{
    movedFrames(state, false, false);
}
BENCHMARK(BM_meshFrameOnePercentBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_meshMarksOnePercentScattered(benchmark::State& state)
{
    movedFrames(state, true, true);
}
BENCHMARK(BM_meshMarksOnePercentScattered)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_meshMarksOnePercentBlock(benchmark::State& state)
{
    movedFrames(state, false, true);
}
BENCHMARK(BM_meshMarksOnePercentBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_meshFrameClean(benchmark::State& state)
{
    meshFrames(state, [](editMesh& m, RIR::RENDERING::renderingContext& context) { m.renderChunks(&context); });
}
BENCHMARK(BM_meshFrameClean)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
