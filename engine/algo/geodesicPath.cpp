#include "engine/algo/geodesicPath.h"

#include "engine/mesh/editMesh.h"
#include "kits/geodesic/geodesicAlgorithms.h"

#include <memory>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace PATH
{

namespace
{

struct geodesicHandle
{
    // The algorithm works on the kit mesh, so it goes first.
    GEODESIC::Mesh kitMesh;
    std::unique_ptr<GEODESIC::GeodesicAlgorithmBase> algorithm;
    int algorithmType = 0;
    // The editMesh face of every kit triangle.
    std::vector<unsigned> faceMap;
};

} // namespace

void* openGeodesicHandle(GEODESIC_ALGO_TYPE type, editMesh& mesh)
{
    geodesicHandle* handle = new geodesicHandle;
    handle->algorithmType = type;
    buildGeodesicMesh(mesh, handle->kitMesh, handle->faceMap);
    handle->algorithm.reset(makeGeodesicAlgorithm(type, handle->kitMesh));
    return handle;
}

void computeGeodesicPath(void* opaque, editMesh& mesh, unsigned source, unsigned target,
                         std::vector<geodesicVert>& path)
{
    geodesicHandle* handle = static_cast<geodesicHandle*>(opaque);
    if (!handle || !handle->algorithm)
        return;
    const unsigned vertices = handle->kitMesh.vertexCount();
    if (source >= vertices || target >= vertices || target >= mesh.vn())
        return;
    const GEODESIC::SurfacePoint from(handle->kitMesh, source), to(handle->kitMesh, target);
    // A minimum radius of the propagation, not a cut-off.
    const float limit = 0.2f;
    handle->algorithm->propagate({from}, double(limit), {to});
    std::vector<GEODESIC::SurfacePoint> points;
    handle->algorithm->traceBack(to, points);
    toGeodesicVerts(points, handle->kitMesh, handle->faceMap, mesh, path);
}

bool buildGeodesicMesh(const editMesh& mesh, GEODESIC::Mesh& kitMesh, std::vector<unsigned>& faceMap)
{
    std::vector<double> points;
    points.reserve(3 * std::size_t(mesh.vn()));
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        const MATH::point3<float>& p = mesh.vPos(v);
        points.insert(points.end(), {double(p.x), double(p.y), double(p.z)});
    }
    const std::size_t first = faceMap.size();
    std::vector<unsigned> triangles;
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        if (mesh.isFaceDeleted(f) || mesh.F2VNUM(f) < 3)
            continue;
        faceMap.push_back(f);
        for (unsigned k = 0; k < 3; ++k)
            triangles.push_back(mesh.F2V(f, k));
    }
    if (kitMesh.initializeMeshData(mesh.vn(), points.data(), unsigned(faceMap.size() - first), triangles.data()))
        return true;
    faceMap.resize(first);
    return false;
}

GEODESIC::GeodesicAlgorithmBase* makeGeodesicAlgorithm(int type, const GEODESIC::Mesh& kitMesh)
{
    switch (type)
    {
    case GEODESIC_EXACT:
        return new GEODESIC::GeodesicAlgorithmExact(kitMesh);
    case GEODESIC_SUBDIVISION:
        return new GEODESIC::GeodesicAlgorithmSubdivision(kitMesh, 3);
    case GEODESIC_DIJKSTRA:
        return new GEODESIC::GeodesicAlgorithmDijkstra(kitMesh);
    default:
        return nullptr;
    }
}

void toGeodesicVerts(const std::vector<GEODESIC::SurfacePoint>& points, const GEODESIC::Mesh& kitMesh,
                     const std::vector<unsigned>& faceMap, editMesh& mesh, std::vector<geodesicVert>& path)
{
    path.resize(points.size());
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        const GEODESIC::SurfacePoint& p = points[k];
        geodesicVert& out = path[k];
        switch (p.kind)
        {
        case GEODESIC::ELEMENT_VERTEX:
            out.kind = 0;
            out.index = p.id;
            break;
        case GEODESIC::ELEMENT_EDGE:
        {
            out.kind = 2;
            const unsigned a = p.id == GEODESIC::Mesh::NO_ELEMENT ? mesh.vn() : kitMesh.edgeVertex(p.id, 0);
            const unsigned b = p.id == GEODESIC::Mesh::NO_ELEMENT ? mesh.vn() : kitMesh.edgeVertex(p.id, 1);
            out.index = a < mesh.vn() && b < mesh.vn() ? mesh.findSharedEdgeFromVertices(a, b) : mesh.getMaxValue();
            break;
        }
        case GEODESIC::ELEMENT_FACE:
            out.kind = 1;
            out.index = p.id < faceMap.size() ? faceMap[p.id] : mesh.getMaxValue();
            break;
        }
        out.position = MATH::point3<float>(float(p.x), float(p.y), float(p.z));
    }
}

void closeGeodesicHandle(void* handle)
{
    delete static_cast<geodesicHandle*>(handle);
}

void simplifyGeodesicPath(const std::vector<geodesicVert>& in, std::vector<geodesicVert>& out)
{
    for (const geodesicVert& p : in)
        if (p.kind != 1)
            out.push_back(p);
}

} // namespace PATH
} // namespace ALGO
} // namespace MESH
} // namespace RIR
