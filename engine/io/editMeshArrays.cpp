// Meshes built from arrays held in memory: triangles from indexed positions (the STL and PLY
// loaders) and polygons from vertex id lists (the model bases).
#include "engine/mesh/editMesh.h"
#include "platform/largePages.h"

namespace RIR
{
namespace MESH
{

namespace
{

// Every index of the whole triangles names one of vertexCount vertices.
bool trianglesFit(const std::vector<unsigned>& triangles, std::uint64_t vertexCount)
{
    const size_t used = triangles.size() / 3 * 3;
    for (size_t i = 0; i < used; ++i)
        if (triangles[i] >= vertexCount)
            return false;
    return true;
}

} // namespace

bool editMesh::loadMeshFromVerticesAndTriangles(const std::vector<MATH::point3<float>>& positions,
                                                const std::vector<unsigned>& triangles, bool computeEdgeData,
                                                bool computeVertexEdges, bool computeVertexTree)
{
    static const std::vector<CORE::color> none;
    return loadMeshFromVerticesAndTriangles(positions, none, triangles, computeEdgeData, computeVertexEdges,
                                            computeVertexTree);
}

// The indices are ids of the whole vertex array, so they may name vertices the mesh held
// before; one that names no vertex at all fails the load before anything changes.
bool editMesh::loadMeshFromVerticesAndTriangles(const std::vector<MATH::point3<float>>& positions,
                                                const std::vector<CORE::color>& colors,
                                                const std::vector<unsigned>& triangles, bool computeEdgeData,
                                                bool computeVertexEdges, bool computeVertexTree)
{
    const unsigned first = vn();
    if (!trianglesFit(triangles, std::uint64_t(first) + positions.size()))
        return false;
    // The records addVertex and addTriFace make, each written once.
    const size_t count = triangles.size() / 3;
    PLATFORM::reserveLarge(verts, verts.size() + positions.size());
    for (size_t j = 0; j < positions.size(); ++j)
    {
        vert v{};
        v.position = positions[j];
        if (j < colors.size())
            v.col = colors[j];
        verts.push_back(v);
    }
    const unsigned firstFace = fn(), firstCorner = unsigned(corners.size());
    PLATFORM::reserveLarge(faces, faces.size() + count);
    PLATFORM::reserveLarge(corners, corners.size() + 3 * count);
    for (size_t t = 0; t < count; ++t)
    {
        face f{};
        f.firstCorner = unsigned(firstCorner + 3 * t);
        f.cornerCount = 3;
        faces.push_back(f);
        for (size_t k = 0; k < 3; ++k)
            corners.push_back(faceWEdgeRecord{unsigned(firstFace + t), triangles[3 * t + k], 0, 0, 0});
    }
    if (count)
        needUpdateEVEF = true;
    rebuildAfterLoad(computeEdgeData, computeVertexEdges, computeVertexTree);
    return true;
}

// A polygon naming a vertex beyond the positions fails the load, the mesh unchanged.
bool editMesh::loadMeshFromPointsAndPolygons(const std::vector<MATH::point3<float>>& positions,
                                             const std::vector<std::vector<unsigned>>& polygons)
{
    size_t cornerTotal = 0;
    for (const std::vector<unsigned>& polygon : polygons)
    {
        for (unsigned v : polygon)
            if (v >= positions.size())
                return false;
        cornerTotal += polygon.size();
    }
    clear(false);
    PLATFORM::reserveLarge(verts, positions.size());
    PLATFORM::reserveLarge(faces, polygons.size());
    PLATFORM::reserveLarge(corners, cornerTotal);
    for (const MATH::point3<float>& p : positions)
        addVertex(p);
    for (const std::vector<unsigned>& polygon : polygons)
        addPolyFace(polygon, false);
    rebuildAfterLoad(true, true, true);
    checkMeshState();
    return true;
}

} // namespace MESH
} // namespace RIR
