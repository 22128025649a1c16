// Decimation of the edit-mesh node through the scan-mesh decimator: the live faces go over as
// triangle fans, the decimated triangles come back as the node's whole mesh.
#include "engine/meshnode/editMeshNode.h"
#include "engine/postprocessing/editing.h"
#include "engine/postprocessing/triMesh.h"

#include <algorithm>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

namespace
{

constexpr unsigned NO_VERTEX = 0xFFFFFFFFu;

// The live vertices in order and the fans of the live faces over them. A face corner on a deleted
// vertex has no counterpart, so the triangles that use it are left out.
void copyToScanMesh(const editMesh& mesh, POSTPROCESSING::triMesh& scan)
{
    mesh.checkMeshState();
    scan.vertexReserve(mesh.vn() - std::min(mesh.getDelVn(), mesh.vn()));
    scan.facesReserve(mesh.countNumTriangles());
    std::vector<unsigned> renumbered(mesh.vn(), NO_VERTEX);
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (!mesh.isVertDeleted(v))
            renumbered[v] = scan.addVertex(mesh.vPos(v));
    auto newId = [&](unsigned v) { return v < renumbered.size() ? renumbered[v] : NO_VERTEX; };
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        if (mesh.isFaceDeleted(f))
            continue;
        const unsigned n = mesh.F2VNUM(f);
        for (unsigned j = 1; j + 1 < n; ++j)
        {
            const unsigned a = newId(mesh.F2V(f, 0)), b = newId(mesh.F2V(f, j)), c = newId(mesh.F2V(f, j + 1));
            if (a != NO_VERTEX && b != NO_VERTEX && c != NO_VERTEX)
                scan.addTriFace(a, b, c);
        }
    }
}

void copyFromScanMesh(const POSTPROCESSING::triMesh& scan, editMesh& mesh)
{
    mesh.clear(false);
    mesh.allocateFVArray(3 * scan.fn());
    mesh.allocateFaceArray(scan.fn());
    mesh.allocateVertexArray(scan.vn());
    for (unsigned v = 0; v < scan.vn(); ++v)
        mesh.addVertex(scan.vPos(v));
    for (unsigned f = 0; f < scan.fn(); ++f)
    {
        mesh.addFace(nullptr, 0, false);
        mesh.makeTriFace(scan.fV0(f), scan.fV1(f), scan.fV2(f), f, false);
    }
    mesh.computeEVEF();
    mesh.computeVE(true);
    mesh.checkMeshState();
}

} // namespace

bool editMeshNode::decimate(unsigned targetFaces, SYSTEM::callBack* progress)
{
    POSTPROCESSING::triMesh scan, result;
    copyToScanMesh(mesh, scan);
    if (!POSTPROCESSING::editing::decimate(scan, targetFaces, result, progress))
        return false;
    copyFromScanMesh(result, mesh);
    return true;
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
