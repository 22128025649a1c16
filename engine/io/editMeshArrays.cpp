// Meshes built from arrays held in memory: triangles from indexed positions (the STL and PLY
// loaders) and polygons from vertex id lists (the model bases).
#include "engine/mesh/editMesh.h"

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
    // The records addVertex and addTriFace make, written in place.
    const size_t count = triangles.size() / 3;
    verts.resize(verts.size() + positions.size(), vert{});
    for (size_t j = 0; j < positions.size(); ++j)
        verts[first + j].position = positions[j];
    for (size_t j = 0; j < std::min(colors.size(), positions.size()); ++j)
        verts[first + j].col = colors[j];
    const unsigned firstFace = fn(), firstCorner = unsigned(corners.size());
    faces.resize(faces.size() + count, face{});
    corners.resize(corners.size() + 3 * count, faceWEdgeRecord{});
    for (size_t t = 0; t < count; ++t)
    {
        face& f = faces[firstFace + t];
        f.firstCorner = unsigned(firstCorner + 3 * t);
        f.cornerCount = 3;
        for (size_t k = 0; k < 3; ++k)
        {
            faceWEdgeRecord& c = corners[f.firstCorner + k];
            c.face = unsigned(firstFace + t);
            c.vertex = triangles[3 * t + k];
        }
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
    verts.reserve(positions.size());
    faces.reserve(polygons.size());
    corners.reserve(cornerTotal);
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
