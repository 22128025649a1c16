// Small meshes with holes of chosen sizes, and checks of borders, shared by the mesh algorithm tests.
#pragma once

#include "engine/algo/triangleWorkMesh.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/callBack.h"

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

// Records every progress value.
class progressLog : public RIR::SYSTEM::callBack
{
public:
    bool setValue(float percent) override
    {
        values.push_back(percent);
        return RIR::SYSTEM::callBack::setValue(percent);
    }
    std::vector<float> values;
};

} // namespace roveze_test
