// What the file formats of the editable mesh share.
#include "engine/mesh/editMesh.h"

namespace RIR
{
namespace MESH
{

void editMesh::afterRawLoad()
{
    recountFaceSelection();
    recountVertexSelection();
    recountEdgeSelection();
    recountDeleted();
    std::uint64_t used = 0;
    for (unsigned f = 0; f < fn(); ++f)
        if (!isFaceDeleted(f))
            used += faces[f].cornerCount;
    delFvn = used < corners.size() ? std::uint32_t(corners.size() - used) : 0;
    needUpdateEVEF = needUpdateVE = true;
    bboxStale = true;
    setSpatialIndexingStale();
    invalidateAllRenderFlags();
}

void editMesh::rebuildAfterLoad(bool edgeData, bool vertexEdges, bool vertexTree)
{
    if (edgeData)
        computeEVEF();
    if (vertexEdges)
        computeVE(true);
    if (vertexTree)
    {
        computeVABBTree(40);
        computeBBox();
    }
    invalidateAllRenderFlags();
}

} // namespace MESH
} // namespace RIR
