#include "engine/algo/alignerShell.h"

#include "engine/algo/KDtree.h"
#include "engine/algo/alignerShellParts.h"
#include "engine/algo/workMeshSurfaceTree.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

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

std::int32_t findRoot(std::vector<std::int32_t>& parent, std::int32_t v)
{
    while (parent[std::size_t(v)] != v)
    {
        parent[std::size_t(v)] = parent[std::size_t(parent[std::size_t(v)])];
        v = parent[std::size_t(v)];
    }
    return v;
}

void join(std::vector<std::int32_t>& parent, std::int32_t a, std::int32_t b)
{
    a = findRoot(parent, a);
    b = findRoot(parent, b);
    if (a != b)
        parent[std::size_t(std::max(a, b))] = std::min(a, b);
}

// The trim line through its points, closed, cut into pieces no longer than spacing and laid onto the model.
std::vector<point> denseTrimLine(const std::vector<point>& line, const workMeshSurfaceTree& tree, float spacing)
{
    std::vector<point> dense;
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
            dense.push_back(tree.closestPoint(p, 0.0f, onModel, face) ? onModel : p);
        }
    }
    return dense;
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
    const std::vector<point> dense = denseTrimLine(request.trimLine, tree, std::max(1e-3f, meanEdge * 0.5f));
    const trimCurve curve(dense, std::max(limit, meanEdge * 2.0f));

    // Near the line each vertex takes the side its offset from the line points to; the rest join up
    // into pieces that the line does not cross.
    std::vector<signed char> label(n, 0);
    std::vector<float> distance(n, limit);
    for (std::size_t v = 0; v < n; ++v)
    {
        float d = 0.0f, along = 0.0f;
        std::uint32_t segment = 0;
        const float radius = std::max(limit, reach[v]);
        if (!curve.nearest(model.vertices[v], radius, d, segment, along))
            continue;
        distance[v] = std::min(d, limit);
        if (d > reach[v])
            continue;
        const point across = vertexNormals[v].cross(curve.tangent(segment, along));
        label[v] = (model.vertices[v] - curve.at(segment, along)) * across >= 0.0f ? 1 : -1;
    }
    std::vector<std::int32_t> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    for (const triangleWorkMesh::face& f : model.faces)
        for (int e = 0; e < 3; ++e)
        {
            const std::int32_t a = f[e], b = f[(e + 1) % 3];
            if (!label[std::size_t(a)] && !label[std::size_t(b)])
                join(parent, a, b);
        }
    // Per piece the near labels it touches.
    std::unordered_map<std::int32_t, std::array<std::size_t, 2>> touches;
    for (const triangleWorkMesh::face& f : model.faces)
        for (int e = 0; e < 3; ++e)
            for (int flip = 0; flip < 2; ++flip)
            {
                const std::int32_t a = f[(e + flip) % 3], b = f[(e + 1 - flip) % 3];
                if (!label[std::size_t(a)] && label[std::size_t(b)])
                    ++touches[findRoot(parent, a)][label[std::size_t(b)] > 0 ? 0 : 1];
            }
    std::unordered_map<std::int32_t, signed char> pieceLabel;
    for (const auto& [root, count] : touches)
    {
        const std::size_t fewer = std::min(count[0], count[1]), all = count[0] + count[1];
        // A piece met from both sides: the line leaves a way round.
        if (fewer >= 2 && fewer * 10 > all)
            return ALIGNER_SHELL_TRIM_NOT_CLOSED;
        pieceLabel[root] = count[0] >= count[1] ? 1 : -1;
    }
    bool untouched = false;
    for (std::size_t v = 0; v < n; ++v)
        if (!label[v])
        {
            const auto found = pieceLabel.find(findRoot(parent, std::int32_t(v)));
            if (found != pieceLabel.end())
                label[v] = found->second;
            else
                untouched = true;
        }
    if (untouched)
    {
        // Pieces the line never comes near (a crown of its own, say) take the side of the labelled
        // vertices nearest to them.
        std::vector<float> coordinates;
        std::vector<signed char> labelled;
        for (std::size_t v = 0; v < n; ++v)
            if (label[v])
            {
                coordinates.insert(coordinates.end(), {model.vertices[v].x, model.vertices[v].y, model.vertices[v].z});
                labelled.push_back(label[v]);
            }
        if (labelled.empty())
            return ALIGNER_SHELL_TRIM_NOT_CLOSED;
        KDtree labelledTree;
        labelledTree.build(coordinates.data(), std::int32_t(labelled.size()));
        std::unordered_map<std::int32_t, std::ptrdiff_t> votes;
        for (std::size_t v = 0; v < n; ++v)
            if (!label[v])
                if (const float* hit = labelledTree.closest_to_pt(&model.vertices[v].x, 0.0f, nullptr))
                    votes[findRoot(parent, std::int32_t(v))] += labelled[std::size_t(hit - coordinates.data()) / 3];
        for (std::size_t v = 0; v < n; ++v)
            if (!label[v])
                label[v] = votes[findRoot(parent, std::int32_t(v))] >= 0 ? 1 : -1;
    }
    // The side holding the vertex farthest along the occlusal direction is the crowns'.
    std::size_t top = 0;
    bool used = false;
    std::vector<char> onFace(n, 0);
    for (const triangleWorkMesh::face& f : model.faces)
        for (int k = 0; k < 3; ++k)
            onFace[std::size_t(f[k])] = 1;
    for (std::size_t v = 0; v < n; ++v)
        if (onFace[v] && (!used || model.vertices[v] * request.occlusal > model.vertices[top] * request.occlusal))
        {
            top = v;
            used = true;
        }
    const signed char crowns = label[top];
    std::size_t kept = 0, other = 0;
    signedDistance.assign(n, 0.0f);
    for (std::size_t v = 0; v < n; ++v)
    {
        const bool inside = label[v] == crowns;
        signedDistance[v] = inside ? distance[v] : -distance[v];
        if (onFace[v])
            ++(inside ? kept : other);
    }
    return kept && other ? ALIGNER_SHELL_DONE : ALIGNER_SHELL_TRIM_NOT_CLOSED;
}

std::vector<std::int32_t> alignerShellParts::facePieces(const triangleWorkMesh& model)
{
    std::vector<std::int32_t> parent(model.vertices.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (const triangleWorkMesh::face& f : model.faces)
        for (int k = 1; k < 3; ++k)
            join(parent, f[0], f[k]);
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

} // namespace ALGO
} // namespace MESH
} // namespace RIR
