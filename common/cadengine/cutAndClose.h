// Closing the opening a planar cut left in a model with a flat base: the cut border (the hole
// holding the caller's selected vertices, the longest such hole) is re-meshed along a smoothed
// copy of itself, a short wall drops from it to the plane across the direction through the
// model's lowest point, a grid clipped to the border's outline fills that plane, and wall and
// grid are joined and the seam smoothed. Other holes stay open; further cut holes are closed
// by plain polygons split at their centre.
#pragma once

#include "common/cadengine/holeFilling.h"

#include <vector>

namespace RIR
{
namespace CADENGINE
{

// result receives the closed mesh (input is not changed); flags, one per result vertex, are 1
// for every vertex created or moved by the final smoothing. OK; LOOP_INVALID when no hole holds
// a selected vertex (result is then a copy of input, flags all 0) or when the cap could not be
// joined to the wall (the cap is then added unjoined).
HOLE_FILLING_ERROR cutAndClose(const MESH::EDITING::editMeshNode& input, const MATH::point3<float>& direction,
                               MESH::EDITING::editMeshNode& result, std::vector<unsigned char>& flags);
HOLE_FILLING_ERROR cutAndClose(const MESH::EDITING::editMeshNode& input, const MATH::point3<float>& direction,
                               MESH::EDITING::editMeshNode& result);

// Versions of one mesh (same vertices in the same order, other positions), closed in place: the
// first non-null entry leads and is closed; every other entry becomes a copy of the leader's
// result in which the vertices the closing neither created nor smoothed keep the entry's own
// positions. An entry with fewer vertices than the leader is left untouched. Always
// MESH_LIST_DONE.
HOLE_FILLING_ERROR cutAndClose(std::vector<MESH::EDITING::editMeshNode*>& meshes,
                               const MATH::point3<float>& direction);
// The same on new copies of the non-null entries (null entries stay null); the caller owns them.
HOLE_FILLING_ERROR cutAndClose(const std::vector<MESH::EDITING::editMeshNode*>& input,
                               const MATH::point3<float>& direction,
                               std::vector<MESH::EDITING::editMeshNode*>& result);

} // namespace CADENGINE
} // namespace RIR
