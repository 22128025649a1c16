// Small scan meshes and a renderer that counts what reaches its discard lists.
#pragma once

#include "engine/postprocessing/triMesh.h"
#include "tests/engine/io/progressLog.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace roveze_test
{

using RIR::MESH::POSTPROCESSING::triMesh;
using P3 = RIR::MATH::point3<float>;
using Tris = std::vector<std::vector<unsigned>>;

// The given positions and triangles.
inline triMesh soup(const std::vector<P3>& points, const Tris& faces)
{
    triMesh m;
    for (const P3& p : points)
        m.addVertex(p);
    for (const std::vector<unsigned>& f : faces)
        m.addTriFace(f[0], f[1], f[2]);
    return m;
}

// n vertices at (i, i*i mod 7, i mod 3) (distinct positions) and the triangles as given.
inline triMesh indexed(unsigned n, const Tris& faces)
{
    std::vector<P3> points;
    for (unsigned i = 0; i < n; ++i)
        points.emplace_back(float(i), float((i * i) % 7), float(i % 3));
    return soup(points, faces);
}

// The closed tetrahedron over (0,0,0), (1,0,0), (0,1,0), (0,0,1), wound outwards.
inline triMesh tetrahedron()
{
    return soup({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 1)},
                {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}});
}

// A flat (n+1) x (n+1) grid in z = 0 of unit cells, each cut into (a, b, c) and (a, c, d).
inline triMesh flatGrid(unsigned n)
{
    triMesh m;
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            m.addVertex(float(x), float(y), 0.0f);
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned a = y * (n + 1) + x;
            m.addQuadFace(a, a + 1, a + n + 2, a + n + 1);
        }
    return m;
}

// The sphere of makeSphere with every vertex pushed out or in by up to amplitude times its
// distance from the centre (the same pattern every run).
inline triMesh noisySphere(unsigned slices, unsigned stacks, float amplitude)
{
    triMesh m;
    m.makeSphere(slices, stacks);
    for (unsigned v = 0; v < m.vn(); ++v)
        m.vPos(v) = m.vPos(v) * (1.0f + amplitude * float(int(v * 7919 % 13) - 6) / 6.0f);
    return m;
}

inline std::vector<unsigned> faceList(const triMesh& m)
{
    return m.getFaceIndexVector();
}

// Counts the objects handed to its discard lists.
class discardCountingRenderer : public recordingRenderer
{
public:
    int declarations = 0, vertexBuffers = 0, indexBuffers = 0;
    void addVertexDeclarationToDiscardList(vertexDeclaration*) override { ++declarations; }
    void addVertexBufferToDiscardList(vertexBuffer*) override { ++vertexBuffers; }
    void addIndexBufferToDiscardList(indexBuffer*) override { ++indexBuffers; }
};

} // namespace roveze_test
