#include "engine/algo/KDtree.h"
#include "engine/algo/lcgState.h"
#include "engine/algo/triangleWorkMesh.h"
#include "engine/math/smallSolvers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

namespace
{

using point = triangleWorkMesh::point;

// Index of corner v in f, -1 when f has no such corner.
int cornerOf(const triangleWorkMesh::face& f, std::int32_t v)
{
    return f[0] == v ? 0 : f[1] == v ? 1 : f[2] == v ? 2 : -1;
}

// The normal of a point from its up to 12 nearest neighbours: the eigenvector of the smallest
// eigenvalue of the scatter about the point, facing +z.
point pointSetNormal(const triangleWorkMesh& mesh, const KDtree& tree, std::size_t i)
{
    const float* base = &mesh.vertices[0].x;
    KDtree::NotInSet taken(base);
    taken.indices.insert(std::int32_t(3 * i));
    std::vector<std::size_t> collected{i};
    for (int k = 0; k < 12; ++k)
    {
        const float* q = tree.closest_to_pt(&mesh.vertices[i].x, 0.0f, &taken);
        if (!q)
            break;
        taken.indices.insert(std::int32_t(q - base));
        collected.push_back(std::size_t((q - base) / 3));
    }
    if (collected.size() <= 3)
    {
        std::printf("Warning: not enough points for vertex %d\n", int(i));
        return point(0.0f, 0.0f, 1.0f);
    }
    float c[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t k = 1; k < collected.size(); ++k)
    {
        const point d = mesh.vertices[collected[k]] - mesh.vertices[i];
        for (int r = 0; r < 3; ++r)
            for (int s = 0; s < 3; ++s)
                c[3 * r + s] += d[r] * d[s];
    }
    float values[3];
    MATH::symmetricEigen3x3(c, values);
    point n(c[0], c[3], c[6]);
    return n.z < 0.0f ? -n : n;
}

} // namespace

void triangleWorkMesh::computeVertexNormals()
{
    computeVertexNormals(std::vector<char>(vertices.size(), 1));
}

void triangleWorkMesh::computeVertexNormals(const std::vector<char>& wanted)
{
    if (normals.size() == vertices.size())
        return;
    ensureFaces();
    normals.assign(vertices.size(), point(0.0f, 0.0f, 0.0f));
    const auto isWanted = [&](std::int32_t v) { return std::size_t(v) < wanted.size() && wanted[std::size_t(v)]; };
    const auto normalise = [](point& n) {
        const float length = n.length();
        n = length > 0.0f && std::isfinite(length) ? n * (1.0f / length) : point(1.0f, 0.0f, 0.0f);
    };
    if (!faces.empty())
    {
        for (const face& f : faces)
        {
            const bool w0 = isWanted(f[0]), w1 = isWanted(f[1]), w2 = isWanted(f[2]);
            if (!w0 && !w1 && !w2)
                continue;
            const point &p0 = vertices[std::size_t(f[0])], &p1 = vertices[std::size_t(f[1])],
                        &p2 = vertices[std::size_t(f[2])];
            const point a = p0 - p1, b = p1 - p2, c = p2 - p0;
            const float l2a = a.squaredLength(), l2b = b.squaredLength(), l2c = c.squaredLength();
            const point n = a.cross(b);
            if (w0)
                normals[std::size_t(f[0])] += n * (1.0f / (l2c * l2a));
            if (w1)
                normals[std::size_t(f[1])] += n * (1.0f / (l2b * l2a));
            if (w2)
                normals[std::size_t(f[2])] += n * (1.0f / (l2c * l2b));
        }
        for (std::size_t v = 0; v < normals.size(); ++v)
            if (isWanted(std::int32_t(v)))
                normalise(normals[v]);
        return;
    }
    if (!vertices.empty())
    {
        const KDtree tree(*this);
        for (std::size_t i = 0; i < vertices.size(); ++i)
            normals[i] = pointSetNormal(*this, tree, i);
    }
    for (point& n : normals)
        normalise(n);
}

float triangleWorkMesh::medianEdgeLength()
{
    ensureFaces();
    const std::size_t count = faces.size();
    if (count == 0)
        return 0.0f;
    const std::size_t samples = std::min<std::size_t>(count / 2, 333);
    std::vector<float> lengths;
    lengths.reserve(3 * std::max<std::size_t>(samples, 1));
    auto addFace = [&](const face& f) {
        for (int k = 0; k < 3; ++k)
            lengths.push_back((vertices[std::size_t(f[k])] - vertices[std::size_t(f[(k + 1) % 3])]).squaredLength());
    };
    for (std::size_t s = 0; s < samples; ++s)
        addFace(faces[medianEdgeLengthRandom().next() % std::uint32_t(count)]);
    if (samples == 0)
        addFace(faces[0]); // a single face: its own median edge
    const std::size_t middle = lengths.size() / 2;
    std::nth_element(lengths.begin(), lengths.begin() + std::ptrdiff_t(middle), lengths.end());
    return std::sqrt(lengths[middle]);
}

void triangleWorkMesh::buildStrips()
{
    if (faces.empty() || !strips.empty())
        return;
    computeFaceFaceAdjacency();
    const std::size_t count = faces.size();
    // Free neighbours of each face; -1 once the face is in a strip.
    std::vector<signed char> state(count);
    std::vector<std::int32_t> candidates;
    for (std::size_t i = 0; i < count; ++i)
    {
        state[i] = static_cast<signed char>((acrossEdge[i][0] != -1) + (acrossEdge[i][1] != -1) + (acrossEdge[i][2] != -1));
        if (state[i] == 1)
            candidates.push_back(std::int32_t(i));
    }
    std::vector<std::int32_t> list;
    list.reserve(2 * count);
    auto take = [&](std::int32_t f) {
        state[std::size_t(f)] = -1;
        for (int j = 0; j < 3; ++j)
        {
            const std::int32_t n = acrossEdge[std::size_t(f)][j];
            if (n == -1)
                continue;
            if (state[std::size_t(n)] > 0)
                --state[std::size_t(n)];
            if (state[std::size_t(n)] == 1)
                candidates.push_back(n);
        }
    };
    auto isFree = [&](std::int32_t f) { return f != -1 && state[std::size_t(f)] >= 0; };
    for (std::size_t cursor = 0; cursor < count;)
    {
        std::int32_t f;
        if (candidates.empty())
            f = std::int32_t(cursor++);
        else
        {
            f = candidates.back();
            candidates.pop_back();
        }
        if (state[std::size_t(f)] < 0)
            continue;
        const face& start = faces[std::size_t(f)];
        if (state[std::size_t(f)] == 0)
        {
            list.insert(list.end(), {start[0], start[1], start[2], -1});
            state[std::size_t(f)] = -1;
            continue;
        }
        int score[3];
        for (int e = 0; e < 3; ++e)
        {
            score[e] = 0;
            const std::int32_t n = acrossEdge[std::size_t(f)][e];
            if (!isFree(n))
                continue;
            ++score[e];
            const int nextEdge = cornerOf(faces[std::size_t(n)], start[(e + 1) % 3]);
            const std::int32_t nn = nextEdge < 0 ? -1 : acrossEdge[std::size_t(n)][nextEdge];
            if (!isFree(nn))
                continue;
            ++score[e];
            if (state[std::size_t(n)] == 2)
                ++score[e];
        }
        const int bestScore = std::max(score[0], std::max(score[1], score[2]));
        const int best = score[0] == bestScore ? 0 : score[1] == bestScore ? 1 : 2;
        std::int32_t older = start[best], newer = start[(best + 1) % 3], next = start[(best + 2) % 3];
        int direction = 1;
        list.push_back(older);
        list.push_back(newer);
        while (true)
        {
            list.push_back(next);
            take(f);
            const int opposite = cornerOf(faces[std::size_t(f)], older);
            f = opposite < 0 ? -1 : acrossEdge[std::size_t(f)][opposite];
            if (!isFree(f))
                break;
            older = newer;
            newer = next;
            const int at = cornerOf(faces[std::size_t(f)], older);
            next = faces[std::size_t(f)][(at + 3 + direction) % 3];
            direction = -direction;
        }
        list.push_back(-1);
    }
    // p q r -1 s t u v -1 becomes 3 p q r 4 s t u v.
    strips.reserve(list.size());
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == -1)
        {
            strips.push_back(std::int32_t(i - runStart));
            strips.insert(strips.end(), list.begin() + std::ptrdiff_t(runStart), list.begin() + std::ptrdiff_t(i));
            runStart = i + 1;
        }
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
