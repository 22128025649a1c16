// Shortest paths, mesh-to-mesh distance and curvature on a scan-like surface of a million faces, and
// exact geodesics on a coarser one of the same shape, side by side with Boost Graph's Dijkstra and
// CGAL's shortest-path sequence tree and AABB tree (the only benchmark unit that includes CGAL).
// The exact geodesics run on 50k faces only: CGAL's own sequence tree for one path over the million
// faces ran for more than 4 minutes and reached 14 GB here, so neither it nor the kit (which runs
// it) can be measured on the large surface.
#include "bench/peakMemory.h"
#include "engine/algo/curvature.h"
#include "engine/algo/dijkstra.h"
#include "engine/algo/geodesicPath.h"
#include "engine/algo/measurementDistance.h"
#include "engine/meshnode/editMeshNode.h"

#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_shortest_path.h>
#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;

// A grid of w x h cells of two triangles over [-1, 1]^2 with a relief of smooth bumps, like a
// scanned surface.
std::unique_ptr<editMeshNode> reliefGrid(unsigned w, unsigned h)
{
    auto node = std::make_unique<editMeshNode>();
    editMesh& m = node->getEditMesh();
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
        {
            const float px = -1.0f + 2.0f * float(x) / float(w), py = -1.0f + 2.0f * float(y) / float(h);
            m.addVertex(px, py,
                        0.08f * std::sin(7.0f * px) * std::cos(5.0f * py) + 0.03f * std::sin(23.0f * px + 11.0f * py));
        }
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = y * (w + 1) + x;
            m.addTriFace(a, a + 1, a + w + 2, false);
            m.addTriFace(a, a + w + 2, a + w + 1, false);
        }
    m.checkMeshState();
    m.computeEVEF();
    m.computeVE(true);
    m.computeNormalizedNormals();
    node->setVertexNormalsAreUpdated(true);
    return node;
}

// 1,001,112 faces over 501,972 vertices.
const editMeshNode& scan()
{
    static const std::unique_ptr<editMeshNode> node = reliefGrid(708, 707);
    return *node;
}

// 50,562 faces, the same relief.
const editMeshNode& coarseScan()
{
    static const std::unique_ptr<editMeshNode> node = reliefGrid(159, 159);
    return *node;
}

// 200,704 query vertices over the same area, lifted a little.
const editMeshNode& queries()
{
    static std::unique_ptr<editMeshNode> node;
    if (!node)
    {
        node = std::make_unique<editMeshNode>();
        const unsigned w = 447;
        for (unsigned y = 0; y < w + 1; ++y)
            for (unsigned x = 0; x < w + 1; ++x)
                node->addVertex(-0.99f + 1.98f * float(x) / float(w), -0.99f + 1.98f * float(y) / float(w), 0.1f);
        node->checkState();
    }
    return *node;
}

const unsigned SOURCE = 709 * 354 + 354;

// A whole-graph search's answer: every vertex reached, the source at 0, none nearer than in a
// straight line (float sums along the edges: a relative tolerance of 1e-5).
template <class Distance> bool plausibleDistances(const editMesh& m, Distance distanceOf)
{
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        const float d = distanceOf(v);
        if (!(d < 1e30f) || (v == SOURCE && d != 0.0f) || d < (m.vPos(v) - m.vPos(SOURCE)).length() * (1.0f - 1e-5f))
            return false;
    }
    return true;
}

// Distances from the query grid 0.1 over the relief (which stays within 0.11 of 0) to it: found within
// the cut-off and no farther than the heights allow.
bool plausibleDistances(const std::vector<float>& distances)
{
    return distances.size() == queries().vn() &&
           std::all_of(distances.begin(), distances.end(), [](float d) { return d >= 0.0f && d <= 0.21f + 1e-4f; });
}
// From near one corner of the coarse grid to near the opposite one.
const unsigned COARSE_SOURCE = 160 * 10 + 10, COARSE_TARGET = 160 * 150 + 140;

void BM_dijkstraWholeGraph(benchmark::State& state)
{
    RIR::MESH::ALGO::PARTITIONING::dijkstra d;
    d.makeAdjacencyMapFromEdgeMesh(scan());
    roveze_bench::resetPeak();
    const double start = roveze_bench::peakMiB();
    for (auto _ : state)
    {
        d.computePathsFrom(int(SOURCE));
        benchmark::DoNotOptimize(d.distanceMap.size());
    }
    const editMesh& m = scan().getEditMesh();
    if (d.distanceMap.size() != m.vn() ||
        !plausibleDistances(m, [&](unsigned v) { return d.distanceMap.at(int(v)); }))
        state.SkipWithError("the search did not reach every vertex by a path");
    state.counters["vertices"] = double(d.distanceMap.size());
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
}
BENCHMARK(BM_dijkstraWholeGraph)->Unit(benchmark::kMillisecond);

void BM_boostDijkstraWholeGraph(benchmark::State& state)
{
    using graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, float>>;
    const editMesh& m = scan().getEditMesh();
    graph g(m.vn());
    for (unsigned e = 0; e < m.en(); ++e)
    {
        const RIR::MATH::point3<float> d = m.vPos(m.E2V(e, 0)) - m.vPos(m.E2V(e, 1));
        boost::add_edge(m.E2V(e, 0), m.E2V(e, 1), float(std::sqrt(double(d * d))), g);
    }
    std::vector<float> distance(m.vn());
    std::vector<graph::vertex_descriptor> previous(m.vn());
    roveze_bench::resetPeak();
    const double start = roveze_bench::peakMiB();
    for (auto _ : state)
    {
        boost::dijkstra_shortest_paths(g, SOURCE,
                                       boost::predecessor_map(previous.data()).distance_map(distance.data()));
        benchmark::DoNotOptimize(distance.data());
    }
    if (!plausibleDistances(m, [&](unsigned v) { return distance[v]; }))
        state.SkipWithError("Boost's search did not reach every vertex by a path");
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
}
BENCHMARK(BM_boostDijkstraWholeGraph)->Unit(benchmark::kMillisecond);

void BM_exactGeodesicThroughTheKit(benchmark::State& state)
{
    editMesh& m = const_cast<editMesh&>(coarseScan().getEditMesh());
    void* handle = RIR::MESH::ALGO::openGeodesicHandle(RIR::MESH::ALGO::PATH::GEODESIC_EXACT, m);
    std::vector<RIR::MESH::ALGO::PATH::geodesicVert> path;
    for (auto _ : state)
    {
        RIR::MESH::ALGO::computeGeodesicPath(handle, m, COARSE_SOURCE, COARSE_TARGET, path);
        benchmark::DoNotOptimize(path.data());
    }
    if (path.size() < 2)
        state.SkipWithError("no exact path was found");
    state.counters["points"] = double(path.size());
    RIR::MESH::ALGO::closeGeodesicHandle(handle);
}
BENCHMARK(BM_exactGeodesicThroughTheKit)->Unit(benchmark::kMillisecond);

using kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using surfaceMesh = CGAL::Surface_mesh<kernel::Point_3>;

std::unique_ptr<surfaceMesh> toSurfaceMesh(const editMeshNode& node)
{
    const editMesh& m = node.getEditMesh();
    auto sm = std::make_unique<surfaceMesh>();
    for (unsigned v = 0; v < m.vn(); ++v)
        sm->add_vertex(kernel::Point_3(m.vPos(v).x, m.vPos(v).y, m.vPos(v).z));
    for (unsigned f = 0; f < m.fn(); ++f)
        sm->add_face(surfaceMesh::Vertex_index(m.F2V(f, 0)), surfaceMesh::Vertex_index(m.F2V(f, 1)),
                     surfaceMesh::Vertex_index(m.F2V(f, 2)));
    return sm;
}

struct countingVisitor
{
    std::size_t points = 0;
    void operator()(surfaceMesh::Halfedge_index, double) { ++points; }
    void operator()(surfaceMesh::Vertex_index) { ++points; }
    template <class B> void operator()(surfaceMesh::Face_index, const B&) { ++points; }
};

void BM_exactGeodesicCgalDirect(benchmark::State& state)
{
    using shortestPath =
        CGAL::Surface_mesh_shortest_path<CGAL::Surface_mesh_shortest_path_traits<kernel, surfaceMesh>>;
    const std::unique_ptr<surfaceMesh> sm = toSurfaceMesh(coarseScan());
    shortestPath tree(*sm);
    countingVisitor visitor;
    for (auto _ : state)
    {
        visitor.points = 0;
        tree.remove_all_source_points();
        tree.add_source_point(surfaceMesh::Vertex_index(COARSE_SOURCE));
        tree.build_sequence_tree();
        tree.shortest_path_sequence_to_source_points(surfaceMesh::Vertex_index(COARSE_TARGET), visitor);
        benchmark::DoNotOptimize(visitor.points);
    }
    if (visitor.points < 2)
        state.SkipWithError("CGAL found no path");
    state.counters["points"] = double(visitor.points);
}
BENCHMARK(BM_exactGeodesicCgalDirect)->Unit(benchmark::kMillisecond);

void BM_distanceToTheScan(benchmark::State& state)
{
    std::vector<float> distances;
    bool measured = true;
    for (auto _ : state)
    {
        measured =
            RIR::MESH::ALGO::MEASUREMENT::distance::computeDistance(&queries(), &scan(), 1.0f, distances, nullptr) &&
            measured;
        benchmark::DoNotOptimize(distances.data());
    }
    if (!measured || !plausibleDistances(distances))
        state.SkipWithError("the distances were not measured");
    state.SetItemsProcessed(std::int64_t(state.iterations()) * queries().vn());
}
BENCHMARK(BM_distanceToTheScan)->Unit(benchmark::kMillisecond);

void BM_distanceCgalAabbTree(benchmark::State& state)
{
    using primitive = CGAL::AABB_face_graph_triangle_primitive<surfaceMesh>;
    using tree = CGAL::AABB_tree<CGAL::AABB_traits<kernel, primitive>>;
    const std::unique_ptr<surfaceMesh> sm = toSurfaceMesh(scan());
    const editMeshNode& q = queries();
    std::vector<float> distances(q.vn());
    for (auto _ : state)
    {
        // Built per run, as the distance builds its own search structure per call.
        tree t(faces(*sm).first, faces(*sm).second, *sm);
        t.accelerate_distance_queries();
        for (unsigned v = 0; v < q.vn(); ++v)
        {
            const kernel::Point_3 p(q.vPos(v).x, q.vPos(v).y, q.vPos(v).z);
            distances[v] = float(std::sqrt(CGAL::to_double(CGAL::squared_distance(p, t.closest_point(p)))));
        }
        benchmark::DoNotOptimize(distances.data());
    }
    if (!plausibleDistances(distances))
        state.SkipWithError("CGAL's distances are not those of the surface");
    state.SetItemsProcessed(std::int64_t(state.iterations()) * q.vn());
}
BENCHMARK(BM_distanceCgalAabbTree)->Unit(benchmark::kMillisecond);

void BM_curvature(benchmark::State& state)
{
    RIR::MESH::ALGO::SURFACE::curvatureDescriptor out;
    for (auto _ : state)
    {
        RIR::MESH::ALGO::computeCurvature(scan(), out, nullptr);
        benchmark::DoNotOptimize(out.principalCurvature1.data());
    }
    const std::vector<float>& k = out.principalCurvature1;
    if (k.size() != scan().vn() || !std::all_of(k.begin(), k.end(), [](float c) { return std::isfinite(c); }) ||
        std::all_of(k.begin(), k.end(), [](float c) { return c == 0.0f; }))
        state.SkipWithError("no curvature was computed");
    state.SetItemsProcessed(std::int64_t(state.iterations()) * scan().vn());
}
BENCHMARK(BM_curvature)->Unit(benchmark::kMillisecond);

} // namespace
