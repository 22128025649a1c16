#include "engine/mesh/vertexBlend.h"

#include <cmath>

namespace RIR
{
namespace MESH
{

void vertexBlend::add(const editMesh::vert& v, float w)
{
    position += v.position * w;
    normal += v.normal * w;
    rgba[0] += float(v.col.r) * w;
    rgba[1] += float(v.col.g) * w;
    rgba[2] += float(v.col.b) * w;
    rgba[3] += float(v.col.a) * w;
    weight += w;
}

editMesh::vert vertexBlend::result() const
{
    editMesh::vert v{};
    if (weight <= 0.0f)
        return v;
    v.position = position * (1.0f / weight);
    v.normal = normal;
    v.normal.normalize();
    unsigned char* channels[4] = {&v.col.r, &v.col.g, &v.col.b, &v.col.a};
    for (int i = 0; i < 4; ++i)
    {
        const float c = std::lround(rgba[i] / weight);
        *channels[i] = static_cast<unsigned char>(c < 0.0f ? 0.0f : (c > 255.0f ? 255.0f : c));
    }
    return v;
}

} // namespace MESH
} // namespace RIR
