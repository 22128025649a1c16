// Closing the opening a planar cut left in a model with a flat base: from the cut border (the hole
// holding the caller's selected vertices, the longest such hole) a wall drops along the direction to
// the plane across it through the model's lowest point, the wall's foot and a grid inside it are
// triangulated as one flat base, and the seam is smoothed. Every face of the model stays. Other holes
// stay open; further cut holes are closed by plain polygons split at their centre.
#pragma once

#include "common/cadengine/holeFilling.h"

#include <vector>

namespace RIR
{
namespace CADENGINE
{

// Why a cut was closed into a solid, or why not.
enum class CUT_CLOSING
{
    CLOSED,
    NOTHING_TO_CLOSE,      // no hole holds a selected vertex: the cut opened nothing
    NOTHING_LEFT,          // no face is left on the kept side
    SEVERAL_PIECES,        // the plane cuts the model into several large pieces (the tool's own finding)
    BORDER_TOUCHES_ITSELF, // the cut border is no single simple loop: it touches itself or another hole
    BORDER_UNDER_MODEL,    // no wall from the cut border reaches the plane without passing through the model
    NOT_SOUND              // the closed surface came out unsound
};

// result receives the closed mesh (input is not changed); flags, one per result vertex, are 1
// for every vertex created or moved by the final smoothing. OK only when the cut is closed into a
// manifold, consistently turned surface in which no new or moved face passes through another, one
// handle-free closure more than the input had; otherwise (and when no hole holds a selected vertex)
// LOOP_INVALID, result a copy of input and flags all 0.
HOLE_FILLING_ERROR cutAndClose(const MESH::EDITING::editMeshNode& input, const MATH::point3<float>& direction,
                               MESH::EDITING::editMeshNode& result, std::vector<unsigned char>& flags);
// The same, telling why: CLOSED exactly when the answer is OK.
HOLE_FILLING_ERROR cutAndClose(const MESH::EDITING::editMeshNode& input, const MATH::point3<float>& direction,
                               MESH::EDITING::editMeshNode& result, std::vector<unsigned char>& flags,
                               CUT_CLOSING& reason);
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
// The same, telling why the leader was or was not closed (NOTHING_TO_CLOSE for a list without one).
HOLE_FILLING_ERROR cutAndClose(std::vector<MESH::EDITING::editMeshNode*>& meshes,
                               const MATH::point3<float>& direction, CUT_CLOSING& reason);
// The same on new copies of the non-null entries (null entries stay null); the caller owns them.
HOLE_FILLING_ERROR cutAndClose(const std::vector<MESH::EDITING::editMeshNode*>& input,
                               const MATH::point3<float>& direction,
                               std::vector<MESH::EDITING::editMeshNode*>& result);

} // namespace CADENGINE
} // namespace RIR
