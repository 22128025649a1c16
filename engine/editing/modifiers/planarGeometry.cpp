#include "engine/editing/modifiers/planarGeometry.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

using P3 = RIR::MATH::point3<float>;

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace UTILS
{

constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

int pointInPolygon(const std::vector<P3>& polygon, const P3& p)
{
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const P3& a = polygon[i];
        const P3& b = polygon[(i + 1) % n];
        const float s = (b.y - a.y) * (p.x - a.x) + (a.x - b.x) * (p.y - a.y);
        if (s > 0)
            return 0;
    }
    return 1;
}

int pointInPolygon2(const std::vector<P3>& polygon, const P3& p)
{
    return crossingPointInPolygon(polygon.data(), int(polygon.size()), p, 1);
}

namespace
{

// What side i (from point i - 1 to point i mod count) adds to the crossings of the ray from p towards
// +x; -1 when p lies on the border there. Only a side whose y range holds p.y adds anything.
int sideCrossings(const P3* first, int count, int i, const P3& p)
{
    const P3& p1 = first[i - 1];
    const P3& p2 = first[i % count];
    if (p.x == p1.x && p.y == p1.y)
        return -1;
    const float low = std::min(p1.y, p2.y), high = std::max(p1.y, p2.y);
    if (p.y < low || p.y > high)
        return 0;
    if (p.y > low && p.y < high)
    {
        if (p.x > std::max(p1.x, p2.x))
            return 0;
        if (p1.x == p2.x)
            return p.x == p1.x ? -1 : 1;
        const float xc = p1.x + (p.y - p1.y) * (p2.x - p1.x) / (p2.y - p1.y);
        if (std::fabs(double(p.x) - double(xc)) < std::numeric_limits<double>::epsilon())
            return -1;
        return xc > p.x ? 1 : 0;
    }
    if (p.y == p2.y && p2.x >= p.x)
    {
        const P3& p3 = first[(i + 1) % count];
        const bool passes = p.y >= std::min(p1.y, p3.y) && p.y <= std::max(p1.y, p3.y);
        return passes ? 1 : 2;
    }
    return 0;
}

} // namespace

int crossingPointInPolygon(const P3* first, int count, const P3& p, int onBorder)
{
    if (count < 1)
        return 0;
    int crossings = 0;
    for (int i = 1; i <= count; ++i)
    {
        const int c = sideCrossings(first, count, i, p);
        if (c < 0)
            return onBorder;
        crossings += c;
    }
    return crossings % 2;
}

polygonBands::polygonBands(const std::vector<P3>& polygon) : polygon(polygon)
{
    const unsigned n = unsigned(polygon.size());
    if (n == 0)
        return;
    low = high = polygon[0].y;
    for (const P3& q : polygon)
    {
        finite = finite && std::isfinite(q.x) && std::isfinite(q.y);
        low = std::min(low, q.y);
        high = std::max(high, q.y);
    }
    if (!finite)
        return;
    const unsigned bands = n;
    scale = high > low ? double(bands) / (double(high) - double(low)) : 0.0;
    first.assign(bands + 1, 0);
    auto span = [&](unsigned i, int& from, int& to)
    {
        const float a = polygon[i - 1].y, b = polygon[i % n].y;
        from = band(std::min(a, b));
        to = band(std::max(a, b));
    };
    int from = 0, to = 0;
    for (unsigned i = 1; i <= n; ++i)
    {
        span(i, from, to);
        for (int b = from; b <= to; ++b)
            ++first[unsigned(b) + 1];
    }
    for (unsigned b = 0; b < bands; ++b)
        first[b + 1] += first[b];
    sides.resize(first[bands]);
    std::vector<unsigned> fill(first.begin(), first.end() - 1);
    for (unsigned i = 1; i <= n; ++i)
    {
        span(i, from, to);
        for (int b = from; b <= to; ++b)
            sides[fill[unsigned(b)]++] = i;
    }
}

int polygonBands::band(float y) const
{
    // Monotone in y, so a side's bands from its lowest to its highest end hold every y between.
    const int b = int((double(y) - double(low)) * scale);
    return std::min(std::max(b, 0), int(first.size()) - 2);
}

int polygonBands::pointInPolygon2(const P3& p) const
{
    const int n = int(polygon.size());
    if (!finite)
        return crossingPointInPolygon(polygon.data(), n, p, 1);
    // Every side's y range lies within [low, high]; outside it (or for a NaN) no side adds anything.
    if (n == 0 || !(p.y >= low && p.y <= high))
        return 0;
    const int b = band(p.y);
    int crossings = 0;
    for (unsigned k = first[unsigned(b)]; k < first[unsigned(b) + 1]; ++k)
    {
        const int c = sideCrossings(polygon.data(), n, int(sides[k]), p);
        if (c < 0)
            return 1;
        crossings += c;
    }
    return crossings % 2;
}

int intersectSegments2D(const P3 a[2], const P3 b[2], P3& out)
{
    const float den = (a[1].x - a[0].x) * (b[1].y - b[0].y) - (b[1].x - b[0].x) * (a[1].y - a[0].y);
    const float na = (a[0].y - b[0].y) * (b[1].x - b[0].x) - (a[0].x - b[0].x) * (b[1].y - b[0].y);
    const float nb = (a[0].y - b[0].y) * (a[1].x - a[0].x) - (a[0].x - b[0].x) * (a[1].y - a[0].y);
    if (den == 0)
        return na == 0 && nb == 0 ? 1 : 0;
    const float ua = na / den, ub = nb / den;
    if (ua < 0 || ua > 1 || ub < 0 || ub > 1)
        return 2;
    out.x = a[0].x + ua * (a[1].x - a[0].x);
    out.y = a[0].y + ua * (a[1].y - a[0].y);
    return 3;
}

int segmentSegmentIntersection2D(const P3& a0, const P3& a1, const P3& b0, const P3& b1, P3& out)
{
    const P3 a[2] = {a0, a1}, b[2] = {b0, b1};
    const int code = intersectSegments2D(a, b, out);
    return code >= 0 && code <= 3 ? code + 1 : 0;
}

bool segmentsCrossSeenAlong(const P3& a, const P3& b, const P3& c, const P3& d, const P3& normal)
{
    // Twice the signed area of the triangle u, v, w seen along the normal, in double: the signs decide.
    const auto turn = [&normal](const P3& u, const P3& v, const P3& w)
    {
        const double ex = double(v.x) - u.x, ey = double(v.y) - u.y, ez = double(v.z) - u.z;
        const double fx = double(w.x) - u.x, fy = double(w.y) - u.y, fz = double(w.z) - u.z;
        return (ey * fz - ez * fy) * normal.x + (ez * fx - ex * fz) * normal.y + (ex * fy - ey * fx) * normal.z;
    };
    const double c1 = turn(a, b, c), c2 = turn(a, b, d), c3 = turn(c, d, a), c4 = turn(c, d, b);
    return ((c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0)) && ((c3 > 0 && c4 < 0) || (c3 < 0 && c4 > 0));
}

bool closedPolygonCrossesSeenAlong(const std::vector<P3>& polygon, const P3& normal)
{
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = i + 2; k < n; ++k)
            if ((i != 0 || k + 1 != n) &&
                segmentsCrossSeenAlong(polygon[i], polygon[i + 1], polygon[k], polygon[(k + 1) % n], normal))
                return true;
    return false;
}

void get2DRotatedVector(float x, float y, float angle, float& outX, float& outY)
{
    const double len = std::sqrt(double(x) * x + double(y) * y);
    const double ux = len > 0 ? x / len : 0.0, uy = len > 0 ? y / len : 0.0;
    const double r = angle / DEGREES_PER_RADIAN;
    double vx = std::cos(r) * ux - std::sin(r) * uy, vy = std::cos(r) * uy + std::sin(r) * ux;
    const double vlen = std::sqrt(vx * vx + vy * vy);
    if (vlen > 0)
    {
        vx /= vlen;
        vy /= vlen;
    }
    outX = float(len * vx);
    outY = float(len * vy);
}

} // namespace UTILS
} // namespace EDITING
} // namespace MESH
} // namespace RIR

namespace
{

// Degrees counter-clockwise from straight down: 0 down, 90 towards +x, 180 up, 270 towards -x.
double directionAngle(const P3& from, const P3& to)
{
    const double dx = double(to.x) - double(from.x), dy = double(to.y) - double(from.y);
    if (dx == 0 && dy == 0)
        return 0;
    const double t = std::atan(dy / dx) * RIR::MESH::EDITING::UTILS::DEGREES_PER_RADIAN;
    return dx >= 0 ? t + 90 : t + 270;
}

struct wrapping
{
    std::vector<unsigned> left, right, stored;
};

// Points that may win a wrapping step, ascending: all but those more than 1e-5 of the extent
// inside the polygon of the extreme points in eight directions. From any point of the walk a
// point on the hull lies further round than such an inner point, by an angle far above the
// rounding of directionAngle, so dropping them changes no step. A polygon without area drops
// nothing.
std::vector<unsigned> hullCandidates(const std::vector<P3>& pts)
{
    const unsigned n = unsigned(pts.size());
    // Directions counter-clockwise from straight down: -y, x - y, x, x + y, y, y - x, -x, -x - y.
    const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    unsigned extreme[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    double reach[8];
    for (int d = 0; d < 8; ++d)
        reach[d] = dx[d] * double(pts[0].x) + dy[d] * double(pts[0].y);
    double low[2] = {pts[0].x, pts[0].y}, high[2] = {pts[0].x, pts[0].y};
    for (unsigned i = 1; i < n; ++i)
    {
        const double x = pts[i].x, y = pts[i].y;
        for (int d = 0; d < 8; ++d)
            if (dx[d] * x + dy[d] * y > reach[d])
            {
                reach[d] = dx[d] * x + dy[d] * y;
                extreme[d] = i;
            }
        low[0] = std::min(low[0], x);
        low[1] = std::min(low[1], y);
        high[0] = std::max(high[0], x);
        high[1] = std::max(high[1], y);
    }
    struct side
    {
        double x, y, ux, uy, margin;
    };
    std::vector<side> sides;
    const double margin = 1e-5 * std::max(high[0] - low[0], high[1] - low[1]);
    for (int d = 0; d < 8; ++d)
    {
        const P3 &a = pts[extreme[d]], &b = pts[extreme[(d + 1) % 8]];
        const double ux = double(b.x) - a.x, uy = double(b.y) - a.y;
        if (ux != 0 || uy != 0)
            sides.push_back(side{a.x, a.y, ux, uy, margin * std::sqrt(ux * ux + uy * uy)});
    }
    auto wellInside = [&](const P3& p)
    {
        for (const side& s : sides)
            if (!(s.ux * (double(p.y) - s.y) - s.uy * (double(p.x) - s.x) > s.margin))
                return false;
        return sides.size() >= 3;
    };
    std::vector<unsigned> kept;
    for (unsigned i = 0; i < n; ++i)
        if (!wellInside(pts[i]))
            kept.push_back(i);
    return kept;
}

// The walk over every point, or with dropInner over the hull candidates only.
wrapping giftWrap(const std::vector<P3>& pts, bool dropInner)
{
    wrapping w;
    const unsigned n = unsigned(pts.size());
    if (n == 0)
        return w;
    unsigned bottom = 0, top = 0;
    for (unsigned i = 1; i < n; ++i)
    {
        if (pts[i].y < pts[bottom].y)
            bottom = i;
        if (pts[i].y > pts[top].y)
            top = i;
    }
    std::vector<unsigned char> isStored(n, 0);
    auto store = [&](unsigned i) {
        if (w.stored.size() < n)
        {
            w.stored.push_back(i);
            isStored[i] = 1;
        }
    };
    auto open = [&](unsigned j) { return j == top || !isStored[j]; };
    store(bottom);
    w.left.push_back(bottom);
    if (bottom == top)
        return w;
    std::vector<unsigned> candidates;
    if (dropInner)
        candidates = hullCandidates(pts);
    else
        for (unsigned i = 0; i < n; ++i)
            candidates.push_back(i);

    for (unsigned current = bottom; current != top;)
    {
        unsigned best = current;
        double bestAngle = 0;
        for (const unsigned j : candidates)
        {
            const double a = directionAngle(pts[current], pts[j]);
            if (a > bestAngle && open(j) && a <= 270)
            {
                best = j;
                bestAngle = a;
            }
        }
        if (best == current) // nothing to step to: the walk ends at the top
            best = top;
        store(best);
        w.left.push_back(best);
        current = best;
    }

    for (unsigned current = bottom;;)
    {
        unsigned best = top;
        double bestAngle = directionAngle(pts[current], pts[top]);
        for (const unsigned j : candidates)
        {
            const bool coincide = pts[j].x == pts[current].x && pts[j].y == pts[current].y;
            const double a = directionAngle(pts[current], pts[j]);
            if (a < bestAngle && open(j) && !coincide && a >= 90)
            {
                best = j;
                bestAngle = a;
            }
        }
        store(best);
        w.right.push_back(best);
        if (best == top)
            break;
        current = best;
    }
    return w;
}

void walkingOrder(const wrapping& w, std::vector<unsigned>& hull)
{
    hull = w.left;
    if (w.right.size() > 1)
        hull.insert(hull.end(), w.right.rbegin() + 1, w.right.rend());
}

} // namespace

void jarvisConvexHull2D(const std::vector<P3>& points, std::vector<unsigned>& hull)
{
    hull = giftWrap(points, true).stored;
    std::sort(hull.begin(), hull.end());
    hull.erase(std::unique(hull.begin(), hull.end()), hull.end());
}

void orderedJarvisConvexHull2D(const std::vector<P3>& points, std::vector<unsigned>& hull)
{
    walkingOrder(giftWrap(points, true), hull);
}

void orderedJarvisConvexHull2DOverAllPoints(const std::vector<P3>& points, std::vector<unsigned>& hull)
{
    walkingOrder(giftWrap(points, false), hull);
}

void computeConvexHull2D(const std::vector<P3>& points, std::vector<unsigned>& hull)
{
    orderedJarvisConvexHull2D(points, hull);
    std::sort(hull.begin(), hull.end());
}

void computeOrderedConvexHull2D(const std::vector<P3>& points, std::vector<P3>& hull)
{
    std::vector<unsigned> ids;
    orderedJarvisConvexHull2D(points, ids);
    for (unsigned i : ids)
        hull.push_back(points[i]);
}

void computeConvexHull2D(const std::vector<P3>& outline, std::vector<P3>& onHull)
{
    onHull = outline;
    std::vector<unsigned> h;
    computeConvexHull2D(outline, h);
    if (h.empty())
        return;
    const unsigned n = unsigned(outline.size());
    auto point = [&](unsigned k) -> const P3& { return outline[k % n]; };
    h.push_back(n);
    for (std::size_t r = 0; r + 1 < h.size(); ++r)
    {
        const unsigned i = h[r], e = h[r + 1];
        if (e - i <= 1)
            continue;
        std::vector<float> d;
        float total = 0;
        for (unsigned k = i; k < e; ++k)
        {
            d.push_back((point(k + 1) - point(k)).length());
            total += d.back();
        }
        const P3 from = point(i), side = point(e) - point(i);
        float run = 0;
        for (unsigned k = i + 1; k < e; ++k)
        {
            run += d[k - 1 - i];
            // Coincident points have no length to share out; they stay at the run's start.
            const float f = total > 0 ? run / total : 0.0f;
            if (f > 1)
                std::cout << "x_" << std::endl;
            onHull[k] = from + side * f;
        }
    }
}
