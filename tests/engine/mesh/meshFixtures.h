// Small meshes shared by the mesh kernel tests.
#pragma once

#include "engine/mesh/editMesh.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace TEST
{

using Faces = std::vector<std::vector<unsigned>>;

// n vertices at (i, i*i mod 7, 0) (distinct positions) and the faces as given.
inline void build(editMesh& m, unsigned n, const Faces& faces)
{
    for (unsigned i = 0; i < n; ++i)
        m.addVertex(float(i), float((i * i) % 7), 0.0f);
    for (const std::vector<unsigned>& f : faces)
        m.addPolyFace(f, true);
}

// Two triangles sharing the side 1-2.
inline Faces twoTriangles()
{
    return {{0, 1, 2}, {2, 1, 3}};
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

} // namespace TEST
} // namespace MESH
} // namespace RIR
