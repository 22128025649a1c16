// The vertex and face trees of the mesh. Until the trees are built here no mesh owns one, so
// clearing only forgets and marks them stale.
#include "engine/mesh/editMesh.h"

namespace RIR
{
namespace MESH
{

void editMesh::clearSpatialIndexing(bool)
{
    vertexTree = nullptr;
    faceTree = nullptr;
    vertexTreeStale = faceTreeStale = true;
}

} // namespace MESH
} // namespace RIR
