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

// The target becomes the source's live triangles with every face that has an edge longer than
// maxLength (with selectedOnly: every such selected face) split into three round its centroid; the
// ids of those triangles go to newFaces. Deleted faces are left out and the live vertices
// renumbered in order. True when a face was split.
bool computeSubdiv(const meshInterface* source, meshInterface* target, float maxLength, bool selectedOnly,
                   std::vector<unsigned>& newFaces);
// The target is cleared and becomes the source with every face on an edge longer than maxLength
// (with selectedOnly: every such selected face) and every face of four or more corners fanned into
// triangles round its corner average; other triangles are copied. Vertex ids are kept and the
// source's vertex flags copied; the centres follow in face order.
void midpointTriangulate(editMesh& source, float maxLength, editMesh& target, bool selectedOnly);

// Vertex clustering: the vertices in each cube of side voxelSize are merged into their average
// (clusters in the order their voxels are first reached) and every triangle whose corners land in
// three different clusters is kept, mapped. 0 on success; -1, outputs untouched, for a voxel size
// that is not positive and finite or a corner index that names no vertex.
int computeQuickDecimate(const std::vector<MATH::point3<float>>& positions, const std::vector<unsigned>& indices,
                         float voxelSize, std::vector<MATH::point3<float>>& outPositions,
                         std::vector<unsigned>& outIndices);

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
