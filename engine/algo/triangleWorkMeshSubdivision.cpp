#include "engine/algo/triangleWorkMesh.h"

#include <cmath>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

namespace
{
using point = triangleWorkMesh::point;
using index = std::int32_t;

constexpr float TWO_PI = 6.28318530717958647692f;

int cornerOf(const triangleWorkMesh::face& f, index v)
{
    return f[0] == v ? 0 : f[1] == v ? 1 : f[2] == v ? 2 : -1;
}

// The corner of f that is neither a nor b.
index thirdCorner(const triangleWorkMesh::face& f, index a, index b)
{
    for (int k = 0; k < 3; ++k)
        if (f[k] != a && f[k] != b)
            return f[k];
    return f[0];
}

// The stencil weights round an extraordinary vertex of valence n; false when the regular rule is
// to be used instead.
bool stencilWeights(int scheme, int n, std::vector<float>& w)
{
    w.clear();
    if (scheme == 3)
    {
        if (n <= 3)
            return false;
        if (n == 4)
            w = {0.3828125f, 0.125f, 0.0078125f, 0.125f};
        else if (n == 5)
            w = {0.39452881f, 0.12152670f, 0.010747290f, 0.010747290f, 0.12152670f};
        else
        {
            const float e = 0.375f + 0.25f * std::cos(TWO_PI / float(n));
            const float f = 2.0f * e * e * e / ((1.0f - e) * float(n));
            for (int i = 0; i < n; ++i)
            {
                const float c = std::cos(TWO_PI * float(i) / float(n));
                const float g = 1.0f / e - 1.5f + c;
                w.push_back((c + 1.0f) * f * g * g);
            }
        }
        return true;
    }
    if (n <= 2)
        return false;
    if (n == 3)
        w = {5.0f / 12.0f, -1.0f / 12.0f, -1.0f / 12.0f};
    else if (n == 4)
        w = {0.375f, 0.0f, -0.125f, 0.0f};
    else if (n == 5)
        w = {0.35f, 0.0309017f, -0.0809017f, -0.0809017f, 0.0309017f};
    else
        for (int i = 0; i < n; ++i)
        {
            const float c = std::cos(TWO_PI * float(i) / float(n));
            w.push_back((c * c + c - 0.25f) / float(n));
        }
    return true;
}
} // namespace

float triangleWorkMesh::evenVertexWeight(int scheme, int n)
{
    // One interior contribution only (broken adjacency): the vertex stays where it is.
    if (n == 0 && scheme != 1)
        return 1.0f;
    switch (n)
    {
    case 3: return scheme == 1 ? 0.3438f : 0.4375f;
    case 4: return scheme == 1 ? 0.4625f : scheme == 2 ? 0.515625f : 0.5f;
    case 5: return scheme == 1 ? 0.5625f : scheme == 2 ? 0.5795339f : 0.545466f;
    case 6: return 0.625f;
    default: break;
    }
    if (scheme == 1)
        return 0.625f;
    const double a = 0.375 + 0.25 * std::cos(2.0 * 3.14159265358979323846 / double(n));
    if (scheme == 2)
        return float(0.375 + a * a);
    return float(1.0 - ((5.0 * a - 8.0) * a + 4.0) * a / (2.0 * (1.0 - a)) + a * a);
}

void triangleWorkMesh::addEdgeVertex(int scheme, index t, int e)
{
    const face& ft = faces[std::size_t(t)];
    const index o = ft[e], u = ft[(e + 1) % 3], w = ft[(e + 2) % 3];
    const index b = acrossEdge[std::size_t(t)][e];
    const point &pu = vertices[std::size_t(u)], &pw = vertices[std::size_t(w)];
    const point mid = (pu + pw) * 0.5f;
    const auto& P = [this](index v) -> const point& { return vertices[std::size_t(v)]; };
    // Wing vertex of face f opposite its corner x, or the reflection of x through that edge.
    const auto wing = [&](index f, index x) {
        const face& g = faces[std::size_t(f)];
        const int k = cornerOf(g, x);
        const index across = acrossEdge[std::size_t(f)][k];
        const index p = g[(k + 1) % 3], q = g[(k + 2) % 3];
        if (across < 0)
            return P(p) + P(q) - P(x);
        return P(thirdCorner(faces[std::size_t(across)], p, q));
    };
    // Mean of the ends of the border edges of the faces round x.
    const auto borderMean = [&](index x) {
        point sum(0.0f, 0.0f, 0.0f);
        int count = 0;
        for (index f : adjacentFaces[std::size_t(x)])
            for (int k = 0; k < 3; ++k)
                if (acrossEdge[std::size_t(f)][k] < 0)
                {
                    const face& g = faces[std::size_t(f)];
                    sum += P(g[(k + 1) % 3]) + P(g[(k + 2) % 3]);
                    count += 2;
                }
        return count ? sum / float(count) : P(x);
    };
    point result = mid;
    if (scheme != 0)
    {
        if (b < 0)
        {
            if (scheme >= 4)
                result = mid * 1.5f - (borderMean(u) + borderMean(w)) * 0.25f;
        }
        else
        {
            const index d = thirdCorner(faces[std::size_t(b)], u, w);
            const point loop = (pu + pw) * 0.375f + (P(o) + P(d)) * 0.125f;
            const point butterfly = mid + (P(o) + P(d)) * 0.125f -
                                    (wing(t, w) + wing(t, u) + wing(b, u) + wing(b, w)) * 0.0625f;
            const point regular = scheme <= 3 ? loop : butterfly;
            result = regular;
            if (scheme == 3 || scheme == 5)
            {
                // The stencil round x walked from face start; false when the walk fails.
                std::vector<float> weights;
                const auto stencil = [&](index x, index other, index start, point& out) {
                    const int n = int(adjacentFaces[std::size_t(x)].size());
                    if (!stencilWeights(scheme, n, weights))
                        return false;
                    std::vector<index> ring{other};
                    index f = start, previous = other;
                    for (int step = 1; step <= n; ++step)
                    {
                        const face& g = faces[std::size_t(f)];
                        const index next = thirdCorner(g, x, previous);
                        if (step < n)
                            ring.push_back(next);
                        const index across = acrossEdge[std::size_t(f)][cornerOf(g, previous)];
                        if (across < 0)
                            return false;
                        f = across;
                        previous = next;
                    }
                    if (f != start)
                        return false;
                    float total = 0.0f;
                    point sum(0.0f, 0.0f, 0.0f);
                    for (int i = 0; i < n; ++i)
                    {
                        total += weights[std::size_t(i)];
                        sum += P(ring[std::size_t(i)]) * weights[std::size_t(i)];
                    }
                    out = P(x) * (1.0f - total) + sum;
                    return true;
                };
                const bool regularU = adjacentFaces[std::size_t(u)].size() == 6;
                const bool regularW = adjacentFaces[std::size_t(w)].size() == 6;
                point su, sw;
                if (!regularU && !regularW)
                {
                    if (stencil(u, w, t, su) && stencil(w, u, b, sw))
                        result = (su + sw) * 0.5f;
                }
                else if (!regularU)
                {
                    if (stencil(u, w, t, su))
                        result = su;
                }
                else if (!regularW && stencil(w, u, b, sw))
                    result = sw;
            }
        }
    }
    vertices.push_back(result);
}

void triangleWorkMesh::subdivide(int scheme)
{
    if (scheme < 0 || scheme > 5)
        return;
    flags.clear();
    normals.clear();
    principalDirection1.clear();
    principalDirection2.clear();
    principalCurvature1.clear();
    principalCurvature2.clear();
    curvatureExtras.clear();
    clearDerived();
    ensureFaces();
    strips.clear();
    grid.clear();
    gridWidth = gridHeight = -1;
    computeFaceFaceAdjacency();
    computeAdjacentFaces();

    const std::size_t oldVertices = vertices.size(), oldFaces = faces.size();
    vertices.reserve(oldVertices + oldFaces * 3 / 2 + 3);
    std::vector<std::array<index, 3>> edgeVertex(oldFaces, {{-1, -1, -1}});
    for (std::size_t t = 0; t < oldFaces; ++t)
        for (int e = 0; e < 3; ++e)
        {
            if (edgeVertex[t][e] != -1)
                continue;
            const index b = acrossEdge[t][e];
            int slot = -1;
            if (b >= 0)
                for (int j = 0; j < 3; ++j)
                    if (acrossEdge[std::size_t(b)][j] == index(t))
                        slot = j;
            if (slot >= 0 && edgeVertex[std::size_t(b)][slot] != -1)
            {
                edgeVertex[t][e] = edgeVertex[std::size_t(b)][slot];
                continue;
            }
            const index id = index(vertices.size());
            addEdgeVertex(scheme, index(t), e);
            edgeVertex[t][e] = id;
            if (slot >= 0)
                edgeVertex[std::size_t(b)][slot] = id;
            const std::size_t u = std::size_t(faces[t][(e + 1) % 3]), w = std::size_t(faces[t][(e + 2) % 3]);
            if (!colors.empty())
                colors.push_back((colors[u] + colors[w]) * 0.5f);
            if (!confidences.empty())
                confidences.push_back((confidences[u] + confidences[w]) * 0.5f);
        }

    if (scheme >= 1 && scheme <= 3)
        for (std::size_t v = 0; v < oldVertices && v < adjacentFaces.size(); ++v)
        {
            point border(0.0f, 0.0f, 0.0f), interior(0.0f, 0.0f, 0.0f);
            int borders = 0, interiors = 0;
            for (index f : adjacentFaces[v])
            {
                const face& g = faces[std::size_t(f)];
                const int k = cornerOf(g, index(v));
                for (int side : {1, 2})
                {
                    const index neighbour = g[(k + side) % 3];
                    // The edge v-neighbour lies opposite the face's third corner.
                    const bool open = acrossEdge[std::size_t(f)][(k + 3 - side) % 3] < 0;
                    if (open)
                    {
                        border += vertices[std::size_t(neighbour)];
                        ++borders;
                    }
                    else
                    {
                        interior += vertices[std::size_t(neighbour)];
                        ++interiors;
                    }
                }
            }
            point& p = vertices[v];
            if (borders > 0)
                p = p * 0.75f + border / float(borders) * 0.25f;
            else if (interiors > 0)
            {
                const float w = evenVertexWeight(scheme, interiors / 2);
                p = p * w + interior / float(interiors) * (1.0f - w);
            }
        }

    adjacentFaces.clear();
    acrossEdge.clear();
    faces.reserve(oldFaces * 4);
    for (std::size_t i = 0; i < oldFaces; ++i)
    {
        const face f = faces[i];
        const index ma = edgeVertex[i][0], mb = edgeVertex[i][1], mc = edgeVertex[i][2];
        faces.push_back({{f[0], mc, mb}});
        faces.push_back({{f[1], ma, mc}});
        faces.push_back({{f[2], mb, ma}});
        faces[i] = {{ma, mb, mc}};
    }
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
