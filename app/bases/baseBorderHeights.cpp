#include "app/bases/baseBorderHeights.h"

#include "app/bases/baseMeshUtilities.h"

#include <vector>

namespace RIR
{
namespace ORTHOENGINE
{

void smoothBorderHeights(const MESH::EDITING::editMeshNode* source, MESH::EDITING::editMeshNode* target)
{
    if (!source || !target || source == target)
        return;
    target->clone(source);
    MESH::editMesh& mesh = target->getEditMesh();
    mesh.computeEdges(false);
    mesh.computeVE(true);
    std::vector<unsigned char> onBorder(mesh.vn(), 0);
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (!mesh.isEdgeDeleted(e) && mesh.isEdgeBorder(e))
            onBorder[mesh.E2V(e, 0)] = onBorder[mesh.E2V(e, 1)] = 1;
    smoothMarkedVertices(target, 1, false);
    const MESH::editMesh& original = source->getEditMesh();
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        const float z = mesh.vPos(v).z;
        mesh.vPos(v) = original.vPos(v);
        if (onBorder[v] != 0)
            mesh.vPos(v).z = z;
    }
    target->invalidateRenderData();
}

} // namespace ORTHOENGINE
} // namespace RIR
