// Small meshes shared by the mesh algorithm tests: meshes with holes of chosen sizes and checks of
// their borders, and plain shapes (grid, cube, sphere, cylinder) as point and triangle lists.
#pragma once

#include "engine/algo/triangleWorkMesh.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/engine/io/progressLog.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace roveze_test
{

using RIR::MESH::meshInterface;
using RIR::MESH::EDITING::editMeshNode;
using P3 = RIR::MATH::point3<float>;
using Tris = std::vector<std::vector<unsigned>>;

inline void addTriangles(meshInterface& m, const std::vector<P3>& points, const Tris& faces)
{
    const unsigned base = m.vn();
    for (const P3& p : points)
        m.addVertex(p);
    for (const std::vector<unsigned>& f : faces)
        m.addTriFace(base + f[0], base + f[1], base + f[2]);
}

// The vertex positions in index order.
inline std::vector<P3> positionsOf(const meshInterface& m)
{
    std::vector<P3> out;
    for (unsigned v = 0; v < m.vn(); ++v)
        out.push_back(m.vPos(v));
    return out;
}

// A flat ring round (cx, 0, 0) between an inner polygon of n vertices (radius 1, ids first) and an
// outer one of outer vertices, wound counter-clockwise seen from +z: its inner loop is a hole of n
// entries (running 0, n - 1, ..., 1), its outer boundary one of outer entries.
inline void addAnnulus(meshInterface& m, unsigned n, unsigned outer, float cx = 0.0f, float outerRadius = 3.0f)
{
    const float twoPi = 6.28318530718f;
    std::vector<P3> points;
    for (unsigned i = 0; i < n; ++i)
        points.emplace_back(cx + std::cos(twoPi * float(i) / float(n)), std::sin(twoPi * float(i) / float(n)), 0.0f);
    for (unsigned j = 0; j < outer; ++j)
        points.emplace_back(cx + outerRadius * std::cos(twoPi * float(j) / float(outer)),
                            outerRadius * std::sin(twoPi * float(j) / float(outer)), 0.0f);
    Tris faces;
    unsigned a = 0, b = 0;
    while (a < n || b < outer)
    {
        const bool advanceOuter = a == n || (b < outer && float(b) / float(outer) <= float(a) / float(n));
        if (advanceOuter)
        {
            faces.push_back({a % n, n + b, n + (b + 1) % outer});
            ++b;
        }
        else
        {
            faces.push_back({a % n, n + b % outer, (a + 1) % n});
            ++a;
        }
    }
    addTriangles(m, points, faces);
}

// A w x h grid of unit cells in z = 0 (two triangles each) without the cells of the given blocks
// {x, y, size}: each block leaves a hole of 4 * size entries, the outer boundary has 2 (w + h).
inline void addGridWithBlocks(meshInterface& m, unsigned w, unsigned h, const std::vector<std::vector<unsigned>>& blocks)
{
    std::vector<P3> points;
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
            points.emplace_back(float(x), float(y), 0.0f);
    Tris faces;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            bool open = false;
            for (const std::vector<unsigned>& b : blocks)
                open = open || (x >= b[0] && x < b[0] + b[2] && y >= b[1] && y < b[1] + b[2]);
            if (open)
                continue;
            const unsigned a = y * (w + 1) + x;
            faces.push_back({a, a + 1, a + w + 2});
            faces.push_back({a, a + w + 2, a + w + 1});
        }
    addTriangles(m, points, faces);
}

// A closed unit sphere of triangles, wound outwards.
inline void addSphere(meshInterface& m, unsigned slices, unsigned stacks)
{
    const float pi = 3.14159265359f;
    std::vector<P3> points{P3(0, 0, 1)};
    for (unsigned s = 1; s < stacks; ++s)
        for (unsigned k = 0; k < slices; ++k)
        {
            const float t = pi * float(s) / float(stacks), p = 2.0f * pi * float(k) / float(slices);
            points.emplace_back(std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t));
        }
    points.emplace_back(0, 0, -1);
    const unsigned bottom = unsigned(points.size() - 1);
    const auto ring = [&](unsigned s, unsigned k) { return 1 + (s - 1) * slices + k % slices; };
    Tris faces;
    for (unsigned k = 0; k < slices; ++k)
    {
        faces.push_back({0, ring(1, k), ring(1, k + 1)});
        faces.push_back({bottom, ring(stacks - 1, k + 1), ring(stacks - 1, k)});
        for (unsigned s = 1; s + 1 < stacks; ++s)
        {
            faces.push_back({ring(s, k), ring(s + 1, k), ring(s + 1, k + 1)});
            faces.push_back({ring(s, k), ring(s + 1, k + 1), ring(s, k + 1)});
        }
    }
    addTriangles(m, points, faces);
}

// A closed cube of 12 outward triangles from corner (x, y, z) with edge 1; returns the 8 corner ids
// (bit 0 = x, bit 1 = y, bit 2 = z), reusing shared where given.
inline std::vector<unsigned> addCube(editMeshNode& n, float x, float y, float z, int sharedCorner = -1, unsigned sharedId = 0)
{
    std::vector<unsigned> id(8);
    for (int c = 0; c < 8; ++c)
        id[std::size_t(c)] = c == sharedCorner ? sharedId
                                               : n.addVertex(P3(x + float(c & 1), y + float((c >> 1) & 1), z + float(c >> 2)));
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads)
    {
        n.addTriFace(id[std::size_t(q[0])], id[std::size_t(q[1])], id[std::size_t(q[2])]);
        n.addTriFace(id[std::size_t(q[0])], id[std::size_t(q[2])], id[std::size_t(q[3])]);
    }
    return id;
}

// Two cubes sharing only corner (1, 1, 1): corner 7 of the first, corner 0 of the second.
inline void twoCubes(editMeshNode& n)
{
    const std::vector<unsigned> first = addCube(n, 0, 0, 0);
    addCube(n, 1, 1, 1, 0, first[7]);
    n.checkState();
}

// The directed sides of the live faces that no live face runs the other way, per start vertex.
inline std::vector<std::pair<unsigned, unsigned>> openSides(const meshInterface& m)
{
    std::map<std::pair<unsigned, unsigned>, int> sides;
    for (unsigned f = 0; f < m.fn(); ++f)
        if (!m.isFaceDeleted(f))
            for (unsigned k = 0; k < 3; ++k)
                ++sides[{m.fV(f, k), m.fV(f, (k + 1) % 3)}];
    std::vector<std::pair<unsigned, unsigned>> open;
    for (const auto& s : sides)
        if (sides.count({s.first.second, s.first.first}) == 0)
            open.push_back(s.first);
    return open;
}

// Each directed side of the live faces at most once.
inline bool sidesUnique(const meshInterface& m)
{
    std::map<std::pair<unsigned, unsigned>, int> sides;
    for (unsigned f = 0; f < m.fn(); ++f)
        if (!m.isFaceDeleted(f))
            for (unsigned k = 0; k < 3; ++k)
                if (++sides[{m.fV(f, k), m.fV(f, (k + 1) % 3)}] > 1)
                    return false;
    return true;
}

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

// A closed sphere of radius 1 about the origin with 2 * slices * (stacks - 1) outward triangles:
// the poles, then stacks - 1 rings of slices vertices from the top.
inline shape uvSphereShape(unsigned slices, unsigned stacks)
{
    const float pi = 3.14159265358979f;
    shape s;
    s.points.emplace_back(0.0f, 0.0f, 1.0f);
    for (unsigned r = 1; r < stacks; ++r)
        for (unsigned k = 0; k < slices; ++k)
        {
            const float t = pi * float(r) / float(stacks), p = 2 * pi * float(k) / float(slices);
            s.points.emplace_back(std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t));
        }
    const unsigned bottom = unsigned(s.points.size());
    s.points.emplace_back(0.0f, 0.0f, -1.0f);
    const auto ring = [&](unsigned r, unsigned k) { return 1 + (r - 1) * slices + k % slices; };
    for (unsigned k = 0; k < slices; ++k)
    {
        s.triangles.push_back({0, ring(1, k), ring(1, k + 1)});
        s.triangles.push_back({bottom, ring(stacks - 1, k + 1), ring(stacks - 1, k)});
        for (unsigned r = 1; r + 1 < stacks; ++r)
        {
            s.triangles.push_back({ring(r, k), ring(r + 1, k), ring(r + 1, k + 1)});
            s.triangles.push_back({ring(r, k), ring(r + 1, k + 1), ring(r, k + 1)});
        }
    }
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
