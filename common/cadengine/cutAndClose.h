// Closing the opening a planar cut left in a model with a flat base: the cut border (the hole
// holding the caller's selected vertices, the longest such hole) is cut straight across just
// above its highest point along the direction, a wall drops from that clean outline to the plane
// across the direction through the model's lowest point, the outline's foot and a grid inside it
// are triangulated as one flat base, and the seam is smoothed. Other holes stay open; further cut
// holes are closed by plain polygons split at their centre.
#pragma once

#include "common/cadengine/holeFilling.h"

#include <vector>

namespace RIR
{
namespace CADENGINE
{

// result receives the closed mesh (input is not changed); flags, one per result vertex, are 1
// for every vertex created or moved by the final smoothing. OK only when the cut is closed into a
// manifold, consistently turned surface without crossings near the base, one handle-free closure
// more than the input had; otherwise (and when no hole holds a selected vertex) LOOP_INVALID,
// result a copy of input and flags all 0.
HOLE_FILLING_ERROR cutAndClose(const MESH::EDITING::editMeshNode& input, const MATH::point3<float>& direction,
                               MESH::EDITING::editMeshNode& result, std::vector<unsigned char>& flags);
HOLE_FILLING_ERROR cutAndClose(const MESH::EDITING::editMeshNode& input, const MATH::point3<float>& direction,
                               MESH::EDITING::editMeshNode& result);

// Versions of one mesh (same vertices in the same order, other positions), closed in place: the
// first non-null entry leads and is closed; every other entry becomes a copy of the leader's
// result in which the vertices the closing neither created nor smoothed keep the entry's own
// positions. An entry with fewer vertices than the leader is left untouched, and so is every entry
// when the leader could not be closed. Always
// MESH_LIST_DONE.
HOLE_FILLING_ERROR cutAndClose(std::vector<MESH::EDITING::editMeshNode*>& meshes,
                               const MATH::point3<float>& direction);
// The same on new copies of the non-null entries (null entries stay null); the caller owns them.
HOLE_FILLING_ERROR cutAndClose(const std::vector<MESH::EDITING::editMeshNode*>& input,
                               const MATH::point3<float>& direction,
                               std::vector<MESH::EDITING::editMeshNode*>& result);

} // namespace CADENGINE
} // namespace RIR
