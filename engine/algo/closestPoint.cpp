#include "engine/algo/closestPoint.h"

#include "engine/math/smallSolvers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

using point = MATH::point3<float>;

point closestPointOnSegment(const point& a, const point& b, const point& p)
{
    const point ab = b - a;
    float t = ((p - a) * ab) / ab.squaredLength();
    if (!(t >= 0.0f)) // also a zero-length segment
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    return a + ab * t;
}

bool decomposeLU3x3(float a[9], std::int32_t pivot[3], float* parity)
{
    float scale[3];
    if (parity)
        *parity = 1.0f;
    for (int i = 0; i < 3; ++i)
    {
        float big = 0.0f;
        for (int j = 0; j < 3; ++j)
            big = std::max(big, std::fabs(a[3 * i + j]));
        if (big == 0.0f)
            return false;
        scale[i] = 1.0f / big;
    }
    for (int j = 0; j < 3; ++j)
    {
        for (int i = 0; i < j; ++i)
        {
            float sum = a[3 * i + j];
            for (int k = 0; k < i; ++k)
                sum -= a[3 * i + k] * a[3 * k + j];
            a[3 * i + j] = sum;
        }
        float big = 0.0f;
        int imax = j;
        for (int i = j; i < 3; ++i)
        {
            float sum = a[3 * i + j];
            for (int k = 0; k < j; ++k)
                sum -= a[3 * i + k] * a[3 * k + j];
            a[3 * i + j] = sum;
            const float merit = scale[i] * std::fabs(sum);
            if (merit > big)
            {
                big = merit;
                imax = i;
            }
        }
        if (imax != j)
        {
            for (int k = 0; k < 3; ++k)
                std::swap(a[3 * imax + k], a[3 * j + k]);
            if (parity)
                *parity = -*parity;
            scale[imax] = scale[j];
        }
        pivot[j] = imax;
        if (a[3 * j + j] == 0.0f)
            return false;
        if (j != 2)
        {
            const float inverse = 1.0f / a[3 * j + j];
            for (int i = j + 1; i < 3; ++i)
                a[3 * i + j] *= inverse;
        }
    }
    return true;
}

point closestPointOnFace(const triangleWorkMesh& mesh, std::int32_t faceIndex, const point& p)
{
    const triangleWorkMesh::face& f = mesh.faces[std::size_t(faceIndex)];
    const point &v0 = mesh.vertices[std::size_t(f[0])], &v1 = mesh.vertices[std::size_t(f[1])],
                &v2 = mesh.vertices[std::size_t(f[2])];
    const point e1 = v1 - v0, e2 = v2 - v0, n = e1.cross(e2);
    float a[9] = {e1.x, e2.x, n.x, e1.y, e2.y, n.y, e1.z, e2.z, n.z};
    std::int32_t pivot[3];
    if (!decomposeLU3x3(a, pivot, nullptr))
        return v0;
    const point rhs = p - v0;
    float x[3] = {rhs.x, rhs.y, rhs.z};
    MATH::solveLU3x3(a, pivot, x);
    if (x[0] >= 0.0f && x[1] >= 0.0f && x[0] + x[1] <= 1.0f)
        return v0 + e1 * x[0] + e2 * x[1];
    const point c01 = closestPointOnSegment(v0, v1, p), c12 = closestPointOnSegment(v1, v2, p),
                c20 = closestPointOnSegment(v2, v0, p);
    const float d01 = (c01 - p).squaredLength(), d12 = (c12 - p).squaredLength(), d20 = (c20 - p).squaredLength();
    if (d01 < d12)
        return d01 < d20 ? c01 : c20;
    return d12 < d20 ? c12 : c20;
}

bool closestPointAndFaceOnMesh(const triangleWorkMesh& mesh, const KDtree* tree, const point& p,
                               float maxSquaredDistance, point& out, std::int32_t& face)
{
    if (!tree || mesh.vertices.empty())
        return false;
    const float* nearest = tree->closest_to_pt(&p.x, maxSquaredDistance, nullptr);
    if (!nearest)
        return false;
    const std::ptrdiff_t offset = nearest - &mesh.vertices[0].x;
    if (offset < 0 || offset % 3 != 0 || std::size_t(offset / 3) >= mesh.vertices.size())
        return false;
    const std::size_t v = std::size_t(offset / 3);
    if (v >= mesh.adjacentFaces.size() || mesh.adjacentFaces[v].empty())
    {
        out = mesh.vertices[v];
        return true;
    }
    float best = FLT_MAX;
    point bestPoint = mesh.vertices[v];
    std::int32_t bestFace = -1;
    for (std::int32_t f : mesh.adjacentFaces[v])
    {
        const point c = closestPointOnFace(mesh, f, p);
        const float d = (c - p).squaredLength();
        if (d < best)
        {
            best = d;
            bestPoint = c;
            bestFace = f;
        }
    }
    if (bestFace < 0)
        return false;
    out = bestPoint;
    face = bestFace;
    return true;
}

bool closestPointOnMesh(const triangleWorkMesh& mesh, const KDtree* tree, const point& p, float maxSquaredDistance,
                        point& out)
{
    std::int32_t face = -1;
    return closestPointAndFaceOnMesh(mesh, tree, p, maxSquaredDistance, out, face);
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
