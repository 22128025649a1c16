// Trimming models of up to 180,000 faces along a closed 40-point polyline round a bump, and
// inserting the same control points into a cleaned copy of the largest. Each run reports the
// growth of the process's peak resident memory (peak_MiB; 0 when an earlier run already reached
// that peak, so run one filter at a time).
#include "bench/peakMemory.h"
#include "common/cadengine/polylineVertices.h"
#include "common/cadengine/trimming.h"
#include "tests/common/cadengine/bumpyArch.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

using RIR::MATH::point3;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using roveze_bench::peakMiB;
using roveze_test::bumpyArch;

// cells x cells faces over 6 x 6 units with a bump in the middle (300 cells: 180,000 faces); 40
// control points round it, each at the centre of its face.
struct trimScene
{
    explicit trimScene(unsigned cells) : model(cells, cells, 6.0f / float(cells), {point3<float>(3, 3, 0)})
    {
        for (unsigned k = 0; k < 40; ++k)
        {
            const float a = 6.2831853f * float(k) / 40.0f;
            const unsigned f = model.faceNear(3 + 0.8f * std::cos(a), 3 + 0.8f * std::sin(a));
            polyline.controlPoints.emplace_back(roveze_test::faceCentre(model.node.getEditMesh(), f), f, 0);
        }
        polyline.meshes.push_back(&model.node);
    }
    bumpyArch model;
    polylineDescriptor polyline;
};

void BM_trimming(benchmark::State& state)
{
    trimScene scene(unsigned(state.range(0)));
    const double before = peakMiB();
    bool trimmed = true;
    unsigned keptFaces = 0, removedFaces = 0;
    for (auto _ : state)
    {
        editMeshNode kept, removed;
        trimmed = RIR::CADENGINE::trimming(scene.polyline, scene.model.node, scene.model.faceNear(3, 3), kept,
                                           removed) &&
                  trimmed;
        keptFaces = kept.getEditMesh().fn();
        removedFaces = removed.getEditMesh().fn();
    }
    // The bump inside the line kept, the rest removed.
    if (!trimmed || keptFaces == 0 || removedFaces == 0 || keptFaces > removedFaces)
        state.SkipWithError("the model was not trimmed along the line");
    state.counters["kept_faces"] = double(keptFaces);
    state.counters["removed_faces"] = double(removedFaces);
    state.counters["faces_in"] = double(scene.model.node.getEditMesh().fn());
    state.counters["peak_MiB"] = peakMiB() - before;
}
// The smaller models show how the time grows towards the 180,000 faces; each exact path is
// propagated only on the patch round its source that the path fits in.
BENCHMARK(BM_trimming)->Arg(50)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_freeControlPointInsertion(benchmark::State& state)
{
    trimScene scene(300);
    const double before = peakMiB();
    bool inserted = true;
    unsigned faces = 0;
    for (auto _ : state)
    {
        editMeshNode target;
        inserted = RIR::CADENGINE::addPolylineVertsToMesh(scene.model.node, &scene.polyline, 1, target, 0.0001f, 0) &&
                   inserted;
        faces = target.getEditMesh().fn();
    }
    // Every control point became a vertex (answer true), the surface whole.
    if (!inserted || faces < scene.model.node.getEditMesh().fn())
        state.SkipWithError("the control points were not inserted");
    state.counters["faces_out"] = double(faces);
    state.counters["peak_MiB"] = peakMiB() - before;
}
BENCHMARK(BM_freeControlPointInsertion)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
