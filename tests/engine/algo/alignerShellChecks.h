// Checks of a shell from outside its making: closure and orientation by its sides, its volume, its wall
// thickness along the inner surface's normals, and its distance from a trim line.
#pragma once

#include "engine/algo/triangleWorkMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace aligner_test
{

using workMesh = RIR::MESH::ALGO::triangleWorkMesh;
using P = RIR::MATH::point3<float>;

// Empty when every side is met once in each direction (closed, two-manifold, consistently oriented) and
// no face repeats a corner; else what is wrong.
inline std::string closureFaults(const workMesh& m)
{
    std::map<std::pair<std::int32_t, std::int32_t>, int> sides;
    for (const auto& f : m.faces)
    {
        if (f[0] == f[1] || f[1] == f[2] || f[0] == f[2])
            return "a face repeats a corner";
        for (int k = 0; k < 3; ++k)
            ++sides[{f[k], f[(k + 1) % 3]}];
    }
    std::size_t open = 0, repeated = 0;
    for (const auto& [side, count] : sides)
    {
        if (count > 1)
            ++repeated;
        const auto back = sides.find({side.second, side.first});
        if (back == sides.end() || back->second != count)
            ++open;
    }
    if (!open && !repeated)
        return "";
    return std::to_string(open) + " sides without their opposite, " + std::to_string(repeated) + " repeated";
}

inline double signedVolume(const workMesh& m)
{
    double sum = 0.0;
    for (const auto& f : m.faces)
    {
        const P& a = m.vertices[std::size_t(f[0])];
        const P& b = m.vertices[std::size_t(f[1])];
        const P& c = m.vertices[std::size_t(f[2])];
        sum += double(a * b.cross(c));
    }
    return sum / 6.0;
}

// The area-weighted unit normal of vertex v (faces wound outward).
inline P vertexNormal(const workMesh& m, std::int32_t v)
{
    P n(0.0f, 0.0f, 0.0f);
    for (const auto& f : m.faces)
        if (f[0] == v || f[1] == v || f[2] == v)
        {
            const P& a = m.vertices[std::size_t(f[0])];
            n += (m.vertices[std::size_t(f[1])] - a).cross(m.vertices[std::size_t(f[2])] - a);
        }
    const float l = std::sqrt(n * n);
    return l > 0.0f ? n / l : n;
}

// The nearest hit of the ray from o along unit d on a face that does not hold vertex skip; -1 without one.
inline float rayHit(const workMesh& m, const P& o, const P& d, std::int32_t skip)
{
    float best = -1.0f;
    for (const auto& f : m.faces)
    {
        if (f[0] == skip || f[1] == skip || f[2] == skip)
            continue;
        const P& a = m.vertices[std::size_t(f[0])];
        const P e1 = m.vertices[std::size_t(f[1])] - a, e2 = m.vertices[std::size_t(f[2])] - a;
        const P q = d.cross(e2);
        const float det = e1 * q;
        if (std::fabs(det) < 1e-12f)
            continue;
        const P s = o - a;
        const float u = (s * q) / det;
        if (u < 0.0f || u > 1.0f)
            continue;
        const P r = s.cross(e1);
        const float v = (d * r) / det;
        if (v < 0.0f || u + v > 1.0f)
            continue;
        const float t = (e2 * r) / det;
        if (t > 1e-5f && (best < 0.0f || t < best))
            best = t;
    }
    return best;
}

// The vertex of m nearest to p.
inline std::int32_t nearestVertex(const workMesh& m, const P& p)
{
    std::int32_t best = -1;
    float bestD = 0.0f;
    for (std::size_t v = 0; v < m.vertices.size(); ++v)
    {
        const P d = m.vertices[v] - p;
        if (best < 0 || d * d < bestD)
        {
            best = std::int32_t(v);
            bestD = d * d;
        }
    }
    return best;
}

// The wall at the inner surface's vertex nearest to p (a point on the model): the distance along the
// vertex's normal, turned into the wall, to the other side.
inline float wallThicknessAt(const workMesh& shell, const P& p)
{
    const std::int32_t v = nearestVertex(shell, p);
    if (v < 0)
        return -1.0f;
    return rayHit(shell, shell.vertices[std::size_t(v)], vertexNormal(shell, v) * -1.0f, v);
}

// The distance from p to the closed polyline.
inline float distanceToLoop(const std::vector<P>& loop, const P& p)
{
    float best = -1.0f;
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        const P& a = loop[i];
        const P ab = loop[(i + 1) % loop.size()] - a;
        float u = ab * ab > 0.0f ? ((p - a) * ab) / (ab * ab) : 0.0f;
        u = std::min(1.0f, std::max(0.0f, u));
        const P q = a + ab * u - p;
        const float d = std::sqrt(q * q);
        if (best < 0.0f || d < best)
            best = d;
    }
    return best;
}

// Whether p, seen along the z axis, lies inside the closed polyline.
inline bool insideSeenAlongZ(const std::vector<P>& loop, const P& p)
{
    bool inside = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
        if ((loop[i].y > p.y) != (loop[j].y > p.y) &&
            p.x < (loop[j].x - loop[i].x) * (p.y - loop[i].y) / (loop[j].y - loop[i].y) + loop[i].x)
            inside = !inside;
    return inside;
}

} // namespace aligner_test
