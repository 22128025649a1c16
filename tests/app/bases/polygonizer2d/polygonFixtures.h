// Contours for the triangulator's tests, and checks computed without the triangulator.
#pragma once

#include "app/bases/polygonizer2d/hgrid.h"
#include "app/bases/polygonizer2d/hpolygon.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace roveze_test
{

using RIR::POLYGONIZER2D::HPoint;

// A contour closed by repeating its first point.
inline std::vector<HPoint> closedContour(std::vector<HPoint> points)
{
    points.push_back(points.front());
    return points;
}

inline std::vector<HPoint> squareContour(double x0, double y0, double side)
{
    return closedContour({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
}

// A contour as the entry operations take it: float points whose z is ignored.
inline std::vector<RIR::MATH::point3<float>> floatOutline(const std::vector<HPoint>& contour)
{
    std::vector<RIR::MATH::point3<float>> points;
    for (const HPoint& p : contour)
        points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), 7.0f);
    return points;
}

// Fills a polygon through the float outlines of the entry operations' form.
inline void setPolygon(RIR::POLYGONIZER2D::HPolygon& polygon,
                       const std::vector<std::vector<HPoint>>& contours)
{
    std::vector<std::vector<RIR::MATH::point3<float>>> outlines;
    for (const auto& contour : contours)
        outlines.push_back(floatOutline(contour));
    polygon.SetContours(outlines);
}

// Shoelace area of a contour (the closing repeat adds nothing); positive counter-clockwise.
inline double shoelaceArea(const std::vector<HPoint>& contour)
{
    double twice = 0.0;
    for (std::size_t i = 0; i + 1 < contour.size(); ++i)
        twice += contour[i].x * contour[i + 1].y - contour[i + 1].x * contour[i].y;
    twice += contour.back().x * contour.front().y - contour.front().x * contour.back().y;
    return 0.5 * twice;
}

inline double twiceArea(const HPoint& a, const HPoint& b, const HPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The undirected edges of a grid's cells, as node object pairs.
inline std::set<std::pair<const void*, const void*>> gridEdges(const RIR::POLYGONIZER2D::HGrid& grid)
{
    std::set<std::pair<const void*, const void*>> edges;
    for (const auto& cell : grid.Cells())
        for (int i = 0; i < 3; ++i)
        {
            const void* a = cell->N[i]->get();
            const void* b = cell->N[(i + 1) % 3]->get();
            edges.insert(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
        }
    return edges;
}

// The contour segments of a loaded grid that are no edge of its cells.
inline int missingSegments(const RIR::POLYGONIZER2D::HGrid& grid)
{
    const auto edges = gridEdges(grid);
    int missing = 0;
    for (const auto& contour : grid.Contours())
        for (const auto& seg : contour)
        {
            const void* a = seg->N0->get();
            const void* b = seg->N1->get();
            missing += edges.count(a < b ? std::make_pair(a, b) : std::make_pair(b, a)) == 0 ? 1 : 0;
        }
    return missing;
}

} // namespace roveze_test
