// The editable mesh as STL: live faces as triangles on the way out, one vertex per corner
// (merged by position while reading when asked) on the way in.
#include "engine/mesh/editMesh.h"

#include "engine/io/ioStl.h"

namespace RIR
{
namespace MESH
{

bool editMesh::saveMeshToStl(const std::string& path, bool computeNormals, bool binary,
                             SYSTEM::callBack* progress) const
{
    if (vn() == 0)
        return false;
    // Every vertex is written, deleted ones included, so the ids stay valid.
    std::vector<MATH::point3<float>> positions;
    positions.reserve(vn());
    for (const vert& v : verts)
        positions.push_back(v.position);
    size_t reserved = 0;
    for (const face& f : faces)
        reserved += f.cornerCount >= 3 ? 3 * (size_t(f.cornerCount) - 2) : 0;
    std::vector<unsigned> indices;
    indices.reserve(reserved);
    for (unsigned f = 0; f < fn(); ++f)
    {
        if (isFaceDeleted(f))
            continue;
        // A live face on a vertex that is not there cannot be written.
        for (unsigned k = 0; k < F2VNUM(f); ++k)
            if (F2V(f, k) >= vn())
                return false;
        getFaceTriangleIds(f, indices);
    }
    std::vector<MATH::point3<float>> normals;
    if (computeNormals)
    {
        normals.reserve(indices.size() / 3);
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
        {
            const MATH::point3<float>& p0 = positions[indices[t]];
            MATH::point3<float> n = (positions[indices[t + 1]] - p0).cross(positions[indices[t + 2]] - p0);
            normals.push_back(n.normalize());
        }
    }
    return IO::STL::ioStl::writeStlToFile(path, positions, indices, normals, binary, progress);
}

bool editMesh::loadMeshFromStl(const std::string& path, bool merge, SYSTEM::callBack* progress,
                               bool computeEdgeData, bool computeVertexEdges, bool computeVertexTree)
{
    clear(false);
    std::vector<MATH::point3<float>> positions;
    std::vector<unsigned> indices;
    bool read;
    if (merge)
        read = IO::STL::ioStl::readMergedStlFromFile(path, positions, indices, progress);
    else
    {
        std::vector<MATH::point3<float>> normals;
        // One vertex per corner; the ids must fit 32 bits.
        read = IO::STL::ioStl::readStlFromFile(path, positions, normals, progress) &&
               positions.size() <= 0xFFFFFFFFull;
        indices.resize(read ? positions.size() : 0);
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = unsigned(i);
    }
    if (!read)
    {
        checkMeshState();
        return false;
    }
    loadMeshFromVerticesAndTriangles(positions, indices, false, false, false);
    std::vector<MATH::point3<float>>().swap(positions);
    std::vector<unsigned>().swap(indices);
    // As a merge of the vertices after loading leaves them.
    if (merge && vn() > 0)
        needUpdateEVEF = needUpdateVE = true;
    rebuildAfterLoad(computeEdgeData, computeVertexEdges, computeVertexTree);
    checkMeshState();
    return true;
}

} // namespace MESH
} // namespace RIR
