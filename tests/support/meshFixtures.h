// Small meshes and checks shared by the mesh kernel and mesh file tests.
#pragma once

#include "engine/mesh/editMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace roveze_test
{

using Faces = std::vector<std::vector<unsigned>>;

// n vertices at (i, i*i mod 7, 0) (distinct positions) and the faces as given.
inline void build(RIR::MESH::editMesh& m, unsigned n, const Faces& faces)
{
    for (unsigned i = 0; i < n; ++i)
        m.addVertex(float(i), float((i * i) % 7), 0.0f);
    for (const std::vector<unsigned>& f : faces)
        m.addPolyFace(f, true);
}

// A closed box of twelve triangles centred at (cx, 0, 0), half sides 1, 1 and halfDepth, added to a
// mesh node (or any mesh whose addVertex answers the vertex index).
template <class Mesh> void box(Mesh& m, float cx, float halfDepth = 1.0f)
{
    unsigned v[8];
    for (unsigned i = 0; i < 8; ++i)
        v[i] = m.addVertex(cx + ((i & 1) ? 1.0f : -1.0f), (i & 2) ? 1.0f : -1.0f, (i & 4) ? halfDepth : -halfDepth);
    const unsigned faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                   {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : faces)
        m.addTriFace(v[f[0]], v[f[1]], v[f[2]]);
}

// Two triangles sharing the side 1-2.
inline Faces twoTriangles()
{
    return {{0, 1, 2}, {2, 1, 3}};
}

// The two triangles over vertex i at (i, i mod 2, 0.5); edges and vertex-edge lists built, flags grown.
inline RIR::MESH::editMesh twoTriangleMesh()
{
    RIR::MESH::editMesh m;
    for (int i = 0; i < 4; ++i)
        m.addVertex(float(i), float(i % 2), 0.5f);
    for (const std::vector<unsigned>& f : twoTriangles())
        m.addTriFace(f[0], f[1], f[2], false);
    m.computeEVEF();
    m.computeVE(true);
    m.checkMeshState();
    return m;
}

// The vertex ids of face f's corners in order.
inline std::vector<unsigned> cornersOf(const RIR::MESH::editMesh& m, unsigned f)
{
    std::vector<unsigned> ids;
    for (unsigned k = 0; k < m.F2VNUM(f); ++k)
        ids.push_back(m.F2V(f, k));
    return ids;
}

// A strip of w x h quads over (w+1) x (h+1) vertices, row by row.
inline Faces grid(unsigned w, unsigned h)
{
    Faces faces;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = y * (w + 1) + x;
            faces.push_back({a, a + 1, a + w + 2, a + w + 1});
        }
    return faces;
}

// The selection counters and sums equal a recount from the flags; nothing deleted is selected.
inline void expectSelectionMatchesFlags(const RIR::MESH::editMesh& m)
{
    unsigned faces = 0, corners = 0, vertices = 0, edges = 0;
    RIR::MATH::point3<float> positions(0, 0, 0), normals(0, 0, 0);
    for (unsigned f = 0; f < m.fn(); ++f)
        if (m.isFaceSelected(f))
        {
            EXPECT_FALSE(m.isFaceDeleted(f)) << "face " << f;
            ++faces;
            corners += m.F2VNUM(f);
        }
    for (unsigned v = 0; v < m.vn(); ++v)
        if (m.isVertSelected(v))
        {
            EXPECT_FALSE(m.isVertDeleted(v)) << "vertex " << v;
            ++vertices;
            positions += m.vPos(v);
            normals += m.vNor(v);
        }
    for (unsigned e = 0; e < m.en(); ++e)
        if (m.isEdgeSelected(e))
        {
            EXPECT_FALSE(m.isEdgeDeleted(e)) << "edge " << e;
            ++edges;
        }
    EXPECT_EQ(m.getSelFn(), faces);
    EXPECT_EQ(m.getSelFvn(), corners);
    EXPECT_EQ(m.getSelVn(), vertices);
    EXPECT_EQ(m.getSelEn(), edges);
    for (unsigned i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(m.getSelPositionSum()[i], positions[i], 1e-3) << "position sum " << i;
        EXPECT_NEAR(m.getSelNormalSum()[i], normals[i], 1e-3) << "normal sum " << i;
    }
}

// The deleted counters equal a recount from the flags.
inline void expectDeletionMatchesFlags(const RIR::MESH::editMesh& m)
{
    unsigned faces = 0, vertices = 0, edges = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
        faces += m.isFaceDeleted(f) ? 1 : 0;
    for (unsigned v = 0; v < m.vn(); ++v)
        vertices += m.isVertDeleted(v) ? 1 : 0;
    for (unsigned e = 0; e < m.en(); ++e)
        edges += m.isEdgeDeleted(e) ? 1 : 0;
    EXPECT_EQ(m.getDelFn(), faces);
    EXPECT_EQ(m.getDelVn(), vertices);
    EXPECT_EQ(m.getDelEn(), edges);
}

// Edges keyed by their vertex pair, each with its (face, corner) records in order.
using EdgeMap = std::map<std::pair<unsigned, unsigned>, std::vector<std::pair<unsigned, unsigned>>>;

inline EdgeMap edgeMap(const RIR::MESH::editMesh& m)
{
    EdgeMap out;
    for (unsigned e = 0; e < m.en(); ++e)
    {
        auto& records = out[{m.E2V(e, 0), m.E2V(e, 1)}];
        for (unsigned k = 0; k < m.E2FNUM(e); ++k)
            records.push_back({m.E2F(e, k).faceId(), m.E2F(e, k).cornerPosition()});
    }
    return out;
}

// Number of face-connected pieces through the face-face arrays, walked breadth first.
inline unsigned countPieces(RIR::MESH::editMesh& m, std::vector<unsigned>& sizes)
{
    std::vector<unsigned> neighbours, first;
    std::vector<unsigned short> count;
    m.computeF2E2FAdj(neighbours, first, count);
    std::vector<unsigned> label(m.fn(), 0);
    unsigned pieces = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (label[f] || m.isFaceDeleted(f))
            continue;
        label[f] = ++pieces;
        std::vector<unsigned> queue = {f};
        for (size_t i = 0; i < queue.size(); ++i)
            for (unsigned j = 0; j < count[queue[i]]; ++j)
            {
                const unsigned g = neighbours[first[queue[i]] + j];
                if (!label[g])
                {
                    label[g] = pieces;
                    queue.push_back(g);
                }
            }
        sizes.push_back(unsigned(queue.size()));
    }
    return pieces;
}

// Every array of the two meshes holds the same bytes.
template <class T> inline bool sameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

inline bool sameMesh(const RIR::MESH::editMesh& a, const RIR::MESH::editMesh& b)
{
    return sameBytes(a.vertArray(), b.vertArray()) && sameBytes(a.faceArray(), b.faceArray()) &&
           sameBytes(a.edgeArray(), b.edgeArray()) && sameBytes(a.cornerArray(), b.cornerArray()) &&
           sameBytes(a.vertEdgeArray(), b.vertEdgeArray()) &&
           sameBytes(a.edgeFaceArray(), b.edgeFaceArray()) && a.vertFlagArray() == b.vertFlagArray() &&
           a.faceFlagArray() == b.faceFlagArray() && a.edgeFlagArray() == b.edgeFlagArray() &&
           a.fCol == b.fCol && a.eCol == b.eCol;
}

} // namespace roveze_test
