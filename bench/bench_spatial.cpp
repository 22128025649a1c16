// Bounding-box trees over a mesh of a million triangles: build time, closest-point and ray
// queries per second, refit after a drag.
#include "engine/mesh/editMesh.h"
#include "engine/spatial/aabbtreeEditMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using RIR::MATH::point3;
using RIR::MATH::ray3;
using RIR::MESH::editMesh;

namespace
{

const unsigned W = 1000, H = 500;

// A gently curved sheet of w x h quads, each cut into two triangles: 2wh faces.
void buildSheet(editMesh& m, unsigned w, unsigned h)
{
    m.allocateVertexArray((w + 1) * (h + 1));
    m.allocateFaceArray(2 * w * h);
    m.allocateFVArray(6 * w * h);
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
            m.addVertex(float(x) * 0.1f, float(y) * 0.1f,
                        std::sin(float(x) * 0.05f) * std::cos(float(y) * 0.03f));
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
            m.addTriFace(a, b, c, false);
            m.addTriFace(a, c, d, false);
        }
}

editMesh& sheet()
{
    static editMesh m;
    if (m.fn() == 0)
        buildSheet(m, W, H);
    return m;
}

std::vector<point3<float>> queryPoints(unsigned n)
{
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> x(0, W * 0.1f), y(0, H * 0.1f), z(-1.5f, 1.5f);
    std::vector<point3<float>> out;
    for (unsigned i = 0; i < n; ++i)
        out.emplace_back(x(rng), y(rng), z(rng));
    return out;
}

std::vector<ray3<float>> queryRays(unsigned n)
{
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> tilt(-0.3f, 0.3f);
    std::vector<ray3<float>> out;
    for (const point3<float>& p : queryPoints(n))
    {
        point3<float> d(tilt(rng), tilt(rng), -1.0f);
        d.normalize();
        out.emplace_back(point3<float>(p.x, p.y, 5.0f), d);
    }
    return out;
}

void buildFaceTree(benchmark::State& state)
{
    editMesh& m = sheet();
    for (auto _ : state)
        m.computeFABBTree(40);
    state.counters["faces"] = double(m.fn());
}
BENCHMARK(buildFaceTree)->Unit(benchmark::kMillisecond);

void buildVertexTree(benchmark::State& state)
{
    editMesh& m = sheet();
    for (auto _ : state)
        m.computeVABBTree(40);
    state.counters["vertices"] = double(m.vn());
}
BENCHMARK(buildVertexTree)->Unit(benchmark::kMillisecond);

// Points near the surface (as snapping asks) lie in a leaf box and test that leaf only; points
// off every leaf box test the leaves within the maximum distance.
void closestPointOnFaces(benchmark::State& state)
{
    editMesh& m = sheet();
    m.computeFABBTree(40);
    const float offset = state.range(0) ? 0.02f : 1.5f;
    std::vector<point3<float>> points;
    std::mt19937 rng(3);
    std::uniform_int_distribution<unsigned> vertex(0, m.vn() - 1);
    std::uniform_real_distribution<float> shift(-offset, offset);
    for (unsigned i = 0; i < 4096; ++i)
        points.push_back(m.vPos(vertex(rng)) + point3<float>(shift(rng), shift(rng), shift(rng)));
    std::size_t i = 0;
    float d;
    point3<float> c;
    unsigned e;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            m.getFaceSpatial()->getClosestPoint(points[i++ % points.size()], 1.0f, d, c, e));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(closestPointOnFaces)->ArgName("nearSurface")->Arg(1)->Arg(0);

void rayHitsOnFaces(benchmark::State& state)
{
    editMesh& m = sheet();
    m.computeFABBTree(40);
    const auto rays = queryRays(4096);
    std::vector<point3<float>> hits;
    std::vector<unsigned> faces;
    std::size_t i = 0;
    for (auto _ : state)
    {
        hits.clear();
        benchmark::DoNotOptimize(
            m.getFaceSpatial()->getElementsIntersectedFromRay(rays[i++ % rays.size()], hits, faces));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(rayHitsOnFaces);

void intersectOptPick(benchmark::State& state)
{
    editMesh& m = sheet();
    m.setSpatialMode(1);
    m.computeFABBTree(40);
    const auto rays = queryRays(4096);
    std::size_t i = 0;
    point3<float> hit;
    unsigned face;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.intersectOpt(rays[i++ % rays.size()], hit, face));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(intersectOptPick);

void refitAfterDraggingAThousandVertices(benchmark::State& state)
{
    editMesh& m = sheet();
    m.computeVABBTree(40);
    std::vector<unsigned> moved;
    for (unsigned v = 0; v < 1000; ++v)
        moved.push_back((v * 7919u) % m.vn());
    for (auto _ : state)
    {
        for (unsigned v : moved)
            m.vPos(v).z += 1e-3f;
        m.updateVABBTree(moved);
    }
}
BENCHMARK(refitAfterDraggingAThousandVertices)->Unit(benchmark::kMicrosecond);

} // namespace
