// The ortho sculpt step's work on a 500,000-face arch: one stroke of 100 samples across the top of the
// arch, on a target set up as the step sets its targets up (a working copy as reference, the border
// vertices locked), recorded for undo; and that set-up itself. Time and peak memory.
#include "app/shell/gwOrthoSculpt.h"

#include "bench/peakMemory.h"
#include "engine/editing/modifiers/sculptModifier.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderer.h"
#include "tests/common/tools/archMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace RIR;
using MESH::EDITING::editMeshNode;
using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;
namespace MODIFIER = MESH::EDITING::MODIFIER;

// 2 x 1250 x 200 faces, the arch's top turned towards a camera on +z over a 200 x 200 viewport.
void makeViewedArch(editMeshNode& node)
{
    roveze_test::makeArch(node, 1250, 200);
    M4 turn;
    turn.setRotateRad(3.14159265f / 2.0f, 1.0f, 0.0f, 0.0f);
    node.transform(turn);
    node.computeNormals();
    node.computeFABBTree(40);
    node.getViewportState().set(0, 0, 200, 200, false, RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
    node.getCameraState().initViewMatrix(M4().setTranslate(0.0f, 0.0f, 80.0f));
    node.getCameraState().initProjectionMatrix(true, 90.0f, 1.0f, 0.5f, 500.0f);
}

P3 pixelOf(editMeshNode& node, const P3& p)
{
    P3 w;
    RENDERING::renderer::project(node.getTransformState(), node.getCameraState(), node.getViewportState(), p, w);
    return w;
}

// The target as the step makes it: edges and adjacency, the border bits, the working copy.
struct sculptTarget
{
    explicit sculptTarget(editMeshNode& node)
        : locked(gwOrthoSculpt::borderVertexBits(node.getEditMesh())), reference(std::make_unique<editMeshNode>())
    {
        node.getEditMesh().computeVE(true);
        reference->clone(&node);
    }
    std::vector<std::uint32_t> locked;
    std::unique_ptr<editMeshNode> reference;
};

void BM_orthoSculptTargetSetUp(benchmark::State& state)
{
    editMeshNode node;
    makeViewedArch(node);
    std::size_t lockedBits = 0, referenceFaces = 0;
    for (auto _ : state)
    {
        sculptTarget target(node);
        lockedBits = 0;
        for (std::uint32_t word : target.locked)
            lockedBits += std::size_t(__builtin_popcount(word));
        referenceFaces = target.reference->fn();
    }
    // The open tube's two end rings are locked; the reference is the whole arch.
    if (lockedBits == 0 || referenceFaces != node.fn())
        state.SkipWithError("the border was not locked or the reference not copied");
    state.counters["faces"] = double(node.fn());
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_orthoSculptTargetSetUp)->Unit(benchmark::kMillisecond);

// Each iteration is one add-material stroke of 100 samples along the top of the arch's front.
void BM_orthoSculptStroke100Samples(benchmark::State& state)
{
    editMeshNode node;
    makeViewedArch(node);
    sculptTarget target(node);
    MODIFIER::sculptDescriptor descriptor;
    descriptor.targets = {&node};
    descriptor.references = {target.reference.get()};
    descriptor.mirrors = {nullptr};
    descriptor.directions = {nullptr};
    descriptor.lockedVertices = {&target.locked};
    MODIFIER::sculptModifier brush;
    brush.setSculptDescriptor(&descriptor);
    brush.operation = MODIFIER::sculptModifier::SCULPT_ADD_REMOVE;
    brush.brushRadius = gwOrthoSculpt::BRUSH_SIZE;
    brush.brushStep = 0.001f;
    // The top of the tube at the arch's front, 10 units along it.
    const P3 from = pixelOf(node, P3(-5.0f, -25.0f, 5.0f)), to = pixelOf(node, P3(5.0f, -25.0f, 5.0f));
    const auto sample = [&](int i, float& x, float& y)
    {
        x = from.x + (to.x - from.x) * float(i) / 99.0f;
        y = from.y + (to.y - from.y) * float(i) / 99.0f;
    };
    MATH::ray3<float> unused;
    for (auto _ : state)
    {
        float x = 0, y = 0;
        sample(0, x, y);
        brush.onMouseDragEnter(int(std::lround(x)), int(std::lround(y)), unused);
        for (int i = 0; i < 100; ++i)
        {
            sample(i, x, y);
            brush.onMouseDrag(int(std::lround(x)), int(std::lround(y)), unused);
        }
        brush.onMouseDragLeave(int(std::lround(x)), int(std::lround(y)), unused);
    }
    brush.setSculptDescriptor(nullptr);
    unsigned moved = 0;
    for (unsigned v = 0; v < node.vn(); ++v)
        moved += node.vPos(v) != target.reference->vPos(v) ? 1u : 0u;
    if (moved == 0 || descriptor.stack.undoSize.cV() == 0)
        state.SkipWithError("the stroke moved nothing or recorded no undo");
    state.counters["moved vertices"] = double(moved);
    state.counters["faces"] = double(node.fn());
    state.counters["undo records"] = double(descriptor.stack.undoSize.cV());
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_orthoSculptStroke100Samples)->Unit(benchmark::kMillisecond);

} // namespace
