// Small meshes and views shared by the mesh file tests.
#pragma once

#include "engine/mesh/editMesh.h"

#include <vector>

namespace roveze_test
{

// Two triangles sharing the side 1-2; vertex i at (i, i mod 2, 0.5); edges and vertex-edge
// lists built, flags grown.
inline RIR::MESH::editMesh twoTriangles()
{
    RIR::MESH::editMesh m;
    for (int i = 0; i < 4; ++i)
        m.addVertex(float(i), float(i % 2), 0.5f);
    m.addTriFace(0, 1, 2, false);
    m.addTriFace(2, 1, 3, false);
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

} // namespace roveze_test
