// Meshes and a geometry-holding renderer for the render cache tests.
#pragma once

#include "engine/mesh/editMesh.h"
#include "engine/renderer/renderingContext.h"
#include "tests/support/recordingRenderer.h"

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

namespace roveze_test
{

using RIR::MESH::editMesh;
using chunk = editMesh::renderChunk;

// The builders and the edge mark are protected members of the mesh.
struct cacheMesh : editMesh
{
    using editMesh::cacheChunks;
    using editMesh::cacheEdgeChunks;
    using editMesh::cacheFlatChunks;
    using editMesh::cacheSelectedChunks;
    using editMesh::cacheVertChunks;
    using editMesh::markFaceAroundEdge;
};

// w x h cells over [-1, 1] x [-1, 1] at depth 0.5, quads or each split into two triangles, with
// vertex colours, edges, vertex-edge lists and unit normals.
inline void buildGrid(editMesh& m, unsigned w, unsigned h, bool triangles)
{
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
        {
            m.addVertex(-1.0f + 2.0f * float(x) / float(w), -1.0f + 2.0f * float(y) / float(h), 0.5f);
            m.vCol(m.vn() - 1) = RIR::CORE::color(std::uint8_t(x), std::uint8_t(y), 200, 255);
        }
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
            if (triangles)
            {
                m.addTriFace(a, b, c, false);
                m.addTriFace(a, c, d, false);
            }
            else
                m.addQuadFace(a, b, c, d, false);
        }
    m.computeEVEF();
    m.computeVE(true);
    m.computeNormalizedNormals();
}

// A rendering context whose renderer records calls and holds geometry in client memory.
struct heldContext
{
    heldContext() { render.holdGeometry = true; }
    // Forgets the calls made so far.
    void reset()
    {
        render.calls().clear();
        render.draws.clear();
    }
    recordingRenderer render;
    RIR::RENDERING::renderingContext ctx{&render, nullptr};
};

// The bytes a chunk's buffers hold.
inline std::vector<std::uint8_t> component(const chunk& c, RIR::RENDERING::vertexDeclaration::VERTEX_COMPONENTS k)
{
    const int position = c.vertices.getVertexDeclaration().getVertexComponentPosition(k);
    return position < 0 ? std::vector<std::uint8_t>() : c.vertices.clientData[std::size_t(position)];
}

inline std::vector<std::uint16_t> indicesOf(const chunk& c)
{
    std::vector<std::uint16_t> out(c.indices.getIndexNumber());
    if (!out.empty())
        std::memcpy(out.data(), c.indices.clientData.data(), out.size() * 2);
    return out;
}

} // namespace roveze_test

namespace RIR
{
namespace MESH
{

inline bool operator==(const editMesh::chunkPartition& a, const editMesh::chunkPartition& b)
{
    return a.count == b.count && a.lastSize == b.lastSize && a.capacity == b.capacity;
}

inline std::ostream& operator<<(std::ostream& o, const editMesh::chunkPartition& p)
{
    return o << "{" << p.count << ", " << p.lastSize << ", " << p.capacity << "}";
}

} // namespace MESH
} // namespace RIR
