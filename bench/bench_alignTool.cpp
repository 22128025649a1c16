// One fine alignment of the three-point alignment tool: two wavy scans of 180,000 faces, the moving one
// a copy moved by 2 degrees and 0.4 units, registered from the identity with the tool's settings (20000
// samples, threshold 2.5). Reports the largest distance of the moving vertices from the fixed ones after.
#include "common/tools/gwWizardContainer123Align.h"
#include "engine/postprocessing/align.h"
#include "engine/postprocessing/triMesh.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace RIR::MESH::POSTPROCESSING;
using M4 = RIR::MATH::matrix4<float>;

namespace
{
constexpr unsigned quads = 300; // 300 x 300 quads, 180,000 faces

void makeScan(triMesh& m)
{
    for (unsigned j = 0; j <= quads; ++j)
        for (unsigned i = 0; i <= quads; ++i)
        {
            const float x = 0.2f * float(i) - 30.0f, y = 0.2f * float(j) - 30.0f;
            m.addVertex(x, y, 3.0f * std::sin(0.25f * x) * std::cos(0.18f * y) + 0.002f * x * y);
        }
    for (unsigned j = 0; j < quads; ++j)
        for (unsigned i = 0; i < quads; ++i)
        {
            const unsigned a = j * (quads + 1) + i;
            m.addTriFace(a, a + 1, a + quads + 2);
            m.addTriFace(a, a + quads + 2, a + quads + 1);
        }
    m.computeVertexFaceNormalizedNormals(true);
}

void BM_fineAlignmentOfTwo180kFaceScans(benchmark::State& state)
{
    triMesh fixed, moving;
    makeScan(fixed);
    makeScan(moving);
    moving.transform(M4().getRotateDeg(2.0f, 0.2f, 0.3f, 1.0f) * M4().getTranslate(0.4f, -0.3f, 0.2f));
    moving.computeVertexFaceNormalizedNormals(true);
    alignParam param = gwWizardContainer123Align::fineAlignParameters(20000, 2.5f);
    param.meshes = {&fixed, &moving};
    float worst = 0.0f;
    bool aligned = true;
    for (auto _ : state)
    {
        std::vector<M4> poses = {M4(), M4()};
        float error = 3.4028235e38f;
        std::vector<float> pairErrors;
        aligned = align::doBestAlign(param, poses, error, pairErrors, nullptr) && aligned;
        worst = 0.0f;
        for (unsigned v = 0; v < moving.vn(); v += 97)
            worst = std::max(worst, (moving.vPos(v) * poses[1] - fixed.vPos(v)).norm());
        benchmark::DoNotOptimize(poses);
    }
    // The copy moved back onto the scan: its vertices within a tenth of the cells' 0.2.
    if (!aligned || !(worst < 0.02f))
        state.SkipWithError("the copy was not aligned onto the scan");
    state.counters["faces"] = double(fixed.fn());
    state.counters["worstDistance"] = double(worst);
}
BENCHMARK(BM_fineAlignmentOfTwo180kFaceScans)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
