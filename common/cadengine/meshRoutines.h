// Small face, selection and smoothing routines of the CAD engine.
#pragma once

#include "common/cadengine/cadForward.h"
#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace CADENGINE
{

// The squared distance from p to the segment from e to d; u gets the parameter of p's projection
// onto the segment's line (0 at e, 1 at d).
float squaredDistanceToSegment(const MATH::point3<float>& p, const MATH::point3<float>& e,
                               const MATH::point3<float>& d, float& u);
// |(corner 1 - corner 0) x (corner 2 - corner 0)|^2, four times the squared area of a triangle; 0 for
// a deleted face, one that does not exist or one of fewer than three corners.
float faceDoubleAreaSquared(const MESH::editMesh& mesh, unsigned f);
// The first corner of f, in corner order, at most distance from p; the vertex count when there is none.
unsigned snapPointToFaceCorner(const MESH::editMesh& mesh, const MATH::point3<float>& p, unsigned f, float distance);
// Rebuilds the vertex-edge lists, then splits the edge of the first side of f (in corner order) that
// lies within distance of p and moves the new vertex onto p; returns it, or the vertex count when no
// side with an edge qualifies.
unsigned snapPointToFaceSide(MESH::editMesh& mesh, const MATH::point3<float>& p, unsigned f, float distance);
// Selects the live faces from first to the last; returns how many (0 when first is not a face).
unsigned selectFacesFrom(MESH::EDITING::editMeshNode& node, unsigned first);
// Selects faces 0 to count - 1 (no further than the last face); returns how many faces that range holds.
unsigned selectFirstFaces(MESH::EDITING::editMeshNode& node, unsigned count);
// The live faces whose corner count is not 3.
unsigned countNonTriangleFaces(const MESH::EDITING::editMeshNode& node);
// Per vertex, the sum of its neighbours' positions and their number over the live edges with two
// or more faces that lack edge flag bit 0x80.
void accumulateNeighbourPositions(const MESH::EDITING::editMeshNode& node, std::vector<MATH::point3<float>>& sums,
                                  std::vector<unsigned>& counts);
// passes Laplacian passes: interior vertices move to the mean of themselves and their neighbours;
// vertices on a border edge (fewer than two faces, or flag bit 0x80) only along such edges, their own
// position counted twice. With selectedOnly only selected vertices move. Nothing for a null node or
// passes below 1.
void laplacianSmoothWithBorder(MESH::EDITING::editMeshNode* node, int passes, bool selectedOnly);

} // namespace CADENGINE
} // namespace RIR
