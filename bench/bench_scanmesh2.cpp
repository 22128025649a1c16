// The self-intersection search on two crossing spheres of about 200k faces beside CGAL's
// Polygon_mesh_processing::self_intersections on the same mesh, and the merge of three registered scans
// of about 100k points each beside CGAL's Poisson reconstruction called directly on the same points
// (where CGAL and Eigen are installed). The drawing, piece and selection measures of the scan mesh are
// in the benchmarks of those members.
#include "engine/algo/vcgWorkMesh.h"
#include "engine/postprocessing/mergeRecords.h"
#include "engine/postprocessing/triMesh.h"
#include "kits/vcg/vcgSelfIntersection.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#ifdef ROVEZE_BENCH_CGAL_POISSON
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/compute_average_spacing.h>
#include <CGAL/poisson_surface_reconstruction.h>
#endif

using RIR::MESH::POSTPROCESSING::triMesh;
using P3 = RIR::MATH::point3<float>;

namespace
{

// Two UV spheres of radius 0.5, 0.3 apart, crossing along a circle: 203,520 faces.
const triMesh& crossingSpheres()
{
    static const triMesh mesh = [] {
        triMesh a, b;
        a.makeSphere(320, 160);
        b.makeSphere(320, 160);
        for (P3& p : b.getVertexPositionVector())
            p = p + P3(0.3f, 0.0f, 0.0f);
        triMesh both;
        both.add(&a);
        both.add(&b);
        return both;
    }();
    return mesh;
}

// Three registered scans of one sphere (radius 0.5), each a tessellation of 99,906 points turned by
// its own angle about y, with outward unit normals.
std::vector<triMesh>& threeScans()
{
    static std::vector<triMesh> scans = [] {
        std::vector<triMesh> s(3);
        for (int i = 0; i < 3; ++i)
        {
            s[std::size_t(i)].makeSphere(448, 224);
            const float a = 0.7f * float(i), c = std::cos(a), sn = std::sin(a);
            for (P3& p : s[std::size_t(i)].getVertexPositionVector())
                p = P3(c * p.x + sn * p.z, p.y, -sn * p.x + c * p.z);
            s[std::size_t(i)].getVertexNormalVector().clear();
            for (const P3& p : s[std::size_t(i)].getVertexPositionVector())
                s[std::size_t(i)].getVertexNormalVector().push_back(p * (1.0f / p.length()));
        }
        return s;
    }();
    return scans;
}

void BM_selfIntersectionSearch(benchmark::State& state)
{
    RIR::THIRD_PARTY::VCG::vcgMesh work;
    RIR::MESH::ALGO::loadWorkMesh(&crossingSpheres(), &work, false);
    std::vector<RIR::THIRD_PARTY::VCG::CFaceO*> found;
    for (auto _ : state)
    {
        RIR::THIRD_PARTY::VCG::selfIntersectingFaces(work, found);
        benchmark::DoNotOptimize(found.data());
    }
    // The spheres cross along a circle: faces there meet the other sphere.
    if (found.empty())
        state.SkipWithError("no crossing faces were found");
    state.counters["faces"] = double(work.fn);
    state.counters["entries"] = double(found.size());
}
BENCHMARK(BM_selfIntersectionSearch)->Unit(benchmark::kMillisecond);

void BM_doMerge(benchmark::State& state)
{
    std::vector<triMesh>& scans = threeScans();
    RIR::MESH::POSTPROCESSING::mergeParam param;
    param.releaseInputs = false;
    for (triMesh& s : scans)
        param.meshes.push_back(&s);
    triMesh out;
    for (auto _ : state)
        if (!RIR::MESH::POSTPROCESSING::merge<2>::doMerge(param, out, nullptr))
            state.SkipWithError("merge failed");
    if (!state.error_occurred() && out.fn() == 0)
        state.SkipWithError("the merge made no surface");
    state.counters["points"] = double(3 * scans[0].vn());
    state.counters["faces"] = double(out.fn());
}
BENCHMARK(BM_doMerge)->Unit(benchmark::kSecond)->Iterations(1);

#ifdef ROVEZE_BENCH_CGAL_POISSON
using cgKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using cgMesh = CGAL::Surface_mesh<cgKernel::Point_3>;

void BM_cgalSelfIntersections(benchmark::State& state)
{
    const triMesh& m = crossingSpheres();
    cgMesh mesh;
    std::vector<cgMesh::Vertex_index> v;
    for (const P3& p : m.getVertexPositionVector())
        v.push_back(mesh.add_vertex(cgKernel::Point_3(p.x, p.y, p.z)));
    for (unsigned f = 0; f < m.fn(); ++f)
        mesh.add_face(v[m.fV(f, 0)], v[m.fV(f, 1)], v[m.fV(f, 2)]);
    std::vector<std::pair<cgMesh::Face_index, cgMesh::Face_index>> pairs;
    for (auto _ : state)
    {
        pairs.clear();
        CGAL::Polygon_mesh_processing::self_intersections(mesh, std::back_inserter(pairs));
        benchmark::DoNotOptimize(pairs.data());
    }
    if (pairs.empty())
        state.SkipWithError("CGAL found no crossing faces");
    state.counters["faces"] = double(mesh.number_of_faces());
    state.counters["pairs"] = double(pairs.size());
}
BENCHMARK(BM_cgalSelfIntersections)->Unit(benchmark::kMillisecond);

void BM_cgalPoissonDirect(benchmark::State& state)
{
    using pointWithNormal = std::pair<cgKernel::Point_3, cgKernel::Vector_3>;
    std::vector<pointWithNormal> points;
    for (const triMesh& s : threeScans())
        for (unsigned i = 0; i < s.vn(); ++i)
            points.emplace_back(cgKernel::Point_3(s.vPos(i).x, s.vPos(i).y, s.vPos(i).z),
                                cgKernel::Vector_3(s.vNor(i).x, s.vNor(i).y, s.vNor(i).z));
    cgMesh out;
    for (auto _ : state)
    {
        out.clear();
        const double spacing = CGAL::compute_average_spacing<CGAL::Sequential_tag>(
            points, 6, CGAL::parameters::point_map(CGAL::First_of_pair_property_map<pointWithNormal>()));
        if (!CGAL::poisson_surface_reconstruction_delaunay(points.begin(), points.end(),
                                                           CGAL::First_of_pair_property_map<pointWithNormal>(),
                                                           CGAL::Second_of_pair_property_map<pointWithNormal>(), out,
                                                           spacing))
            state.SkipWithError("reconstruction failed");
    }
    if (!state.error_occurred() && out.number_of_faces() == 0)
        state.SkipWithError("CGAL made no surface");
    state.counters["points"] = double(points.size());
    state.counters["faces"] = double(out.number_of_faces());
}
BENCHMARK(BM_cgalPoissonDirect)->Unit(benchmark::kSecond)->Iterations(1);
#endif

} // namespace
