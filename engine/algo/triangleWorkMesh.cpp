#include "engine/algo/triangleWorkMesh.h"

namespace RIR
{
namespace MESH
{
namespace ALGO
{

namespace
{

// The load shared by the plain, the transformed and the colourless form; transform is null for the
// untransformed ones.
void loadWhole(const meshInterface& source, triangleWorkMesh& target, const MATH::matrix4<float>* transform,
               bool colors)
{
    target = triangleWorkMesh();
    const unsigned vn = source.vn(), fn = source.fn();
    const bool normals = source.hasVN(), faceFlags = source.hasFaceFlags();
    target.vertices.resize(vn);
    if (colors)
        target.colors.assign(vn, triangleWorkMesh::point(0.0f, 0.0f, 0.0f));
    if (normals)
        target.normals.resize(vn);
    for (unsigned v = 0; v < vn; ++v)
        target.vertices[v] = transform ? source.vPos(v) * *transform : source.vPos(v);
    if (normals)
        for (unsigned v = 0; v < vn; ++v)
            target.normals[v] = source.vNor(v);
    target.faces.resize(fn);
    std::size_t live = 0;
    for (unsigned f = 0; f < fn; ++f)
    {
        if (faceFlags && source.isFaceDeleted(f))
            continue;
        const unsigned a = source.fV0(f), b = source.fV1(f), c = source.fV2(f);
        // A face naming a vertex that does not exist is left out, so that every index stays in range.
        if (a < vn && b < vn && c < vn)
            target.faces[live++] = {{std::int32_t(a), std::int32_t(b), std::int32_t(c)}};
    }
    target.faces.resize(live);
}

} // namespace

bool loadFromMeshInterface(const meshInterface* source, triangleWorkMesh* target)
{
    if (!source || !target)
        return false;
    loadWhole(*source, *target, nullptr, true);
    return true;
}

bool loadGeometryFromMeshInterface(const meshInterface* source, triangleWorkMesh* target)
{
    if (!source || !target)
        return false;
    loadWhole(*source, *target, nullptr, false);
    return true;
}

bool loadSelectedFromMeshInterface(const meshInterface* source, triangleWorkMesh* target, bool selectedOnly)
{
    if (!selectedOnly)
        return loadFromMeshInterface(source, target);
    if (!source || !target)
        return false;
    const bool normals = source->hasVN();
    target->vertices.reserve(target->vertices.size() + source->getSelVn());
    target->faces.reserve(target->faces.size() + source->getSelFn());
    for (unsigned v = 0; v < source->vn(); ++v)
        if (source->isVertexSelected(v) && !source->isVertexDeleted(v))
        {
            target->vertices.push_back(source->vPos(v));
            if (normals)
                target->normals.push_back(source->vNor(v));
        }
    return true;
}

bool loadTransformedFromMeshInterface(const meshInterface* source, triangleWorkMesh* target,
                                      const MATH::matrix4<float>& m)
{
    if (!source || !target)
        return false;
    loadWhole(*source, *target, &m, true);
    return true;
}

void triangleWorkMesh::ensureFaces()
{
    if (!faces.empty())
        return;
    if (!strips.empty())
        buildFacesFromStrips();
    else if (!grid.empty())
        buildFacesFromGrid();
}

void triangleWorkMesh::computeAdjacentFaces()
{
    if (!adjacentFaces.empty())
        return;
    ensureFaces();
    std::vector<std::uint32_t> counts(vertices.size(), 0);
    for (const face& f : faces)
        for (int k = 0; k < 3; ++k)
            ++counts[std::size_t(f[k])];
    adjacentFaces.resize(vertices.size());
    for (std::size_t v = 0; v < vertices.size(); ++v)
        adjacentFaces[v].reserve(counts[v]);
    for (std::size_t i = 0; i < faces.size(); ++i)
        for (int k = 0; k < 3; ++k)
            adjacentFaces[std::size_t(faces[i][k])].push_back(std::int32_t(i));
}

void triangleWorkMesh::clearDerived()
{
    cornerAreas.clear();
    pointAreas.clear();
    neighbors.clear();
    adjacentFaces.clear();
    acrossEdge.clear();
    boundingSphere.valid = false;
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
