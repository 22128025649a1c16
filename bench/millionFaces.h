// The mesh of a million faces the drawing benchmarks share.
#pragma once

#include "engine/mesh/editMesh.h"

namespace roveze_bench
{

// Two triangles per cell over (w + 1) x (h + 1) vertices laid out row by row from id 0; facing +z
// on a grid in the xy plane, or the other way with flip.
inline void addGridTriangles(RIR::MESH::editMesh& m, unsigned w, unsigned h, bool flip)
{
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
            m.addTriFace(a, flip ? c : b, flip ? b : c, false);
            m.addTriFace(a, flip ? d : c, flip ? c : d, false);
        }
}

// 708 x 707 cells of two triangles: 1,001,112 faces over 501,972 vertices in normalised device
// coordinates.
inline void buildMillionFaces(RIR::MESH::editMesh& m)
{
    const unsigned w = 708, h = 707;
    m.allocateVertexArray((w + 1) * (h + 1));
    m.allocateFaceArray(2 * w * h);
    m.allocateFVArray(6 * w * h);
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
        {
            m.addVertex(-1.0f + 2.0f * float(x) / float(w), -1.0f + 2.0f * float(y) / float(h), 0.5f);
            m.vCol(m.vn() - 1) = RIR::CORE::color(std::uint8_t(x), std::uint8_t(y), 128, 255);
        }
    addGridTriangles(m, w, h, false);
    m.computeEVEF();
    m.computeVE(true);
    m.computeNormalizedNormals();
}

} // namespace roveze_bench
