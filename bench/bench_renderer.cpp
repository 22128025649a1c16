// Drawing a million triangles through the OpenGL renderer, from buffer objects and from client memory,
// and whole frames of a scene graph that draws them below a trackball camera while it is dragged, beside
// the same frames under a fixed camera (needs a display; run under Xvfb). The window's colour and depth
// are cleared before each draw (outside the timing) and at the start of each frame, so that every draw
// puts its triangles in the picture; the picture is checked after the last.
#include "glBenchWindow.h"

#include "engine/renderer/cameraState.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/viewportStates.h"
#include "engine/system/updateContext.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

using RIR::RENDERING::indexBuffer;
using RIR::RENDERING::renderer;
using RIR::RENDERING::renderGL;
using RIR::RENDERING::vertexBuffer;
using RIR::RENDERING::vertexDeclaration;

namespace
{

// A grid of w x h quads over the view, two triangles each, with per-vertex normals and colours.
struct grid
{
    grid(unsigned w, unsigned h)
    {
        for (unsigned y = 0; y <= h; ++y)
            for (unsigned x = 0; x <= w; ++x)
            {
                positions.insert(positions.end(), {-1.0f + 2.0f * x / w, -1.0f + 2.0f * y / h, 0.5f});
                normals.insert(normals.end(), {0.0f, 0.0f, -1.0f});
                colors.insert(colors.end(), {std::uint8_t(x), std::uint8_t(y), 128, 255});
            }
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
            {
                const std::uint32_t a = y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
                indices.insert(indices.end(), {a, b, c, a, c, d});
            }
    }
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<std::uint8_t> colors;
    std::vector<std::uint32_t> indices;
};

// The grid's buffers held by an OpenGL renderer of a 256 x 256 window.
struct millionTriangles
{
    renderGL& render;
    vertexBuffer& buffer;
    indexBuffer& triangles;
    unsigned int indexCount;
    roveze_bench::glBenchWindow& window;
    void clear() { window.clear(); }
    void drawWith(RIR::RENDERING::renderingContext*) { draw(); }
    void draw()
    {
        render.renderIndexedGeometry(&buffer.getVertexDeclaration(), &buffer, &triangles, renderer::DM_TRIANGLES,
                                     indexCount);
    }
};

// Runs body with the grid's buffers cached in the given mode; when drawn, counts the triangles of every
// iteration.
void withMillionTriangles(benchmark::State& state, renderer::VERTEXPROCESSING_TYPE mode,
                          const std::function<void(millionTriangles&)>& body, bool drawn = true)
{
    roveze_bench::glBenchWindow window(mode);
    if (!window.ready)
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    renderGL& render = window.render;
    const grid g(1000, 500);
    const unsigned vertices = unsigned(g.positions.size() / 3);
    vertexBuffer buffer(vertexDeclaration::VC_POS3F | vertexDeclaration::VC_NOR3F | vertexDeclaration::VC_COL4B);
    indexBuffer triangles;
    render.cacheVertexBufferElement(&buffer, vertexDeclaration::VC_POS3F, g.positions.data(), vertices);
    render.cacheVertexBufferElement(&buffer, vertexDeclaration::VC_NOR3F, g.normals.data(), vertices);
    render.cacheVertexBufferElement(&buffer, vertexDeclaration::VC_COL4B, g.colors.data(), vertices);
    render.cacheIndexBuffer(&triangles, g.indices.data(), unsigned(g.indices.size()));
    millionTriangles mesh{render, buffer, triangles, unsigned(g.indices.size()), window};
    body(mesh);
    if (drawn && !state.error_occurred() && !window.drewSomething())
        state.SkipWithError("the triangles are not in the picture");
    if (drawn)
    {
        state.SetItemsProcessed(state.iterations() * std::int64_t(g.indices.size() / 3));
        state.counters["triangles"] = double(g.indices.size() / 3);
    }
    render.discardVertexBuffer(&buffer);
    render.discardIndexBuffer(&triangles);
}

void drawTriangles(benchmark::State& state, renderer::VERTEXPROCESSING_TYPE mode)
{
    withMillionTriangles(state, mode,
                         [&](millionTriangles& mesh)
                         {
                             for (auto _ : state)
                             {
                                 state.PauseTiming();
                                 mesh.clear();
                                 glFinish();
                                 state.ResumeTiming();
                                 mesh.draw();
                                 glFinish();
                             }
                         });
}

void BM_millionTrianglesBufferObjects(benchmark::State& state)
{
    drawTriangles(state, renderer::VERTEXPROCESSING_BUFFER_OBJECTS);
}
BENCHMARK(BM_millionTrianglesBufferObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_millionTrianglesClientMemory(benchmark::State& state)
{
    drawTriangles(state, renderer::VERTEXPROCESSING_CLIENT_MEMORY);
}
BENCHMARK(BM_millionTrianglesClientMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// The trackball with its drag handlers at hand, as the window's input would call them.
struct draggedTrackball : RIR::CAM::trackballNode
{
    explicit draggedTrackball(RIR::RENDERING::renderingContext* context) : trackballNode(nullptr, nullptr, context) {}
    using trackballNode::onMouseDrag;
    using trackballNode::onMouseLeftDragEnter;
};

// A viewport of the whole window holding a trackball that looks at the grid from 3 units away, its drag
// begun at the centre; step i drags along a circle of 60 pixels around the centre.
struct dragScene
{
    explicit dragScene(renderGL& render) : context(&render, nullptr), trackball(&context)
    {
        port.set(0, 0, 256, 256, false, RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
        context.width.setValue(256);
        context.height.setValue(256);
        trackball.initViewMatrix(RIR::MATH::matrix4<float>().setTranslate(0, 0, 3));
        trackball.initProjectionMatrix(RIR::MATH::matrix4<float>().getPerspectiveLHDeg(45.0f, 1.0f, 0.5f, 20.0f));
        trackball.radius.V() = 1.0f;
        trackball.connect(&port, false);
        port.render(&context);
        const RIR::SYSTEM::INPUT::inputEvent begin(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, 128, 128, 0, 0, 0);
        trackball.onMouseLeftDragEnter(&begin);
    }
    ~dragScene() { trackball.disconnect(); }
    void drag(int step)
    {
        const float a = 0.05f * float(step);
        const RIR::SYSTEM::INPUT::inputEvent move(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG,
                                                  128.0f + 60.0f * std::cos(a), 128.0f + 60.0f * std::sin(a), 0, 0, 0);
        trackball.onMouseDrag(&move);
    }
    void frame()
    {
        port.update(&context, &update);
        port.render(&context);
    }

    RIR::RENDERING::renderingContext context;
    RIR::SYSTEM::updateContext update;
    RIR::RENDERING::RENDERSTATE::viewportstate port;
    draggedTrackball trackball;
};

// Whole frames of the grid, each one update and one render traversal waiting for the drawing to
// finish. Dragged: a drag step before every frame, the grid below the trackball. Replayed: the grid
// below a plain camera state that is given, frame by frame, the views a rehearsal of the same drag
// produced, so both draw the same pictures and differ only by the navigation.
void frames(benchmark::State& state, bool dragged)
{
    withMillionTriangles(
        state, renderer::VERTEXPROCESSING_BUFFER_OBJECTS,
        [&](millionTriangles& mesh)
        {
            std::vector<RIR::MATH::matrix4<float>> views;
            {
                dragScene rehearsal(mesh.render);
                for (int i = 0; i < 4000; ++i)
                {
                    rehearsal.drag(i);
                    rehearsal.frame();
                    views.push_back(rehearsal.trackball.getTrackedCamera().view().cV());
                }
            }
            dragScene scene(mesh.render);
            RIR::RENDERING::cameraState replay;
            replay.initViewMatrix(views[0]);
            replay.initProjectionMatrix(scene.trackball.proj().cV());
            RIR::SG::node meshNode;
            meshNode.renderCallBack = RIR::SYSTEM::makeSharedDelegate<&millionTriangles::drawWith>(&mesh);
            if (dragged)
                meshNode.connect(&scene.trackball, false);
            else
            {
                scene.trackball.disconnect();
                replay.connect(&scene.port, false);
                meshNode.connect(&replay, false);
            }
            std::size_t step = 0;
            for (auto _ : state)
            {
                if (dragged)
                    scene.drag(int(step));
                else
                    replay.view().setValue(views[step % views.size()]);
                ++step;
                mesh.clear();
                scene.frame();
                glFinish();
            }
            meshNode.disconnect();
            replay.disconnect();
        });
}

void BM_frameUnderDraggedTrackball(benchmark::State& state)
{
    frames(state, true);
}
BENCHMARK(BM_frameUnderDraggedTrackball)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_frameUnderReplayedCamera(benchmark::State& state)
{
    frames(state, false);
}
BENCHMARK(BM_frameUnderReplayedCamera)->Unit(benchmark::kMillisecond)->UseRealTime();

// The navigation work of a frame alone: drag step, update and render of the trackball over an empty
// scene (no drawing to wait for).
void BM_trackballDragStepUpdateRender(benchmark::State& state)
{
    withMillionTriangles(
        state, renderer::VERTEXPROCESSING_BUFFER_OBJECTS,
        [&](millionTriangles& mesh)
        {
            dragScene scene(mesh.render);
            const RIR::MATH::matrix4<float> start = scene.trackball.getTrackedCamera().view().cV();
            int step = 0;
            for (auto _ : state)
            {
                scene.drag(step++);
                scene.frame();
            }
            if (scene.trackball.getTrackedCamera().view().cV() == start)
                state.SkipWithError("the drag did not turn the view");
        },
        false);
}
BENCHMARK(BM_trackballDragStepUpdateRender)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
