// Remeshing: the two edge-rebuild timing entry points on the million-face grid against the editable
// mesh's own rebuild; the undercut grid at the set-up step (0.03, 2048 x 2048 cells) over a model 60
// units wide; one Loop subdivision of a 200,000-face height field (through the interface meshes and
// on the work mesh alone) beside CGAL's Loop_subdivision of the same mesh; and quick decimation of the
// million-face grid beside meshoptimizer's sloppy simplifier to the same face count (the faces
// counter is the result's face count). Peers are used where installed.
#include "engine/algo/edgeRebuild.h"
#include "engine/algo/remeshing.h"
#include "engine/algo/triangleWorkMesh.h"
#include "engine/algo/undercutRemoval.h"
#include "engine/meshnode/editMeshNode.h"
#include "millionFaces.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#ifdef ROVEZE_BENCH_CGAL
#include "cgalSurface.h"

#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/subdivision_method_3.h>
#endif
#if ROVEZE_BENCH_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif

using RIR::MESH::editMesh;
using RIR::MESH::ALGO::triangleWorkMesh;
using RIR::MESH::EDITING::editMeshNode;
namespace REMESHING = RIR::MESH::ALGO::REMESHING;
using P3 = RIR::MATH::point3<float>;

namespace
{

editMeshNode& millionNode()
{
    static editMeshNode n;
    if (n.fn() == 0)
        roveze_bench::buildMillionFaces(n.getEditMesh());
    return n;
}

// A wavy height field of w x h cells (two triangles each) over [0, width] x [0, width h / w].
void heightField(editMeshNode& n, unsigned w, unsigned h, float width)
{
    editMesh& m = n.getEditMesh();
    const float cell = width / float(w);
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
        {
            const float px = float(x) * cell, pz = float(y) * cell;
            m.addVertex(px, 3.0f + std::sin(px * 0.4f) * std::cos(pz * 0.3f), pz);
        }
    // Facing +y over the xz plane.
    roveze_bench::addGridTriangles(m, w, h, true);
    m.checkMeshState();
    m.computeEVEF();
    m.computeVE(true);
}

// Every face's three sides counted once each inner edge and once each border edge: between 3F/2 and
// 3F/2 plus the vertex count for a grid.
bool hasItsEdges(const editMesh& m)
{
    return 2 * std::size_t(m.en()) >= 3 * std::size_t(m.fn()) && 2 * std::size_t(m.en()) <= 3 * std::size_t(m.fn()) + 2 * m.vn();
}

editMeshNode& loopSource()
{
    static editMeshNode n;
    if (n.fn() == 0)
        heightField(n, 317, 316, 30.0f); // 200,344 faces
    return n;
}

void BM_computeEVEF(benchmark::State& state)
{
    editMesh& m = millionNode().getEditMesh();
    for (auto _ : state)
        m.computeEVEF();
    if (!hasItsEdges(m))
        state.SkipWithError("the edges were not rebuilt");
    state.SetItemsProcessed(state.iterations() * std::int64_t(m.fn()));
}
BENCHMARK(BM_computeEVEF)->Unit(benchmark::kMillisecond);

void BM_computeEVEFStressTest(benchmark::State& state)
{
    for (auto _ : state)
        REMESHING::computeEVEFStressTest(millionNode(), 4);
    if (!hasItsEdges(millionNode().getEditMesh()))
        state.SkipWithError("the edges were not rebuilt");
    state.SetItemsProcessed(state.iterations() * 4 * std::int64_t(millionNode().fn()));
}
BENCHMARK(BM_computeEVEFStressTest)->Unit(benchmark::kMillisecond);

void BM_computeEVEFOptiStressTest(benchmark::State& state)
{
    for (auto _ : state)
        REMESHING::computeEVEFOptiStressTest(millionNode(), 4);
    if (!hasItsEdges(millionNode().getEditMesh()))
        state.SkipWithError("the edges were not rebuilt");
    state.SetItemsProcessed(state.iterations() * 4 * std::int64_t(millionNode().fn()));
}
BENCHMARK(BM_computeEVEFOptiStressTest)->Unit(benchmark::kMillisecond);

void BM_undercutGrid(benchmark::State& state)
{
    static editMeshNode model;
    if (model.fn() == 0)
        heightField(model, 300, 200, 60.0f);
    unsigned gridVertices = 0;
    for (auto _ : state)
    {
        editMeshNode out;
        RIR::MESH::ALGO::computeUndercutRemoval(model, P3(0, 1, 0), 0.03f, out, nullptr);
        gridVertices = out.vn();
    }
    if (gridVertices == 0)
        state.SkipWithError("no grid was projected onto the model");
    state.counters["gridVertices"] = double(gridVertices);
}
BENCHMARK(BM_undercutGrid)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ours_computeSubdivLoop(benchmark::State& state)
{
    unsigned faces = 0;
    for (auto _ : state)
    {
        editMeshNode out;
        REMESHING::computeSubdivLoop(&loopSource(), &out);
        faces = out.fn();
    }
    // Every triangle into four.
    if (faces != 4 * loopSource().fn())
        state.SkipWithError("the subdivision did not split every triangle in four");
    state.counters["faces"] = double(faces);
}
BENCHMARK(BM_ours_computeSubdivLoop)->Unit(benchmark::kMillisecond);

void BM_ours_subdivideWorkMeshOnly(benchmark::State& state)
{
    triangleWorkMesh source;
    RIR::MESH::ALGO::loadFromMeshInterface(&loopSource(), &source);
    for (auto _ : state)
    {
        state.PauseTiming();
        triangleWorkMesh work = source;
        state.ResumeTiming();
        work.subdivide(1);
        state.counters["faces"] = double(work.faces.size());
        if (work.faces.size() != 4 * source.faces.size())
            state.SkipWithError("the subdivision did not split every triangle in four");
    }
}
BENCHMARK(BM_ours_subdivideWorkMeshOnly)->Unit(benchmark::kMillisecond);

#ifdef ROVEZE_BENCH_CGAL
using cgKernel = CGAL::Simple_cartesian<double>;
using cgMesh = CGAL::Surface_mesh<cgKernel::Point_3>;

void BM_cgal_LoopSubdivision(benchmark::State& state)
{
    const cgMesh source = roveze_bench::toSurfaceMesh<cgMesh>(loopSource().getEditMesh());
    for (auto _ : state)
    {
        state.PauseTiming();
        cgMesh work = source;
        state.ResumeTiming();
        CGAL::Subdivision_method_3::Loop_subdivision(work, CGAL::parameters::number_of_iterations(1));
        state.counters["faces"] = double(work.number_of_faces());
        if (work.number_of_faces() != 4 * source.number_of_faces())
            state.SkipWithError("CGAL did not split every triangle in four");
    }
}
BENCHMARK(BM_cgal_LoopSubdivision)->Unit(benchmark::kMillisecond);
#endif

struct flatArrays
{
    std::vector<P3> points;
    std::vector<unsigned> indices;
};

const flatArrays& millionArrays()
{
    static flatArrays a;
    if (a.points.empty())
    {
        const editMesh& m = millionNode().getEditMesh();
        for (unsigned v = 0; v < m.vn(); ++v)
            a.points.push_back(m.vPos(v));
        for (unsigned f = 0; f < m.fn(); ++f)
            for (unsigned k = 0; k < 3; ++k)
                a.indices.push_back(m.F2V(f, k));
    }
    return a;
}

// Voxels of 0.01 over the 2 x 2 grid.
constexpr float VOXEL = 0.01f;

std::size_t quickDecimatedIndices()
{
    std::vector<P3> points;
    std::vector<unsigned> indices;
    REMESHING::computeQuickDecimate(millionArrays().points, millionArrays().indices, VOXEL, points, indices);
    return indices.size();
}

void BM_ours_computeQuickDecimate(benchmark::State& state)
{
    const flatArrays& a = millionArrays();
    std::vector<P3> points;
    std::vector<unsigned> indices;
    for (auto _ : state)
        REMESHING::computeQuickDecimate(a.points, a.indices, VOXEL, points, indices);
    if (indices.empty() || indices.size() >= a.indices.size() || points.empty())
        state.SkipWithError("the grid was not decimated");
    state.counters["faces"] = double(indices.size() / 3);
    state.SetItemsProcessed(state.iterations() * std::int64_t(a.indices.size() / 3));
}
BENCHMARK(BM_ours_computeQuickDecimate)->Unit(benchmark::kMillisecond);

#if ROVEZE_BENCH_MESHOPTIMIZER
void BM_meshopt_simplifySloppy(benchmark::State& state)
{
    const flatArrays& a = millionArrays();
    const std::size_t target = quickDecimatedIndices();
    std::vector<unsigned> output(a.indices.size());
    std::size_t count = 0;
    for (auto _ : state)
        count = meshopt_simplifySloppy(output.data(), a.indices.data(), a.indices.size(), &a.points[0].x,
                                       a.points.size(), sizeof(P3), target, 1.0f, nullptr);
    if (count == 0 || count > target)
        state.SkipWithError("meshoptimizer did not decimate to the count");
    state.counters["faces"] = double(count / 3);
    state.SetItemsProcessed(state.iterations() * std::int64_t(a.indices.size() / 3));
}
BENCHMARK(BM_meshopt_simplifySloppy)->Unit(benchmark::kMillisecond);
#endif

} // namespace
