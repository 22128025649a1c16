// Hole filling on a scan-like height field of about 300,000 faces with holes of 10 to 500 border
// vertices: the whole hole-filling filter (40, 80, 8), the plain fills of every hole of up to 40
// entries, and the refined fill of the 500-entry hole, side by side with CGAL's triangulate_hole and
// triangulate_and_refine_hole on the same holes (where CGAL is installed), and, where Eigen is too,
// triangulate_refine_and_fair_hole, which fairs the refined patch as ours does. Our calls copy the
// whole mesh in and out (ours_loadTraceWriteOnly shows that share); CGAL edits its mesh in place
// (cgal_copyAndPlainFills also times the copy it fills). The process-wide random states of the median
// edge length and the patch's edge flips start from 0 before each of our calls, as in a fresh process,
// so every call fills the same patch (the refined one's size follows the sampled median edge, and the
// states move on with every earlier call otherwise).
#include "bench/peakMemory.h"
#include "engine/algo/holeFilling.h"
#include "engine/algo/holeFillingFilter.h"
#include "engine/algo/holeLoops.h"
#include "engine/algo/lcgState.h"
#include "engine/postprocessing/triMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <tuple>
#include <vector>

#ifdef ROVEZE_BENCH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/triangulate_hole.h>
#include <CGAL/Surface_mesh.h>
#endif

using RIR::MESH::POSTPROCESSING::triMesh;
namespace ALGO = RIR::MESH::ALGO;

namespace
{

constexpr unsigned width = 388, height = 387; // 300,312 faces before the holes
constexpr unsigned smallLimit = 40, mediumLimit = 80;

struct block
{
    unsigned x, y, w, h; // a hole of 2 (w + h) entries
};

struct scan
{
    std::vector<RIR::MATH::point3<float>> points;
    std::vector<unsigned> triangles;
    std::vector<ALGO::holeLoop> loops; // every hole, the outer boundary left out
    ALGO::holeLoop largest;           // the 500-entry hole

    scan()
    {
        // Sizes 10 to 80 three times each, and 120, 200, 300 and 500 once.
        std::vector<block> blocks;
        const unsigned sides[][2] = {{2, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 8}, {9, 9}, {10, 10},
                                     {12, 13}, {15, 15}, {17, 18}, {20, 20}};
        unsigned x = 2, y = 2;
        for (int copy = 0; copy < 3; ++copy)
            for (const auto& s : sides)
            {
                if (x + s[0] + 2 > width)
                {
                    x = 2;
                    y += 24;
                }
                blocks.push_back({x, y, s[0], s[1]});
                x += s[0] + 3;
            }
        blocks.push_back({10, 100, 30, 30});
        blocks.push_back({60, 100, 50, 50});
        blocks.push_back({130, 100, 75, 75});
        blocks.push_back({230, 100, 125, 125});
        for (unsigned j = 0; j <= height; ++j)
            for (unsigned i = 0; i <= width; ++i)
                points.emplace_back(float(i), float(j),
                                    4.0f * std::sin(float(i) / 23.0f) * std::cos(float(j) / 31.0f) +
                                        0.3f * std::sin(float(i + 3 * j) / 5.0f));
        for (unsigned j = 0; j < height; ++j)
            for (unsigned i = 0; i < width; ++i)
            {
                bool open = false;
                for (const block& b : blocks)
                    open = open || (i >= b.x && i < b.x + b.w && j >= b.y && j < b.y + b.h);
                if (open)
                    continue;
                const unsigned a = j * (width + 1) + i;
                triangles.insert(triangles.end(), {a, a + 1, a + width + 2, a, a + width + 2, a + width + 1});
            }
        triMesh m;
        fill(m);
        std::vector<std::pair<unsigned, unsigned>> ends;
        ALGO::computeHoleFillingFindHole(m, {}, loops, ends);
        std::size_t outer = 0;
        for (std::size_t i = 0; i < loops.size(); ++i)
            if (loops[i].size() > loops[outer].size())
                outer = i;
        loops.erase(loops.begin() + std::ptrdiff_t(outer));
        for (const ALGO::holeLoop& l : loops)
            if (l.size() == 500)
                largest = l;
    }

    void fill(triMesh& m) const
    {
        m.clear();
        for (const auto& p : points)
            m.addVertex(p);
        for (std::size_t t = 0; t < triangles.size(); t += 3)
            m.addTriFace(triangles[t], triangles[t + 1], triangles[t + 2]);
    }
};

const scan& theScan()
{
    static const scan s;
    return s;
}

// The faces a plain fill adds to the holes of up to maxSize entries: n - 2 each.
std::size_t plainFillFaces(unsigned maxSize)
{
    std::size_t faces = 0;
    for (const ALGO::holeLoop& l : theScan().loops)
        if (l.size() <= maxSize)
            faces += l.size() - 2;
    return faces;
}

void freshRandomStates()
{
    ALGO::medianEdgeLengthRandom().reset();
    ALGO::edgeFlipRandom().reset();
}

void ours_filter(benchmark::State& state)
{
    const scan& s = theScan();
    triMesh m;
    for (auto _ : state)
    {
        state.PauseTiming();
        s.fill(m);
        freshRandomStates();
        state.ResumeTiming();
        ALGO::computeHoleFillingFilter(m, smallLimit, mediumLimit, 8, nullptr);
    }
    // Every hole up to the medium limit is closed: at least n - 2 faces each.
    if (!(m.fn() >= s.triangles.size() / 3 + plainFillFaces(mediumLimit)))
        state.SkipWithError("the filter did not fill the holes");
    state.counters["faces_after"] = double(m.fn());
}

// Plain fills of every hole of up to maxSize entries, from one unchanged input into another mesh.
void plainFills(benchmark::State& state, unsigned maxSize)
{
    const scan& s = theScan();
    triMesh in, out;
    s.fill(in);
    std::vector<unsigned char> flags;
    std::vector<unsigned> corners;
    bool filled = true;
    roveze_bench::resetPeak();
    const double start = roveze_bench::peakMiB();
    for (auto _ : state)
    {
        freshRandomStates();
        filled = ALGO::computeHoleFilling(in, maxSize, out, true, flags, corners, nullptr) && filled;
    }
    const std::size_t added = plainFillFaces(maxSize);
    if (!filled || corners.size() != 3 * added || out.fn() != in.fn() + added)
        state.SkipWithError("the plain fills did not add n - 2 faces to each hole");
    state.counters["new_faces"] = double(corners.size() / 3);
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
}

void ours_plainFills(benchmark::State& state)
{
    plainFills(state, smallLimit);
}

// A size limit no hole meets: the fixed cost of loading the mesh, tracing its border and writing it
// back, which CGAL's in-place triangulation does not pay.
void ours_loadTraceWriteOnly(benchmark::State& state)
{
    plainFills(state, 2);
}

void ours_refinedFill500(benchmark::State& state)
{
    const scan& s = theScan();
    triMesh in, out;
    s.fill(in);
    std::vector<unsigned char> flags;
    std::vector<unsigned> corners;
    bool filled = true;
    roveze_bench::resetPeak();
    const double start = roveze_bench::peakMiB();
    for (auto _ : state)
    {
        std::vector<ALGO::holeLoop> holes{s.largest};
        freshRandomStates();
        filled = ALGO::computeHoleFilling(in, 0, out, false, flags, corners, holes, nullptr) && filled;
    }
    if (!filled || s.largest.size() != 500 || corners.size() / 3 < s.largest.size() - 2 ||
        out.fn() != in.fn() + corners.size() / 3 || out.vn() <= in.vn())
        state.SkipWithError("the 500-entry hole was not filled and refined");
    state.counters["new_faces"] = double(corners.size() / 3);
    state.counters["new_vertices"] = double(out.vn() - in.vn());
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
}

BENCHMARK(ours_filter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ours_plainFills)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ours_loadTraceWriteOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ours_refinedFill500)->Unit(benchmark::kMillisecond)->Iterations(5);

#ifdef ROVEZE_BENCH_CGAL
using cgKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using cgMesh = CGAL::Surface_mesh<cgKernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

struct cgalScan
{
    cgMesh mesh;
    std::vector<cgMesh::Halfedge_index> small; // one border halfedge per hole of up to 40 entries
    std::size_t smallCount = 0;                // our loops of up to 40 entries
    cgMesh::Halfedge_index largest;

    cgalScan()
    {
        const scan& s = theScan();
        for (const auto& p : s.points)
            mesh.add_vertex(cgKernel::Point_3(p.x, p.y, p.z));
        for (std::size_t t = 0; t < s.triangles.size(); t += 3)
            mesh.add_face(cgMesh::Vertex_index(s.triangles[t]), cgMesh::Vertex_index(s.triangles[t + 1]),
                          cgMesh::Vertex_index(s.triangles[t + 2]));
        // The same holes, found by their loops' first two entries.
        for (const ALGO::holeLoop& l : s.loops)
        {
            const cgMesh::Halfedge_index h = findBorder(l[0], l[1]);
            smallCount += l.size() <= smallLimit;
            if (l.size() <= smallLimit && h != cgMesh::null_halfedge())
                small.push_back(h);
            if (l.size() == 500)
                largest = h;
        }
    }

    cgMesh::Halfedge_index findBorder(unsigned from, unsigned to) const
    {
        for (cgMesh::Halfedge_index h : mesh.halfedges_around_target(mesh.halfedge(cgMesh::Vertex_index(to))))
            if (mesh.is_border(h) && mesh.source(h) == cgMesh::Vertex_index(from))
                return h;
        for (cgMesh::Halfedge_index h : mesh.halfedges_around_target(mesh.halfedge(cgMesh::Vertex_index(from))))
            if (mesh.is_border(h) && mesh.source(h) == cgMesh::Vertex_index(to))
                return h;
        return cgMesh::null_halfedge();
    }
};

const cgalScan& theCgalScan()
{
    static const cgalScan s;
    return s;
}

// The plain fills of the holes of up to 40 entries on a copy of the mesh; with copyTimed the copy is
// timed too, as our calls' load and write-back are (they give a new mesh and leave the input as it is).
void cgalPlainFills(benchmark::State& state, bool copyTimed)
{
    const cgalScan& s = theCgalScan();
    std::size_t faces = 0;
    roveze_bench::resetPeak();
    const double start = roveze_bench::peakMiB();
    for (auto _ : state)
    {
        if (!copyTimed)
            state.PauseTiming();
        cgMesh m = s.mesh;
        std::vector<cgMesh::Face_index> added;
        if (!copyTimed)
            state.ResumeTiming();
        for (cgMesh::Halfedge_index h : s.small)
            PMP::triangulate_hole(m, h, std::back_inserter(added));
        faces = added.size();
    }
    if (faces != plainFillFaces(smallLimit) || s.small.size() != s.smallCount)
        state.SkipWithError("CGAL did not fill the same holes");
    state.counters["new_faces"] = double(faces);
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
}

void cgal_plainFills(benchmark::State& state)
{
    cgalPlainFills(state, false);
}

void cgal_copyAndPlainFills(benchmark::State& state)
{
    cgalPlainFills(state, true);
}

// The 500-entry hole filled and refined, and faired when asked (the solve of the fairing must succeed).
void cgalRefinedFill(benchmark::State& state, bool fair)
{
    const cgalScan& s = theCgalScan();
    std::size_t faces = 0, vertices = 0;
    bool faired = true;
    roveze_bench::resetPeak();
    const double start = roveze_bench::peakMiB();
    for (auto _ : state)
    {
        state.PauseTiming();
        cgMesh m = s.mesh;
        std::vector<cgMesh::Face_index> addedFaces;
        std::vector<cgMesh::Vertex_index> addedVertices;
        state.ResumeTiming();
#ifdef ROVEZE_BENCH_CGAL_FAIR
        if (fair)
            faired = std::get<0>(PMP::triangulate_refine_and_fair_hole(m, s.largest, std::back_inserter(addedFaces),
                                                                       std::back_inserter(addedVertices))) &&
                     faired;
        else
#endif
            PMP::triangulate_and_refine_hole(m, s.largest, std::back_inserter(addedFaces),
                                             std::back_inserter(addedVertices));
        faces = addedFaces.size();
        vertices = addedVertices.size();
    }
    if (s.largest == cgMesh::null_halfedge() || !faired || faces < 498 || vertices == 0)
        state.SkipWithError(fair ? "CGAL did not fill, refine and fair the 500-entry hole"
                                 : "CGAL did not fill and refine the 500-entry hole");
    state.counters["new_faces"] = double(faces);
    state.counters["new_vertices"] = double(vertices);
    state.counters["peak_MiB"] = roveze_bench::peakMiB() - start;
}

void cgal_refinedFill500(benchmark::State& state)
{
    cgalRefinedFill(state, false);
}

BENCHMARK(cgal_plainFills)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(cgal_copyAndPlainFills)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(cgal_refinedFill500)->Unit(benchmark::kMillisecond)->Iterations(5);

#ifdef ROVEZE_BENCH_CGAL_FAIR
// Fill, refine and fair: our refined fill fairs its patch too, triangulate_and_refine_hole does not.
void cgal_refinedFairedFill500(benchmark::State& state)
{
    cgalRefinedFill(state, true);
}
BENCHMARK(cgal_refinedFairedFill500)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif
#endif

} // namespace
