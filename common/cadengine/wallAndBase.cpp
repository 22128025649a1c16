#include "common/cadengine/wallAndBase.h"

#include "engine/algo/addedTriangles.h"
#include "engine/mesh/editMesh.h"
#include "kits/triangulation/constrainedTriangulation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <queue>
#include <unordered_map>

namespace RIR
{
namespace CADENGINE
{

namespace
{

using MATH::point3;
using MESH::editMesh;
using MESH::ALGO::cornerTriple;
namespace TRIANGULATION = THIRD_PARTY::TRIANGULATION;
using TRIANGULATION::point2;

constexpr double pi = 3.14159265358979323846;
// Notches of the border narrower than this are filled with a triangle.
constexpr double notchAngle = 75.0 * pi / 180.0;
// How often the columns that cross may step farther out before the closing gives up.
constexpr unsigned attempts = 12;

point2 operator-(const point2& a, const point2& b) { return {a[0] - b[0], a[1] - b[1]}; }
point2 operator+(const point2& a, const point2& b) { return {a[0] + b[0], a[1] + b[1]}; }
point2 operator*(const point2& a, double s) { return {a[0] * s, a[1] * s}; }
double dot(const point2& a, const point2& b) { return a[0] * b[0] + a[1] * b[1]; }
double cross(const point2& a, const point2& b) { return a[0] * b[1] - a[1] * b[0]; }
double length(const point2& a) { return std::sqrt(dot(a, a)); }
point2 across(const point3<float>& p) { return {double(p.x), double(p.z)}; }

double signedArea(const std::vector<point2>& polygon)
{
    double area = 0;
    for (size_t i = 0; i < polygon.size(); ++i)
        area += cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return 0.5 * area;
}

// ------------------------------------------------------------------ the grid inside the foot

// A 128 x 128 grid over the polygon's box widened by 2; points (i, j) for i, j from 1 to 127.
struct footGrid
{
    double lo[2] = {DBL_MAX, DBL_MAX}, cell[2] = {0, 0};

    explicit footGrid(const std::vector<point2>& polygon)
    {
        double hi[2] = {-DBL_MAX, -DBL_MAX};
        for (const point2& p : polygon)
            for (int c = 0; c < 2; ++c)
            {
                lo[c] = std::min(lo[c], p[size_t(c)] - 2.0);
                hi[c] = std::max(hi[c], p[size_t(c)] + 2.0);
            }
        for (int c = 0; c < 2; ++c)
            cell[c] = (hi[c] - lo[c]) / 128.0;
    }
    point2 point(int i, int j) const { return {lo[0] + i * cell[0], lo[1] + j * cell[1]}; }
    // The grid lines from just below from to just above to along axis c, within 1 to 127.
    std::pair<int, int> lines(double from, double to, int c) const
    {
        return {std::max(1, int(std::floor((from - lo[c]) / cell[c])) - 1),
                std::min(127, int(std::ceil((to - lo[c]) / cell[c])) + 1)};
    }
};

// Per grid row, ascending, where the polygon's sides crossing the row cross it.
std::vector<std::vector<double>> rowCrossings(const std::vector<point2>& polygon, const footGrid& grid)
{
    std::vector<std::vector<double>> crossings(128);
    for (int j = 1; j < 128; ++j)
    {
        const double y = grid.point(0, j)[1];
        for (size_t i = 0, k = polygon.size() - 1; i < polygon.size(); k = i++)
        {
            const point2& a = polygon[i];
            const point2& b = polygon[k];
            if ((a[1] > y) != (b[1] > y))
                crossings[size_t(j)].push_back((b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]);
        }
        std::sort(crossings[size_t(j)].begin(), crossings[size_t(j)].end());
    }
    return crossings;
}

// Per grid point (i * 128 + j), whether a side of the polygon passes nearer than the margin. Only the
// points in a side's box widened by a little more than the margin can be that near it.
std::vector<unsigned char> pointsNearSides(const std::vector<point2>& polygon, const footGrid& grid,
                                           double margin)
{
    std::vector<unsigned char> tooNear(128 * 128, 0);
    const double reach = 1.01 * margin;
    for (size_t i = 0, k = polygon.size() - 1; i < polygon.size(); k = i++)
    {
        const point2& a = polygon[i];
        const point2& b = polygon[k];
        const std::pair<int, int> columns = grid.lines(std::min(a[0], b[0]) - reach, std::max(a[0], b[0]) + reach, 0);
        const std::pair<int, int> rows = grid.lines(std::min(a[1], b[1]) - reach, std::max(a[1], b[1]) + reach, 1);
        const double dx = b[0] - a[0], dy = b[1] - a[1], squared = dx * dx + dy * dy;
        for (int gi = columns.first; gi <= columns.second; ++gi)
            for (int gj = rows.first; gj <= rows.second; ++gj)
            {
                const point2 p = grid.point(gi, gj);
                const double t =
                    squared > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / squared, 0.0, 1.0) : 0.0;
                const double ex = a[0] + t * dx - p[0], ey = a[1] + t * dy - p[1];
                if (ex * ex + ey * ey < margin * margin)
                    tooNear[size_t(gi) * 128 + size_t(gj)] = 1;
            }
    }
    return tooNear;
}

// The points of the grid inside the polygon (an odd number of the sides crossing the point's row cross
// it to the right of the point) and at least half a cell from each of its sides.
std::vector<point2> gridInside(const std::vector<point2>& polygon)
{
    const footGrid grid(polygon);
    const std::vector<std::vector<double>> crossings = rowCrossings(polygon, grid);
    const std::vector<unsigned char> tooNear = pointsNearSides(polygon, grid, 0.5 * std::max(grid.cell[0], grid.cell[1]));
    std::vector<point2> points;
    for (int i = 1; i < 128; ++i)
        for (int j = 1; j < 128; ++j)
        {
            const point2 p = grid.point(i, j);
            const std::vector<double>& row = crossings[size_t(j)];
            const size_t right = size_t(row.end() - std::upper_bound(row.begin(), row.end(), p[0]));
            if (!tooNear[size_t(i) * 128 + size_t(j)] && right % 2 == 1)
                points.push_back(p);
        }
    return points;
}

// ------------------------------------------------------------------ narrow notches

double angleAt(const point3<float>& at, const point3<float>& a, const point3<float>& b)
{
    const point3<double> u(a.x - at.x, a.y - at.y, a.z - at.z), w(b.x - at.x, b.y - at.y, b.z - at.z);
    const double lu = u.length(), lw = w.length();
    if (lu == 0 || lw == 0)
        return 0;
    return std::acos(std::clamp(u * w / (lu * lw), -1.0, 1.0));
}

// The border with its narrow notches filled: the loop left and a triangle per filled notch, each running
// the loop's way round (so that it continues the surface's orientation).
struct filledBorder
{
    vertexLoop loop;
    std::vector<cornerTriple> notches;
    std::vector<unsigned> filledAt; // per notch, the loop index of the vertex it closed off
};

// A notch at a vertex is filled while the surface leaves it an opening narrower than notchAngle, its
// two neighbours share no edge yet and the loop keeps four vertices; the narrowest first.
filledBorder fillNotches(const editMesh& mesh, const vertexLoop& loop, unsigned coversFrom, unsigned coversTo,
                         const std::vector<unsigned char>& keep)
{
    const size_t n = loop.size();
    std::unordered_map<unsigned, unsigned> at;
    for (unsigned i = 0; i < n; ++i)
        at.emplace(loop[i], i);
    std::vector<double> surfaceAngle(n, 0.0);
    std::vector<std::vector<unsigned>> neighbours(n);
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        if (mesh.isFaceDeleted(f) || (f >= coversFrom && f < coversTo))
            continue;
        const unsigned corners = mesh.F2VNUM(f);
        for (unsigned k = 0; k < corners; ++k)
        {
            const auto found = at.find(mesh.F2V(f, k));
            if (found == at.end())
                continue;
            const unsigned before = mesh.F2V(f, (k + corners - 1) % corners), after = mesh.F2V(f, (k + 1) % corners);
            surfaceAngle[found->second] += angleAt(mesh.vPos(mesh.F2V(f, k)), mesh.vPos(before), mesh.vPos(after));
            neighbours[found->second].push_back(before);
            neighbours[found->second].push_back(after);
        }
    }
    std::vector<unsigned> previous(n), next(n), version(n, 0);
    for (unsigned i = 0; i < n; ++i)
    {
        previous[i] = unsigned((i + n - 1) % n);
        next[i] = unsigned((i + 1) % n);
    }
    using entry = std::pair<double, std::pair<unsigned, unsigned>>; // opening, (index, version)
    std::priority_queue<entry, std::vector<entry>, std::greater<entry>> narrowest;
    auto push = [&](unsigned i) { narrowest.push({2 * pi - surfaceAngle[i], {i, ++version[i]}}); };
    for (unsigned i = 0; i < n; ++i)
        push(i);
    filledBorder filled;
    size_t left = n;
    while (!narrowest.empty() && left > 4)
    {
        const entry e = narrowest.top();
        narrowest.pop();
        const unsigned i = e.second.first;
        if (e.second.second != version[i])
            continue;
        if (e.first >= notchAngle)
            break;
        const unsigned p = previous[i], q = next[i];
        const unsigned vp = loop[p], vi = loop[i], vq = loop[q];
        const std::vector<unsigned>& around = neighbours[p];
        if (keep[i] || std::find(around.begin(), around.end(), vq) != around.end() ||
            (mesh.vPos(vp) - mesh.vPos(vq)).length() == 0.0f)
            continue;
        filled.notches.push_back({vp, vi, vq});
        filled.filledAt.push_back(i);
        surfaceAngle[p] += angleAt(mesh.vPos(vp), mesh.vPos(vi), mesh.vPos(vq));
        surfaceAngle[q] += angleAt(mesh.vPos(vq), mesh.vPos(vp), mesh.vPos(vi));
        neighbours[p].push_back(vq);
        neighbours[q].push_back(vp);
        next[p] = q;
        previous[q] = p;
        ++version[i];
        --left;
        push(p);
        push(q);
    }
    std::vector<unsigned char> gone(n, 0);
    for (unsigned i : filled.filledAt)
        gone[i] = 1;
    for (unsigned i = 0; i < n; ++i)
        if (!gone[i])
            filled.loop.push_back(loop[i]);
    return filled;
}

// ------------------------------------------------------------------ the foot

// The border seen from above (across the direction) and a smooth copy of it: the border resampled evenly
// by length, about a spacing apart, and smoothed. Each border vertex gets the place along the copy (in
// samples, counted on from the sample it lies nearest to) of the copy's point nearest to it, and how far
// out beyond that point it lies.
struct footOutline
{
    std::vector<point2> border, smooth, outward;
    std::vector<double> place, beyond;
    bool counterClockwise = true;

    size_t size() const { return border.size(); }
    size_t samples() const { return smooth.size(); }
    // The copy and its outward normal at a place along it.
    point2 at(double where, point2& normal) const
    {
        const std::int64_t m = std::int64_t(samples());
        const double whole = std::floor(where);
        const size_t j = size_t((std::int64_t(whole) % m + m) % m), k = (j + 1) % size_t(m);
        const double t = where - whole;
        normal = outward[j] * (1 - t) + outward[k] * t;
        const double l = length(normal);
        normal = l > 0 ? normal * (1 / l) : outward[j];
        return smooth[j] + (smooth[k] - smooth[j]) * t;
    }
};

footOutline outlineOf(const editMesh& mesh, const vertexLoop& loop, double spacing)
{
    footOutline o;
    const size_t n = loop.size();
    std::vector<double> along(n + 1, 0.0);
    for (unsigned v : loop)
        o.border.push_back(across(mesh.vPos(v)));
    for (size_t i = 0; i < n; ++i)
        along[i + 1] = along[i] + length(o.border[(i + 1) % n] - o.border[i]);
    const double total = along[n];
    const size_t m = std::max<size_t>(8, size_t(std::lround(total / spacing)));
    std::vector<point2> even(m);
    for (size_t j = 0, i = 0; j < m; ++j)
    {
        const double l = total * double(j) / double(m);
        while (i + 1 < n && along[i + 1] < l)
            ++i;
        const double side = along[i + 1] - along[i];
        const double t = side > 0 ? (l - along[i]) / side : 0.0;
        even[j] = o.border[i] + (o.border[(i + 1) % n] - o.border[i]) * t;
    }
    const int reach = int(std::min<size_t>(6, (m - 1) / 2));
    const double sigma = std::max(1.0, reach / 2.0);
    auto wrap = [](size_t count, std::int64_t i) { return size_t((i % std::int64_t(count) + std::int64_t(count)) % std::int64_t(count)); };
    o.smooth.resize(m);
    for (size_t j = 0; j < m; ++j)
    {
        point2 sum{0, 0};
        double weights = 0;
        for (int k = -reach; k <= reach; ++k)
        {
            const double w = std::exp(-double(k * k) / (2 * sigma * sigma));
            sum = sum + even[wrap(m, std::int64_t(j) + k)] * w;
            weights += w;
        }
        o.smooth[j] = sum * (1.0 / weights);
    }
    const double area = signedArea(o.smooth);
    o.counterClockwise = area != 0 ? area > 0 : signedArea(o.border) >= 0;
    // Outward is right of the way round for a counter-clockwise outline.
    std::vector<point2> sideOut(m);
    for (size_t j = 0; j < m; ++j)
    {
        const point2 d = o.smooth[(j + 1) % m] - o.smooth[j];
        const double l = length(d);
        sideOut[j] = l > 0 ? point2{d[1], -d[0]} * ((o.counterClockwise ? 1.0 : -1.0) / l) : point2{0, 0};
    }
    o.outward.resize(m);
    for (size_t j = 0; j < m; ++j)
    {
        const point2 sum = sideOut[j] + sideOut[(j + m - 1) % m];
        const double l = length(sum);
        o.outward[j] = l > 0 ? sum * (1 / l) : sideOut[j];
    }
    o.place.resize(n);
    o.beyond.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        const std::int64_t expected = std::int64_t(std::lround(along[i] / total * double(m)));
        double best = DBL_MAX;
        for (std::int64_t k = expected - 3 * reach; k <= expected + 3 * reach; ++k)
        {
            const point2& a = o.smooth[wrap(m, k)];
            const point2 side = o.smooth[wrap(m, k + 1)] - a;
            const double l = dot(side, side);
            const double t = l > 0 ? std::clamp(dot(o.border[i] - a, side) / l, 0.0, 1.0) : 0.0;
            const double d = length(o.border[i] - (a + side * t));
            if (d < best)
            {
                best = d;
                o.place[i] = double(k) + t;
            }
        }
        point2 normal;
        const point2 nearest = o.at(o.place[i], normal);
        o.beyond[i] = dot(o.border[i] - nearest, normal);
    }
    return o;
}

// The distance between the segments a-b and c-d in the plane (0 when they cross).
double segmentDistance(const point2& a, const point2& b, const point2& c, const point2& d)
{
    const double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a), d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return 0;
    auto toSegment = [](const point2& p, const point2& s, const point2& e)
    {
        const point2 se = e - s;
        const double l = dot(se, se);
        const double t = l > 0 ? std::clamp(dot(p - s, se) / l, 0.0, 1.0) : 0.0;
        return length(p - (s + se * t));
    };
    return std::min({toSegment(a, c, d), toSegment(b, c, d), toSegment(c, a, b), toSegment(d, a, b)});
}

// The corners of the sides of the polygon that cross or come nearer than gap to a side not next to
// them, that fold back onto the side next to them, or that have no length.
std::vector<unsigned> footFaults(const std::vector<point2>& polygon, double gap)
{
    const size_t n = polygon.size();
    std::vector<unsigned char> fault(n, 0);
    double total = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const point2 &a = polygon[i], &b = polygon[(i + 1) % n], &c = polygon[(i + 2) % n];
        total += length(b - a);
        const point2 u = a - b, w = c - b;
        const double lu = length(u), lw = length(w);
        if (lu <= 1e-3 * gap)
            fault[i] = fault[(i + 1) % n] = 1;
        else if (lw > 0 && dot(u, w) > 0 && std::fabs(cross(u, w)) <= 1e-4 * lu * lw)
            fault[(i + 1) % n] = 1;
    }
    const double cell = std::max(gap, total / double(n));
    std::unordered_map<std::uint64_t, std::vector<unsigned>> cells;
    auto key = [&](double x, double y)
    { return (std::uint64_t(std::int64_t(std::floor(x / cell)) + (1 << 30)) << 32) | std::uint64_t(std::int64_t(std::floor(y / cell)) + (1 << 30)); };
    auto forCells = [&](unsigned i, auto visit)
    {
        const point2 &a = polygon[i], &b = polygon[(i + 1) % n];
        const double x0 = std::min(a[0], b[0]) - gap, x1 = std::max(a[0], b[0]) + gap;
        const double y0 = std::min(a[1], b[1]) - gap, y1 = std::max(a[1], b[1]) + gap;
        for (double x = std::floor(x0 / cell); x <= std::floor(x1 / cell); x += 1)
            for (double y = std::floor(y0 / cell); y <= std::floor(y1 / cell); y += 1)
                visit(key(x * cell + 0.5 * cell, y * cell + 0.5 * cell));
    };
    for (unsigned i = 0; i < n; ++i)
        forCells(i, [&](std::uint64_t k) { cells[k].push_back(i); });
    std::vector<unsigned> seen(n, unsigned(-1));
    for (unsigned i = 0; i < n; ++i)
        forCells(i,
                 [&](std::uint64_t k)
                 {
                     for (unsigned j : cells[k])
                     {
                         const size_t apart = (j + n - i) % n;
                         if (j <= i || seen[j] == i || apart <= 1 || apart >= n - 1)
                             continue;
                         seen[j] = i;
                         if (segmentDistance(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n]) < gap)
                             fault[i] = fault[(i + 1) % n] = fault[j] = fault[(j + 1) % n] = 1;
                     }
                 });
    std::vector<unsigned> faults;
    for (unsigned i = 0; i < n; ++i)
        if (fault[i])
            faults.push_back(i);
    return faults;
}

// ------------------------------------------------------------------ the closing as a patch

// New vertices (numbered from the mesh's vertex count on) and triangles; each triangle tagged with the
// loop index of the strip it belongs to, or baseTag for the base, or notchTag - k for notch k.
struct patch
{
    unsigned first = 0;
    std::vector<point3<float>> positions;
    std::vector<cornerTriple> triangles;
    std::vector<int> tags;
    std::vector<std::array<int, 3>> baseCorners; // per base triangle, the loop indices of its corners, or -1

    unsigned add(const point3<float>& p)
    {
        positions.push_back(p);
        return first + unsigned(positions.size()) - 1;
    }
    void triangle(unsigned a, unsigned b, unsigned c, int tag)
    {
        triangles.push_back({a, b, c});
        tags.push_back(tag);
    }
};

constexpr int baseTag = -1, notchTag = -2;

// The chain of a column, from the border vertex down to its foot, and how far along it each vertex lies
// (0 at the top, 1 at the foot).
struct column
{
    std::vector<unsigned> chain;
    std::vector<double> along;
};

column makeColumn(const editMesh& mesh, patch& p, unsigned top, const point2& foot, float level, double spacing,
                  double flat)
{
    column c;
    c.chain.push_back(top);
    const point3<float> start = mesh.vPos(top);
    const point2 from = across(start);
    const double shelf = length(foot - from), height = double(start.y), drop = height - double(level);
    std::vector<double> lengths{0.0};
    auto add = [&](const point2& q, double y, double along)
    {
        c.chain.push_back(p.add(point3<float>(float(q[0]), float(y), float(q[1]))));
        lengths.push_back(along);
    };
    if (shelf > 1e-9 && drop <= 2 * spacing)
    {
        // A low column that steps out goes straight to its foot.
        const double slant = std::sqrt(shelf * shelf + drop * drop);
        const unsigned steps = std::max(1u, unsigned(std::lround(slant / spacing)));
        for (unsigned k = 1; k <= steps; ++k)
            add(from + (foot - from) * (double(k) / steps), k == steps ? double(level) : start.y - drop * k / steps,
                slant * k / steps);
    }
    else
    {
        // A high one steps out at the border's height, over whatever lies under the border, then drops.
        if (shelf > 1e-9)
        {
            const unsigned steps = std::max(1u, unsigned(std::lround(shelf / spacing)));
            for (unsigned k = 1; k <= steps; ++k)
                add(from + (foot - from) * (double(k) / steps), height, shelf * k / steps);
        }
        if (drop > flat)
        {
            const unsigned steps = std::max(1u, unsigned(std::lround(drop / spacing)));
            for (unsigned k = 1; k <= steps; ++k)
                add(foot, k == steps ? double(level) : height - drop * k / steps, shelf + drop * k / steps);
        }
    }
    for (double l : lengths)
        c.along.push_back(lengths.back() > 0 ? l / lengths.back() : 0.0);
    return c;
}

// The strip between the columns of neighbouring border vertices a and b, as a ladder: the column whose
// next vertex lies less far along goes down first.
void ladder(patch& p, const column& a, const column& b, int tag)
{
    size_t i = 0, j = 0;
    const size_t lastA = a.chain.size() - 1, lastB = b.chain.size() - 1;
    while (i < lastA || j < lastB)
    {
        if (j < lastB && (i == lastA || b.along[j + 1] <= a.along[i + 1]))
        {
            p.triangle(a.chain[i], b.chain[j], b.chain[j + 1], tag);
            ++j;
        }
        else
        {
            p.triangle(a.chain[i], b.chain[j], a.chain[i + 1], tag);
            ++i;
        }
    }
}

// The base inside the columns' feet: the foot polygon and the grid inside it triangulated as one, the
// faces running the loop's way round. False when the foot is no simple polygon.
bool addBase(patch& p, const std::vector<column>& columns, const std::vector<point2>& foot, float level)
{
    const std::vector<point2> inner = gridInside(foot);
    std::vector<TRIANGULATION::triangle> base;
    if (!TRIANGULATION::triangulatePolygonWithPoints(foot, inner, base) ||
        base.size() != foot.size() + 2 * inner.size() - 2)
        return false;
    std::vector<unsigned> index;
    for (const column& c : columns)
        index.push_back(c.chain.back());
    for (const point2& q : inner)
        index.push_back(p.add(point3<float>(float(q[0]), level, float(q[1]))));
    const bool counterClockwise = signedArea(foot) > 0;
    const int n = int(foot.size());
    for (const TRIANGULATION::triangle& t : base)
    {
        const std::array<unsigned, 3> k = counterClockwise ? std::array<unsigned, 3>{t[0], t[1], t[2]}
                                                           : std::array<unsigned, 3>{t[0], t[2], t[1]};
        p.triangle(index[k[0]], index[k[1]], index[k[2]], baseTag);
        p.baseCorners.push_back({int(k[0]) < n ? int(k[0]) : -1, int(k[1]) < n ? int(k[1]) : -1,
                                 int(k[2]) < n ? int(k[2]) : -1});
    }
    return true;
}

// Where each border vertex's foot lies: below itself, or, once stepped, on the smooth copy of the outline
// pushed out by its step, at the place along it nearest to the vertex but never behind its stepped
// neighbour's.
struct feet
{
    std::vector<unsigned char> stepped;
    std::vector<double> step, place;
    std::vector<unsigned> hits;
    double gap;

    feet(const footOutline& o, double gap)
        : stepped(o.size(), 0), step(o.size(), 0.0), place(o.place), hits(o.size(), 0), gap(gap)
    {
    }

    point2 of(const footOutline& o, size_t i) const
    {
        if (!stepped[i])
            return o.border[i];
        point2 normal;
        const point2 on = o.at(place[i], normal);
        return on + normal * step[i];
    }
    double least(const footOutline& o, size_t i) const { return std::max(0.0, o.beyond[i]) + gap; }

    // The faulty vertices step out, and their neighbours with them so that a stepped foot moves out at
    // most half a spacing from one vertex to the next. Where the model lies under the border (crossing),
    // each hit steps farther out; a foot that folds only steps out to the smooth copy, over a wider
    // stretch each time.
    void stepOut(const footOutline& o, const std::vector<unsigned>& faulty, double spacing, bool crossing)
    {
        const size_t n = stepped.size();
        const double slope = 0.5 * spacing;
        for (unsigned i : faulty)
        {
            const double grown = crossing && hits[i] > 0 ? spacing * double(std::min(hits[i], 8u)) : 0.0;
            const double wanted = std::max(least(o, i), (stepped[i] ? step[i] : 0.0) + grown);
            const int reach = std::min(int(n / 2), 2 + int(std::ceil(wanted / slope)) + (crossing ? 0 : 3 * int(hits[i])));
            ++hits[i];
            for (int k = -reach; k <= reach; ++k)
            {
                const size_t j = (i + n + size_t((k % int(n) + int(n)) % int(n))) % n;
                const double w = std::max(least(o, j), wanted - slope * std::abs(k));
                if (!stepped[j] || step[j] < w)
                {
                    stepped[j] = 1;
                    step[j] = std::max(step[j], w);
                }
            }
        }
        keepInOrder(o);
    }

    // Along a run of stepped feet the places along the copy only go forward, at least a tenth of a sample
    // at a time (twice round, so that a run across the loop's start is ordered too).
    void keepInOrder(const footOutline& o)
    {
        const size_t n = stepped.size();
        const double m = double(o.samples());
        place = o.place;
        for (size_t pass = 0; pass < 2 * n; ++pass)
        {
            const size_t i = pass % n, before = (i + n - 1) % n;
            if (!stepped[i] || !stepped[before])
                continue;
            // Places count on from a vertex's nearest sample, which comes round again after the last one.
            const double from = place[before] - (i == 0 ? m : 0.0);
            place[i] = std::max(o.place[i], std::max(place[i], from + 0.1));
        }
    }
};

// The walls for the feet as they stand: the notches, the columns and the ladders; the columns' feet.
void buildWalls(const editMesh& mesh, const filledBorder& border, const footOutline& outline, const feet& where,
                float level, double spacing, patch& p, std::vector<column>& columns)
{
    p = patch();
    p.first = mesh.vn();
    for (size_t k = 0; k < border.notches.size(); ++k)
    {
        const cornerTriple& t = border.notches[k];
        p.triangle(t[0], t[1], t[2], notchTag - int(k));
    }
    const size_t n = border.loop.size();
    columns.clear();
    columns.reserve(n);
    for (size_t i = 0; i < n; ++i)
        columns.push_back(
            makeColumn(mesh, p, border.loop[i], where.of(outline, i), level, spacing, 0.05 * spacing));
    for (size_t i = 0; i < n; ++i)
        ladder(p, columns[i], columns[(i + 1) % n], int(i));
}

// The notches the closing may fill: none that passes through the model or another of them.
filledBorder notchesThatFit(const editMesh& mesh, const vertexLoop& loop, unsigned coversFrom, unsigned coversTo,
                            const std::vector<unsigned char>& broken)
{
    std::vector<unsigned char> keep(loop.size(), 0);
    filledBorder border = fillNotches(mesh, loop, coversFrom, coversTo, keep);
    for (unsigned round = 0; round < 8 && !border.notches.empty(); ++round)
    {
        const std::vector<unsigned> crossing =
            MESH::ALGO::crossingAddedTriangles(mesh, {}, border.notches, coversFrom, coversTo, &broken);
        if (crossing.empty())
            return border;
        for (unsigned k : crossing)
            keep[border.filledAt[k]] = 1;
        border = fillNotches(mesh, loop, coversFrom, coversTo, keep);
    }
    return border.notches.empty() ? border : fillNotches(mesh, loop, coversFrom, coversTo, std::vector<unsigned char>(loop.size(), 1));
}

void appendPatch(editMesh& mesh, const patch& p)
{
    for (const point3<float>& q : p.positions)
        mesh.addVertex(q);
    for (const cornerTriple& t : p.triangles)
        mesh.addTriFace(t[0], t[1], t[2], true);
}

} // namespace

CUT_CLOSING closeWithWallAndBase(editMesh& mesh, const vertexLoop& loop, float level, unsigned coversFrom,
                                 unsigned coversTo, const std::vector<unsigned char>& broken)
{
    if (loop.size() < 3)
        return CUT_CLOSING::BORDER_TOUCHES_ITSELF;
    double perimeter = 0;
    for (size_t i = 0; i < loop.size(); ++i)
        perimeter += (mesh.vPos(loop[(i + 1) % loop.size()]) - mesh.vPos(loop[i])).length();
    const double spacing = std::max(1e-6, perimeter / double(loop.size()));
    const double gap = 0.05 * spacing;

    const filledBorder border = notchesThatFit(mesh, loop, coversFrom, coversTo, broken);
    const footOutline outline = outlineOf(mesh, border.loop, spacing);
    const size_t n = border.loop.size();
    feet where(outline, gap);
    for (unsigned attempt = 0; attempt < attempts; ++attempt)
    {
        std::vector<point2> foot(n);
        for (size_t i = 0; i < n; ++i)
            foot[i] = where.of(outline, i);
        std::vector<unsigned> faulty = footFaults(foot, gap);
        if (!faulty.empty())
        {
            where.stepOut(outline, faulty, spacing, false);
            continue;
        }
        // A stepped column needs room under its border vertex: the base goes down as far as that takes.
        float base = level;
        for (size_t i = 0; i < n; ++i)
            if (where.stepped[i])
                base = std::min(base, float(double(mesh.vPos(border.loop[i]).y) - 0.2 * spacing));
        patch p;
        std::vector<column> columns;
        buildWalls(mesh, border, outline, where, base, spacing, p, columns);
        const std::vector<unsigned> crossing =
            MESH::ALGO::crossingAddedTriangles(mesh, p.positions, p.triangles, coversFrom, coversTo, &broken);
        for (unsigned t : crossing)
            if (p.tags[t] >= 0)
            {
                faulty.push_back(unsigned(p.tags[t]));
                faulty.push_back(unsigned((size_t(p.tags[t]) + 1) % n));
            }
        if (crossing.empty())
        {
            for (size_t i = 0; i < n; ++i)
                foot[i] = across(columns[i].chain.size() > 1 ? p.positions[columns[i].chain.back() - p.first]
                                                             : mesh.vPos(border.loop[i]));
            if (!addBase(p, columns, foot, base))
                return CUT_CLOSING::BORDER_TOUCHES_ITSELF;
            appendPatch(mesh, p);
            return CUT_CLOSING::CLOSED;
        }
        // A notch crossing nothing but another notch or the model was left out already.
        if (faulty.empty())
            return CUT_CLOSING::BORDER_UNDER_MODEL;
        std::sort(faulty.begin(), faulty.end());
        faulty.erase(std::unique(faulty.begin(), faulty.end()), faulty.end());
        where.stepOut(outline, faulty, spacing, true);
    }
    return CUT_CLOSING::BORDER_UNDER_MODEL;
}

} // namespace CADENGINE
} // namespace RIR
