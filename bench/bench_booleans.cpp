// The boolean intersection of two overlapping closed meshes of 100k faces each, beside CGAL's
// corefinement called directly on the same meshes as Surface_mesh (the kit's conversion and checks
// are the difference), and the solid-intersection test over four such models with 8 jobs and 1 job.
#include "cgalSurface.h"
#include "csg/Velkar.h"
#include "engine/algo/solidIntersection.h"
#include "engine/meshnode/editMeshNode.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace
{
using RIR::MESH::EDITING::editMeshNode;
using P3 = RIR::MATH::point3<float>;
using kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using surface = CGAL::Surface_mesh<kernel::Point_3>;

// A closed sphere of radius 1 with 2 * slices * (stacks - 1) outward triangles, centred at c.
void addSphere(editMeshNode& n, const P3& c, unsigned slices = 250, unsigned stacks = 201)
{
    const float pi = 3.14159265358979f;
    n.addVertex(c + P3(0, 0, 1));
    for (unsigned s = 1; s < stacks; ++s)
        for (unsigned k = 0; k < slices; ++k)
        {
            const float t = pi * float(s) / float(stacks), p = 2 * pi * float(k) / float(slices);
            n.addVertex(c + P3(std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t)));
        }
    const unsigned bottom = n.addVertex(c + P3(0, 0, -1));
    const auto ring = [&](unsigned s, unsigned k) { return 1 + (s - 1) * slices + k % slices; };
    for (unsigned k = 0; k < slices; ++k)
    {
        n.addTriFace(0, ring(1, k), ring(1, k + 1));
        n.addTriFace(bottom, ring(stacks - 1, k + 1), ring(stacks - 1, k));
        for (unsigned s = 1; s + 1 < stacks; ++s)
        {
            n.addTriFace(ring(s, k), ring(s + 1, k), ring(s + 1, k + 1));
            n.addTriFace(ring(s, k), ring(s + 1, k + 1), ring(s, k + 1));
        }
    }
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

void velkarAnd(benchmark::State& state)
{
    const pairOfSpheres& s = spheres();
    for (auto _ : state)
    {
        editMeshNode out;
        benchmark::DoNotOptimize(RIR::MESH::EDITING::MODIFIER::Velkar().and_(s.a, s.b, out));
        state.counters["faces"] = double(out.getEditMesh().fn());
    }
}

void cgalIntersection(benchmark::State& state)
{
    const surface a = toSurface(spheres().a), b = toSurface(spheres().b);
    for (auto _ : state)
    {
        state.PauseTiming();
        surface first = a, second = b, out;
        state.ResumeTiming();
        benchmark::DoNotOptimize(CGAL::Polygon_mesh_processing::corefine_and_compute_intersection(first, second, out));
        state.counters["faces"] = double(out.number_of_faces());
    }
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
    RIR::MESH::EDITING::MODIFIER::Velkar::installSolidIntersectionBoolean();
    for (auto _ : state)
    {
        state.PauseTiming();
        RIR::MESH::ALGO::MEASUREMENT::solidIntersection test;
        for (std::size_t k = 0; k < 4; ++k)
            test.addModelToTest(nodes[k], RIR::MATH::matrix4<float>(), &maps[k], &minima[k], true);
        state.ResumeTiming();
        test.test(nullptr, unsigned(state.range(0)));
    }
    state.counters["deepest"] = double(minima[0]);
}

BENCHMARK(velkarAnd)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(cgalIntersection)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(fourModels)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
} // namespace
