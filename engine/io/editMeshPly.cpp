// The editable mesh as PLY: live vertices and the triangles of the live faces on the way out,
// a triangle file on the way in.
#include "engine/mesh/editMesh.h"

#include "engine/io/ioPly.h"

namespace RIR
{
namespace MESH
{

bool editMesh::saveMeshToPly(const std::string& path, bool colors, bool normals, bool binary,
                             SYSTEM::callBack* progress) const
{
    size_t reserved = 0;
    for (const face& f : faces)
        reserved += f.cornerCount >= 3 ? 3 * (size_t(f.cornerCount) - 2) : 0;
    std::vector<unsigned> indices;
    indices.reserve(reserved);
    checkMeshState();

    std::vector<MATH::point3<float>> positions, vertexNormals;
    std::vector<CORE::color> vertexColors;
    // New numbers of the vertices written, dense in mesh order (all ones: not written); without
    // deleted vertices every vertex keeps its number.
    const unsigned none = ~0u;
    std::vector<unsigned> newId(vn(), none);
    for (unsigned v = 0; v < vn(); ++v)
    {
        if (isVertDeleted(v))
            continue;
        newId[v] = unsigned(positions.size());
        positions.push_back(verts[v].position);
        if (colors)
            vertexColors.push_back(verts[v].col);
        if (normals)
            vertexNormals.push_back(verts[v].normal);
    }
    for (unsigned f = 0; f < fn(); ++f)
    {
        if (isFaceDeleted(f))
            continue;
        // Faces on deleted or missing vertices are left out.
        bool usable = true;
        for (unsigned k = 0; k < F2VNUM(f) && usable; ++k)
            usable = F2V(f, k) < vn() && newId[F2V(f, k)] != none;
        if (!usable)
            continue;
        const size_t first = indices.size();
        getFaceTriangleIds(f, indices);
        for (size_t i = first; i < indices.size(); ++i)
            indices[i] = newId[indices[i]];
    }
    return IO::PLY::ioPly::writePlyToFile(path, positions, vertexNormals, vertexColors, {}, indices, binary,
                                          progress);
}

bool editMesh::loadMeshFromPly(const std::string& path, SYSTEM::callBack* progress, bool computeEdgeData,
                               bool computeVertexEdges, bool computeVertexTree)
{
    std::vector<MATH::point3<float>> positions, normals;
    std::vector<CORE::color> colors;
    std::vector<MATH::point2<float>> texture;
    std::vector<unsigned> indices;
    std::string textureFile;
    bool read = IO::PLY::ioPly::readPlyFromFile(path, positions, normals, colors, texture, indices,
                                                textureFile, progress);
    if (read)
    {
        if (!colors.empty() && colors.size() == positions.size())
            read = loadMeshFromVerticesAndTriangles(positions, colors, indices, computeEdgeData,
                                                    computeVertexEdges, computeVertexTree);
        else
            read = loadMeshFromVerticesAndTriangles(positions, indices, computeEdgeData, computeVertexEdges,
                                                    computeVertexTree);
    }
    checkMeshState();
    return read;
}

} // namespace MESH
} // namespace RIR
