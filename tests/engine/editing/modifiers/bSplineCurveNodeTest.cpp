#include "engine/editing/modifiers/bSplineCurveNode.h"
#include "engine/editing/modifiers/splineInterpolator.h"

#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using RIR::MESH::EDITING::bSplineCurveNode;
using RIR::MESH::EDITING::splineInterpolator;
using P3 = RIR::MATH::point3<float>;

namespace
{

constexpr unsigned NONE = 0xFFFFFFFFu;

std::vector<P3> collinear(unsigned n)
{
    std::vector<P3> points;
    for (unsigned i = 0; i < n; ++i)
        points.emplace_back(float(i), 0.0f, 0.0f);
    return points;
}

struct reductionCase
{
    const char* name;
    float tolerance;
    std::vector<P3> in;
    std::vector<unsigned char> keep;
    std::vector<unsigned> map;
    int result;
};

} // namespace

TEST(bSplineCurveNode, reductionKeepsTheShapeWithinTheTolerance)
{
    const reductionCase cases[] = {
        {"two points whatever the tolerance", 100.0f, {{0, 0, 0}, {1, 0, 0}}, {0, 0}, {0, 1}, 2},
        {"three collinear points lose the middle one", 0.5f, collinear(3), {0, 0, 0}, {0, NONE, 1}, 2},
        // (1, 1) lies exactly t2 = 1 from the chord (0, 0)-(2, 0): not strictly beyond, dropped.
        {"a middle point at exactly the tolerance", 1.0f, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {0, 0, 0}, {0, NONE, 1}, 2},
        {"a point just beyond the tolerance stays", 1.0f, {{0, 0, 0}, {1, 1.001f, 0}, {2, 0, 0}}, {0, 0, 0}, {0, 1, 2}, 3},
        {"a forced point of ten collinear ones", 0.5f, collinear(10), {0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
         {0, NONE, NONE, NONE, NONE, 1, NONE, NONE, NONE, 2}, 2},
        {"all within the tolerance keep first and last", 10.0f, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}},
         {0, 0, 0, 0}, {0, NONE, NONE, 1}, 2},
        {"a single point", 1.0f, {{3, 4, 5}}, {0}, {0}, 1},
        {"no point", 1.0f, {}, {}, {}, 0},
    };
    for (const reductionCase& c : cases)
    {
        std::vector<P3> out{{9, 9, 9}};
        std::vector<unsigned> map;
        EXPECT_EQ(bSplineCurveNode::simplify(c.tolerance, c.in, c.keep, out, map), c.result) << c.name;
        EXPECT_EQ(map, c.map) << c.name;
        std::vector<P3> expected;
        for (std::size_t i = 0; i < c.in.size(); ++i)
            if (c.map[i] != NONE)
                expected.push_back(c.in[i]);
        EXPECT_EQ(out, expected) << c.name;
    }
}

TEST(bSplineCurveNode, aPointAtExactlyTheToleranceSurvivesTheFirstPassOnly)
{
    // (1, 0) is exactly the tolerance from (0, 0), so the first pass keeps it and then skips
    // (1.5, 0), only 0.5 from it; the second pass finds (1, 0) within the tolerance of the chord.
    // Had the first pass skipped (1, 0), (1.5, 0) would have been kept for good.
    const std::vector<P3> in{{0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}, {1.5f, 10, 0}};
    std::vector<P3> out(in.size());
    std::vector<unsigned> indices(in.size());
    const int kept = bSplineCurveNode::simplify(1.0f, in.data(), int(in.size()), out.data(), indices.data());
    ASSERT_EQ(kept, 2);
    EXPECT_EQ(indices[0], 0u);
    EXPECT_EQ(indices[1], 3u);
    EXPECT_EQ(out[1], in[3]);
}

TEST(bSplineCurveNode, refineSplitsLongSegmentsAndLeavesTheLastPointOut)
{
    std::vector<P3> out;
    bSplineCurveNode::refine(3.0f, {{0, 0, 0}, {10, 0, 0}}, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_FLOAT_EQ(out[0].x, 0.0f);
    EXPECT_NEAR(out[1].x, 3.333f, 1e-3f);
    EXPECT_NEAR(out[2].x, 6.667f, 1e-3f);
    bSplineCurveNode::refine(3.0f, {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}}, out);
    EXPECT_EQ(out, (std::vector<P3>{{0, 0, 0}, {3, 0, 0}}));
    bSplineCurveNode::refine(3.0f, {{1, 2, 3}}, out);
    EXPECT_TRUE(out.empty());
}

TEST(bSplineCurveNode, discretizeKeepsEveryControlPointSample)
{
    // Two segments of 25 samples, the 26th repeating the 25th; stride 0 keeps what moved.
    std::vector<P3> in;
    for (int i = 0; i <= 50; ++i)
        in.emplace_back(float(i == 26 ? 25 : i), 0.0f, 0.0f);
    std::vector<P3> out;
    std::vector<unsigned char> flags;
    bSplineCurveNode::discretize(in, out, flags, 0, 0.0f);
    ASSERT_EQ(out.size(), 50u);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[25], 1);
    EXPECT_EQ(out[25], in[25]);
    EXPECT_EQ(out[26], in[27]);
    EXPECT_EQ(flags[49], 1);
    EXPECT_EQ(out[49], in[50]);
    // Stride 4 takes every fifth sample of a block.
    bSplineCurveNode::discretize(in, out, flags, 4, 0.0f);
    EXPECT_EQ(out, (std::vector<P3>{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {15, 0, 0}, {20, 0, 0},
                                    {25, 0, 0}, {30, 0, 0}, {35, 0, 0}, {40, 0, 0}, {45, 0, 0}, {50, 0, 0}}));
    EXPECT_EQ(flags, (std::vector<unsigned char>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST(splineInterpolator, samplesPassThroughTheControlPoints)
{
    const std::vector<P3> points{{0, 0, 0}, {1, 2, 0}, {4, 0, 1}};
    splineInterpolator spline;
    spline.setPoints(points);
    std::vector<P3> samples;
    spline.sample(samples);
    ASSERT_EQ(samples.size(), 51u);
    EXPECT_EQ(samples[0], points[0]);
    EXPECT_NEAR(samples[25].x, 1.0f, 1e-6f);
    EXPECT_NEAR(samples[25].y, 2.0f, 1e-6f);
    EXPECT_NEAR(samples[25].z, 0.0f, 1e-6f);
    EXPECT_NEAR(samples[50].x, 4.0f, 1e-6f);
    EXPECT_FLOAT_EQ(spline.dx[1], 1.0f);
    EXPECT_FLOAT_EQ(spline.dy[1], 0.0f);
    EXPECT_FLOAT_EQ(spline.dz[1], 0.25f);
    EXPECT_EQ(spline.dx[0], 0.0f);
    EXPECT_EQ(spline.dx[2], 0.0f);
    // The weights at t = 0.04 * 25 accumulated in double.
    double t = 0.0;
    for (int k = 0; k < 25; ++k)
        t += 0.04;
    EXPECT_EQ(spline.b3[25], float(t * t * t));
    EXPECT_EQ(spline.b0[0], 1.0f);
}

TEST(splineInterpolator, theTangentsSolveTheTridiagonalSystem)
{
    const std::vector<P3> points{{0, 0, 0}, {1, 3, 0}, {2, -1, 0}, {5, 2, 0}, {6, 0, 0}};
    splineInterpolator spline;
    spline.setPoints(points);
    spline.computeTangents();
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(spline.dy[i - 1] + 4 * spline.dy[i] + spline.dy[i + 1], points[i + 1].y - points[i - 1].y, 1e-5f)
            << i;
    std::vector<P3> samples;
    spline.sample(samples);
    ASSERT_EQ(samples.size(), 101u);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR((samples[25 * k] - points[k]).norm(), 0.0f, 1e-5f) << k;
}

TEST(splineInterpolator, fewerThanThreePointsSampleNothing)
{
    splineInterpolator spline;
    spline.setPoints({{0, 0, 0}, {1, 0, 0}});
    std::vector<P3> samples;
    spline.sample(samples);
    EXPECT_TRUE(samples.empty());
    EXPECT_EQ(spline.count, 0);
}
