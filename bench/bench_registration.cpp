// Pairwise registration of a scan-like height field of about 200,000 vertices and a copy turned by
// 0.1 degree and moved by 0.05: doBestAlign with the fine-alignment settings (time per call, passes
// and time per pass), side by side with a plain point-to-plane ICP written here over nanoflann's
// kd-tree with the same sample count, pairing radius and pass count (where nanoflann is installed).
// Both report how far the moving pose ends from the known motion. The sampling draws from a fixed seed
// (it follows the clock otherwise), so every call runs the same passes and the peer runs as many.
#include "bench/peakMemory.h"
#include "engine/postprocessing/align.h"
#include "engine/postprocessing/registrationScan.h"
#include "engine/postprocessing/registrationSolvers.h"
#include "engine/postprocessing/triMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#ifdef ROVEZE_BENCH_NANOFLANN
#include <nanoflann.hpp>
#endif

using namespace RIR::MESH::POSTPROCESSING;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

constexpr unsigned side = 448; // 200,704 vertices
constexpr float spacing = 0.01f;
constexpr int samples = 20000;
constexpr int iterations = 16;
constexpr float radius = 0.15f;
// A pose that ends farther than this from the known motion is not a registration.
constexpr float poseTolerance = 1e-3f;

// The seed every subsampling of this benchmark draws from while it lives.
struct fixedSampling
{
    fixedSampling() { registrationGenerator().fixSeed(1u); }
    ~fixedSampling() { registrationGenerator().fixSeed(std::nullopt); }
};

triMesh& scanSurface()
{
    static triMesh m = [] {
        triMesh s;
        for (unsigned j = 0; j < side; ++j)
            for (unsigned i = 0; i < side; ++i)
            {
                const float x = float(i) * spacing, y = float(j) * spacing;
                s.addVertex(x, y, 0.4f * std::sin(3.1f * x) * std::cos(2.3f * y) + 0.15f * std::sin(7.0f * y));
            }
        for (unsigned j = 0; j + 1 < side; ++j)
            for (unsigned i = 0; i + 1 < side; ++i)
            {
                const unsigned a = j * side + i;
                s.addQuadFace(a, a + 1, a + side + 1, a + side);
            }
        s.computeVertexFaceNormals(true);
        for (P3& n : s.getVertexNormalVector())
            n.normalize();
        return s;
    }();
    return m;
}

M4 startPose()
{
    M4 turn;
    turn.setRotateDeg(0.1f, P3(0.2f, 0.3f, 1.0f));
    M4 move;
    move.setTranslate(0.05f, 0.0f, 0.0f);
    return turn * move;
}

// Largest displacement of the surface's corners by a pose that should be the identity.
float poseError(const M4& pose)
{
    const float far = float(side - 1) * spacing;
    float e = 0.0f;
    for (const P3& p : {P3(0, 0, 0), P3(far, 0, 0), P3(0, far, 0), P3(far, far, 0)})
        e = std::max(e, (p * pose - p).length());
    return e;
}

alignParam fineAlignment(triMesh& fixed, triMesh& moving)
{
    alignParam p;
    p.icpSamplingVertexNumber = samples;
    p.icpIterations = iterations;
    p.rejectPercent = 3;
    p.errorThreshold = radius;
    p.minOverlapPercent = 8;
    p.globalRuns = 0;
    p.globalPairPoints = 0;
    p.meshes = {&fixed, &moving};
    return p;
}

// The passes bestIcp runs for this pair from the fixed seed (the accepted ones and the one that ends
// the search).
int passesOfBestIcp()
{
    static const int passes = [] {
        const fixedSampling seed;
        triMesh fixed = scanSurface(), moving = scanSurface();
        const alignParam p = fineAlignment(fixed, moving);
        align reg;
        reg.init();
        if (!reg.addMesh(p, {M4(), startPose()}))
            return 0;
        float best = p.errorThreshold;
        int n = 0;
        for (;;)
        {
            icpPair pair;
            pair.acceptBorder = true;
            pair.initIcpPair(reg.scan(1), reg.scan(0));
            const float e = icpPairAlign(pair, samples, true, iterations, 3, best, false);
            ++n;
            const std::size_t sampled = reg.scan(0)->samples.size() + reg.scan(1)->samples.size();
            if (!(pair.pairCount() * 100 / sampled >= 8 && e < best))
                break;
            best = e;
        }
        return n;
    }();
    return passes;
}

void ours_doBestAlign(benchmark::State& state)
{
    triMesh fixed = scanSurface(), moving = scanSurface();
    const alignParam p = fineAlignment(fixed, moving);
    const int passes = passesOfBestIcp();
    const fixedSampling seed;
    float error = 0.0f;
    bool aligned = true;
    roveze_bench::resetPeak();
    const double start = roveze_bench::peakMiB();
    for (auto _ : state)
    {
        moving.world() = startPose();
        fixed.world() = M4();
        aligned = align::doBestAlign(p, error, nullptr) && aligned;
    }
    if (!aligned || passes == 0 || !(poseError(moving.world()) < poseTolerance))
        state.SkipWithError("the scans were not aligned onto each other");
    state.counters["passes"] = passes;
    state.counters["secondsPerPass"] = benchmark::Counter(double(passes) * double(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["poseError"] = poseError(moving.world());
    state.counters["rms"] = error;
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
}
BENCHMARK(ours_doBestAlign)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef ROVEZE_BENCH_NANOFLANN

struct cloud
{
    const std::vector<P3>* points;
    std::size_t kdtree_get_point_count() const { return points->size(); }
    float kdtree_get_pt(std::size_t i, std::size_t d) const { return (*points)[i][int(d)]; }
    template <class Box> bool kdtree_get_bbox(Box&) const { return false; }
};
using tree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, cloud>, cloud, 3>;

std::vector<std::size_t> randomSample(std::size_t n, std::mt19937& random)
{
    std::vector<std::size_t> all(n);
    for (std::size_t i = 0; i < n; ++i)
        all[i] = i;
    std::shuffle(all.begin(), all.end(), random);
    all.resize(std::min<std::size_t>(n, samples));
    return all;
}

// One pass of plain point-to-plane ICP in both directions; returns the RMS pair distance.
float nanoflannPass(const triMesh& fixed, const triMesh& moving, const tree& fixedTree, const tree& movingTree,
                    const std::vector<std::size_t>& fixedSamples, const std::vector<std::size_t>& movingSamples,
                    M4& pose)
{
    const std::vector<P3>& fp = fixed.getVertexPositionVector();
    const std::vector<P3>& fn = fixed.getVertexNormalVector();
    const std::vector<P3>& mp = moving.getVertexPositionVector();
    const std::vector<P3>& mn = moving.getVertexNormalVector();
    std::vector<P3> P, Q, N;
    float e = 0.0f;
    for (int it = 0; it < iterations; ++it)
    {
        P.clear(), Q.clear(), N.clear();
        const M4 inverse = rigidInverse(pose);
        const float r2 = radius * radius;
        for (std::size_t s : movingSamples)
        {
            const P3 w = mp[s] * pose;
            unsigned index = 0;
            float d2 = 0.0f;
            fixedTree.knnSearch(&w.x, 1, &index, &d2);
            if (d2 < r2)
                P.push_back(w), Q.push_back(fp[index]), N.push_back(fn[index]);
        }
        for (std::size_t s : fixedSamples)
        {
            const P3 local = fp[s] * inverse;
            unsigned index = 0;
            float d2 = 0.0f;
            movingTree.knnSearch(&local.x, 1, &index, &d2);
            if (d2 < r2)
                P.push_back(mp[index] * pose), Q.push_back(fp[s]), N.push_back(fn[s]);
        }
        (void)mn;
        if (P.empty())
            break;
        rigidMotion step;
        pointToPlaneStep(P.data(), Q.data(), N.data(), int(P.size()), step);
        pose = pose * matrixFromQuaternionF(step);
        const M4 m = matrixFromQuaternionF(step);
        double sum = 0.0;
        for (std::size_t k = 0; k < P.size(); ++k)
            sum += double((P[k] * m - Q[k]).squaredLength());
        e = float(std::sqrt(sum / double(P.size())));
    }
    return e;
}

void nanoflann_pointToPlaneIcp(benchmark::State& state)
{
    const triMesh& fixed = scanSurface();
    const triMesh& moving = scanSurface();
    const int passes = passesOfBestIcp();
    M4 pose;
    roveze_bench::resetPeak();
    const double start = roveze_bench::peakMiB();
    for (auto _ : state)
    {
        const cloud fc{&fixed.getVertexPositionVector()}, mc{&moving.getVertexPositionVector()};
        const tree fixedTree(3, fc, nanoflann::KDTreeSingleIndexAdaptorParams(16));
        const tree movingTree(3, mc, nanoflann::KDTreeSingleIndexAdaptorParams(16));
        std::mt19937 random(1);
        const std::vector<std::size_t> fs = randomSample(fixed.vn(), random), ms = randomSample(moving.vn(), random);
        pose = startPose();
        for (int pass = 0; pass < passes; ++pass)
            benchmark::DoNotOptimize(nanoflannPass(fixed, moving, fixedTree, movingTree, fs, ms, pose));
    }
    if (passes == 0 || !(poseError(pose) < poseTolerance))
        state.SkipWithError("the peer did not align the scans");
    state.counters["passes"] = passes;
    state.counters["secondsPerPass"] = benchmark::Counter(double(passes) * double(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["poseError"] = poseError(pose);
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
}
BENCHMARK(nanoflann_pointToPlaneIcp)->Unit(benchmark::kMillisecond)->Iterations(3);

#endif

} // namespace
