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

// The longest path the engine traces, in mesh units.
const double PATH_LIMIT = double(1.2f);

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
    // Each path is propagated on its own patch round the source: the limit then bounds the work,
    // and a target beyond it is not reached.
    std::vector<GEODESIC::SurfacePoint> points;
    const char* fault = nullptr;
    traceWithinRadius(whole, info.algorithmType, source, target, PATH_LIMIT, points, fault);
    if (fault)
        std::cout << "computeGeodesicPath() no exact path from " << source << " to " << target << ": " << fault
                  << " near the source" << std::endl;
    MESH::ALGO::PATH::toGeodesicVerts(points, whole, info.faceIds, mesh, path);
}

void cadEngine::simplifyGeodesicPath(const std::vector<geodesicVert>& in, std::vector<geodesicVert>& out) const
{
    MESH::ALGO::PATH::simplifyGeodesicPath(in, out);
}

} // namespace CADENGINE
} // namespace RIR
