// The point-list reduction of the polylines on a noisy closed outline of 100,000 points, side by side
// with Boost.Geometry's simplify on the same points and tolerance, and spline sampling through 1,000
// control points.
#include "engine/editing/modifiers/bSplineCurveNode.h"
#include "engine/editing/modifiers/splineInterpolator.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

using P3 = RIR::MATH::point3<float>;
namespace bg = boost::geometry;
using boostPoint = bg::model::point<float, 3, bg::cs::cartesian>;
using boostLine = bg::model::linestring<boostPoint>;

constexpr float TOLERANCE = 0.02f;

// A tooth-sized wavy outline of radius about 5 closed on its first point, with noise of 0.01 from a
// fixed linear congruential sequence.
const std::vector<P3>& outline()
{
    static const std::vector<P3> points = [] {
        std::vector<P3> p;
        const int n = 100000;
        std::uint32_t state = 12345;
        auto noise = [&state] {
            state = state * 1664525u + 1013904223u;
            return (float(state >> 8) / float(1u << 24) - 0.5f) * 0.02f;
        };
        for (int i = 0; i < n; ++i)
        {
            const double t = 2.0 * 3.14159265358979 * i / n;
            const double r = 5.0 + 0.4 * std::sin(7.0 * t);
            p.emplace_back(float(r * std::cos(t)) + noise(), float(r * std::sin(t)) + noise(), noise());
        }
        p.push_back(p.front());
        return p;
    }();
    return points;
}

void reduction(benchmark::State& state)
{
    const std::vector<P3>& in = outline();
    std::vector<P3> out;
    for (auto _ : state)
    {
        RIR::MESH::EDITING::bSplineCurveNode::simplify(TOLERANCE, in, out);
        benchmark::DoNotOptimize(out.data());
    }
    // Far fewer points than the noisy outline, its ends kept.
    if (out.size() < 3 || out.size() > in.size() / 10 || !(out.front() == in.front()) || !(out.back() == in.back()))
        state.SkipWithError("the outline was not reduced");
    state.counters["kept"] = double(out.size());
}

void boostSimplify(benchmark::State& state)
{
    boostLine in;
    for (const P3& p : outline())
        in.emplace_back(p.x, p.y, p.z);
    boostLine out;
    for (auto _ : state)
    {
        out.clear();
        bg::simplify(in, out, TOLERANCE);
        benchmark::DoNotOptimize(out.data());
    }
    if (out.size() < 3 || out.size() > in.size() / 10)
        state.SkipWithError("the outline was not reduced");
    state.counters["kept"] = double(out.size());
}

void splineSampling(benchmark::State& state)
{
    std::vector<P3> controls;
    for (int i = 0; i < 1000; ++i)
        controls.push_back(outline()[std::size_t(i) * 100]);
    std::vector<P3> samples;
    for (auto _ : state)
    {
        samples.clear();
        RIR::MESH::EDITING::splineInterpolator spline;
        spline.setPoints(controls);
        spline.sample(samples);
        benchmark::DoNotOptimize(samples.data());
    }
    if (samples.size() < controls.size())
        state.SkipWithError("the spline was not sampled through its points");
    state.counters["samples"] = double(samples.size());
}

} // namespace

BENCHMARK(reduction)->Unit(benchmark::kMillisecond);
BENCHMARK(boostSimplify)->Unit(benchmark::kMillisecond);
BENCHMARK(splineSampling)->Unit(benchmark::kMicrosecond);
