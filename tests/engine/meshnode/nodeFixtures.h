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

// A grid of w x h unit quads split into triangles, in z = 0, from the origin.
inline void triangleGrid(editMeshNode& n, unsigned w, unsigned h)
{
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
            n.addVertex(float(x), float(y), 0.0f);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
            n.addTriFace(a, b, c);
            n.addTriFace(a, c, d);
        }
    n.checkState();
    n.computeNormals();
}

} // namespace roveze_test
