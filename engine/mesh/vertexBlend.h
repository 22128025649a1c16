// Vertex records made from other vertices: midpoints, face centres, subdivision points.
#pragma once

#include "engine/mesh/editMesh.h"

#include <cmath>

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
    // The result written over every field of out in place, which spares the copy of a record
    // just built (it stalls when it follows the writes of the fields at once).
    void writeResult(editMesh::vert& out) const;

private:
    MATH::point3<float> position{0, 0, 0};
    MATH::point3<float> normal{0, 0, 0};
    float rgba[4] = {0, 0, 0, 0};
    float weight = 0.0f;
};

// Inline: subdivision blends a vertex per edge and per face.
inline void vertexBlend::add(const editMesh::vert& v, float w)
{
    position += v.position * w;
    normal += v.normal * w;
    rgba[0] += float(v.col.r) * w;
    rgba[1] += float(v.col.g) * w;
    rgba[2] += float(v.col.b) * w;
    rgba[3] += float(v.col.a) * w;
    weight += w;
}

inline editMesh::vert vertexBlend::result() const
{
    editMesh::vert v;
    writeResult(v);
    return v;
}

inline void vertexBlend::writeResult(editMesh::vert& out) const
{
    out.veFirst = out.veCount = 0;
    if (weight <= 0.0f)
    {
        out.position = out.normal = MATH::point3<float>(0, 0, 0);
        out.col = CORE::color();
        return;
    }
    out.position = position * (1.0f / weight);
    out.normal = normal;
    out.normal.normalize();
    unsigned char* channels[4] = {&out.col.r, &out.col.g, &out.col.b, &out.col.a};
    for (int i = 0; i < 4; ++i)
    {
        const float c = std::lround(rgba[i] / weight);
        *channels[i] = static_cast<unsigned char>(c < 0.0f ? 0.0f : (c > 255.0f ? 255.0f : c));
    }
}

} // namespace MESH
} // namespace RIR
