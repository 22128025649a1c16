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

// Up to iterations passes that split every edge longer than threshold (new vertex by the butterfly
// rule, or at the midpoint), stopping at a pass that adds no face; 0 iterations copies. keepBorder
// leaves the faces with a border edge and the edges they share whole; selectedOnly (midpoint only)
// refines the selected faces and writes the result's selection. Progress 1 and 100.
void computeButterfly(const meshInterface* source, meshInterface* target, float threshold, unsigned iterations,
                      bool keepBorder, SYSTEM::callBack* progress);
void computeMidpoint(const meshInterface* source, meshInterface* target, float threshold, unsigned iterations,
                     bool keepBorder, bool selectedOnly, SYSTEM::callBack* progress);

// The source with count points scattered over its surface uniformly by area appended as vertices
// no face uses, drawn from the sampling's process-wide generator. Progress 1 and 100.
void computeMonteCarlo(const meshInterface* source, meshInterface* target, unsigned count, SYSTEM::callBack* progress);

} // namespace REMESHING

// The same refinements under the algorithms' namespace.
void computeButterfly(const meshInterface* source, meshInterface* target, float threshold, unsigned iterations,
                      bool keepBorder, SYSTEM::callBack* progress);
void computeMidpoint(const meshInterface* source, meshInterface* target, float threshold, unsigned iterations,
                     bool keepBorder, bool selectedOnly, SYSTEM::callBack* progress);

} // namespace ALGO
} // namespace MESH
} // namespace RIR
