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
    // The result written over every field of out in place, which spares the copy of a record
    // just built (it stalls when it follows the writes of the fields at once).
    void writeResult(editMesh::vert& out) const;

private:
    // std::lround of a mean channel value clamped to a byte, without the library call.
    static unsigned char roundedChannel(float mean);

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
    out.col.r = roundedChannel(rgba[0] / weight);
    out.col.g = roundedChannel(rgba[1] / weight);
    out.col.b = roundedChannel(rgba[2] / weight);
    out.col.a = roundedChannel(rgba[3] / weight);
}

inline unsigned char vertexBlend::roundedChannel(float mean)
{
    // NaN, and values beyond the range of long, whose lround is the smallest long here.
    if (!(mean < 9223372036854775808.0f))
        return 0;
    if (mean < 0.5f)
        return 0;
    if (mean >= 254.5f)
        return 255;
    // Exact in double, and truncation is the floor of a positive value.
    return static_cast<unsigned char>(double(mean) + 0.5);
}

} // namespace MESH
} // namespace RIR
