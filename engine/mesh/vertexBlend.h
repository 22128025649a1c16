// Vertex records made from other vertices: midpoints, face centres, subdivision points.
#pragma once

#include "engine/mesh/editMesh.h"

namespace RIR
{
namespace MESH
{

// Accumulates weighted vertex records. The result has the weighted mean position and colour,
// the normalised sum of the weighted normals and no edges.
class vertexBlend
{
public:
    void add(const editMesh::vert& v, float weight = 1.0f);
    bool empty() const { return weight <= 0.0f; }
    editMesh::vert result() const;

private:
    MATH::point3<float> position{0, 0, 0};
    MATH::point3<float> normal{0, 0, 0};
    float rgba[4] = {0, 0, 0, 0};
    float weight = 0.0f;
};

} // namespace MESH
} // namespace RIR
