#include "engine/spatial/spatialFunctors.h"

#include <algorithm>

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

namespace
{

// The tolerance within which planeTriangle takes a corner as lying on the plane.
const float ON_PLANE = 1.1920929e-7f;
const float PARALLEL = 1e-8f;

bool isParallel(float denominator)
{
    return -PARALLEL < denominator && denominator < PARALLEL;
}

// A box diagonal crosses the plane, or lies parallel to it with its start on it.
bool diagonalMeets(const point3<float>& a, const point3<float>& b, const plane3<float>& plane)
{
    const float denominator = plane.normal.dot(b - a);
    if (isParallel(denominator))
        return std::fabs(plane.normal.dot(a) - plane.d) <= ON_PLANE;
    const float t = (plane.d - plane.normal.dot(a)) / denominator;
    return t >= 0.0f && t <= 1.0f;
}

// The bounds of the eight corners of the box on the screen. With clipped, false as soon as a
// corner lies at or behind the eye.
bool projectedBounds(const screenProjection& proj, const nodeBox& b, bool clipped, float& minX, float& maxX,
                     float& minY, float& maxY)
{
    for (int k = 0; k < 8; ++k)
    {
        const point3<float> corner((k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y,
                                   (k & 4) ? b.max.z : b.min.z);
        float sx = 0, sy = 0;
        if (!clipped)
            proj.project(corner, sx, sy);
        else if (!proj.projectInFront(corner, sx, sy))
            return false;
        if (k == 0)
        {
            minX = maxX = sx;
            minY = maxY = sy;
            continue;
        }
        minX = std::min(minX, sx);
        maxX = std::max(maxX, sx);
        minY = std::min(minY, sy);
        maxY = std::max(maxY, sy);
    }
    return true;
}

} // namespace

screenProjection::screenProjection(const matrix4<float>& projection, const matrix4<float>& view,
                                   const matrix4<float>& model, const point4<float>& viewport)
    : m(model * view * projection), width(viewport.z), height(viewport.w)
{
}

screenRect::screenRect(float x, float y, float width, float height)
{
    const float x2 = x + width, y2 = y + height;
    xmin = std::min(x, x2);
    xmax = std::max(x, x2);
    ymin = std::min(y, y2);
    ymax = std::max(y, y2);
}

bool rectNodeTest::operator()(const nodeBox& b) const
{
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (!projectedBounds(projection, b, clipped, minX, maxX, minY, maxY))
        return true;
    return !(rect.xmax < minX || rect.xmin > maxX || rect.ymax < minY || rect.ymin > maxY);
}

bool circleNodeTest::operator()(const nodeBox& b) const
{
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (!projectedBounds(projection, b, clipped, minX, maxX, minY, maxY))
        return true;
    const screenCircle& c = circle;
    return !(minX > c.cx + c.radius || maxX < c.cx - c.radius || minY > c.cy + c.radius ||
             maxY < c.cy - c.radius);
}

bool planeNodeTest::operator()(const nodeBox& b) const
{
    const point3<float>& lo = b.min;
    const point3<float> hi(lo.x + std::fabs(b.max.x - lo.x), lo.y + std::fabs(b.max.y - lo.y),
                           lo.z + std::fabs(b.max.z - lo.z));
    return diagonalMeets(lo, hi, plane) ||
           diagonalMeets(point3<float>(hi.x, lo.y, lo.z), point3<float>(lo.x, hi.y, hi.z), plane) ||
           diagonalMeets(point3<float>(lo.x, hi.y, lo.z), point3<float>(hi.x, lo.y, hi.z), plane) ||
           diagonalMeets(point3<float>(hi.x, hi.y, lo.z), point3<float>(lo.x, lo.y, hi.z), plane);
}

bool boxNodeTest::operator()(const nodeBox& b) const
{
    return box.max.x > b.min.x && box.min.x < b.max.x && box.max.y > b.min.y && box.min.y < b.max.y &&
           box.max.z > b.min.z && box.min.z < b.max.z;
}

bool capsuleNodeTest::operator()(const nodeBox& b) const
{
    return segmentNearBox(capsule.segment, b.min, b.max, capsule.radius * capsule.radius);
}

bool segmentPlaneIntersect(const point3<float>& a, const point3<float>& b, const plane3<float>& plane,
                           point3<float>& out)
{
    const float denominator = plane.normal.dot(b - a);
    if (isParallel(denominator))
        return false;
    const float t = (plane.d - plane.normal.dot(a)) / denominator;
    if (t < 0.0f || t > 1.0f)
        return false;
    out = a * (1.0f - t) + b * t;
    return true;
}

bool segmentNearBox(const segment3<float>& segment, const point3<float>& boxMin, const point3<float>& boxMax,
                    float squaredRadius)
{
    return distance<float>::squaredSegment3AxisAlignedBox3(segment, axisAlignedBox3<float>(boxMin, boxMax)) <=
           squaredRadius;
}

point3<float> closestTrianglePointToSegment(const capsule3<float>& capsule, const point3<float>& p0,
                                            const point3<float>& p1, const point3<float>& p2)
{
    // The nearest pair has its segment point at the line's closest parameter clamped to the
    // segment; the triangle point is then the one nearest to that segment point.
    const segment3<float>& s = capsule.segment;
    float t = 0.0f;
    distance<float>::squaredLine3Triangle3(line3<float>(s.center, s.direction), p0, p1, p2, t);
    if (!(t >= -s.halfLength))
        t = -s.halfLength;
    if (t > s.halfLength)
        t = s.halfLength;
    float unused;
    point3<float> closest;
    intersection<float>::triangle3Point3Distance(p0, p1, p2, s.center + s.direction * t, unused, closest);
    return closest;
}

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
