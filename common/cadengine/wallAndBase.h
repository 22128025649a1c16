// The closing of a cut border in the frame where the closing direction is +Y: a wall from the border
// down to a level under the whole model and a flat base at that level inside the wall's foot. Nothing
// of the mesh is removed or moved; faces and vertices are only added.
//
//      border  b0 ----- b1 ------ b2        Each border vertex gets a column straight down to the
//              |  \     | \       |         level in steps about as long as the border's sides (none
//              |    \   |   \     |         where the border lies at the level); the strips between
//              c0 ----- |     \   |         neighbouring columns are ladders. Narrow notches of the
//              |    \   c1 ------ c2        border are first filled with a triangle each. Where a
//      level   f0 ----- f1 ------ f2        column would pass through the model, or the foot would
//                                           fold over itself, the column first steps outward at the
// border's height, onto a smoothed copy of the foot pushed out until nothing crosses.
#pragma once

#include "common/cadengine/cutAndClose.h"

namespace RIR
{
namespace CADENGINE
{

// Closes loop (a hole of mesh, running against the faces beside it) at level, which lies at or
// below every live vertex. Faces from coversFrom up to coversTo are temporary covers that the
// closing neither crosses nor counts; faces marked in broken pass through the mesh already and are
// not asked whether the closing passes through them. Returns CLOSED, with the faces and vertices
// appended to mesh, or why the loop cannot be closed, with mesh untouched.
CUT_CLOSING closeWithWallAndBase(MESH::editMesh& mesh, const vertexLoop& loop, float level, unsigned coversFrom,
                                 unsigned coversTo, const std::vector<unsigned char>& broken);

} // namespace CADENGINE
} // namespace RIR
