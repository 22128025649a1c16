// A style button's build of both virtual bases on a synthetic pair of arches of 300,000 faces each:
// the first build (start dimensions from the hulls, the height fit, the outline fit with every hull
// point checked) and a rebuild of the same style (the user's dimensions kept, no containment
// check), per style. A style button answers within 0.5 s.
#include "app/bases/virtualBaseComputation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseComputation;
using P3 = RIR::MATH::point3<float>;

namespace
{
// A U-shaped band in the occlusal plane y = height (model coordinates): 1,500 cells along a half
// ring of radius 22 to 28, 100 across, two triangles each.
void addArch(editMeshNode& arch, float height)
{
    const unsigned along = 1500, across = 100;
    RIR::MESH::editMesh& m = arch.getEditMesh();
    for (unsigned i = 0; i <= along; ++i)
    {
        const float a = 3.14159265f * float(i) / float(along);
        for (unsigned j = 0; j <= across; ++j)
        {
            const float r = 22.0f + 6.0f * float(j) / float(across);
            m.addVertex(-r * std::cos(a), height, r * std::sin(a));
        }
    }
    for (unsigned i = 0; i < along; ++i)
        for (unsigned j = 0; j < across; ++j)
        {
            const unsigned a = i * (across + 1) + j, b = a + 1, c = a + across + 2, d = a + across + 1;
            m.addTriFace(a, b, c, false);
            m.addTriFace(a, c, d, false);
        }
    m.computeEdges(false);
    m.computeVE(true);
}

struct archPair
{
    archPair()
    {
        addArch(upper, 6);
        addArch(lower, -6);
        step.setUpperArchFromBorder(&upper);
        step.setLowerArchFromBorder(&lower);
    }
    editMeshNode upper, lower;
    virtualBaseComputation step;
};

// Both base shapes of the style built.
bool builtBothBases(const virtualBaseComputation& step)
{
    return step.upperBase.fn() > 0 && step.lowerBase.fn() > 0;
}

archPair& arches()
{
    static const std::unique_ptr<archPair> pair = std::make_unique<archPair>();
    return *pair;
}

void BM_firstBuild(benchmark::State& state)
{
    virtualBaseComputation& step = arches().step;
    const auto style = virtualBaseComputation::baseType(state.range(0));
    for (auto _ : state)
    {
        step.baseInitialised = false;
        benchmark::DoNotOptimize(step.buildBase(style, true, false));
    }
    if (!builtBothBases(step))
        state.SkipWithError("the style built no bases");
    state.counters["faces"] = double(arches().upper.getEditMesh().fn());
}

void BM_rebuild(benchmark::State& state)
{
    virtualBaseComputation& step = arches().step;
    const auto style = virtualBaseComputation::baseType(state.range(0));
    step.buildBase(style, true, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(step.buildBase(style, false, false));
    if (!builtBothBases(step))
        state.SkipWithError("the style built no bases");
}
} // namespace

BENCHMARK(BM_firstBuild)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rebuild)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
