#include "engine/algo/remeshing.h"

#include "engine/algo/triangleWorkMesh.h"

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace REMESHING
{

void computeSubdivLoop(const meshInterface* source, meshInterface* target)
{
    triangleWorkMesh work;
    loadFromMeshInterface(source, &work);
    work.subdivide(1);
    work.writeToMeshInterface(target, 0xFFFFFFFFu);
}

} // namespace REMESHING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
