#include "engine/algo/bilateralSmoothing.h"

#include "engine/algo/triangleWorkMesh.h"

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

point unitNormalOr(const point& p0, const point& p1, const point& p2, const point& fallback)
{
    const point n = (p1 - p0).cross(p2 - p0);
    const float length = n.length();
    return length > 0.0f && std::isfinite(length) ? n * (1.0f / length) : fallback;
}

// exp(-x / 2) inside the window x < 9, else 0; a NaN (zero distance over a zero width) is outside.
float windowWeight(float x)
{
    return x < 9.0f ? std::exp(-0.5f * x) : 0.0f;
}

} // namespace

void triangleWorkMesh::bilateralFilter(float spatialWidth, float rangeWidth)
{
    ensureFaces();
    computeFaceFaceAdjacency();
    if (flags.size() != faces.size())
        flags.resize(faces.size(), 0);
    std::vector<point> temp(vertices.size(), point(0.0f, 0.0f, 0.0f));
    const float halfWidth = spatialWidth / 2.0f;
    const float mollifyFactor = 1.0f / (halfWidth * halfWidth);
    const float spatialFactor = 1.0f / (spatialWidth * spatialWidth);
    const float rangeFactor = 1.0f / (rangeWidth * rangeWidth);
    for (std::size_t v = 0; v < vertices.size(); ++v)
        filterVertex(std::int32_t(v), mollifyFactor, 0.0f, true, temp);
    for (std::size_t v = 0; v < vertices.size(); ++v)
        filterVertex(std::int32_t(v), spatialFactor, rangeFactor, false, temp);
}

void triangleWorkMesh::filterVertex(std::int32_t v, float spatialFactor, float rangeFactor, bool mollify,
                                    std::vector<point>& temp)
{
    computeFaceFaceAdjacency();
    if (flags.size() != faces.size())
        flags.resize(faces.size(), 0);
    const std::size_t vi = std::size_t(v);
    const point q = vertices[vi];
    point& out = mollify ? temp[vi] : vertices[vi];
    if (++flagCurrent == 0)
    {
        std::fill(flags.begin(), flags.end(), 0u);
        flagCurrent = 1;
    }
    if (adjacentFaces[vi].empty())
    {
        out = q;
        return;
    }
    point sum(0.0f, 0.0f, 0.0f);
    float total = 0.0f;
    std::vector<std::int32_t> stack(adjacentFaces[vi].begin(), adjacentFaces[vi].end());
    while (!stack.empty())
    {
        const std::size_t g = std::size_t(stack.back());
        stack.pop_back();
        if (flags[g] == flagCurrent)
            continue;
        flags[g] = flagCurrent;
        const face& f = faces[g];
        const point &p0 = vertices[std::size_t(f[0])], &p1 = vertices[std::size_t(f[1])],
                    &p2 = vertices[std::size_t(f[2])];
        const point c = (p0 + p1 + p2) / 3.0f;
        float w = windowWeight((c - q).squaredLength() * spatialFactor);
        if (w == 0.0f)
            continue;
        w *= 0.5f * (p1 - p0).cross(p2 - p0).length();
        point contribution = c;
        if (!mollify)
        {
            const point n = unitNormalOr(temp[std::size_t(f[0])], temp[std::size_t(f[1])], temp[std::size_t(f[2])],
                                         point(1.0f, 0.0f, 0.0f));
            contribution = q - n * ((q - c).dot(n));
            w *= windowWeight((contribution - q).squaredLength() * rangeFactor);
            if (w == 0.0f)
                continue;
        }
        sum += contribution * w;
        total += w;
        for (int e = 0; e < 3; ++e)
        {
            const std::int32_t across = acrossEdge[g][std::size_t(e)];
            if (across >= 0 && flags[std::size_t(across)] != flagCurrent)
                stack.push_back(across);
        }
    }
    out = total != 0.0f ? sum / total : q;
}

namespace SMOOTHING
{

void computeBilateralSmooth(const meshInterface& mesh, float a, float b, std::vector<MATH::point3<float>>& result,
                            SYSTEM::callBack*)
{
    triangleWorkMesh work;
    work.loadPositionsAndFaces(mesh);
    const float s = work.medianEdgeLength();
    std::printf("bilateral smoothing %g\n", double(s));
    work.bilateralFilter(a * s, b * s);
    std::printf("done\n");
    result.assign(work.vertices.begin(), work.vertices.end());
    std::printf("done\n");
}

} // namespace SMOOTHING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
