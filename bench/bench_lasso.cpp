// One lasso release of the screen-space selection over a 500,000-face grid seen from above: the
// rectangle pre-selection, the inside test of every pre-selected face and the marked faces copied into
// the marker mesh. The lasso is a circle of 64 points over a quarter of the grid.
#include "common/tools/sel2DModifier.h"
#include "tests/common/tools/viewFromAbove.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

using namespace RIR;
using P3 = MATH::point3<float>;

// 500 x 500 cells of two triangles over x and z in [-50, 50], front faces for the view from above.
void buildGround(MESH::EDITING::editMeshNode& node)
{
    MESH::editMesh& m = node.getEditMesh();
    const unsigned n = 500;
    for (unsigned z = 0; z <= n; ++z)
        for (unsigned x = 0; x <= n; ++x)
            m.addVertex(P3(-50.0f + 0.2f * float(x), 0.0f, -50.0f + 0.2f * float(z)));
    for (unsigned z = 0; z < n; ++z)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned a = z * (n + 1) + x, b = a + 1, c = a + n + 2, d = a + n + 1;
            m.addTriFace(a, b, c, false);
            m.addTriFace(a, c, d, false);
        }
    m.checkMeshState();
    m.computeEdges(false);
    m.computeVE(true);
    node.computeVertexFaceNormalizedNormals(true);
    node.computedBoundingBoxRef(true);
}

void lassoRelease(benchmark::State& state)
{
    MESH::EDITING::editMeshNode ground;
    buildGround(ground);
    sel2DModifier selection;
    roveze_test::lookDown(ground.getViewportState(), ground.getCameraState(), ground.getTransformState(), 100.0f,
                          60.0f, 1000);
    roveze_test::lookDown(selection.lassoEditor.currentViewportState, selection.lassoEditor.currentCameraState,
                          selection.lassoEditor.currentTransformState, 100.0f, 60.0f, 1000);
    std::size_t marked = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        selection.target = &ground;
        selection.active.setValue(true);
        selection.lassoPlane = MATH::plane3<float>(P3(0.0f, -1.0f, 0.0f), 0.0f);
        selection.lasso.controlPoints.clear();
        for (int k = 0; k < 64; ++k)
        {
            const float t = 6.2831853f * float(k) / 64.0f;
            selection.lasso.controlPoints.emplace_back(P3(28.0f * std::cos(t), 0.0f, 28.0f * std::sin(t)), 0u, 0u);
        }
        state.ResumeTiming();
        selection.onMouseLeftDragLeave(nullptr);
        marked = selection.markerNode.fn();
    }
    // The circle of radius 28 covers 0.246 of the 100 x 100 grid.
    const double inside = double(ground.fn()) * 3.14159265 * 28.0 * 28.0 / 10000.0;
    if (!(double(marked) > 0.9 * inside && double(marked) < 1.1 * inside))
        state.SkipWithError("the lasso did not mark the faces inside it");
    state.counters["faces"] = double(ground.fn());
    state.counters["marked"] = double(marked);
}
BENCHMARK(lassoRelease)->Unit(benchmark::kMillisecond);

} // namespace
