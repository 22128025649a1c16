// The four booleans (intersection, union, A - B, B - A) of two overlapping closed spheres of 100k faces
// each, beside CGAL's corefinement called directly on the same meshes as Surface_mesh (the kit's
// conversions and operand checks are the difference; CGAL's own input copy is not timed), and the
// solid-intersection test over four such models with 8 jobs and 1 job.
#include "cgalSurface.h"
#include "csg/Velkar.h"
#include "engine/algo/solidIntersection.h"
#include "engine/meshnode/editMeshNode.h"
#include "peakMemory.h"
#include "tests/engine/algo/algoFixtures.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <algorithm>

#include <memory>
#include <vector>

#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace
{
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::Velkar;
using P3 = RIR::MATH::point3<float>;
using kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using surface = CGAL::Surface_mesh<kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

enum operation
{
    intersection,
    merged,
    aMinusB,
    bMinusA
};

// Spheres of radius 1 with 100,000 faces each.
void addSphere(editMeshNode& n, const P3& centre)
{
    static const roveze_test::shape sphere = roveze_test::uvSphereShape(250, 201);
    roveze_test::addShape(n, sphere, centre);
}

surface toSurface(const editMeshNode& n)
{
    return roveze_bench::toSurfaceMesh<surface>(n.getEditMesh());
}

struct pairOfSpheres
{
    pairOfSpheres()
    {
        addSphere(a, P3(0, 0, 0));
        addSphere(b, P3(0.9f, 0.31f, 0.17f));
    }
    editMeshNode a, b;
};

const pairOfSpheres& spheres()
{
    static const pairOfSpheres s;
    return s;
}

// The volume the triangles enclose, from double corners.
template <class Corner> double volumeOf(std::size_t faces, Corner&& corner)
{
    double v = 0;
    for (std::size_t f = 0; f < faces; ++f)
    {
        double p[3][3];
        for (int k = 0; k < 3; ++k)
            corner(f, k, p[k]);
        v += (p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) - p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
              p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0])) /
             6.0;
    }
    return v;
}

double volumeOf(const RIR::MESH::editMesh& m)
{
    return volumeOf(m.fn(), [&](std::size_t f, int k, double* p) {
        const P3& q = m.vPos(m.F2V(unsigned(f), unsigned(k)));
        p[0] = q.x, p[1] = q.y, p[2] = q.z;
    });
}

double volumeOf(const surface& s)
{
    std::vector<surface::Face_index> faces(s.faces().begin(), s.faces().end());
    return volumeOf(faces.size(), [&](std::size_t f, int k, double* p) {
        surface::Halfedge_index h = s.halfedge(faces[f]);
        for (int step = 0; step < k; ++step)
            h = s.next(h);
        const kernel::Point_3& q = s.point(s.target(h));
        p[0] = CGAL::to_double(q.x()), p[1] = CGAL::to_double(q.y()), p[2] = CGAL::to_double(q.z());
    });
}

void velkarBoolean(benchmark::State& state, operation op)
{
    const pairOfSpheres& s = spheres();
    roveze_bench::resetPeak();
    const Velkar v;
    for (auto _ : state)
    {
        editMeshNode out;
        const bool done = op == intersection ? v.and_(s.a, s.b, out)
                          : op == merged     ? v.or_(s.a, s.b, out)
                          : op == aMinusB    ? v.diff(s.a, s.b, out)
                                             : v.diff(s.b, s.a, out);
        if (!done)
            state.SkipWithError("the boolean failed");
        state.counters["faces"] = double(out.getEditMesh().fn());
        state.counters["volume"] = volumeOf(out.getEditMesh());
        if (done && !(out.getEditMesh().fn() > 0 && volumeOf(out.getEditMesh()) > 0))
            state.SkipWithError("the boolean gave no solid");
    }
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}

void cgalBoolean(benchmark::State& state, operation op)
{
    const surface a = toSurface(spheres().a), b = toSurface(spheres().b);
    roveze_bench::resetPeak();
    for (auto _ : state)
    {
        state.PauseTiming();
        surface first = a, second = b, out;
        state.ResumeTiming();
        const bool done = op == intersection ? PMP::corefine_and_compute_intersection(first, second, out)
                          : op == merged     ? PMP::corefine_and_compute_union(first, second, out)
                          : op == aMinusB    ? PMP::corefine_and_compute_difference(first, second, out)
                                             : PMP::corefine_and_compute_difference(second, first, out);
        if (!done)
            state.SkipWithError("the boolean failed");
        state.counters["faces"] = double(out.number_of_faces());
        state.counters["volume"] = volumeOf(out);
        if (done && !(out.number_of_faces() > 0 && volumeOf(out) > 0))
            state.SkipWithError("the boolean gave no solid");
    }
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}

// Four models that all overlap each other (six booleans).
void fourModels(benchmark::State& state)
{
    static std::vector<editMeshNode> nodes(4);
    if (nodes[0].vn() == 0)
    {
        const P3 centres[4] = {P3(0, 0, 0), P3(0.9f, 0.1f, 0.05f), P3(0.45f, 0.8f, 0.1f), P3(0.4f, 0.3f, 0.8f)};
        for (int k = 0; k < 4; ++k)
            addSphere(nodes[std::size_t(k)], centres[k]);
    }
    std::vector<std::vector<float>> maps(4);
    std::vector<float> minima(4);
    Velkar::installSolidIntersectionBoolean();
    for (auto _ : state)
    {
        state.PauseTiming();
        RIR::MESH::ALGO::MEASUREMENT::solidIntersection test;
        for (std::size_t k = 0; k < 4; ++k)
            test.addModelToTest(nodes[k], RIR::MATH::matrix4<float>(), &maps[k], &minima[k], true);
        state.ResumeTiming();
        test.test(nullptr, unsigned(state.range(0)));
    }
    // Every model overlaps the others: each has vertices inside them.
    for (std::size_t k = 0; k < 4; ++k)
        if (!(minima[k] < 0.0f) || std::none_of(maps[k].begin(), maps[k].end(), [](float d) { return d < 0.0f; }))
        {
            state.SkipWithError("a model's overlap was not found");
            break;
        }
    state.counters["deepest"] = double(minima[0]);
}

// Each pair in one place, ours first: the ratio is the first row's time over the second's.
BENCHMARK_CAPTURE(velkarBoolean, and, intersection)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(cgalBoolean, and, intersection)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(velkarBoolean, or, merged)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(cgalBoolean, or, merged)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(velkarBoolean, aMinusB, aMinusB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(cgalBoolean, aMinusB, aMinusB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(velkarBoolean, bMinusA, bMinusA)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(cgalBoolean, bMinusA, bMinusA)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(fourModels)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
} // namespace
