#include "engine/mesh/polygonTriangulation.h"

#include <cmath>
#include <type_traits>

namespace RIR
{
namespace MESH
{

namespace
{

using P3 = MATH::point3<float>;

struct point2d
{
    double u, v;
};

// The largest axis of the polygon's area normal (Newell's sums) over at(0) .. at(n - 1), and in
// flip the sign that turns the polygon counter-clockwise seen along it. -1 when it has no area.
template <class At> int areaAxis(At&& at, size_t n, double& flip)
{
    double normal[3] = {0, 0, 0};
    for (size_t i = 0; i < n; ++i)
    {
        const P3& a = at(i);
        const P3& b = at(i + 1 == n ? 0 : i + 1);
        normal[0] += (double(a.y) - b.y) * (double(a.z) + b.z);
        normal[1] += (double(a.z) - b.z) * (double(a.x) + b.x);
        normal[2] += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    int axis = 2;
    if (std::fabs(normal[0]) > std::fabs(normal[axis]))
        axis = 0;
    if (std::fabs(normal[1]) > std::fabs(normal[axis]))
        axis = 1;
    if (normal[axis] == 0.0)
        return -1;
    flip = normal[axis] > 0.0 ? 1.0 : -1.0;
    return axis;
}

// The polygon seen along the largest axis of its area normal, turned so that it winds
// counter-clockwise, into out[0, n). False when it has no area.
bool projectCounterClockwise(const P3* points, size_t n, point2d* out)
{
    double flip = 1.0;
    const int axis = areaAxis([points](size_t i) -> const P3& { return points[i]; }, n, flip);
    if (axis < 0)
        return false;
    // (x, y) along z, (y, z) along x, (z, x) along y: positive area for a positive normal.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (size_t i = 0; i < n; ++i)
    {
        const float* p = points[i];
        out[i] = {double(p[u]), flip * double(p[v])};
    }
    return true;
}

// Twice the signed area of the triangle a, b, c: positive when it turns left.
double turn(const point2d& a, const point2d& b, const point2d& c)
{
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

bool same(const point2d& a, const point2d& b)
{
    return a.u == b.u && a.v == b.v;
}

// Inside or on the border of the counter-clockwise triangle a, b, c.
bool inTriangle(const point2d& p, const point2d& a, const point2d& b, const point2d& c)
{
    return turn(a, b, p) >= 0.0 && turn(b, c, p) >= 0.0 && turn(c, a, p) >= 0.0;
}

} // namespace

// Every corner of the n-gon at(0) .. at(n - 1) turns left or goes straight, seen as
// projectCounterClockwise sees it; the same sums and turns, read in place from the points.
template <class At> static bool turnsLeftAlongNormal(At&& at, size_t n)
{
    double flip = 1.0;
    const int axis = areaAxis(at, n, flip);
    if (axis < 0)
        return false;
    auto turns = [&](auto u, auto v)
    {
        auto q = [&](size_t i) { return point2d{double(at(i)[u()]), flip * double(at(i)[v()])}; };
        for (size_t i = 0; i < n; ++i)
            if (turn(q(i == 0 ? n - 1 : i - 1), q(i), q(i + 1 == n ? 0 : i + 1)) < 0.0)
                return false;
        return true;
    };
    using zero = std::integral_constant<int, 0>;
    using one = std::integral_constant<int, 1>;
    using two = std::integral_constant<int, 2>;
    return axis == 0 ? turns(one(), two()) : axis == 1 ? turns(two(), zero()) : turns(zero(), one());
}

bool isConvexPolygon(const P3* points, size_t n)
{
    auto at = [points](size_t i) -> const P3& { return points[i]; };
    if (n == 3)
        return turnsLeftAlongNormal(at, 3);
    if (n == 4)
        return turnsLeftAlongNormal(at, 4);
    return n >= 3 && turnsLeftAlongNormal(at, n);
}

bool isConvexQuad(const P3& a, const P3& b, const P3& c, const P3& d)
{
    const P3* corners[4] = {&a, &b, &c, &d};
    return turnsLeftAlongNormal([&](size_t i) -> const P3& { return *corners[i]; }, 4);
}

void triangulatePolygon(const std::vector<P3>& points, std::vector<unsigned>& triangles)
{
    const size_t n = points.size();
    if (n < 3)
        return;
    std::vector<point2d> q(n);
    if (!projectCounterClockwise(points.data(), n, q.data()))
        q.assign(n, point2d{0, 0});
    std::vector<unsigned> left(n);
    for (size_t i = 0; i < n; ++i)
        left[i] = unsigned(i);

    // An ear: a left turn whose triangle holds no other remaining corner.
    auto isEar = [&](size_t i)
    {
        const size_t m = left.size();
        const point2d& a = q[left[(i + m - 1) % m]];
        const point2d& b = q[left[i]];
        const point2d& c = q[left[(i + 1) % m]];
        if (turn(a, b, c) <= 0.0)
            return false;
        for (size_t j = 0; j < m; ++j)
        {
            const point2d& p = q[left[j]];
            if (j == i || j == (i + m - 1) % m || j == (i + 1) % m || same(p, a) || same(p, b) || same(p, c))
                continue;
            if (inTriangle(p, a, b, c))
                return false;
        }
        return true;
    };

    size_t cursor = 0;
    while (left.size() > 3)
    {
        const size_t m = left.size();
        size_t ear = m;
        for (size_t tried = 0; tried < m && ear == m; ++tried)
            if (isEar((cursor + tried) % m))
                ear = (cursor + tried) % m;
        if (ear == m) // nothing clean left (degenerate or self-touching): cut anyway
            ear = cursor % m;
        triangles.insert(triangles.end(), {left[(ear + m - 1) % m], left[ear], left[(ear + 1) % m]});
        left.erase(left.begin() + long(ear));
        cursor = ear == 0 ? 0 : ear - 1;
    }
    triangles.insert(triangles.end(), {left[0], left[1], left[2]});
}

} // namespace MESH
} // namespace RIR
