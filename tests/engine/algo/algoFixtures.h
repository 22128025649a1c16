// Triangle meshes shared by the mesh algorithm tests.
#pragma once

#include "engine/meshnode/editMeshNode.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace roveze_test
{

using P3 = RIR::MATH::point3<float>;

struct shape
{
    std::vector<P3> points;
    std::vector<std::array<unsigned, 3>> triangles;
};

// (w + 1) x (h + 1) vertices row by row in z = 0, step apart; two triangles per cell, facing +z.
inline shape gridShape(unsigned w, unsigned h, float step = 1.0f)
{
    shape s;
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
            s.points.emplace_back(float(x) * step, float(y) * step, 0.0f);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = y * (w + 1) + x;
            s.triangles.push_back({a, a + 1, a + w + 2});
            s.triangles.push_back({a, a + w + 2, a + w + 1});
        }
    return s;
}

// The unit cube [0, 1]^3 (vertex x + 2y + 4z), triangles facing outward.
inline shape cubeShape()
{
    shape s;
    for (unsigned i = 0; i < 8; ++i)
        s.points.emplace_back(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1));
    s.triangles = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                   {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    return s;
}

// A subdivided icosahedron on the sphere of radius r about the origin, facing outward.
inline shape sphereShape(float r, unsigned levels)
{
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    shape s;
    s.points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    s.triangles = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                   {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                   {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (unsigned l = 0; l < levels; ++l)
    {
        std::map<std::pair<unsigned, unsigned>, unsigned> middle;
        const auto mid = [&](unsigned a, unsigned b) {
            const std::pair<unsigned, unsigned> key(std::min(a, b), std::max(a, b));
            auto it = middle.find(key);
            if (it != middle.end())
                return it->second;
            s.points.push_back((s.points[a] + s.points[b]) * 0.5f);
            return middle[key] = unsigned(s.points.size() - 1);
        };
        std::vector<std::array<unsigned, 3>> next;
        for (const auto& f : s.triangles)
        {
            const unsigned ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        s.triangles.swap(next);
    }
    for (P3& p : s.points)
        p = p * (r / p.length());
    return s;
}

// An open tube of radius r about the z axis, height h, facing outward.
inline shape cylinderShape(float r, float h, unsigned segments, unsigned rows)
{
    shape s;
    for (unsigned j = 0; j <= rows; ++j)
        for (unsigned i = 0; i < segments; ++i)
        {
            const float a = 2.0f * 3.14159265f * float(i) / float(segments);
            s.points.emplace_back(r * std::cos(a), r * std::sin(a), h * float(j) / float(rows));
        }
    for (unsigned j = 0; j < rows; ++j)
        for (unsigned i = 0; i < segments; ++i)
        {
            const unsigned a = j * segments + i, b = j * segments + (i + 1) % segments;
            s.triangles.push_back({a, b, b + segments});
            s.triangles.push_back({a, b + segments, a + segments});
        }
    return s;
}

// Appends the shape, moved by offset, to the mesh; edges and vertex-edge lists rebuilt.
inline void addShape(RIR::MESH::editMesh& m, const shape& s, const P3& offset = P3(0, 0, 0))
{
    const unsigned base = m.vn();
    for (const P3& p : s.points)
        m.addVertex(p + offset);
    for (const auto& t : s.triangles)
        m.addTriFace(base + t[0], base + t[1], base + t[2], true);
    m.checkMeshState();
    m.computeEVEF();
    m.computeVE(true);
}

inline void addShape(RIR::MESH::EDITING::editMeshNode& n, const shape& s, const P3& offset = P3(0, 0, 0))
{
    addShape(n.getEditMesh(), s, offset);
}

} // namespace roveze_test
