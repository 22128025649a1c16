#include "common/cadengine/cadEngine.h"

#include "common/cadengine/boundedGeodesic.h"
#include "engine/meshnode/editMeshNode.h"
#include "kits/geodesic/geodesicAlgorithms.h"

#include <iostream>

namespace RIR
{
namespace CADENGINE
{

namespace
{

// The smallest radius a path is propagated within, in mesh units: the propagation goes on until
// the target is reached.
const double PATH_RADIUS = double(1.2f);

} // namespace

cadEngine::geodesicInfo::geodesicInfo() : geodesicMesh(new GEODESIC::Mesh) {}

cadEngine::geodesicInfo::~geodesicInfo()
{
    delete algorithm;
    delete geodesicMesh;
}

void cadEngine::initGeodesicInfo(const MESH::EDITING::editMeshNode* node, geodesicInfo& info) const
{
    if (!node)
        return;
    MESH::ALGO::PATH::buildGeodesicMesh(node->getEditMesh(), *info.geodesicMesh, info.faceIds);
}

void cadEngine::initGeodesicAlgo(geodesicInfo& info) const
{
    delete info.algorithm;
    info.algorithm = MESH::ALGO::PATH::makeGeodesicAlgorithm(info.algorithmType, *info.geodesicMesh);
}

void cadEngine::computeGeodesicPath(geodesicInfo& info, MESH::EDITING::editMeshNode* node, std::uint32_t source,
                                    std::uint32_t target, std::vector<geodesicVert>& path) const
{
    if (!node || !info.algorithm)
        return;
    MESH::editMesh& mesh = node->getEditMesh();
    const GEODESIC::Mesh& whole = *info.geodesicMesh;
    if (target >= mesh.vn() || target >= whole.vertexCount() || source >= whole.vertexCount())
        return;
    // Each path is propagated on a patch round the source, grown until it holds the path, so the work
    // follows the path's length; a path that no patch short of the whole mesh holds is traced over
    // the whole surface.
    std::vector<GEODESIC::SurfacePoint> points;
    const char* fault = nullptr;
    if (traceWithinGrowingRadius(whole, info.algorithmType, source, target, PATH_RADIUS, points, fault) == 0)
    {
        if (fault)
            std::cout << "computeGeodesicPath() no exact path from " << source << " to " << target << ": " << fault
                      << " near the source" << std::endl;
        else
        {
            const GEODESIC::SurfacePoint from(whole, source), to(whole, target);
            info.algorithm->propagate({from}, PATH_RADIUS, {to});
            info.algorithm->traceBack(to, points);
        }
    }
    MESH::ALGO::PATH::toGeodesicVerts(points, whole, info.faceIds, mesh, path);
}

void cadEngine::simplifyGeodesicPath(const std::vector<geodesicVert>& in, std::vector<geodesicVert>& out) const
{
    MESH::ALGO::PATH::simplifyGeodesicPath(in, out);
}

} // namespace CADENGINE
} // namespace RIR
