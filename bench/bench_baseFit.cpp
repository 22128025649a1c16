// The base outline's style fit at its full length: 250 iterations, each outline within the limits
// and tested against a 2,000-point hull whose last point never fits, per style. A corner drag that
// refits stays live below 10 ms. Beside it the containment share alone (250 x 2,000 tests against
// the shrunk outline) with the plain polygon test the fit falls back on near an edge, and with
// Boost.Geometry's covered_by on the same polygon and points.
#include "app/bases/baseOutlineFit.h"

#include "engine/editing/modifiers/planarGeometry.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>

using namespace RIR::ORTHOENGINE;
using P3 = RIR::MATH::point3<float>;

namespace
{

constexpr int hullPoints = 2000;
constexpr int fitIterations = 250;

// 1,999 points on an ellipse well inside every style's outline, split over both arches, then
// one far outside, so that every iteration tests all of them and fails.
struct archHulls
{
    archHulls()
    {
        for (int k = 0; k < hullPoints - 1; ++k)
        {
            const float angle = 6.2831853f * float(k) / float(hullPoints - 1);
            (k < hullPoints / 2 ? upper : lower)
                .emplace_back(20 * std::cos(angle), 20 + 15 * std::sin(angle), 0.0f);
        }
        lower.emplace_back(0.0f, 500.0f, 0.0f);
        limits.referenceLevel = -20;
    }
    std::vector<P3> upper, lower;
    baseLimits limits;
};

const archHulls& hulls()
{
    static const archHulls h;
    return h;
}

std::unique_ptr<baseDescriptor> styleDescriptor(int style)
{
    switch (style)
    {
    case 0:
        return std::make_unique<ParallelDownDescriptor>();
    case 1:
        return std::make_unique<ABODownDescriptor>();
    case 2:
        return std::make_unique<TweedDownDescriptor>();
    default:
        return std::make_unique<RickettsDownDescriptor>();
    }
}

// The fit's trace of every failing containment test goes nowhere while the benchmark runs.
struct quietOutput
{
    quietOutput() : saved(std::cout.rdbuf(sink.rdbuf())) {}
    ~quietOutput() { std::cout.rdbuf(saved); }
    std::ostringstream sink;
    std::streambuf* saved;
};

void BM_styleFit(benchmark::State& state)
{
    const archHulls& h = hulls();
    const baseFitInput input{h.limits, true, h.upper, h.lower};
    quietOutput quiet;
    float backWidth = 0, upperBackWidth = 0;
    for (auto _ : state)
    {
        baseParameterSet upper, lower;
        lower.param0.V() = 60;
        lower.param1.V() = 20;
        lower.param2.V() = -20;
        lower.param3.V() = 70;
        const std::unique_ptr<baseDescriptor> working = styleDescriptor(int(state.range(0)));
        fitBaseOutline(input, *working, upper, lower);
        backWidth = lower.param3.V();
        upperBackWidth = upper.param3.V();
        quiet.sink.str("");
    }
    // The far point never fits, so the outline grows for all the iterations and both sets take it.
    if (!(backWidth > 70) || upperBackWidth != backWidth)
        state.SkipWithError("the fit did not grow the outline into both sets");
    state.counters["hullPoints"] = hullPoints;
}
BENCHMARK(BM_styleFit)->DenseRange(0, 3)->ArgName("style")->Unit(benchmark::kMillisecond);

std::vector<P3> shrunkOutline()
{
    ParallelDownDescriptor d;
    d.backWidth = 70;
    d.computeProfile(d.profile);
    std::vector<P3> shrunk;
    offsetBaseOutline(d, -2, baseOutlineShape::rounded, shrunk);
    return shrunk;
}

std::vector<P3> allHullPoints()
{
    std::vector<P3> points = hulls().upper;
    points.insert(points.end(), hulls().lower.begin(), hulls().lower.end());
    return points;
}

void BM_containmentPolygonTest(benchmark::State& state)
{
    const std::vector<P3> polygon = shrunkOutline(), points = allHullPoints();
    for (auto _ : state)
    {
        int inside = 0;
        for (int round = 0; round < fitIterations; ++round)
            for (const P3& p : points)
                inside += RIR::MESH::EDITING::UTILS::pointInPolygon2(polygon, p);
        benchmark::DoNotOptimize(inside);
        if (inside != (hullPoints - 1) * fitIterations)
            state.SkipWithError("the polygon test did not find every hull point but the far one inside");
    }
}
BENCHMARK(BM_containmentPolygonTest)->Unit(benchmark::kMillisecond);

void BM_containmentBoostGeometry(benchmark::State& state)
{
    namespace bg = boost::geometry;
    using point = bg::model::d2::point_xy<double>;
    bg::model::polygon<point> polygon;
    for (const P3& p : shrunkOutline())
        bg::append(polygon.outer(), point(p.x, p.y));
    bg::correct(polygon);
    std::vector<point> points;
    for (const P3& p : allHullPoints())
        points.emplace_back(p.x, p.y);
    for (auto _ : state)
    {
        int inside = 0;
        for (int round = 0; round < fitIterations; ++round)
            for (const point& p : points)
                inside += bg::covered_by(p, polygon) ? 1 : 0;
        benchmark::DoNotOptimize(inside);
        if (inside != (hullPoints - 1) * fitIterations)
            state.SkipWithError("covered_by did not find every hull point but the far one inside");
    }
}
BENCHMARK(BM_containmentBoostGeometry)->Unit(benchmark::kMillisecond);

} // namespace
