// Rectangle selection over an edit-mesh node of a million faces (a quarter of the view's area
// selected), in face and vertex modes, with and without passing over back faces.
#include "millionFaces.h"

#include "engine/meshnode/editMeshNode.h"

#include <benchmark/benchmark.h>

#include <vector>

using RIR::MESH::EDITING::editMeshNode;

namespace
{

struct scene
{
    scene()
    {
        roveze_bench::buildMillionFaces(node.getEditMesh());
        node.computeVABBTree(40);
        vp.computeSize(vp);
    }
    editMeshNode node;
    RIR::RENDERING::RENDERSTATE::viewportstate vp{0, 0, 1024, 1024, false,
                                                  RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED};
    RIR::RENDERING::cameraState camera;
    RIR::RENDERING::transformState transform;
};

scene& shared()
{
    static scene s;
    return s;
}

void rectangleSelection(benchmark::State& state)
{
    scene& s = shared();
    const bool vertexMode = state.range(0) != 0;
    const bool skipBackFaces = state.range(1) != 0;
    std::vector<unsigned> list;
    for (auto _ : state)
    {
        state.PauseTiming();
        s.node.deselectAllVertices();
        list.clear();
        state.ResumeTiming();
        if (vertexMode)
            s.node.selectVertWithRect2D(256, 256, 512, 512, s.vp, s.camera, s.transform, list, skipBackFaces);
        else
            s.node.selectFaceWithRect2D(256, 256, 512, 512, s.vp, s.camera, s.transform, list, skipBackFaces, false);
        benchmark::DoNotOptimize(s.node.getSelVn());
    }
    const unsigned selected = vertexMode ? s.node.getSelVn() : s.node.getSelFn();
    const unsigned all = vertexMode ? s.node.vn() : s.node.fn();
    if (selected == 0 || selected >= all)
        state.SkipWithError("the rectangle did not select the part of the mesh under it");
    state.counters["selected"] = double(selected);
}
BENCHMARK(rectangleSelection)
    ->ArgNames({"vertex", "skipBack"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
