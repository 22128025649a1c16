// Load to first frame of an STL of a million faces through the edit-mesh node: the file read with
// merged vertices, then the first frame (normals, chunk partition, upload, draw) in a 256 x 256
// OpenGL window, the GPU finished (needs a display; run under Xvfb, where the driver is llvmpipe). The
// window is cleared before each first frame (outside the timing), whose picture is checked.
#include "glBenchWindow.h"
#include "millionFaces.h"

#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderingContext.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>

using RIR::MESH::EDITING::editMeshNode;
using RIR::RENDERING::renderer;

namespace
{

const std::string& millionFaceStl()
{
    static const std::string path = []
    {
        const std::string p = "/tmp/roveze_bench_million_faces.stl";
        RIR::MESH::editMesh m;
        roveze_bench::buildMillionFaces(m);
        if (!m.saveMeshToStl(p, true, true, nullptr))
            std::cerr << "the benchmark mesh could not be written to " << p << std::endl;
        return p;
    }();
    return path;
}

void loadToFirstFrame(benchmark::State& state, bool draw)
{
    const std::string& path = millionFaceStl();
    roveze_bench::glBenchWindow window(renderer::VERTEXPROCESSING_BUFFER_OBJECTS);
    if (draw && !window.ready)
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    RIR::MATH::matrix4<float> identity;
    window.render.setCameraState(identity, identity);
    window.render.setTransformState(identity);
    RIR::RENDERING::renderingContext context(&window.render, nullptr);
    unsigned faces = 0;
    bool shown = true;
    if (draw)
        window.clear();
    for (auto _ : state)
    {
        editMeshNode node(&window.render);
        if (!node.readStlFromFile(path, true, nullptr))
        {
            state.SkipWithError("the STL file could not be read");
            return;
        }
        if (draw)
        {
            node.render(&context);
            glFinish();
        }
        faces = node.fn();
        state.PauseTiming();
        // The first frame fills the surface chunks and puts the mesh in the picture.
        if (draw && node.getEditMesh().getRenderChunks(RIR::MESH::editMesh::RCK_SURFACE).empty())
        {
            state.SkipWithError("the first frame built no render cache");
            return;
        }
        if (draw)
        {
            shown = window.drewSomething() && shown;
            window.clear();
        }
        node.discard();
        window.render.emptyDiscardList();
        state.ResumeTiming();
    }
    RIR::MESH::editMesh expected;
    roveze_bench::buildMillionFaces(expected);
    if (faces != expected.fn())
        state.SkipWithError("the STL was not read with every face");
    else if (!shown)
        state.SkipWithError("the mesh is not in the picture");
    state.counters["faces"] = double(faces);
}

void BM_nodeStlLoad(benchmark::State& state)
{
    loadToFirstFrame(state, false);
}
BENCHMARK(BM_nodeStlLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_nodeStlLoadToFirstFrame(benchmark::State& state)
{
    loadToFirstFrame(state, true);
}
BENCHMARK(BM_nodeStlLoadToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
