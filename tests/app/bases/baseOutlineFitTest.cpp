#include "app/bases/baseOutlineFit.h"

#include "engine/editing/modifiers/cadSketch.h"
#include "engine/editing/modifiers/planarGeometry.h"

#include <gtest/gtest.h>

using namespace RIR::ORTHOENGINE;
using P3 = RIR::MATH::point3<float>;

namespace
{

struct dimensions
{
    float side, heel, backY, width;
};

struct fitFixture : testing::Test
{
    fitFixture() { limits.referenceLevel = -20; }

    baseFitInput input(bool containment) const { return {limits, containment, upperHull, lowerHull}; }

    void start(const dimensions& d)
    {
        lower.param0.V() = d.side;
        lower.param1.V() = d.heel;
        lower.param2.V() = d.backY;
        lower.param3.V() = d.width;
    }

    static void expectDimensions(baseParameterSet& set, const dimensions& d)
    {
        EXPECT_FLOAT_EQ(set.param0.V(), d.side);
        EXPECT_FLOAT_EQ(set.param1.V(), d.heel);
        EXPECT_FLOAT_EQ(set.param2.V(), d.backY);
        EXPECT_FLOAT_EQ(set.param3.V(), d.width);
    }

    // The descriptor with its own corners as profile.
    static ParallelDownDescriptor profiled(const dimensions& d)
    {
        ParallelDownDescriptor descriptor;
        descriptor.sideLength = d.side;
        descriptor.heelLength = d.heel;
        descriptor.backY = d.backY;
        descriptor.backWidth = d.width;
        descriptor.computeProfile(descriptor.profile);
        return descriptor;
    }

    baseLimits limits;
    std::vector<P3> upperHull, lowerHull;
    baseParameterSet upper, lower;
};

struct notificationCounter
{
    int calls = 0;
    void changed() { ++calls; }
};

const dimensions passing{60, 20, -20, 70};

} // namespace

TEST(baseOutlineOffset, collinearCornerStaysAndReflexCornerMovesOutwards)
{
    struct row
    {
        const char* name;
        P3 corner2;
        // Where corner 3 (the back edge) goes for distance -2: 0 stays, -1 outwards, +1 inwards.
        int backEdge;
    };
    const row rows[] = {
        {"collinear", P3(150, -20, 0), 0}, {"reflex", P3(70, -25, 0), -1}, {"convex", P3(60, 0, 0), +1}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        ParallelDownDescriptor d;
        d.profile = {P3(0, 80, 0),   P3(40, 60, 0),   r.corner2,
                     P3(50, -20, 0), P3(-50, -20, 0), P3(-r.corner2.x, r.corner2.y, 0),
                     P3(-40, 60, 0)};
        std::vector<P3> out;
        offsetBaseOutline(d, -2, baseOutlineShape::pointed, out);
        ASSERT_EQ(out.size(), 7u);
        if (r.backEdge == 0)
        {
            EXPECT_FLOAT_EQ(out[3].x, 50);
            EXPECT_FLOAT_EQ(out[3].y, -20);
        }
        else
            EXPECT_EQ(out[3].y > -20 ? 1 : -1, r.backEdge) << out[3].y;
    }
}

TEST(baseOutlineOffset, offsetZeroGivesTheOutlineBack)
{
    const ParallelDownDescriptor d = fitFixture::profiled({60, 20, -20, 100});
    std::vector<P3> pointed, rounded;
    offsetBaseOutline(d, 0, baseOutlineShape::pointed, pointed);
    offsetBaseOutline(d, 0, baseOutlineShape::rounded, rounded);
    ASSERT_EQ(pointed.size(), 7u);
    for (std::size_t k = 0; k < 7; ++k)
    {
        EXPECT_NEAR(pointed[k].x, d.profile[k].x, 1e-4) << k;
        EXPECT_NEAR(pointed[k].y, d.profile[k].y, 1e-4) << k;
    }
    cadRep sketch;
    d.buildLowerSketch(sketch, 8);
    const cadPolygon& expected = *sketch.polygons.back();
    ASSERT_EQ(rounded.size(), 14u);
    for (std::size_t k = 0; k < 14; ++k)
    {
        EXPECT_NEAR(rounded[k].x, sketch.positions[expected.indices[k]]->x, 1e-4) << k;
        EXPECT_NEAR(rounded[k].y, sketch.positions[expected.indices[k]]->y, 1e-4) << k;
    }
}

TEST_F(fitFixture, acceptanceTestChecksEveryLimit)
{
    struct row
    {
        const char* name;
        dimensions d;
        bool accepted;
    };
    const row rows[] = {
        {"passing", passing, true},
        {"back too narrow", {60, 20, -20, 28}, false},
        {"back too wide", {60, 20, -20, 82}, false},
        {"heel too short", {60, 4, -20, 70}, false},
        {"heel not below 0.7 side", {40, 28, -20, 70}, false},
        {"side too short", {9, 5, -20, 70}, false},
        {"side too long", {72, 20, -20, 70}, false},
        {"back edge too high", {60, 20, -4, 70}, false},
        {"back edge too low", {60, 20, -71, 70}, false},
        {"back edge at the lowest", {60, 20, -70, 70}, true},
        {"front corners closer than 10", {70, 20, -20, 30}, false},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(isBaseOutlineAcceptable(input(false), profiled(r.d), {}, baseOutlineShape::rounded),
                  r.accepted);
    }
}

TEST_F(fitFixture, containmentCountsAPointOnTheShrunkOutlineAsInsideAndTracesTheFirstOutside)
{
    const ParallelDownDescriptor d = profiled(passing);
    std::vector<P3> shrunk;
    offsetBaseOutline(d, -2, baseOutlineShape::rounded, shrunk);
    const std::vector<P3> points{P3(0, 0, 0), shrunk[9], P3(0, 30, 5), P3(500, 0, 0), P3(0, 0, 0)};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(isBaseOutlineAcceptable(input(true), d, points, baseOutlineShape::rounded));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " false0 3\n");
    EXPECT_TRUE(isBaseOutlineAcceptable(input(true), d, {points.begin(), points.begin() + 3},
                                        baseOutlineShape::rounded));
    EXPECT_TRUE(isBaseOutlineAcceptable(input(false), d, points, baseOutlineShape::rounded));
}

TEST_F(fitFixture, containmentAgreesWithThePolygonTestOnConvexAndReflexOutlines)
{
    ParallelDownDescriptor reflex = profiled(passing);
    reflex.sideAngle = 110; // the front corners stand out beyond the widest corners
    reflex.heelAngle = 70;
    reflex.computeProfile(reflex.profile);
    for (const ParallelDownDescriptor& d : {profiled(passing), reflex})
    {
        SCOPED_TRACE(d.sideAngle);
        std::vector<P3> shrunk;
        offsetBaseOutline(d, -2, baseOutlineShape::rounded, shrunk);
        std::vector<P3> points = shrunk;
        for (std::size_t k = 0; k < shrunk.size(); ++k)
            points.push_back((shrunk[k] + shrunk[(k + 1) % shrunk.size()]) * 0.5f);
        for (float x = -70; x <= 70; x += 2.5f)
            for (float y = -30; y <= 100; y += 2.5f)
                points.emplace_back(x, y, 0.0f);
        int outside = 0;
        testing::internal::CaptureStdout();
        for (const P3& p : points)
        {
            const bool inside = RIR::MESH::EDITING::UTILS::pointInPolygon2(shrunk, p) == 1;
            outside += inside ? 0 : 1;
            EXPECT_EQ(isBaseOutlineAcceptable(input(true), d, {p}, baseOutlineShape::rounded), inside)
                << p.x << " " << p.y;
        }
        testing::internal::GetCapturedStdout();
        EXPECT_GT(outside, 0);
        EXPECT_LT(outside, int(points.size()));
    }
}

TEST_F(fitFixture, passingStartValuesLandUnchangedInBothSetsWithoutNotifying)
{
    start(passing);
    upperHull = {P3(0, 0, 0)};
    lowerHull = {P3(10, 10, 0)};
    notificationCounter counter;
    upper.param0.registerEventOnChangeValue(
        RIR::SYSTEM::makeSharedDelegate<&notificationCounter::changed>(&counter));
    ParallelDownDescriptor working;
    EXPECT_TRUE(fitBaseOutline(input(true), working, upper, lower));
    expectDimensions(upper, passing);
    expectDimensions(lower, passing);
    EXPECT_EQ(counter.calls, 0);
    ASSERT_EQ(working.profile.size(), 7u);
    EXPECT_FLOAT_EQ(working.profile[3].y, -20);
}

TEST_F(fitFixture, growthStopsAtTheIterationLimitOrTheMaxima)
{
    struct row
    {
        const char* name;
        bool containment;
        dimensions start, end;
    };
    const row rows[] = {
        // Three failing iterations without the containment test, each growing 2, 1 and 1.
        {"containment off", false, {60, 20, -20, 20}, {63, 23, -20, 26}},
        // With it, the growth goes on until the front corners stand 10 apart (side capped at 70).
        {"containment on", true, {60, 20, -20, 20}, {70, 33, -20, 46}},
        {"above its maximum", false, {100, 20, -20, 70}, {70, 21, -20, 72}},
        // backY never changes, so every one of the 250 iterations fails.
        {"back edge out of range", true, {60, 20, 10, 70}, {70, 40, 10, 80}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        start(r.start);
        ParallelDownDescriptor working;
        EXPECT_TRUE(fitBaseOutline(input(r.containment), working, upper, lower));
        expectDimensions(upper, r.end);
        expectDimensions(lower, r.end);
    }
}

// ABO 2013 pins the heel range to 11.78; the heel measured between the outline's corners carries
// their rounding and must still pass, or the fit grows every outline to the maxima.
TEST_F(fitFixture, aHeelPinnedToOneLengthPassesAtThatLength)
{
    limits.heelLengthMinimum = limits.heelLengthMaximum = 11.78f;
    for (float backY : {-59.0658f, -51.1236f, -49.6726f, -20.0f})
    {
        SCOPED_TRACE(backY);
        limits.referenceLevel = backY;
        const dimensions d{45, 11.78f, backY, 62};
        start(d);
        ABODownDescriptor working;
        EXPECT_TRUE(fitBaseOutline(input(false), working, upper, lower));
        expectDimensions(upper, d);
        expectDimensions(lower, d);
    }
}

TEST_F(fitFixture, hullsOutsideTheOutlineGrowItUntilTheyFit)
{
    start(passing);
    upperHull = {P3(0, 0, 0), P3(45, 0, 0)};
    ParallelDownDescriptor working;
    testing::internal::CaptureStdout();
    fitBaseOutline(input(true), working, upper, lower);
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ(trace.rfind(" false0 1\n", 0), 0u) << trace;
    EXPECT_GT(upper.param3.V(), passing.width);
    ASSERT_EQ(working.profile.size(), 7u);
    EXPECT_TRUE(isBaseOutlineAcceptable(input(true), working, upperHull, baseOutlineShape::rounded));
}

TEST(baseParameterCopy, planeHeightFromTheOverallHeightOrTheBaseOffset)
{
    const struct
    {
        float overallHeight;
        bool abo;
        float baseOffset, plane;
    } cases[] = {{70, false, 35, 35}, {120, true, 35, 35}, {120, false, 35, 60}, {70, true, 20, 20}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.overallHeight << (c.abo ? " abo" : ""));
        baseParameterSet set;
        set.aboFlag.V() = c.abo;
        set.param0.V() = 61;
        set.param1.V() = 21;
        set.param2.V() = -19;
        set.param3.V() = 99;
        set.param4.V() = 5;
        for (float sign : {1.0f, -1.0f})
        {
            TweedDownDescriptor d;
            d.baseOffset = c.baseOffset;
            d.profile = {P3(1, 2, 3)};
            copyBaseParameters(set, c.overallHeight, sign, d);
            EXPECT_EQ(d.planeOffset, sign * c.plane);
            EXPECT_EQ(d.sideLength, 61);
            EXPECT_EQ(d.heelLength, 21);
            EXPECT_EQ(d.backY, -19);
            EXPECT_EQ(d.backWidth, 99);
            EXPECT_EQ(d.frontAngle, 30);
            EXPECT_EQ(d.heelAngle, 125);
            ASSERT_EQ(d.profile.size(), 1u);
            EXPECT_EQ(d.profile[0].z, 3);
        }
    }
}
