// Meshes of about a million faces that the mesh file and scan-mesh benchmarks share.
#pragma once

#include "engine/mesh/editMesh.h"
#include "engine/postprocessing/triMesh.h"

namespace roveze_bench
{

// A scan-like height field: 1000 x 500 quads of 0.1 with a small saw-tooth relief, each cut into
// the triangles (a, b, c) and (a, c, d): 1,000,000 faces over 501,501 vertices.
template <class AddVertex, class AddTriangle> void scanGrid(AddVertex addVertex, AddTriangle addTriangle)
{
    const unsigned w = 1000, h = 500;
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
            addVertex(float(x) * 0.1f, float(y) * 0.1f, float((x * 7 + y * 3) % 11) * 0.01f);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
            addTriangle(a, b, c);
            addTriangle(a, c, d);
        }
}

inline void buildScanGrid(RIR::MESH::POSTPROCESSING::triMesh& m)
{
    scanGrid([&](float x, float y, float z) { m.addVertex(x, y, z); },
             [&](unsigned a, unsigned b, unsigned c) { m.addTriFace(a, b, c); });
}

inline void buildScanGrid(RIR::MESH::editMesh& m)
{
    scanGrid([&](float x, float y, float z) { m.addVertex(x, y, z); },
             [&](unsigned a, unsigned b, unsigned c) { m.addTriFace(a, b, c, false); });
}

// The closed UV sphere of 708 x 709 segments: 1,002,528 facets.
inline void buildMillionFacetSphere(RIR::MESH::POSTPROCESSING::triMesh& sphere)
{
    sphere.makeSphere(708, 709);
}

} // namespace roveze_bench
