#include "engine/algo/curvature.h"

#include "engine/algo/triangleWorkMesh.h"
#include "engine/io/ioProgress.h"
#include "engine/math/smallSolvers.h"
#include "engine/mesh/meshInterface.h"

#include <cmath>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace SURFACE
{

namespace
{
using vec = MATH::point3<float>;

// Unit length; a zero vector becomes (1, 0, 0).
vec unit(const vec& v)
{
    const float l = std::sqrt(v * v);
    return l == 0.0f ? vec(1, 0, 0) : v * (1.0f / l);
}

// The frame (u, v) turned about their common perpendicular so that its normal becomes n.
void rotateCoordinateSystem(vec& u, vec& v, const vec& n)
{
    const vec oldNormal = u.cross(v);
    const float d = oldNormal * n;
    if (d <= -1.0f)
    {
        u = u * -1.0f;
        v = v * -1.0f;
        return;
    }
    const vec perp = n - oldNormal * d;
    const vec dperp = (oldNormal + n) * (1.0f / (1.0f + d));
    u -= dperp * (u * perp);
    v -= dperp * (v * perp);
}

// The tensor (ku, kuv, kv) of frame (ou, ov) expressed in frame (nu, nv).
void projectCurvatureTensor(const vec& ou, const vec& ov, float ku, float kuv, float kv, const vec& nu,
                            const vec& nv, float& outU, float& outUV, float& outV)
{
    vec ru = nu, rv = nv;
    rotateCoordinateSystem(ru, rv, ou.cross(ov));
    const float a1 = ru * ou, b1 = ru * ov, a2 = rv * ou, b2 = rv * ov;
    outU = ku * a1 * a1 + kuv * (2.0f * a1 * b1) + kv * b1 * b1;
    outUV = ku * a1 * a2 + kuv * (a1 * b2 + a2 * b1) + kv * b1 * b2;
    outV = ku * a2 * a2 + kuv * (2.0f * a2 * b2) + kv * b2 * b2;
}

// Principal curvatures (larger magnitude first) and directions of the tensor in frame (ou, ov).
void diagonalizeCurvature(const vec& ou, const vec& ov, float ku, float kuv, float kv, const vec& n, vec& d1,
                          vec& d2, float& k1, float& k2)
{
    vec ru = ou, rv = ov;
    rotateCoordinateSystem(ru, rv, n);
    float c = 1.0f, s = 0.0f, tt = 0.0f;
    if (kuv != 0.0f)
    {
        const float h = 0.5f * (kv - ku) / kuv;
        tt = h < 0.0f ? 1.0f / (h - std::sqrt(1.0f + h * h)) : 1.0f / (h + std::sqrt(1.0f + h * h));
        c = 1.0f / std::sqrt(1.0f + tt * tt);
        s = tt * c;
    }
    k1 = ku - tt * kuv;
    k2 = kv + tt * kuv;
    if (std::fabs(k1) >= std::fabs(k2))
        d1 = ru * c - rv * s;
    else
    {
        std::swap(k1, k2);
        d1 = ru * s + rv * c;
    }
    d2 = n.cross(d1);
}

} // namespace

curvatureDescriptor::curvatureDescriptor(const std::vector<MATH::point3<float>>& direction1,
                                         const std::vector<MATH::point3<float>>& direction2,
                                         const std::vector<float>& curvature1, const std::vector<float>& curvature2)
    : principalDirection1(direction1), principalDirection2(direction2), principalCurvature1(curvature1),
      principalCurvature2(curvature2)
{
}

void curvatureDescriptor::resize(unsigned n)
{
    principalDirection1.resize(n, vec(0, 0, 0));
    principalDirection2.resize(n, vec(0, 0, 0));
    principalCurvature1.resize(n, 0.0f);
    principalCurvature2.resize(n, 0.0f);
}

void curvatureDescriptor::clear()
{
    std::vector<MATH::point3<float>>().swap(principalDirection1);
    std::vector<MATH::point3<float>>().swap(principalDirection2);
    std::vector<float>().swap(principalCurvature1);
    std::vector<float>().swap(principalCurvature2);
}

void cornerAreas(const vec& p0, const vec& p1, const vec& p2, float c[3])
{
    const vec e0 = p2 - p1, e1 = p0 - p2, e2 = p1 - p0;
    const float area = 0.5f * std::sqrt(e0.cross(e1) * e0.cross(e1));
    const float l0 = e0 * e0, l1 = e1 * e1, l2 = e2 * e2;
    const float ew0 = l0 * (l1 + l2 - l0), ew1 = l1 * (l2 + l0 - l1), ew2 = l2 * (l0 + l1 - l2);
    if (ew0 <= 0.0f)
    {
        c[1] = -0.25f * l2 * area / (e0 * e2);
        c[2] = -0.25f * l1 * area / (e0 * e1);
        c[0] = area - c[1] - c[2];
    }
    else if (ew1 <= 0.0f)
    {
        c[2] = -0.25f * l0 * area / (e1 * e0);
        c[0] = -0.25f * l2 * area / (e1 * e2);
        c[1] = area - c[2] - c[0];
    }
    else if (ew2 <= 0.0f)
    {
        c[0] = -0.25f * l1 * area / (e2 * e1);
        c[1] = -0.25f * l0 * area / (e2 * e0);
        c[2] = area - c[0] - c[1];
    }
    else
    {
        const float s = 0.5f * area / (ew0 + ew1 + ew2);
        c[0] = s * (ew1 + ew2);
        c[1] = s * (ew2 + ew0);
        c[2] = s * (ew0 + ew1);
    }
}

namespace
{

// Corner areas of every face and their sums per vertex, unless the point areas are there.
void computePointAreas(triangleWorkMesh& mesh)
{
    if (mesh.pointAreas.size() == mesh.vertices.size())
        return;
    mesh.ensureFaces();
    mesh.pointAreas.assign(mesh.vertices.size(), 0.0f);
    mesh.cornerAreas.resize(mesh.faces.size());
    for (std::size_t f = 0; f < mesh.faces.size(); ++f)
    {
        const triangleWorkMesh::face& c = mesh.faces[f];
        float areas[3];
        cornerAreas(mesh.vertices[std::size_t(c[0])], mesh.vertices[std::size_t(c[1])],
                    mesh.vertices[std::size_t(c[2])], areas);
        mesh.cornerAreas[f] = vec(areas[0], areas[1], areas[2]);
        for (int k = 0; k < 3; ++k)
            mesh.pointAreas[std::size_t(c[k])] += areas[k];
    }
}

// Principal curvatures and directions of every vertex, unless they are there.
void computeCurvatures(triangleWorkMesh& mesh)
{
    const std::size_t vn = mesh.vertices.size();
    if (mesh.principalCurvature1.size() == vn)
        return;
    mesh.ensureFaces();
    mesh.computeVertexNormals();
    computePointAreas(mesh);
    const std::vector<vec>& p = mesh.vertices;
    const std::vector<vec>& n = mesh.normals;
    std::vector<vec>& d1 = mesh.principalDirection1;
    std::vector<vec>& d2 = mesh.principalDirection2;
    std::vector<float>& k1 = mesh.principalCurvature1;
    std::vector<float>& k2 = mesh.principalCurvature2;
    k1.assign(vn, 0.0f);
    k2.assign(vn, 0.0f);
    std::vector<float> k12(vn, 0.0f);
    d1.assign(vn, vec(0, 0, 0));
    d2.assign(vn, vec(0, 0, 0));
    for (const triangleWorkMesh::face& f : mesh.faces)
        for (int k = 0; k < 3; ++k)
            d1[std::size_t(f[k])] = p[std::size_t(f[(k + 1) % 3])] - p[std::size_t(f[k])];
    for (std::size_t v = 0; v < vn; ++v)
    {
        d1[v] = unit(d1[v].cross(n[v]));
        d2[v] = n[v].cross(d1[v]);
    }

    for (std::size_t f = 0; f < mesh.faces.size(); ++f)
    {
        const std::size_t id[3] = {std::size_t(mesh.faces[f][0]), std::size_t(mesh.faces[f][1]),
                                   std::size_t(mesh.faces[f][2])};
        const vec e[3] = {p[id[2]] - p[id[1]], p[id[0]] - p[id[2]], p[id[1]] - p[id[0]]};
        const vec tu = unit(e[0]);
        const vec tv = unit(e[0].cross(e[1]).cross(tu));
        float w[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0}, m[3] = {0, 0, 0};
        for (unsigned j = 0; j < 3; ++j)
        {
            const float u = e[j] * tu, v = e[j] * tv;
            w[0] += u * u;
            w[1] += u * v;
            w[8] += v * v;
            const vec dn = n[id[(j + 2) % 3]] - n[id[(j + 1) % 3]];
            const float dnu = dn * tu, dnv = dn * tv;
            m[0] += dnu * u;
            m[1] += dnu * v + dnv * u;
            m[2] += dnv * v;
        }
        w[4] = w[0] + w[8];
        w[5] = w[1];
        float inverseDiagonal[3], x[3];
        if (!MATH::choleskyDecompose3x3(w, inverseDiagonal))
            continue;
        MATH::choleskySolve3x3(w, inverseDiagonal, m, x);
        for (unsigned j = 0; j < 3; ++j)
        {
            const std::size_t v = id[j];
            float c1, c12, c2;
            projectCurvatureTensor(tu, tv, x[0], x[1], x[2], d1[v], d2[v], c1, c12, c2);
            const float weight = mesh.cornerAreas[f][int(j)] / mesh.pointAreas[v];
            k1[v] += weight * c1;
            k12[v] += weight * c12;
            k2[v] += weight * c2;
        }
    }
    for (std::size_t v = 0; v < vn; ++v)
    {
        const vec u = d1[v], w = d2[v];
        diagonalizeCurvature(u, w, k1[v], k12[v], k2[v], n[v], d1[v], d2[v], k1[v], k2[v]);
    }
}

} // namespace

void computeCurvature(const meshInterface& mesh, curvatureDescriptor& out, SYSTEM::callBack* progress)
{
    IO::detail::setProgress(progress, 1);
    triangleWorkMesh work;
    loadFromMeshInterface(&mesh, &work);
    out.resize(mesh.vn());
    computeCurvatures(work);
    for (std::size_t v = 0; v < work.vertices.size(); ++v)
    {
        out.principalDirection1[v] = work.principalDirection1[v];
        out.principalDirection2[v] = work.principalDirection2[v];
        out.principalCurvature1[v] = work.principalCurvature1[v];
        out.principalCurvature2[v] = work.principalCurvature2[v];
    }
    IO::detail::setProgress(progress, 100);
}

} // namespace SURFACE
} // namespace ALGO
} // namespace MESH
} // namespace RIR
