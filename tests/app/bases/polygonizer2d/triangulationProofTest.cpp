// An outside check of whole triangulations: seeded random simple polygons, with and without a hole,
// checked against what holds for any triangulation of them, computed without the triangulator.
#include "app/bases/polygonizer2d/polygonizer2d.h"
#include "tests/app/bases/polygonizer2d/polygonFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace RIR::POLYGONIZER2D;

namespace
{

// A contour star-shaped around (cx, cy) with radii in [rmin, rmax], counter-clockwise unless reversed.
// Its angles are spread so that every gap stays below 1.8 times the mean: below a half turn (simple)
// with four points or more, and with eight or more the contour keeps a disc of radius 0.38 * rmin
// around the centre inside. Coordinates are floats, as the entry operations take them.
std::vector<HPoint> starContour(std::mt19937& random, int n, double cx, double cy, double rmin, double rmax,
                                bool clockwise)
{
    const double turn = 2.0 * 3.14159265358979323846;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> angles(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < angles.size(); ++i)
        angles[i] = turn * (static_cast<double>(i) + 0.8 * unit(random)) / n;
    std::vector<HPoint> points;
    for (const double a : angles)
    {
        const double r = rmin + (rmax - rmin) * unit(random);
        points.push_back(
            {static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a))});
    }
    if (clockwise)
        std::reverse(points.begin(), points.end());
    return roveze_test::closedContour(points);
}

// n - 2 + 2h triangles, their areas summing to the shoelace area, every contour segment an edge, every
// triangle counter-clockwise and no closing point used.
void checkTriangulation(const std::vector<std::vector<HPoint>>& contours,
                        const std::vector<RIR::MATH::point3<int>>& triangles, int label)
{
    std::vector<HPoint> points;
    std::set<std::pair<int, int>> segments;
    std::set<int> closingIndices;
    std::size_t distinct = 0;
    double expectedArea = 0.0;
    for (const auto& contour : contours)
    {
        const int offset = static_cast<int>(points.size());
        const int m = static_cast<int>(contour.size()) - 1;
        points.insert(points.end(), contour.begin(), contour.end());
        distinct += static_cast<std::size_t>(m);
        closingIndices.insert(offset + m);
        for (int i = 0; i < m; ++i)
            segments.insert(std::minmax(offset + i, offset + (i + 1) % m));
        expectedArea += &contour == &contours.front() ? roveze_test::shoelaceArea(contour)
                                                      : -std::fabs(roveze_test::shoelaceArea(contour));
    }
    const std::size_t holes = contours.size() - 1;
    ASSERT_EQ(triangles.size(), distinct - 2 + 2 * holes) << label;

    std::set<std::pair<int, int>> edges;
    double area = 0.0;
    for (const RIR::MATH::point3<int>& t : triangles)
    {
        for (const int index : {t.x, t.y, t.z})
        {
            ASSERT_GE(index, 0) << label;
            ASSERT_LT(index, static_cast<int>(points.size())) << label;
            ASSERT_EQ(closingIndices.count(index), 0u) << label;
        }
        const double twice = roveze_test::twiceArea(points[t.x], points[t.y], points[t.z]);
        EXPECT_GT(twice, 0.0) << label;
        area += 0.5 * twice;
        edges.insert(std::minmax(t.x, t.y));
        edges.insert(std::minmax(t.y, t.z));
        edges.insert(std::minmax(t.z, t.x));
    }
    EXPECT_NEAR(area, expectedArea, 1e-9) << label;
    for (const auto& segment : segments)
        EXPECT_EQ(edges.count(segment), 1u) << label << ": " << segment.first << "-" << segment.second;
}

} // namespace

TEST(polygonizer2dProof, randomPolygonsAreTriangulatedWhole)
{
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> size(3, 160);
    for (int sample = 0; sample < 120; ++sample)
    {
        // A hole of radius 0.3 at most, 0.03 off the centre, inside an outline of eight points or more
        // whose disc inside has radius 0.38 * 0.9.
        const bool withHole = sample % 2 == 1;
        std::vector<std::vector<HPoint>> contours{
            withHole ? starContour(random, std::max(8, size(random)), 0.0, 0.0, 0.9, 1.0, false)
                     : starContour(random, size(random), 0.0, 0.0, 0.2, 1.0, false)};
        if (withHole)
            contours.push_back(
                starContour(random, size(random) / 2 + 3, 0.02, -0.01, 0.1, 0.3, sample % 4 == 1));
        std::vector<RIR::MATH::point3<int>> triangles;
        const bool nothing =
            withHole ? triangulateOutlineWithHole(roveze_test::floatOutline(contours[0]),
                                                  roveze_test::floatOutline(contours[1]), triangles)
                     : triangulateOutline(roveze_test::floatOutline(contours[0]), triangles);
        ASSERT_FALSE(nothing) << sample;

        checkTriangulation(contours, triangles, sample);
    }
}

TEST(polygonizer2dProof, collinearSidePointsAreTriangulatedWhole)
{
    // Points spread along the sides of squares: many collinear and cocircular nodes.
    const auto sidedSquare = [](double x0, double y0, double side, int perSide, bool clockwise)
    {
        std::vector<HPoint> points;
        const double corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < perSide; ++i)
            {
                const double t = static_cast<double>(i) / perSide;
                points.push_back({x0 + side * (corners[c][0] + t * (corners[c + 1][0] - corners[c][0])),
                                  y0 + side * (corners[c][1] + t * (corners[c + 1][1] - corners[c][1]))});
            }
        if (clockwise)
            std::reverse(points.begin(), points.end());
        return roveze_test::closedContour(points);
    };
    for (int perSide = 1; perSide <= 40; perSide += 3)
    {
        const std::vector<HPoint> outer = sidedSquare(0, 0, 8, perSide, false);
        std::vector<RIR::MATH::point3<int>> triangles;
        EXPECT_FALSE(triangulateOutline(roveze_test::floatOutline(outer), triangles));
        checkTriangulation({outer}, triangles, perSide);
        const std::vector<HPoint> hole = sidedSquare(2, 3, 3, perSide, perSide % 2 == 0);
        EXPECT_FALSE(triangulateOutlineWithHole(roveze_test::floatOutline(outer),
                                                roveze_test::floatOutline(hole), triangles));
        checkTriangulation({outer, hole}, triangles, -perSide);
    }
}
