#include "engine/editing/modifiers/planarGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace RIR::MESH::EDITING::UTILS;
using P3 = RIR::MATH::point3<float>;
using Pts = std::vector<P3>;
using U = std::vector<unsigned>;

namespace
{

Pts square(bool counterClockwise)
{
    Pts s{P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)};
    if (!counterClockwise)
        std::swap(s[1], s[3]);
    return s;
}

} // namespace

TEST(planarTests, convexPointInPolygon)
{
    EXPECT_EQ(pointInPolygon(square(false), P3(0.5f, 0.5f, 0)), 0);
    EXPECT_EQ(pointInPolygon(square(true), P3(0.5f, 0.5f, 0)), 1);
    EXPECT_EQ(pointInPolygon(square(true), P3(1, 1, 0)), 1);
    EXPECT_EQ(pointInPolygon(square(true), P3(1.5f, 0.5f, 0)), 0);
    EXPECT_EQ(pointInPolygon({}, P3(7, 7, 0)), 1);
}

TEST(planarTests, crossingPointInPolygon)
{
    const Pts peak{P3(0, 0, 0), P3(2, 0, 0), P3(1, 1, 0)};
    struct row
    {
        Pts polygon;
        P3 point;
        int expected;
    };
    const row rows[] = {
        {square(true), P3(0.5f, 0.5f, 0), 1},   {square(true), P3(1, 0, 0), 1},
        {square(true), P3(1, 0.5f, 0), 1},      {square(true), P3(0, 0.5f, 0), 1},
        {square(true), P3(0.5f, 0, 0), 1},      {square(true), P3(0.5f, 1, 0), 1},
        {square(true), P3(1.5f, 0.5f, 0), 0},   {square(false), P3(-0.5f, 0.5f, 0), 0},
        {peak, P3(-1, 1, 0), 0},                {peak, P3(1, 0.5f, 0), 1},
        {Pts{}, P3(0, 0, 0), 0},
    };
    for (const row& r : rows)
        EXPECT_EQ(pointInPolygon2(r.polygon, r.point), r.expected) << r.point.x << ", " << r.point.y;
    EXPECT_EQ(crossingPointInPolygon(peak.data(), 3, P3(2, 0, 0), 7), 7);
}

TEST(planarTests, polygonBandsAnswerAsEveryPointInPolygonTest)
{
    // A jagged outline with level sides, a spike and repeated heights, and a polygon with a NaN corner;
    // points on corners, on sides, at every corner's height, outside the height range and NaN ones.
    Pts jagged;
    for (unsigned k = 0; k < 60; ++k)
    {
        const float a = 6.2831853f * float(k) / 60.0f;
        const float r = 10.0f + float((k * 7) % 5) - (k % 9 == 0 ? 6.0f : 0.0f);
        jagged.push_back(P3(std::round(r * std::cos(a) * 4.0f) / 4.0f, std::round(r * std::sin(a) * 2.0f) / 2.0f, 0));
    }
    Pts broken = square(true);
    broken[2].y = std::nanf("");
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-16.0f, 16.0f);
    const Pts clockwise = square(false);
    for (const Pts* polygon : {static_cast<const Pts*>(&jagged), static_cast<const Pts*>(&broken), &clockwise})
    {
        Pts points;
        for (std::size_t i = 0; i < polygon->size(); ++i)
        {
            const P3& a = (*polygon)[i];
            const P3& b = (*polygon)[(i + 1) % polygon->size()];
            points.push_back(a);
            points.push_back((a + b) * 0.5f);
            for (float x = -16.0f; x <= 16.0f; x += 0.25f)
                points.push_back(P3(x, a.y, 0));
        }
        for (int k = 0; k < 4000; ++k)
            points.push_back(P3(coordinate(random), coordinate(random), 0));
        points.push_back(P3(0, 40, 0));
        points.push_back(P3(0, std::nanf(""), 0));
        points.push_back(P3(std::nanf(""), 0.5f, 0));
        const polygonBands bands(*polygon);
        unsigned inside = 0;
        for (const P3& p : points)
        {
            EXPECT_EQ(bands.pointInPolygon2(p), pointInPolygon2(*polygon, p)) << p.x << " " << p.y;
            inside += pointInPolygon2(*polygon, p);
        }
        EXPECT_GT(inside, polygon == &jagged ? 1000u : 0u);
    }
    EXPECT_EQ(polygonBands(Pts{}).pointInPolygon2(P3(0, 0, 0)), 0);
}

TEST(planarTests, segmentCodes)
{
    struct row
    {
        P3 a0, a1, b0, b1;
        int code;
    };
    const row rows[] = {
        {P3(0, 0, 0), P3(2, 2, 0), P3(0, 2, 0), P3(2, 0, 0), 4},
        {P3(0, 0, 0), P3(1, 1, 0), P3(2, 0, 0), P3(3, -1, 0), 3},
        {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 1, 0), 1},
        {P3(0, 0, 0), P3(2, 0, 0), P3(1, 0, 0), P3(3, 0, 0), 2},
        {P3(0, 0, 0), P3(1, 0, 0), P3(1, 0, 0), P3(1, 5, 0), 4},
    };
    for (const row& r : rows)
    {
        P3 out(9, 9, 9);
        EXPECT_EQ(segmentSegmentIntersection2D(r.a0, r.a1, r.b0, r.b1, out), r.code);
        if (r.code != 4)
        {
            EXPECT_EQ(out, P3(9, 9, 9));
        }
    }
    P3 out(9, 9, 9);
    segmentSegmentIntersection2D(P3(0, 0, 0), P3(2, 2, 0), P3(0, 2, 0), P3(2, 0, 0), out);
    EXPECT_EQ(out, P3(1, 1, 9));
    out = P3(9, 9, 9);
    segmentSegmentIntersection2D(P3(0, 0, 0), P3(1, 0, 0), P3(1, 0, 0), P3(1, 5, 0), out);
    EXPECT_EQ(out, P3(1, 0, 9));
}

TEST(planarTests, crossingsSeenAlongADirection)
{
    const P3 up(0, 0, 1), slanted(0, 1, 1);
    struct row
    {
        const char* name;
        P3 a, b, c, d, normal;
        bool cross;
    };
    const row rows[] = {
        {"an X", P3(0, 0, 0), P3(2, 2, 0), P3(0, 2, 0), P3(2, 0, 0), up, true},
        {"an X at other heights", P3(0, 0, 5), P3(2, 2, -1), P3(0, 2, 3), P3(2, 0, 0), up, true},
        {"apart", P3(0, 0, 0), P3(1, 1, 0), P3(2, 0, 0), P3(3, -1, 0), up, false},
        {"touching at an end", P3(0, 0, 0), P3(1, 0, 0), P3(1, 0, 0), P3(1, 5, 0), up, false},
        {"an end on the other segment", P3(0, 0, 0), P3(2, 0, 0), P3(1, 0, 0), P3(1, 5, 0), up, false},
        {"on one line", P3(0, 0, 0), P3(2, 0, 0), P3(1, 0, 0), P3(3, 0, 0), up, false},
        // Seen along (0, 1, 1) the segment from (0, -1, -1) to (0, 1, 1) is a point on the other one.
        {"seen end on", P3(-1, 0, 0), P3(1, 0, 0), P3(0, -1, -1), P3(0, 1, 1), slanted, false},
        {"crossing seen slanted", P3(-1, 0, 0), P3(1, 0, 0), P3(0, 2, -2), P3(0, -2, 2), slanted, true},
    };
    for (const row& r : rows)
        EXPECT_EQ(segmentsCrossSeenAlong(r.a, r.b, r.c, r.d, r.normal), r.cross) << r.name;
    EXPECT_FALSE(closedPolygonCrossesSeenAlong(square(true), up));
    EXPECT_FALSE(closedPolygonCrossesSeenAlong({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0)}, up));
    EXPECT_TRUE(closedPolygonCrossesSeenAlong({P3(0, 0, 0), P3(1, 1, 0), P3(1, 0, 0), P3(0, 1, 0)}, up));
    // The closing side crosses the second.
    EXPECT_TRUE(closedPolygonCrossesSeenAlong({P3(0, 0, 0), P3(4, 0, 0), P3(4, 2, 0), P3(-1, 1, 0), P3(2, -1, 0)},
                                              up));
}

TEST(planarTests, rotation)
{
    float x = 5, y = 5;
    get2DRotatedVector(1, 0, 90, x, y);
    EXPECT_NEAR(x, 0.0f, 1e-6f);
    EXPECT_NEAR(y, 1.0f, 1e-6f);
    get2DRotatedVector(0, 2, 90, x, y);
    EXPECT_NEAR(x, -2.0f, 1e-6f);
    EXPECT_NEAR(y, 0.0f, 1e-6f);
    get2DRotatedVector(0, 0, 30, x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST(convexHull, tieRulesAndSmallInputs)
{
    struct row
    {
        Pts points;
        U ascending, ordered;
    };
    Pts withCentre = square(true);
    withCentre.push_back(P3(0.5f, 0.5f, 0));
    const row rows[] = {
        {withCentre, U{0, 1, 2, 3}, U{0, 3, 2, 1}},
        {Pts{P3(3, 1, 0), P3(1, 1, 0), P3(2, 1, 0)}, U{0}, U{0}},
        {Pts{P3(4, 5, 6)}, U{0}, U{0}},
        {Pts{}, U{}, U{}},
    };
    for (const row& r : rows)
    {
        U ascending{42}, ordered{42}, sorted{42};
        jarvisConvexHull2D(r.points, ascending);
        orderedJarvisConvexHull2D(r.points, ordered);
        computeConvexHull2D(r.points, sorted);
        EXPECT_EQ(ascending, r.ascending) << r.points.size();
        EXPECT_EQ(ordered, r.ordered) << r.points.size();
        EXPECT_EQ(sorted, r.ascending) << r.points.size();
        Pts walked{P3(-1, -1, -1)};
        computeOrderedConvexHull2D(r.points, walked);
        ASSERT_EQ(walked.size(), r.ordered.size() + 1);
        for (std::size_t k = 0; k < r.ordered.size(); ++k)
            EXPECT_EQ(walked[k + 1], r.points[r.ordered[k]]);
    }
}

TEST(convexHull, settingAsideInnerPointsChangesNoStep)
{
    // Point sets where many points lie well inside, with ties, collinear runs on the hull,
    // coincident points and coordinates far from the origin.
    std::mt19937 random(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::vector<Pts> sets(6);
    for (int i = 0; i < 3000; ++i)
        sets[0].push_back(P3(uniform(-1, 1), uniform(-1, 1), 0));
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y)
            sets[1].push_back(P3(float((x * 7) % 30), float((y * 11) % 30), 0));
    for (int i = 0; i < 400; ++i)
    {
        const float t = 6.2831853f * float(i) / 400;
        sets[2].push_back(P3(std::cos(t), std::sin(t), 0));
        sets[2].push_back(P3(0.5f * uniform(-1, 1), 0.5f * uniform(-1, 1), 0));
    }
    for (int i = 0; i < 2000; ++i)
        sets[3].push_back(P3(float(int(uniform(0, 6))), float(int(uniform(0, 4))), 0));
    for (int i = 0; i < 2000; ++i)
        sets[4].push_back(P3(1000 + uniform(-0.01f, 0.01f), -500 + uniform(-0.01f, 0.01f), 0));
    for (int i = 0; i < 2000; ++i)
    {
        const float t = uniform(0, 1);
        sets[5].push_back(P3(t, 2 * t + uniform(-1e-6f, 1e-6f), 0));
    }
    for (std::size_t k = 0; k < sets.size(); ++k)
    {
        U fast, reference;
        orderedJarvisConvexHull2D(sets[k], fast);
        orderedJarvisConvexHull2DOverAllPoints(sets[k], reference);
        EXPECT_GE(reference.size(), 3u) << k;
        EXPECT_EQ(fast, reference) << k;
    }
}

TEST(convexHull, outlineLaidOnItsHullKeepsItsSpacing)
{
    // A dent (point 3) between hull points 2 and 4, and a point (5) on the closing run to 0.
    const Pts outline{P3(0, 0, 0), P3(2, 0, 0), P3(2, 2, 0), P3(1.5f, 1.5f, 1), P3(0, 2, 0), P3(0.5f, 1, 0)};
    U hull;
    computeConvexHull2D(outline, hull);
    ASSERT_EQ(hull, (U{0, 1, 2, 4}));
    Pts onHull;
    computeConvexHull2D(outline, onHull);
    ASSERT_EQ(onHull.size(), outline.size());
    for (unsigned k : hull)
        EXPECT_EQ(onHull[k], outline[k]);
    auto runFraction = [&](unsigned from, unsigned k, unsigned to) {
        const float before = (outline[k] - outline[from]).length();
        return before / (before + (outline[to % outline.size()] - outline[k]).length());
    };
    const float f3 = runFraction(2, 3, 4), f5 = runFraction(4, 5, 6);
    EXPECT_NEAR(onHull[3].x, 2 - 2 * f3, 1e-5f);
    EXPECT_NEAR(onHull[3].y, 2.0f, 1e-6f);
    EXPECT_NEAR(onHull[3].z, 0.0f, 1e-6f);
    EXPECT_NEAR(onHull[5].x, 0.0f, 1e-6f);
    EXPECT_NEAR(onHull[5].y, 2 - 2 * f5, 1e-5f);

    Pts empty{P3(1, 1, 1)};
    computeConvexHull2D(Pts{}, empty);
    EXPECT_TRUE(empty.empty());
}
