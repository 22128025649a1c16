// Small edit-mesh nodes shared by the node tests.
#pragma once

#include "engine/meshnode/editMeshNode.h"

namespace roveze_test
{

using RIR::MESH::EDITING::editMeshNode;

// A unit square in z = 0 of two triangles (0,1,2) and (0,2,3), normals computed.
inline void unitSquare(editMeshNode& n, float z = 0.0f)
{
    n.addVertex(0, 0, z);
    n.addVertex(1, 0, z);
    n.addVertex(1, 1, z);
    n.addVertex(0, 1, z);
    n.addTriFace(0, 1, 2);
    n.addTriFace(0, 2, 3);
    n.checkState();
    n.computeNormals();
}

// A grid of w x h unit quads split into triangles (a, b, c) and (a, c, d), in z = 0, from the
// origin, leaving out the halves (0 or 1) of the cells for which open (x, y, half) answers true.
template <class Open> void gridWithHoles(editMeshNode& n, unsigned w, unsigned h, Open&& open)
{
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
            n.addVertex(float(x), float(y), 0.0f);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
            if (!open(x, y, 0u))
                n.addTriFace(a, b, c);
            if (!open(x, y, 1u))
                n.addTriFace(a, c, d);
        }
    n.checkState();
    n.computeNormals();
}

// The whole grid.
inline void triangleGrid(editMeshNode& n, unsigned w, unsigned h)
{
    gridWithHoles(n, w, h, [](unsigned, unsigned, unsigned) { return false; });
}

} // namespace roveze_test
