// Bounding-box trees over a mesh of a million triangles: build time, closest-point and ray
// queries per second, refit after a drag. The nearest-hit picks on the 1,002,528-facet sphere run
// beside CGAL's AABB_tree first_intersection on the same triangles and rays (where CGAL is
// installed): the CGAL row runs first and the ones after it report vs_cgal (our rays per second
// over CGAL's) and how many of the rays the two answer differently.
#include "engine/mesh/editMesh.h"
#include "engine/postprocessing/triMesh.h"
#include "engine/spatial/aabbtreeEditMesh.h"
#include "engine/spatial/aabbtreeTriMesh.h"
#include "peakMemory.h"
#include "scanMeshes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#ifdef ROVEZE_BENCH_CGAL
#include "cgalSurface.h"

#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#endif

using RIR::MATH::point3;
using RIR::MATH::ray3;
using RIR::MESH::editMesh;
using RIR::MESH::POSTPROCESSING::triMesh;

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
    if (!m.getFaceTree() || m.isFaceTreeStale())
        state.SkipWithError("no face tree was built");
    state.counters["faces"] = double(m.fn());
}
BENCHMARK(buildFaceTree)->Unit(benchmark::kMillisecond);

void buildVertexTree(benchmark::State& state)
{
    editMesh& m = sheet();
    for (auto _ : state)
        m.computeVABBTree(40);
    if (!m.getVertexTree() || m.isVertexTreeStale())
        state.SkipWithError("no vertex tree was built");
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
    // Near the surface every point finds a face point within the limit; off it, some do.
    unsigned found = 0;
    for (const point3<float>& p : points)
        found += m.getFaceSpatial()->getClosestPoint(p, 1.0f, d, c, e) && d <= 1.0f;
    if (state.range(0) ? found != points.size() : found == 0)
        state.SkipWithError("the closest points were not found within the limit");
    state.counters["found"] = double(found);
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
    // Rays cast down from above the sheet meet it (but where they leave its sides).
    unsigned hitting = 0;
    for (const ray3<float>& r : rays)
    {
        hits.clear();
        faces.clear();
        hitting += m.getFaceSpatial()->getElementsIntersectedFromRay(r, hits, faces) > 0;
    }
    if (hitting < rays.size() / 2)
        state.SkipWithError("the rays did not meet the sheet");
    state.counters["hitting"] = double(hitting);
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
    unsigned hitting = 0;
    for (const ray3<float>& r : rays)
        hitting += m.intersectOpt(r, hit, face);
    if (hitting < rays.size() / 2)
        state.SkipWithError("the picks did not meet the sheet");
    state.counters["hitting"] = double(hitting);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(intersectOptPick);

// ---------------------------------------------------------------- nearest hits on the sphere
// The sphere as a scan mesh and as an editable mesh of the same triangles, both with face trees
// of leaf size 40.
struct sphereMeshes
{
    triMesh scan;
    editMesh edit;
    RIR::MATH::SPATIAL::aabbtreeTriMeshFaceWrap<float> scanTree{&scan};

    sphereMeshes()
    {
        roveze_bench::buildMillionFacetSphere(scan);
        edit.allocateVertexArray(scan.vn());
        edit.allocateFaceArray(scan.fn());
        edit.allocateFVArray(3 * scan.fn());
        for (unsigned v = 0; v < scan.vn(); ++v)
            edit.addVertex(scan.vPos(v).x, scan.vPos(v).y, scan.vPos(v).z);
        for (unsigned f = 0; f < scan.fn(); ++f)
            edit.addTriFace(scan.fV0(f), scan.fV1(f), scan.fV2(f), false);
        edit.setSpatialMode(1);
        edit.computeFABBTree(40);
        scanTree.constructUsingBBox(40);
        // The first pick of each tree makes its pick layout, as the peer's tree is built before
        // its rows.
        const ray3<float> down(point3<float>(0.0f, 0.0f, 2.0f), point3<float>(0.0f, 0.0f, -1.0f));
        point3<float> hit;
        unsigned face;
        edit.intersectOpt(down, hit, face);
        scanTree.getNearestElementIntersectedFromRay(down, hit, face);
    }
};

sphereMeshes& sphere()
{
    static sphereMeshes s;
    return s;
}

// Clicks from all around: origins at distance 1.5 from the centre of the sphere of radius 0.5,
// aimed at points of the ball of radius 0.6, so that some miss.
std::vector<ray3<float>> sphereRays()
{
    std::mt19937 rng(4);
    std::normal_distribution<float> gauss;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto onUnitSphere = [&]
    {
        point3<float> p(gauss(rng), gauss(rng), gauss(rng));
        p.normalize();
        return p;
    };
    std::vector<ray3<float>> out;
    for (unsigned i = 0; i < 4096; ++i)
    {
        const point3<float> origin = onUnitSphere() * 1.5f;
        point3<float> d = onUnitSphere() * (0.6f * std::cbrt(unit(rng))) - origin;
        d.normalize();
        out.emplace_back(origin, d);
    }
    return out;
}

struct pick
{
    bool found = false;
    point3<float> hit{0.0f, 0.0f, 0.0f};
    unsigned face = 0;
};

// Both hit the same face at points at most 1e-5 apart, or both miss.
bool samePick(const pick& a, const pick& b)
{
    return a.found == b.found &&
           (!a.found || (a.face == b.face && (a.hit - b.hit).squaredLength() <= 1e-10f));
}

// The peer's answers, filled by its row; empty when CGAL did not run.
std::vector<pick> cgalPicks;
double cgalRaysPerSecond = 0;

// Reports the rate, the ratio to CGAL's, the rays the two answer differently and the hits.
void reportPicks(benchmark::State& state, const std::vector<pick>& ours, double seconds)
{
    unsigned hits = 0, differ = 0;
    for (std::size_t i = 0; i < ours.size(); ++i)
    {
        hits += ours[i].found ? 1u : 0u;
        if (cgalPicks.empty())
            continue;
        differ += samePick(ours[i], cgalPicks[i]) ? 0u : 1u;
    }
    const double rate = double(state.iterations()) / seconds;
    state.SetItemsProcessed(state.iterations());
    state.counters["faces"] = double(sphere().edit.fn());
    state.counters["hits"] = double(hits);
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
    if (!cgalPicks.empty())
    {
        state.counters["vs_cgal"] = rate / cgalRaysPerSecond;
        state.counters["differ"] = double(differ);
    }
    // Most rays aim at the sphere; each answer is CGAL's.
    if (hits < ours.size() / 2 || differ != 0)
        state.SkipWithError("the picks missed the sphere or differ from CGAL's");
}

// Times pickOne over the rays in turn, answers every ray once and reports; returns the answers
// and the rate.
template <class Pick>
std::vector<pick> runPicks(benchmark::State& state, Pick&& pickOne, double* rate = nullptr)
{
    const auto rays = sphereRays();
    std::vector<pick> answers(rays.size());
    std::size_t i = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        const std::size_t r = i++ % rays.size();
        pick& a = answers[r];
        a.found = pickOne(rays[r], a);
        benchmark::DoNotOptimize(a);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (std::size_t r = i; r < rays.size(); ++r) // every ray answered once for the comparison
        answers[r].found = pickOne(rays[r], answers[r]);
    reportPicks(state, answers, seconds);
    if (rate)
        *rate = double(state.iterations()) / seconds;
    return answers;
}

#ifdef ROVEZE_BENCH_CGAL
// The same triangles as a CGAL surface mesh with its face tree, built once.
struct cgalSphere
{
    using kernel = CGAL::Simple_cartesian<double>;
    using surface = CGAL::Surface_mesh<kernel::Point_3>;
    using primitive = CGAL::AABB_face_graph_triangle_primitive<surface>;
    using tree = CGAL::AABB_tree<CGAL::AABB_traits<kernel, primitive>>;
    surface mesh = roveze_bench::toSurfaceMesh<surface>(sphere().edit);
    tree faces{CGAL::faces(mesh).first, CGAL::faces(mesh).second, mesh};

    cgalSphere() { faces.build(); }
    bool pickOne(const ray3<float>& r, pick& a) const
    {
        const kernel::Ray_3 ray(kernel::Point_3(r.origin.x, r.origin.y, r.origin.z),
                                kernel::Vector_3(r.direction.x, r.direction.y, r.direction.z));
        const auto first = faces.first_intersection(ray);
        if (!first)
            return false;
        if (const kernel::Point_3* p = boost::get<kernel::Point_3>(&first->first))
            a.hit = point3<float>(float(p->x()), float(p->y()), float(p->z()));
        a.face = unsigned(first->second.idx());
        return true;
    }
};

const cgalSphere& cgalPeer()
{
    static const cgalSphere peer;
    return peer;
}

void cgalFirstIntersectionOnTheSphere(benchmark::State& state)
{
    const cgalSphere& peer = cgalPeer();
    cgalPicks.clear();
    cgalPicks = runPicks(
        state, [&](const ray3<float>& r, pick& a) { return peer.pickOne(r, a); }, &cgalRaysPerSecond);
    state.counters["surface_faces"] = double(peer.mesh.number_of_faces());
}
BENCHMARK(cgalFirstIntersectionOnTheSphere);

// Both in turns of 256 rays, so that a change in the machine's load falls on both alike: the rays
// per second of each and their ratio.
void intersectOptAgainstCgalInTurns(benchmark::State& state)
{
    const cgalSphere& peer = cgalPeer();
    editMesh& m = sphere().edit;
    const auto rays = sphereRays();
    using clock = std::chrono::steady_clock;
    clock::duration ours{}, theirs{};
    std::size_t picked = 0;
    unsigned differ = 0;
    for (auto _ : state)
    {
        for (std::size_t start = 0; start < rays.size(); start += 256)
        {
            const std::size_t end = std::min(rays.size(), start + 256);
            pick a, b;
            const auto t0 = clock::now();
            for (std::size_t r = start; r < end; ++r)
                benchmark::DoNotOptimize(peer.pickOne(rays[r], b));
            const auto t1 = clock::now();
            for (std::size_t r = start; r < end; ++r)
                benchmark::DoNotOptimize(m.intersectOpt(rays[r], a.hit, a.face));
            const auto t2 = clock::now();
            theirs += t1 - t0;
            ours += t2 - t1;
        }
        picked += rays.size();
    }
    for (const ray3<float>& r : rays)
    {
        pick a, b;
        a.found = m.intersectOpt(r, a.hit, a.face);
        b.found = peer.pickOne(r, b);
        differ += samePick(a, b) ? 0u : 1u;
    }
    const double oursRate = double(picked) / std::chrono::duration<double>(ours).count();
    const double theirRate = double(picked) / std::chrono::duration<double>(theirs).count();
    if (differ != 0)
        state.SkipWithError("the picks differ from CGAL's");
    state.counters["ours_rays_per_s"] = oursRate;
    state.counters["cgal_rays_per_s"] = theirRate;
    state.counters["vs_cgal"] = oursRate / theirRate;
    state.counters["differ"] = double(differ);
    state.counters["faces"] = double(m.fn());
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(intersectOptAgainstCgalInTurns)->Unit(benchmark::kMillisecond);
#endif

// The editable mesh's pick (every click, sculpt sample and marker placement).
void intersectOptOnTheSphere(benchmark::State& state)
{
    editMesh& m = sphere().edit;
    runPicks(state, [&](const ray3<float>& r, pick& a) { return m.intersectOpt(r, a.hit, a.face); });
}
BENCHMARK(intersectOptOnTheSphere);

// The face tree's own nearest hit through the query interface (the scan mesh's pick).
void nearestFaceOnTheSphere(benchmark::State& state)
{
    auto& tree = sphere().scanTree;
    runPicks(state, [&](const ray3<float>& r, pick& a)
             { return tree.getNearestElementIntersectedFromRay(r, a.hit, a.face); });
}
BENCHMARK(nearestFaceOnTheSphere);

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
    // The refitted tree finds a moved vertex where it went.
    float d = 1;
    point3<float> c;
    unsigned found = 0;
    if (!m.getVertexSpatial()->getClosestPoint(m.vPos(moved[0]), 1e-3f, d, c, found) || d != 0.0f)
        state.SkipWithError("the refitted tree lost a moved vertex");
}
BENCHMARK(refitAfterDraggingAThousandVertices)->Unit(benchmark::kMicrosecond);

} // namespace
