// Remeshing of whole meshes: subdivision, edge-split refinement, surface sampling, centroid splits
// and quick decimation. Each copies its source into a private work mesh and writes the result into
// its target; source and target may be the same object.
#pragma once

#include "engine/algo/algoForward.h"
#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace REMESHING
{

// One Loop subdivision step (triangleWorkMesh::subdivide with scheme 1); nothing is selected in
// the target. A null source clears the target; a null target changes nothing.
void computeSubdivLoop(const meshInterface* source, meshInterface* target);

} // namespace REMESHING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
