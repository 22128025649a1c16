#include "common/cadengine/crownFoot.h"

#include "engine/mesh/editMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <utility>

namespace RIR
{
namespace CADENGINE
{

namespace
{

using vec = MATH::point3<float>;
using triangle = std::array<unsigned, 3>;
const unsigned NONE = std::numeric_limits<unsigned>::max();

// The scan sampled at the cells' scale and gathered into cells: their mean positions, summed face
// normals (length twice the area), neighbours (the cells a sampled edge joins them to) and whether
// the open border passes through them. Faces longer than a cell (a steep wall of a height
// field, a coarse scan) are sampled on a grid of their own, so every cell of the surface is filled.
struct cellGraph
{
    std::vector<vec> position, normal;
    std::vector<unsigned> first, neighbours;
    std::vector<char> border;
    std::size_t size() const { return position.size(); }
};

void liveTriangles(const MESH::editMesh& m, std::vector<triangle>& out)
{
    out.clear();
    out.reserve(m.fn());
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (m.isFaceDeleted(f))
            continue;
        const unsigned n = m.F2VNUM(f);
        for (unsigned k = 1; k + 1 < n; ++k)
        {
            const triangle t{m.F2V(f, 0), m.F2V(f, k), m.F2V(f, k + 1)};
            if (t[0] < m.vn() && t[1] < m.vn() && t[2] < m.vn() && t[0] != t[1] && t[1] != t[2] && t[0] != t[2])
                out.push_back(t);
        }
    }
}

// Cells by their grid key in an open-addressed table; each cell sums the points and normals given
// it, and knows which of the 26 cells round it it is linked to.
class cellSampler
{
public:
    cellSampler(float size, std::size_t expected) : size(size) { rehash(2 * expected + 16); }

    // The cell of p, made when it is new; p counts for its position.
    unsigned add(const vec& p)
    {
        const std::uint64_t k = key(p);
        std::size_t i = slot(k);
        while (keys[i] != EMPTY && keys[i] != k)
            i = (i + 1) & mask;
        unsigned c = cells[i];
        if (keys[i] == EMPTY)
        {
            keys[i] = k;
            c = cells[i] = unsigned(sum.size());
            cellKey.push_back(k);
            sum.push_back(vec(0, 0, 0));
            normal.push_back(vec(0, 0, 0));
            counts.push_back(0);
            links.push_back(0);
            if (2 * sum.size() > keys.size())
                rehash(4 * sum.size());
        }
        sum[c] += p;
        ++counts[c];
        return c;
    }
    // The cell of p when there is one.
    unsigned find(const vec& p) const { return findKey(key(p)); }
    void addNormal(unsigned c, const vec& n) { normal[c] += n; }
    // Cells a and b neighbours (they lie side by side: a sampled side is no longer than a cell).
    void link(unsigned a, unsigned b)
    {
        const int d = direction(cellKey[a], cellKey[b]);
        if (d >= 0)
            links[a] |= 1u << d, links[b] |= 1u << (26 - d);
    }
    // The cells' mean positions, summed normals and neighbours.
    void finish(cellGraph& g)
    {
        g.position.resize(sum.size());
        for (std::size_t c = 0; c < sum.size(); ++c)
            g.position[c] = sum[c] * (1.0f / float(counts[c]));
        g.normal.swap(normal);
        g.first.assign(sum.size() + 1, 0);
        g.neighbours.clear();
        g.neighbours.reserve(8 * sum.size());
        for (std::size_t c = 0; c < sum.size(); ++c)
        {
            g.first[c] = unsigned(g.neighbours.size());
            for (int d = 0; d < 27; ++d)
                if (links[c] & (1u << d))
                {
                    const std::int64_t step = (std::int64_t(d / 9) - 1) * (std::int64_t(1) << 42) +
                                              (std::int64_t(d / 3 % 3) - 1) * (std::int64_t(1) << 21) + (d % 3 - 1);
                    const unsigned b = findKey(std::uint64_t(std::int64_t(cellKey[c]) + step));
                    if (b != NONE)
                        g.neighbours.push_back(b);
                }
        }
        g.first[sum.size()] = unsigned(g.neighbours.size());
    }

    const float size;

private:
    static constexpr std::uint64_t EMPTY = ~std::uint64_t(0);
    static constexpr std::uint64_t AXIS = (1u << 21) - 1;

    std::uint64_t key(const vec& p) const
    {
        std::uint64_t k = 0;
        for (int i = 0; i < 3; ++i)
        {
            const double at = std::floor(double(p[i]) / double(size)) + double(1 << 20);
            k = (k << 21) | std::uint64_t(std::clamp(at, 1.0, double(AXIS - 1)));
        }
        return k;
    }
    // The bit of the step from the cell of key a to that of key b, -1 when they are not side by side.
    static int direction(std::uint64_t a, std::uint64_t b)
    {
        int d = 0;
        for (int shift = 42; shift >= 0; shift -= 21)
        {
            const std::int64_t step = std::int64_t((b >> shift) & AXIS) - std::int64_t((a >> shift) & AXIS);
            if (step < -1 || step > 1)
                return -1;
            d = 3 * d + int(step + 1);
        }
        return d;
    }
    unsigned findKey(std::uint64_t k) const
    {
        for (std::size_t i = slot(k);; i = (i + 1) & mask)
        {
            if (keys[i] == k)
                return cells[i];
            if (keys[i] == EMPTY)
                return NONE;
        }
    }
    std::size_t slot(std::uint64_t k) const { return std::size_t((k * 0x9E3779B97F4A7C15ull) >> 20) & mask; }
    void rehash(std::size_t wanted)
    {
        std::size_t size = 64;
        while (size < wanted)
            size *= 2;
        keys.assign(size, EMPTY);
        cells.assign(size, NONE);
        mask = size - 1;
        for (std::size_t c = 0; c < cellKey.size(); ++c)
        {
            std::size_t j = slot(cellKey[c]);
            while (keys[j] != EMPTY)
                j = (j + 1) & mask;
            keys[j] = cellKey[c];
            cells[j] = unsigned(c);
        }
    }

    std::vector<std::uint64_t> keys, cellKey;
    std::vector<unsigned> cells;
    std::size_t mask = 0;
    std::vector<vec> sum, normal;
    std::vector<unsigned> counts, links;
};

// The sampled triangle q (cells) with its share of a face's normal: its sides between different
// cells link them, its normal goes to each of its cells once.
void addSample(const unsigned q[3], const vec& normal, cellSampler& cells)
{
    for (int k = 0; k < 3; ++k)
        if (q[k] != q[(k + 1) % 3])
            cells.link(q[k], q[(k + 1) % 3]);
    cells.addNormal(q[0], normal);
    if (q[1] != q[0])
        cells.addNormal(q[1], normal);
    if (q[2] != q[0] && q[2] != q[1])
        cells.addNormal(q[2], normal);
}

// The cells of the triangles' samples, their normals and neighbours; +1 when the faces are turned
// outwards, else -1. An open scan's outward faces face the cusps' side far more than away from it;
// a closed or nearly closed surface tells by the sign of its volume.
float sampleCells(const MESH::editMesh& m, const std::vector<triangle>& triangles, const vec& up, cellSampler& cells,
                  cellGraph& g)
{
    std::vector<unsigned> cellOf(m.vn(), NONE);
    for (const triangle& t : triangles)
        for (unsigned v : t)
            if (cellOf[v] == NONE)
                cellOf[v] = cells.add(m.vPos(v));
    std::vector<unsigned> grid;
    double facing = 0.0, area = 0.0, volume = 0.0;
    const float oneCell = cells.size * cells.size;
    for (const triangle& t : triangles)
    {
        const vec& a = m.vPos(t[0]);
        const vec& b = m.vPos(t[1]);
        const vec& c = m.vPos(t[2]);
        const vec normal = (b - a).cross(c - a);
        facing += normal * up;
        area += normal.length();
        volume += a * normal;
        const float longest = std::max({(b - a) * (b - a), (c - b) * (c - b), (a - c) * (a - c)});
        if (longest <= oneCell)
        {
            const unsigned q[3] = {cellOf[t[0]], cellOf[t[1]], cellOf[t[2]]};
            addSample(q, normal, cells);
            continue;
        }
        // A long face: samples (i, j) at a + (b - a) i / split + (c - a) j / split, i + j <= split.
        const unsigned split = std::min(256u, unsigned(std::ceil(std::sqrt(longest / oneCell))));
        grid.clear();
        for (unsigned i = 0; i <= split; ++i)
            for (unsigned j = 0; i + j <= split; ++j)
            {
                if (i == 0 && j == 0)
                    grid.push_back(cellOf[t[0]]);
                else if (i == split)
                    grid.push_back(cellOf[t[1]]);
                else if (j == split)
                    grid.push_back(cellOf[t[2]]);
                else
                    grid.push_back(cells.add(a + (b - a) * (float(i) / float(split)) + (c - a) * (float(j) / float(split))));
            }
        const vec part = normal * (1.0f / float(split * split));
        auto at = [&](unsigned i, unsigned j) { return grid[i * (split + 1) - i * (i - 1) / 2 + j]; };
        for (unsigned i = 0; i < split; ++i)
            for (unsigned j = 0; i + j < split; ++j)
            {
                const unsigned lower[3] = {at(i, j), at(i + 1, j), at(i, j + 1)};
                addSample(lower, part, cells);
                if (i + j + 1 < split)
                {
                    const unsigned upper[3] = {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                    addSample(upper, part, cells);
                }
            }
    }
    cells.finish(g);
    if (std::fabs(facing) > 0.2 * area)
        return facing > 0.0 ? 1.0f : -1.0f;
    return volume >= 0.0 ? 1.0f : -1.0f;
}

// The cells the open border passes through: along the edges that one triangle only has.
void markBorder(const MESH::editMesh& m, const std::vector<triangle>& triangles, const cellSampler& cells,
                cellGraph& g)
{
    // Each edge listed at its lower end, once per triangle.
    std::vector<unsigned> first(m.vn() + 1, 0), other(3 * triangles.size());
    for (const triangle& t : triangles)
        for (int k = 0; k < 3; ++k)
            ++first[std::min(t[k], t[(k + 1) % 3]) + 1];
    for (unsigned v = 0; v < m.vn(); ++v)
        first[v + 1] += first[v];
    std::vector<unsigned> fill(first.begin(), first.end() - 1);
    for (const triangle& t : triangles)
        for (int k = 0; k < 3; ++k)
        {
            const unsigned a = t[k], b = t[(k + 1) % 3];
            other[fill[std::min(a, b)]++] = std::max(a, b);
        }
    g.border.assign(g.size(), 0);
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        auto begin = other.begin() + first[v], end = other.begin() + first[v + 1];
        std::sort(begin, end);
        for (auto i = begin; i != end;)
        {
            auto j = i;
            while (j != end && *j == *i)
                ++j;
            if (j - i == 1)
            {
                const vec& a = m.vPos(v);
                const vec& b = m.vPos(*i);
                const unsigned steps = std::min(512u, unsigned(std::ceil(2.0f * (b - a).length() / cells.size)) + 1);
                for (unsigned k = 0; k <= steps; ++k)
                {
                    const unsigned c = cells.find(a + (b - a) * (float(k) / float(steps)));
                    if (c != NONE)
                        g.border[c] = 1;
                }
            }
            i = j;
        }
    }
}

// Solves the n x n system a x = b (row-major, n <= 5) in place of b; false when it is singular.
bool solveSmall(double a[25], double b[5], int n)
{
    for (int col = 0; col < n; ++col)
    {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(a[r * n + col]) > std::fabs(a[pivot * n + col]))
                pivot = r;
        if (std::fabs(a[pivot * n + col]) < 1e-12)
            return false;
        for (int k = 0; k < n; ++k)
            std::swap(a[col * n + k], a[pivot * n + k]);
        std::swap(b[col], b[pivot]);
        for (int r = col + 1; r < n; ++r)
        {
            const double f = a[r * n + col] / a[col * n + col];
            for (int k = col; k < n; ++k)
                a[r * n + k] -= f * a[col * n + k];
            b[r] -= f * b[col];
        }
    }
    for (int r = n - 1; r >= 0; --r)
    {
        for (int k = r + 1; k < n; ++k)
            b[r] -= a[r * n + k] * b[k];
        b[r] /= a[r * n + r];
    }
    return true;
}

// Per cell, how sharply the surface bends across a crease that the way up the surface (the steepest
// ascent towards up) crosses: the smaller principal curvature (positive where convex for outward
// normals) of the quadric fitted, over the tangent plane, to the cells within radius round it,
// reached over the surface; 0 where that bend runs more along the slope than up it (a groove or a
// jagged border's step running down the gum) or where the surface faces up or down. The smaller
// curvature, not the mean: along a crown's foot the ring turns round the crown, which in the mean
// would cancel the crease at the crown's corners.
std::vector<float> creaseCurvature(const cellGraph& g, float sign, const vec& up, const crownFootSettings& s)
{
    std::vector<float> k(g.size(), 0.0f);
    std::vector<unsigned> stamp(g.size(), NONE), open;
    const float reach = s.curvatureRadius * s.curvatureRadius;
    for (std::size_t c = 0; c < g.size(); ++c)
    {
        const float length = g.normal[c].length();
        if (length <= 0.0f)
            continue;
        const vec n = g.normal[c] * (sign / length);
        const vec rise = up - n * (up * n);
        const float steep = rise.length();
        if (steep < 0.25f)
            continue;
        vec u = std::fabs(n.x) < 0.6f ? vec(1, 0, 0) : vec(0, 1, 0);
        u = u - n * (u * n);
        u.normalize();
        const vec v = n.cross(u);
        // z = a x^2 + b x y + c y^2 + d x + e y in the frame (u, v, n).
        double m[25] = {0}, rhs[5] = {0};
        unsigned count = 0;
        open.assign(1, unsigned(c));
        stamp[c] = unsigned(c);
        while (!open.empty())
        {
            const unsigned at = open.back();
            open.pop_back();
            for (unsigned i = g.first[at]; i < g.first[at + 1]; ++i)
            {
                const unsigned b = g.neighbours[i];
                if (stamp[b] == unsigned(c))
                    continue;
                stamp[b] = unsigned(c);
                const vec d = g.position[b] - g.position[c];
                if (d * d > reach)
                    continue;
                open.push_back(b);
                const double x = d * u, y = d * v, z = d * n;
                const double f[5] = {x * x, x * y, y * y, x, y};
                for (int r = 0; r < 5; ++r)
                {
                    for (int q = r; q < 5; ++q)
                        m[r * 5 + q] += f[r] * f[q];
                    rhs[r] += f[r] * z;
                }
                ++count;
            }
        }
        for (int r = 1; r < 5; ++r)
            for (int q = 0; q < r; ++q)
                m[r * 5 + q] = m[q * 5 + r];
        if (count < 6 || !solveSmall(m, rhs, 5))
            continue;
        // The second form is (ka, kb; kb, kc) in (u, v); (x, y) the eigenvector of its smaller
        // eigenvalue, the direction across the crease.
        const double ka = -2.0 * rhs[0], kc = -2.0 * rhs[2], kb = -rhs[1];
        const double bend = 0.5 * (ka + kc) - std::sqrt(0.25 * (ka - kc) * (ka - kc) + kb * kb);
        double x = kb, y = bend - ka;
        if (std::fabs(x) + std::fabs(y) < 1e-12)
            x = bend - kc, y = kb;
        const double norm = std::sqrt(x * x + y * y);
        const double across = norm > 0.0 ? std::fabs(x * (rise * u) + y * (rise * v)) / (norm * steep) : 1.0;
        if (across >= s.creaseAcross)
            k[c] = float(bend);
    }
    return k;
}

// The cells within reach of a border cell, along the graph.
std::vector<char> nearBorder(const cellGraph& g, float reach)
{
    std::vector<float> distance(g.size(), std::numeric_limits<float>::max());
    using entry = std::pair<float, unsigned>;
    std::priority_queue<entry, std::vector<entry>, std::greater<entry>> open;
    for (std::size_t c = 0; c < g.size(); ++c)
        if (g.border[c])
            distance[c] = 0.0f, open.push({0.0f, unsigned(c)});
    while (!open.empty())
    {
        const entry e = open.top();
        open.pop();
        if (e.first > distance[e.second])
            continue;
        for (unsigned i = g.first[e.second]; i < g.first[e.second + 1]; ++i)
        {
            const unsigned n = g.neighbours[i];
            const float d = e.first + (g.position[n] - g.position[e.second]).length();
            if (d < distance[n] && d <= reach)
                distance[n] = d, open.push({d, n});
        }
    }
    std::vector<char> out(g.size());
    for (std::size_t c = 0; c < g.size(); ++c)
        out[c] = distance[c] <= reach;
    return out;
}

// Numbers the pieces of cells for which inside holds, joined over the graph's links; NONE outside.
template <typename Inside> std::vector<unsigned> pieces(const cellGraph& g, Inside inside, unsigned& count)
{
    std::vector<unsigned> piece(g.size(), NONE), open;
    count = 0;
    for (std::size_t c = 0; c < g.size(); ++c)
    {
        if (piece[c] != NONE || !inside(unsigned(c)))
            continue;
        open.assign(1, unsigned(c));
        piece[c] = count;
        while (!open.empty())
        {
            const unsigned at = open.back();
            open.pop_back();
            for (unsigned k = g.first[at]; k < g.first[at + 1]; ++k)
            {
                const unsigned b = g.neighbours[k];
                if (piece[b] == NONE && inside(b))
                    piece[b] = count, open.push_back(b);
            }
        }
        ++count;
    }
    return piece;
}

// The stretches of crease: cells bent under creaseFollow, away from the border, joined over the
// graph's links and numbered by stretch (NONE off a crease); a stretch with fewer than creaseCells
// cells bent under creaseCurvature is a dent of noise. A crease goes on where it bends less: a
// crown's foot is one line round it, shallower where the gum meets the crown at a wider angle.
std::vector<unsigned> creaseStretches(const cellGraph& g, const std::vector<float>& curvature,
                                      const std::vector<char>& nearOpen, const crownFootSettings& s,
                                      unsigned& count)
{
    unsigned lines = 0;
    std::vector<unsigned> line = pieces(
        g, [&](unsigned c) { return curvature[c] < s.creaseFollow && !nearOpen[c]; }, lines);
    std::vector<unsigned> sharp(lines, 0), number(lines, NONE);
    for (std::size_t c = 0; c < g.size(); ++c)
        if (line[c] != NONE && curvature[c] < s.creaseCurvature)
            ++sharp[line[c]];
    count = 0;
    for (unsigned k = 0; k < lines; ++k)
        if (sharp[k] >= s.creaseCells)
            number[k] = count++;
    for (unsigned& c : line)
        if (c != NONE)
            c = number[c];
    return line;
}

// A top's feet, round its crown: how many, their middle and the lowest not far under it.
struct ring
{
    unsigned top;
    float median, lowest;
    std::size_t feet;
};

// The rings of the tops with enough feet (top, foot cell), which are sorted and made unique; those of
// a top with too few are a dent's, and a foot far under the middle of its ring is not the ring's.
std::vector<ring> ringsOf(std::vector<std::pair<unsigned, unsigned>>& feet, const std::vector<float>& height,
                          const crownFootSettings& s)
{
    std::sort(feet.begin(), feet.end());
    feet.erase(std::unique(feet.begin(), feet.end()), feet.end());
    std::vector<ring> rings;
    std::vector<float> heights;
    for (std::size_t i = 0; i < feet.size();)
    {
        std::size_t j = i;
        heights.clear();
        for (; j < feet.size() && feet[j].first == feet[i].first; ++j)
            heights.push_back(height[feet[j].second]);
        i = j;
        if (heights.size() < s.ringFeet)
            continue;
        std::sort(heights.begin(), heights.end());
        const float median = heights[heights.size() / 2];
        const float lowest = *std::lower_bound(heights.begin(), heights.end(), median - s.ringDrop);
        rings.push_back({feet[j - 1].first, median, lowest, heights.size()});
    }
    return rings;
}

// The level the crowns' rings stand at: the middle of the rings, each weighed by its feet; +infinity
// without rings. A top standing less than crownRise above it is gum (a ridge where a tooth is missing,
// the gum behind the last molars).
float ringLevel(const std::vector<ring>& rings)
{
    std::vector<std::pair<float, std::size_t>> levels;
    std::size_t total = 0;
    for (const ring& r : rings)
        levels.emplace_back(r.median, r.feet), total += r.feet;
    std::sort(levels.begin(), levels.end());
    for (std::size_t i = 0, sum = 0; i < levels.size(); ++i)
        if ((sum += levels[i].second) * 2 >= total)
            return levels[i].first;
    return std::numeric_limits<float>::infinity();
}

// The lowest foot of the crowns' rings, or +infinity.
float ringsLowest(std::vector<std::pair<unsigned, unsigned>>& feet, const std::vector<float>& height,
                  const crownFootSettings& s)
{
    const std::vector<ring> rings = ringsOf(feet, height, s);
    const float level = ringLevel(rings);
    float lowest = std::numeric_limits<float>::infinity();
    for (const ring& r : rings)
        if (height[r.top] >= level + s.crownRise)
            lowest = std::min(lowest, r.lowest);
    return lowest;
}

// The lowest crown foot of one scan's cells, or +infinity.
float lowestFootOf(const cellGraph& g, const std::vector<float>& curvature, const vec& up,
                   const crownFootSettings& s)
{
    const std::size_t n = g.size();
    std::vector<float> height(n);
    for (std::size_t c = 0; c < n; ++c)
        height[c] = g.position[c] * up;
    const std::vector<char> nearOpen = nearBorder(g, s.borderReach);
    unsigned stretches = 0;
    const std::vector<unsigned> stretch = creaseStretches(g, curvature, nearOpen, s, stretches);
    // From the top down; equal heights in cell order.
    std::vector<unsigned> order(n);
    for (std::size_t c = 0; c < n; ++c)
        order[c] = unsigned(c);
    std::sort(order.begin(), order.end(),
              [&](unsigned a, unsigned b) { return height[a] > height[b] || (height[a] == height[b] && a < b); });
    std::vector<unsigned> rank(n);
    for (std::size_t i = 0; i < n; ++i)
        rank[order[i]] = unsigned(i);

    // Along each way down from a top: 0 above any crease, 1 on the first crease (foot: its sharpest
    // cell so far, the crease's middle) until its bend eases under creaseLeave of that, 2 past it into
    // the gum, 3 come to the border before any. A fold just under the foot that a shallow bend joins
    // to its crease is thus no part of it.
    std::vector<unsigned> top(n), foot(n, NONE);
    std::vector<unsigned char> state(n, 0);
    std::vector<std::pair<unsigned, unsigned>> feet;
    for (unsigned c : order)
    {
        unsigned up1 = NONE;
        for (unsigned i = g.first[c]; i < g.first[c + 1]; ++i)
        {
            const unsigned b = g.neighbours[i];
            if (rank[b] < rank[c] && (up1 == NONE || rank[b] < rank[up1]))
                up1 = b;
        }
        if (up1 == NONE)
        {
            top[c] = c;
            continue;
        }
        top[c] = top[up1];
        const bool crease = stretch[c] != NONE;
        const float depth = height[top[c]] - height[c];
        switch (state[up1])
        {
        case 0:
            if (crease && depth >= s.fissureDepth && depth <= s.crownHeight && !nearOpen[top[c]])
                state[c] = 1, foot[c] = c;
            else if (nearOpen[c] && depth >= s.fissureDepth)
                state[c] = 3;
            break;
        case 1:
            if (crease && curvature[c] < s.creaseLeave * curvature[foot[up1]])
                state[c] = 1, foot[c] = curvature[c] >= curvature[foot[up1]] ? foot[up1] : c;
            else
            {
                // Left into the gum: a foot, unless the border is too near to tell.
                state[c] = 2, foot[c] = foot[up1];
                if (!nearOpen[c])
                    feet.emplace_back(top[c], foot[c]);
            }
            break;
        default:
            state[c] = state[up1], foot[c] = foot[up1];
        }
    }
    // A stretch of crease that the ways down from the crowns mostly meet under another crease is a
    // fold of the gum beyond their feet (a vestibule, a palate's rim): its feet came through a gap in
    // a foot's crease.
    const float crowns = ringLevel(ringsOf(feet, height, s)) + s.crownRise;
    std::vector<unsigned> first(stretches, 0), under(stretches, 0);
    for (std::size_t c = 0; c < n; ++c)
        if (stretch[c] != NONE && height[top[c]] >= crowns)
        {
            first[stretch[c]] += state[c] == 1;
            under[stretch[c]] += state[c] == 2 && stretch[foot[c]] != stretch[c];
        }
    feet.erase(std::remove_if(feet.begin(), feet.end(),
                              [&](const std::pair<unsigned, unsigned>& f)
                              { return under[stretch[f.second]] > first[stretch[f.second]]; }),
               feet.end());
    return ringsLowest(feet, height, s);
}

} // namespace

bool lowestCrownFoot(const std::vector<const MESH::editMesh*>& models, const vec& occlusal, float& height,
                     const crownFootSettings& settings)
{
    const float length = occlusal.length();
    if (!(length > 0.0f) || !(settings.cellSize > 0.0f))
        return false;
    const vec up = occlusal * (1.0f / length);
    float lowest = std::numeric_limits<float>::infinity();
    std::vector<triangle> triangles;
    for (const MESH::editMesh* m : models)
    {
        if (!m)
            continue;
        liveTriangles(*m, triangles);
        if (triangles.empty())
            continue;
        cellGraph g;
        cellSampler cells(settings.cellSize, m->vn());
        const float outwards = sampleCells(*m, triangles, up, cells, g);
        markBorder(*m, triangles, cells, g);
        // A scan whose faces are turned inwards is read with its normals turned.
        const std::vector<float> curvature = creaseCurvature(g, outwards, up, settings);
        lowest = std::min(lowest, lowestFootOf(g, curvature, up, settings));
    }
    if (!std::isfinite(lowest))
        return false;
    height = lowest;
    return true;
}

} // namespace CADENGINE
} // namespace RIR
