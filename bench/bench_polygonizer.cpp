// The triangulator on a wavy outline of 10,000 points with 5 holes of 200 points each, and on wavy
// outlines of 1,000 to 100,000 points (the growth should stay near n log n), side by side with CGAL's
// constrained Delaunay triangulation of the same contours with its even-odd inside marking (where CGAL
// is installed). Each run triangulates from the contours; the trace lines go to standard output.
#include "app/bases/polygonizer2d/hpolygon.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#ifdef ROVEZE_BENCH_CGAL
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <deque>
#endif

using RIR::MATH::point3;
namespace P2D = RIR::POLYGONIZER2D;

namespace
{

using contour = std::vector<point3<float>>;

// The triangles of a polygon of v corners with h holes, none added: v + 2h - 2 (each contour repeats its
// first point).
std::size_t trianglesOf(const std::vector<contour>& contours)
{
    std::size_t corners = 0;
    for (const contour& c : contours)
        corners += c.size() - 1;
    return corners + 2 * (contours.size() - 1) - 2;
}

// A closed smooth wavy contour (first point repeated) around (cx, cy): radius r (1 + 0.1 sin 7t) with a
// seeded jitter of a tenth of the point spacing; clockwise when asked.
contour wavyContour(int n, float cx, float cy, float r, bool clockwise, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-0.1 / n, 0.1 / n);
    contour points;
    points.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i)
    {
        const double t = 2.0 * 3.14159265358979323846 * (clockwise ? n - i : i) / n;
        const double radius = r * (1.0 + 0.1 * std::sin(7.0 * t) + jitter(random));
        points.emplace_back(static_cast<float>(cx + radius * std::cos(t)),
                            static_cast<float>(cy + radius * std::sin(t)), 0.0f);
    }
    points.push_back(points.front());
    return points;
}

std::vector<contour> outlineWithHoles(int outline, int holes, int holePoints)
{
    std::vector<contour> contours{wavyContour(outline, 0.0f, 0.0f, 10.0f, false, 1)};
    for (int h = 0; h < holes; ++h)
    {
        const double t = 2.0 * 3.14159265358979323846 * h / holes;
        contours.push_back(wavyContour(holePoints, static_cast<float>(5.0 * std::cos(t)),
                                       static_cast<float>(5.0 * std::sin(t)), 1.0f, true,
                                       2u + static_cast<unsigned>(h)));
    }
    return contours;
}

void triangulate(benchmark::State& state, const std::vector<contour>& contours)
{
    P2D::HPolygon polygon;
    polygon.SetContours(contours);
    std::size_t triangles = 0;
    for (auto _ : state)
    {
        polygon.Triangulate();
        triangles = polygon.Triangles().size();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    if (triangles != trianglesOf(contours))
        state.SkipWithError("the polygon was not triangulated whole");
}

void ours_outline10kWith5Holes(benchmark::State& state)
{
    triangulate(state, outlineWithHoles(10000, 5, 200));
}
BENCHMARK(ours_outline10kWith5Holes)->Unit(benchmark::kMillisecond);

void ours_outline(benchmark::State& state)
{
    triangulate(state, outlineWithHoles(static_cast<int>(state.range(0)), 0, 0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ours_outline)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

#ifdef ROVEZE_BENCH_CGAL
using kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using vertexBase = CGAL::Triangulation_vertex_base_2<kernel>;
// The nesting depth of a face: how many constraints lie between it and the infinite face (-1 unset).
using faceBase =
    CGAL::Constrained_triangulation_face_base_2<kernel,
                                                CGAL::Triangulation_face_base_with_info_2<int, kernel>>;
using cdt = CGAL::Constrained_Delaunay_triangulation_2<
    kernel, CGAL::Triangulation_data_structure_2<vertexBase, faceBase>, CGAL::Exact_predicates_tag>;

// Even-odd inside marking: a flood from the infinite face that counts the constraints crossed.
std::size_t insideFaces(cdt& triangulation)
{
    for (const cdt::Face_handle face : triangulation.all_face_handles())
        face->info() = -1;
    std::deque<std::pair<cdt::Face_handle, int>> seeds{{triangulation.infinite_face(), 0}};
    std::size_t inside = 0;
    while (!seeds.empty())
    {
        const auto [seed, depth] = seeds.front();
        seeds.pop_front();
        if (seed->info() != -1)
            continue;
        std::deque<cdt::Face_handle> flood{seed};
        while (!flood.empty())
        {
            const cdt::Face_handle face = flood.front();
            flood.pop_front();
            if (face->info() != -1)
                continue;
            face->info() = depth;
            inside += depth % 2 == 1 && !triangulation.is_infinite(face) ? 1 : 0;
            for (int i = 0; i < 3; ++i)
            {
                const cdt::Face_handle next = face->neighbor(i);
                if (next->info() != -1)
                    continue;
                if (triangulation.is_constrained(cdt::Edge(face, i)))
                    seeds.emplace_back(next, depth + 1);
                else
                    flood.push_back(next);
            }
        }
    }
    return inside;
}

void cgal(benchmark::State& state, const std::vector<contour>& contours)
{
    std::size_t triangles = 0;
    for (auto _ : state)
    {
        cdt triangulation;
        for (const contour& c : contours)
        {
            std::vector<kernel::Point_2> points;
            points.reserve(c.size() - 1);
            for (std::size_t i = 0; i + 1 < c.size(); ++i)
                points.emplace_back(c[i].x, c[i].y);
            triangulation.insert_constraint(points.begin(), points.end(), true);
        }
        triangles = insideFaces(triangulation);
        benchmark::DoNotOptimize(triangles);
    }
    if (triangles != trianglesOf(contours))
        state.SkipWithError("CGAL did not triangulate the polygon whole");
    state.counters["triangles"] = static_cast<double>(triangles);
}

void cgal_outline10kWith5Holes(benchmark::State& state)
{
    cgal(state, outlineWithHoles(10000, 5, 200));
}
BENCHMARK(cgal_outline10kWith5Holes)->Unit(benchmark::kMillisecond);

void cgal_outline(benchmark::State& state)
{
    cgal(state, outlineWithHoles(static_cast<int>(state.range(0)), 0, 0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(cgal_outline)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
#endif

} // namespace
