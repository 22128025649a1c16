#include "engine/algo/alignerShell.h"

#include "engine/algo/alignerShellParts.h"
#include "engine/algo/workMeshSurfaceTree.h"
#include "engine/system/parallelTasks.h"
#include "engine/system/workPieces.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <queue>
#include <unordered_map>
#include <unordered_set>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

namespace
{

using point = MATH::point3<float>;

// The trim line as short segments on the model, hashed by cells for the distance queries.
class trimCurve
{
public:
    trimCurve(const std::vector<point>& dense, float cellSide) : points(dense), cell(cellSide)
    {
        for (std::size_t s = 0; s < points.size(); ++s)
        {
            const point& a = points[s];
            const point& b = points[(s + 1) % points.size()];
            std::int64_t lo[3], hi[3];
            for (int k = 0; k < 3; ++k)
            {
                lo[k] = index(std::min(a[k], b[k]));
                hi[k] = index(std::max(a[k], b[k]));
            }
            for (std::int64_t x = lo[0]; x <= hi[0]; ++x)
                for (std::int64_t y = lo[1]; y <= hi[1]; ++y)
                    for (std::int64_t z = lo[2]; z <= hi[2]; ++z)
                        cells[key(x, y, z)].push_back(std::uint32_t(s));
        }
    }

    // The nearest point of the curve within radius of p: its distance, segment and place on it (0 to 1);
    // false when none lies that near.
    bool nearest(const point& p, float radius, float& distance, std::uint32_t& segment, float& along) const
    {
        float best = radius * radius;
        bool found = false;
        std::int64_t lo[3], hi[3];
        for (int k = 0; k < 3; ++k)
        {
            lo[k] = index(p[k] - radius);
            hi[k] = index(p[k] + radius);
        }
        for (std::int64_t x = lo[0]; x <= hi[0]; ++x)
            for (std::int64_t y = lo[1]; y <= hi[1]; ++y)
                for (std::int64_t z = lo[2]; z <= hi[2]; ++z)
                {
                    const auto at = cells.find(key(x, y, z));
                    if (at == cells.end())
                        continue;
                    for (std::uint32_t s : at->second)
                    {
                        const point& a = points[s];
                        const point& b = points[(s + 1) % points.size()];
                        const point ab = b - a;
                        const float length2 = ab * ab;
                        float u = length2 > 0.0f ? ((p - a) * ab) / length2 : 0.0f;
                        u = std::min(1.0f, std::max(0.0f, u));
                        const point q = a + ab * u;
                        const float d2 = (p - q) * (p - q);
                        if (d2 <= best)
                        {
                            best = d2;
                            segment = s;
                            along = u;
                            found = true;
                        }
                    }
                }
        if (found)
            distance = std::sqrt(best);
        return found;
    }

    // The curve's unit direction at the place found by nearest (at a corner, the mean of both segments).
    point tangent(std::uint32_t segment, float along) const
    {
        const std::size_t n = points.size();
        point t = direction(segment);
        if (along <= 0.0f)
            t = t + direction(std::uint32_t((segment + n - 1) % n));
        else if (along >= 1.0f)
            t = t + direction(std::uint32_t((segment + 1) % n));
        const float length = std::sqrt(t * t);
        return length > 0.0f ? t / length : t;
    }

    point at(std::uint32_t segment, float along) const
    {
        const point& a = points[segment];
        const point& b = points[(segment + 1) % points.size()];
        return a + (b - a) * along;
    }

private:
    point direction(std::uint32_t s) const
    {
        const point d = points[(s + 1) % points.size()] - points[s];
        const float length = std::sqrt(d * d);
        return length > 0.0f ? d / length : d;
    }
    std::int64_t index(float v) const { return std::int64_t(std::floor(v / cell)); }
    static std::uint64_t key(std::int64_t x, std::int64_t y, std::int64_t z)
    {
        return (std::uint64_t(x & 0x1FFFFF) << 42) | (std::uint64_t(y & 0x1FFFFF) << 21) | std::uint64_t(z & 0x1FFFFF);
    }

    std::vector<point> points;
    float cell;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells;
};

// The trim line through its points, closed, cut into pieces no longer than spacing and laid onto the model;
// into faces the face each point lies on (-1 where none was found).
std::vector<point> denseTrimLine(const std::vector<point>& line, const workMeshSurfaceTree& tree, float spacing,
                                 std::vector<std::int32_t>& faces)
{
    std::vector<point> dense;
    faces.clear();
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const point& a = line[i];
        const point& b = line[(i + 1) % line.size()];
        const float length = std::sqrt((b - a) * (b - a));
        const unsigned pieces = std::max(1u, unsigned(std::ceil(length / spacing)));
        for (unsigned k = 0; k < pieces; ++k)
        {
            const point p = a + (b - a) * (float(k) / float(pieces));
            point onModel;
            std::int32_t face = -1;
            const bool found = tree.closestPoint(p, 0.0f, onModel, face);
            dense.push_back(found ? onModel : p);
            faces.push_back(found ? face : -1);
        }
    }
    return dense;
}

// The faces of the model joined through their sides, corners at the same place counted as one (so a crown
// whose corners copy the gum's joins it), less the faces the line crosses.
class faceRegions
{
public:
    faceRegions(const triangleWorkMesh& model) : model(model)
    {
        std::unordered_map<std::uint64_t, std::int32_t> byPlace;
        same.resize(model.vertices.size());
        for (std::size_t v = 0; v < model.vertices.size(); ++v)
        {
            const point& p = model.vertices[v];
            std::uint32_t bits[3];
            std::memcpy(bits, &p.x, sizeof(float));
            std::memcpy(bits + 1, &p.y, sizeof(float));
            std::memcpy(bits + 2, &p.z, sizeof(float));
            const std::uint64_t key = (std::uint64_t(bits[0]) * 0x9E3779B97F4A7C15ull) ^
                                      (std::uint64_t(bits[1]) * 0xC2B2AE3D27D4EB4Full) ^ (std::uint64_t(bits[2]) << 7);
            std::int32_t& at = byPlace.try_emplace(key, std::int32_t(v)).first->second;
            const point& q = model.vertices[std::size_t(at)];
            same[v] = q.x == p.x && q.y == p.y && q.z == p.z ? at : std::int32_t(v);
        }
        first.assign(model.vertices.size() + 1, 0);
        for (std::size_t f = 0; f < model.faces.size(); ++f)
            for (int k = 0; k < 3; ++k)
                ++first[std::size_t(corner(f, k)) + 1];
        for (std::size_t v = 0; v < model.vertices.size(); ++v)
            first[v + 1] += first[v];
        fan.resize(first.back());
        std::vector<std::uint32_t> filled(first.begin(), first.end() - 1);
        for (std::size_t f = 0; f < model.faces.size(); ++f)
            for (int k = 0; k < 3; ++k)
                fan[filled[std::size_t(corner(f, k))]++] = std::int32_t(f);
        // Each side's faces, in order: the first joined to each other one.
        std::vector<std::pair<std::uint64_t, std::int32_t>> bySide;
        bySide.reserve(3 * model.faces.size());
        for (std::size_t f = 0; f < model.faces.size(); ++f)
            for (int k = 0; k < 3; ++k)
                bySide.emplace_back(alignerShellParts::sideKey(corner(f, k), corner(f, (k + 1) % 3)),
                                    std::int32_t(f));
        std::sort(bySide.begin(), bySide.end());
        for (std::size_t i = 0, j = 0; i < bySide.size(); i = j)
            for (j = i + 1; j < bySide.size() && bySide[j].first == bySide[i].first; ++j)
                sides.emplace_back(bySide[i].second, bySide[j].second);
    }

    std::int32_t corner(std::size_t f, int k) const { return same[std::size_t(model.faces[f][k])]; }

    // The corners faces f and g share (up to 3), one of them into at.
    int shared(std::size_t f, std::size_t g, std::int32_t& at) const
    {
        int count = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (corner(f, i) == corner(g, j))
                {
                    at = corner(f, i);
                    ++count;
                }
        return count;
    }

    // The faces round a corner (counted as one with the corners at its place).
    template <typename visit> void around(std::int32_t corner, visit&& each) const
    {
        for (std::uint32_t i = first[std::size_t(corner)]; i < first[std::size_t(corner) + 1]; ++i)
            each(std::size_t(fan[i]));
    }

    // The corners of the shortest way over the model's sides from corner a to corner b, if one is no
    // longer than limit.
    std::vector<std::int32_t> way(std::int32_t a, std::int32_t b, float limit) const
    {
        std::unordered_map<std::int32_t, std::pair<float, std::int32_t>> reached{{a, {0.0f, -1}}};
        using entry = std::pair<float, std::int32_t>;
        std::priority_queue<entry, std::vector<entry>, std::greater<entry>> queue;
        queue.push({0.0f, a});
        while (!queue.empty())
        {
            const auto [length, v] = queue.top();
            queue.pop();
            if (length > reached[v].first)
                continue;
            if (v == b)
            {
                std::vector<std::int32_t> corners;
                for (std::int32_t at = b; at >= 0; at = reached[at].second)
                    corners.push_back(at);
                return corners;
            }
            around(v, [&](std::size_t f) {
                for (int k = 0; k < 3; ++k)
                {
                    const std::int32_t w = corner(f, k);
                    const point d = model.vertices[std::size_t(w)] - model.vertices[std::size_t(v)];
                    const float next = length + std::sqrt(d * d);
                    if (next > limit)
                        continue;
                    const auto found = reached.find(w);
                    if (found == reached.end() || next < found->second.first)
                    {
                        reached[w] = {next, v};
                        queue.push({next, w});
                    }
                }
            });
        }
        return {};
    }

    // Per face its piece (the root face) once the barrier's faces are taken out, -1 on the barrier.
    std::vector<std::int32_t> pieces(const std::vector<char>& barrier) const
    {
        std::vector<std::int32_t> parent(model.faces.size());
        std::iota(parent.begin(), parent.end(), 0);
        for (const auto& [f, g] : sides)
            if (!barrier[std::size_t(f)] && !barrier[std::size_t(g)])
                joinSets(parent, f, g);
        std::vector<std::int32_t> piece(model.faces.size(), -1);
        for (std::size_t f = 0; f < model.faces.size(); ++f)
            if (!barrier[f])
                piece[f] = findRoot(parent, std::int32_t(f));
        return piece;
    }

private:
    const triangleWorkMesh& model;
    std::vector<std::int32_t> same;
    std::vector<std::uint32_t> first;
    std::vector<std::int32_t> fan;
    // Faces that share a side, each with the side's first face.
    std::vector<std::pair<std::int32_t, std::int32_t>> sides;
};

float faceArea(const triangleWorkMesh& model, const triangleWorkMesh::face& f)
{
    const point& a = model.vertices[std::size_t(f[0])];
    const point n = (model.vertices[std::size_t(f[1])] - a).cross(model.vertices[std::size_t(f[2])] - a);
    return 0.5f * std::sqrt(n * n);
}

} // namespace

bool alignerShellParts::validRequest(const triangleWorkMesh& model, const alignerShellRequest& request)
{
    const auto finite = [](const point& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
    if (model.faces.empty() || request.trimLine.size() < 3 || !std::isfinite(request.thickness) ||
        request.thickness <= 0.0f || !std::isfinite(request.clearance) || request.clearance < 0.0f ||
        !std::isfinite(request.gridStep) || !finite(request.occlusal) || request.occlusal * request.occlusal <= 0.0f)
        return false;
    return std::all_of(request.trimLine.begin(), request.trimLine.end(), finite);
}

ALIGNER_SHELL_RESULT alignerShellParts::sides(const triangleWorkMesh& model, const workMeshSurfaceTree& tree,
                                              const std::vector<point>& vertexNormals,
                                              const alignerShellRequest& request, float limit,
                                              std::vector<float>& signedDistance)
{
    const std::size_t n = model.vertices.size();
    // Each vertex's longest side: a side the line crosses has both its ends within it of the line.
    std::vector<float> reach(n, 0.0f);
    double edgeSum = 0.0;
    for (const triangleWorkMesh::face& f : model.faces)
        for (int e = 0; e < 3; ++e)
        {
            const std::int32_t a = f[e], b = f[(e + 1) % 3];
            const point d = model.vertices[std::size_t(a)] - model.vertices[std::size_t(b)];
            const float length = std::sqrt(d * d);
            reach[std::size_t(a)] = std::max(reach[std::size_t(a)], length);
            reach[std::size_t(b)] = std::max(reach[std::size_t(b)], length);
            edgeSum += length;
        }
    const float meanEdge = float(edgeSum / double(3 * model.faces.size()));
    std::vector<std::int32_t> lineFaces;
    const std::vector<point> dense = denseTrimLine(request.trimLine, tree, std::max(1e-3f, meanEdge * 0.5f), lineFaces);
    const trimCurve curve(dense, std::max(limit, meanEdge * 2.0f));

    // The faces the line crosses part the model: each point's face, and where the next point's face shares
    // no side with it, every face round the corners between them; so the barrier is a band of faces
    // joined through their sides.
    const faceRegions regions(model);
    std::vector<char> barrier(model.faces.size(), 0);
    const auto block = [&](std::int32_t corner) { regions.around(corner, [&](std::size_t f) { barrier[f] = 1; }); };
    const auto nearestCorner = [&](std::int32_t f, const point& p) {
        std::int32_t best = regions.corner(std::size_t(f), 0);
        for (int k = 1; k < 3; ++k)
        {
            const std::int32_t c = regions.corner(std::size_t(f), k);
            const point d = model.vertices[std::size_t(c)] - p, e = model.vertices[std::size_t(best)] - p;
            if (d * d < e * e)
                best = c;
        }
        return best;
    };
    // Each point on a face joined to the next point on one.
    std::vector<std::size_t> laid;
    for (std::size_t i = 0; i < dense.size(); ++i)
        if (lineFaces[i] >= 0)
            laid.push_back(i);
    for (std::size_t k = 0; k < laid.size(); ++k)
    {
        const std::size_t i = laid[k], j = laid[(k + 1) % laid.size()];
        const std::int32_t fa = lineFaces[i], fb = lineFaces[j];
        barrier[std::size_t(fa)] = 1;
        std::int32_t at = -1;
        const int common = fb != fa ? regions.shared(std::size_t(fa), std::size_t(fb), at) : 3;
        if (common >= 2)
            continue;
        if (common == 1)
        {
            block(at);
            continue;
        }
        // Faces apart (the line laid onto a crown's overhang and then onto the gum beneath): joined by
        // the shortest way over the surface.
        const point gap = dense[j] - dense[i];
        const std::vector<std::int32_t> w = regions.way(nearestCorner(fa, dense[i]), nearestCorner(fb, dense[j]),
                                                 2.0f + 4.0f * std::sqrt(gap * gap) + 4.0f * meanEdge);
        for (const std::int32_t c : w)
            block(c);
    }
    const std::vector<std::int32_t> piece = regions.pieces(barrier);

    // The crowns: the faces beside the largest piece of the model where it has more than one, else the
    // face holding the vertex farthest along the occlusal direction.
    const std::vector<std::int32_t> modelPieces = facePieces(model);
    std::unordered_map<std::int32_t, std::size_t> pieceSizes;
    for (const std::int32_t p : modelPieces)
        ++pieceSizes[p];
    std::unordered_set<std::int32_t> inside;
    if (pieceSizes.size() > 1)
    {
        const std::int32_t largest = std::max_element(pieceSizes.begin(), pieceSizes.end(), [](const auto& a, const auto& b) {
                                         return a.second < b.second;
                                     })->first;
        // The piece of the fill with the most crown area, and those mostly of crowns (crowns the line
        // does not come near).
        std::unordered_map<std::int32_t, std::pair<double, double>> areas;
        for (std::size_t f = 0; f < model.faces.size(); ++f)
            if (piece[f] >= 0)
            {
                const double area = faceArea(model, model.faces[f]);
                areas[piece[f]].second += area;
                if (modelPieces[f] != largest)
                    areas[piece[f]].first += area;
            }
        std::int32_t most = -1;
        double mostArea = 0.0;
        for (const auto& [p, area] : areas)
        {
            if (area.first > mostArea)
            {
                most = p;
                mostArea = area.first;
            }
            if (area.first > 0.5 * area.second)
                inside.insert(p);
        }
        if (most >= 0)
            inside.insert(most);
    }
    else
    {
        std::int32_t top = -1;
        float height = 0.0f;
        for (std::size_t f = 0; f < model.faces.size(); ++f)
            if (piece[f] >= 0)
                for (int k = 0; k < 3; ++k)
                {
                    const float h = model.vertices[std::size_t(model.faces[f][k])] * request.occlusal;
                    if (top < 0 || h > height)
                    {
                        top = std::int32_t(f);
                        height = h;
                    }
                }
        if (top >= 0)
            inside.insert(piece[std::size_t(top)]);
    }
    // The region is what the crowns reach without crossing the line; a line that leaves (next to) nothing
    // beyond it, or that holds no crown, closes no region.
    double insideArea = 0.0, outsideArea = 0.0, all = 0.0;
    for (std::size_t f = 0; f < model.faces.size(); ++f)
    {
        const double area = faceArea(model, model.faces[f]);
        all += area;
        if (piece[f] >= 0)
            (inside.count(piece[f]) ? insideArea : outsideArea) += area;
    }
    if (!(insideArea > 0.0) || outsideArea < 0.01 * all)
        return ALIGNER_SHELL_TRIM_NOT_CLOSED;

    // Each corner takes the side of the faces round it off the line; a corner of the line's faces alone
    // (or between both sides) the side its offset from the line points to.
    std::vector<signed char> label(n, 0);
    std::vector<char> onFace(n, 0);
    for (std::size_t f = 0; f < model.faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
        {
            const std::size_t v = std::size_t(model.faces[f][k]);
            onFace[v] = 1;
            if (piece[f] < 0)
                continue;
            const signed char side = inside.count(piece[f]) ? 1 : -1;
            label[v] = label[v] == 0 || label[v] == side ? side : 2;
        }
    // The offset's side, which way round the line runs, is told by the corners near it whose side is known.
    std::vector<signed char> offsetSide(n, 0);
    std::vector<float> distance(n, limit);
    // Shared out between threads by runs of vertices, each run counting its own agreements.
    const std::size_t run = 4096;
    std::vector<std::ptrdiff_t> agreements((n + run - 1) / run, 0);
    SYSTEM::forEachPiece(n, run, [&](std::size_t begin, std::size_t end) {
        std::ptrdiff_t& agree = agreements[begin / run];
        for (std::size_t v = begin; v < end; ++v)
        {
            float d = 0.0f, along = 0.0f;
            std::uint32_t segment = 0;
            if (!onFace[v] || !curve.nearest(model.vertices[v], std::max(limit, reach[v]), d, segment, along))
                continue;
            distance[v] = std::min(d, limit);
            if (d > reach[v])
                continue;
            const point across = vertexNormals[v].cross(curve.tangent(segment, along));
            offsetSide[v] = (model.vertices[v] - curve.at(segment, along)) * across >= 0.0f ? 1 : -1;
            if (label[v] == 1 || label[v] == -1)
                agree += offsetSide[v] == label[v] ? 1 : -1;
        }
    });
    const std::ptrdiff_t agree = std::accumulate(agreements.begin(), agreements.end(), std::ptrdiff_t(0));
    const signed char turn = agree >= 0 ? 1 : -1;
    signedDistance.assign(n, 0.0f);
    for (std::size_t v = 0; v < n; ++v)
    {
        if (label[v] == 0 || label[v] == 2)
            label[v] = offsetSide[v] != 0 ? static_cast<signed char>(offsetSide[v] * turn) : 1;
        signedDistance[v] = label[v] > 0 ? distance[v] : -distance[v];
    }
    return ALIGNER_SHELL_DONE;
}

std::vector<std::int32_t> alignerShellParts::facePieces(const triangleWorkMesh& model)
{
    std::vector<std::int32_t> parent(model.vertices.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (const triangleWorkMesh::face& f : model.faces)
        for (int k = 1; k < 3; ++k)
            joinSets(parent, f[0], f[k]);
    std::vector<std::int32_t> pieces(model.faces.size());
    for (std::size_t f = 0; f < model.faces.size(); ++f)
        pieces[f] = findRoot(parent, model.faces[f][0]);
    return pieces;
}

triangleWorkMesh alignerShellParts::keptFaces(const triangleWorkMesh& model, const std::vector<char>& keep)
{
    triangleWorkMesh out;
    std::vector<std::int32_t> renumber(model.vertices.size(), -1);
    for (std::size_t f = 0; f < model.faces.size(); ++f)
    {
        if (!keep[f])
            continue;
        triangleWorkMesh::face g = model.faces[f];
        for (int k = 0; k < 3; ++k)
        {
            std::int32_t& to = renumber[std::size_t(g[k])];
            if (to < 0)
            {
                to = std::int32_t(out.vertices.size());
                out.vertices.push_back(model.vertices[std::size_t(g[k])]);
            }
            g[k] = to;
        }
        out.faces.push_back(g);
    }
    return out;
}

void alignerShellParts::normals(const triangleWorkMesh& model, std::vector<point>& faceNormals,
                                std::vector<point>& vertexNormals)
{
    faceNormals.assign(model.faces.size(), point(0.0f, 0.0f, 0.0f));
    vertexNormals.assign(model.vertices.size(), point(0.0f, 0.0f, 0.0f));
    for (std::size_t f = 0; f < model.faces.size(); ++f)
    {
        const point* c[3] = {&model.vertices[std::size_t(model.faces[f][0])],
                             &model.vertices[std::size_t(model.faces[f][1])],
                             &model.vertices[std::size_t(model.faces[f][2])]};
        const point normal = (*c[1] - *c[0]).cross(*c[2] - *c[0]);
        const float length = std::sqrt(normal * normal);
        if (!(length > 0.0f))
            continue;
        faceNormals[f] = normal / length;
        // Angle-weighted, the pseudo-normal that tells the sides of the surface at a corner.
        for (int k = 0; k < 3; ++k)
        {
            const point u = *c[(k + 1) % 3] - *c[k], w = *c[(k + 2) % 3] - *c[k];
            const float uw = std::sqrt((u * u) * (w * w));
            if (uw > 0.0f)
                vertexNormals[std::size_t(model.faces[f][k])] +=
                    faceNormals[f] * std::acos(std::max(-1.0f, std::min(1.0f, (u * w) / uw)));
        }
    }
}

ALIGNER_SHELL_RESULT trimSides(const triangleWorkMesh& model, const alignerShellRequest& request, float limit,
                               std::vector<float>& signedDistance)
{
    signedDistance.clear();
    if (!alignerShellParts::validRequest(model, request) || !(limit > 0.0f))
        return ALIGNER_SHELL_BAD_INPUT;
    workMeshSurfaceTree tree;
    if (!tree.build(model))
        return ALIGNER_SHELL_BAD_INPUT;
    std::vector<point> faceNormals, vertexNormals;
    alignerShellParts::normals(model, faceNormals, vertexNormals);
    const ALIGNER_SHELL_RESULT result =
        alignerShellParts::sides(model, tree, vertexNormals, request, limit, signedDistance);
    if (result != ALIGNER_SHELL_DONE)
        signedDistance.clear();
    return result;
}

float defaultGridStep(float thickness)
{
    return std::min(0.3f, std::max(0.15f, thickness / 3.0f));
}

unsigned alignerShellsAtOnce(std::size_t modelFaces)
{
    return SYSTEM::tasksWithinMemory(ALIGNER_SHELLS_AT_ONCE,
                                     std::max(ALIGNER_SHELL_PEAK_BYTES, modelFaces * ALIGNER_SHELL_BYTES_PER_FACE));
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
