#include "app/bases/baseOutlineFit.h"

#include "engine/editing/modifiers/cadSketch.h"
#include "engine/editing/modifiers/planarGeometry.h"

#include <cfloat>
#include <cmath>
#include <iostream>

namespace RIR
{
namespace ORTHOENGINE
{

using P3 = MATH::point3<float>;

namespace
{

// The containment test leaves this margin between the outline and the arches.
constexpr float containmentMargin = -2;
constexpr unsigned fitArcPoints = 8;

// The ranges allow for the rounding of the corners the lengths are measured between: a range
// pinned to one value (the ABO 2013 heel) would otherwise never pass.
constexpr float measureRounding = 1e-4f;

bool within(float value, float minimum, float maximum)
{
    return minimum - measureRounding <= value && value <= maximum + measureRounding;
}

bool keepsLimits(const baseLimits& limits, const baseDescriptor& descriptor)
{
    const std::vector<P3>& q = descriptor.profile;
    const float frontWidth = (q[6] - q[1]).length();
    const float backWidth = std::fabs(q[3].x - q[4].x);
    const float heel = std::fabs(q[3].y - q[2].y);
    const float side = std::fabs(q[1].y - q[2].y);
    return frontWidth >= 10 && q[1].x > q[6].x &&
           within(backWidth, limits.backWidthMinimum, limits.backWidthMaximum) &&
           within(heel, limits.heelLengthMinimum, limits.heelLengthMaximum) &&
           within(side, limits.sideLengthMinimum, limits.sideLengthMaximum) && heel < 0.7f * side &&
           within(descriptor.backY, limits.referenceLevel - 50, limits.referenceLevel + 15);
}

// The lines of a convex outline's edges, so that most points are judged by their distances to
// them; only points within a rounding margin of an edge line go to the polygon test. Empty for an
// outline that is not convex, which leaves every point to the polygon test.
struct convexEdges
{
    explicit convexEdges(const std::vector<P3>& outline)
    {
        const std::size_t n = outline.size();
        float turn = 0;
        for (std::size_t i = 0; i < n && n >= 3; ++i)
        {
            const P3 &a = outline[i], &b = outline[(i + 1) % n], &c = outline[(i + 2) % n];
            const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
            if (cross * turn < 0)
            {
                nx.clear();
                return;
            }
            if (cross != 0)
                turn = cross;
            const float length = (b - a).length();
            if (length > 0)
            {
                nx.push_back((b.y - a.y) / length);
                ny.push_back((a.x - b.x) / length);
                offset.push_back(-(a.x * nx.back() + a.y * ny.back()));
            }
        }
        // Inside lies to the right of a clockwise outline's edges, to the left of a counter-clockwise one's.
        if (turn > 0)
            for (std::size_t i = 0; i < nx.size(); ++i)
                nx[i] = -nx[i], ny[i] = -ny[i], offset[i] = -offset[i];
    }

    // 1 inside, 0 outside, -1 too close to an edge line to tell.
    int judge(const P3& p) const
    {
        if (nx.empty())
            return -1;
        float nearest = FLT_MAX;
        for (std::size_t i = 0; i < nx.size(); ++i)
        {
            const float inwards = p.x * nx[i] + p.y * ny[i] + offset[i];
            nearest = inwards < nearest ? inwards : nearest;
        }
        return nearest > margin ? 1 : nearest < -margin ? 0 : -1;
    }

    // Far beyond the rounding of a distance in millimetres, far below a base's size.
    static constexpr float margin = 0.01f;
    // Unit inward normal and offset of each edge line: the distance inside is p . n + offset.
    std::vector<float> nx, ny, offset;
};

bool containsAll(const baseDescriptor& descriptor, const std::vector<P3>& points, baseOutlineShape shape)
{
    std::vector<P3> shrunk;
    offsetBaseOutline(descriptor, containmentMargin, shape, shrunk);
    const convexEdges edges(shrunk);
    for (std::size_t inside = 0; inside < points.size(); ++inside)
    {
        const int judged = edges.judge(points[inside]);
        if (judged == 0 || (judged < 0 && MESH::EDITING::UTILS::pointInPolygon2(shrunk, points[inside]) == 0))
        {
            std::cout << " false0 " << inside << std::endl;
            return false;
        }
    }
    return true;
}

void grow(const baseLimits& limits, baseDescriptor& d)
{
    d.backWidth = std::fmin(d.backWidth + 2, limits.backWidthMaximum);
    d.heelLength = std::fmin(d.heelLength + 1, limits.heelLengthMaximum);
    d.sideLength = std::fmin(d.sideLength + 1, limits.sideLengthMaximum);
}

void writeDimensions(const baseDescriptor& d, baseParameterSet& set)
{
    set.param3.V() = d.backWidth;
    set.param1.V() = d.heelLength;
    set.param0.V() = d.sideLength;
    set.param2.V() = d.backY;
}

} // namespace

void polygonPoints(const cadPolygon& polygon, std::vector<P3>& out)
{
    out.clear();
    for (unsigned index : polygon.indices)
        out.push_back(*polygon.rep->positions[index]);
}

void offsetBaseOutline(const baseDescriptor& descriptor, float distance, baseOutlineShape shape,
                       std::vector<P3>& out)
{
    std::vector<P3> p = descriptor.profile;
    const std::size_t n = p.size();
    if (n < 4)
        return;
    std::vector<P3> bisector(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const P3 toPrevious = cadUnit(p[(i + n - 1) % n] - p[i]), toNext = cadUnit(p[(i + 1) % n] - p[i]);
        bisector[i] = cadUnit(-(toPrevious + toNext));
    }
    for (std::size_t i = 0; i < n; ++i)
        p[i] = p[i] + bisector[i] * distance;

    baseDescriptor working = descriptor;
    working.backWidth = 2 * std::fabs(p[3].x);
    working.backY = p[3].y;
    working.heelLength = std::fabs(p[3].y - p[2].y);
    working.sideLength = std::fabs(p[2].y - p[1].y);
    cadRep sketch;
    if (shape == baseOutlineShape::pointed)
        working.buildUpperSketch(sketch);
    else
        working.buildLowerSketch(sketch, fitArcPoints);
    polygonPoints(*sketch.polygons.back(), out);
}

bool isBaseOutlineAcceptable(const baseFitInput& input, const baseDescriptor& descriptor,
                             const std::vector<P3>& points, baseOutlineShape shape)
{
    if (descriptor.profile.size() < 7 || !keepsLimits(input.limits, descriptor))
        return false;
    return !input.checkContainment || points.empty() || containsAll(descriptor, points, shape);
}

bool fitBaseOutline(const baseFitInput& input, baseDescriptor& working, baseParameterSet& upper,
                    baseParameterSet& lower)
{
    const unsigned limit = input.checkContainment ? 250 : 3;
    std::vector<P3> points = input.upperHull;
    points.insert(points.end(), input.lowerHull.begin(), input.lowerHull.end());
    working.backWidth = lower.param3.V();
    working.heelLength = lower.param1.V();
    working.sideLength = lower.param0.V();
    working.backY = lower.param2.V();
    bool passed = false;
    for (unsigned iteration = 0; !passed && iteration < limit; ++iteration)
    {
        cadRep sketch;
        working.buildLowerSketch(sketch, fitArcPoints);
        polygonPoints(*sketch.polygons.front(), working.profile);
        passed = isBaseOutlineAcceptable(input, working, points, baseOutlineShape::rounded);
        if (!passed)
            grow(input.limits, working);
    }
    writeDimensions(working, upper);
    writeDimensions(working, lower);
    return true;
}

void copyBaseParameters(baseParameterSet& set, float overallHeight, float sign, baseDescriptor& descriptor)
{
    const float height = set.aboFlag.V() ? descriptor.baseOffset : 0.5f * overallHeight;
    descriptor.backWidth = set.param3.V();
    descriptor.backY = set.param2.V();
    descriptor.heelLength = set.param1.V();
    descriptor.sideLength = set.param0.V();
    descriptor.planeOffset = sign * height;
}

} // namespace ORTHOENGINE
} // namespace RIR
