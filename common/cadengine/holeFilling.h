// Hole loops of a mesh as ordered vertex loops, their orientation, and fans and rings of
// triangles that close a loop. Stateless; the meshes and lists belong to the caller.
#pragma once

#include "common/cadengine/cadForward.h"
#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace CADENGINE
{

// Callers compare with these values.
enum [[nodiscard]] HOLE_FILLING_ERROR
{
    HOLE_FILLING_LOOP_INVALID = 2,   // fewer than two vertices, or the first two share no edge
    HOLE_FILLING_MESH_LIST_DONE = 3, // the list forms of cut-and-close, whatever happened
    HOLE_FILLING_OK = 4
};

using vertexLoop = std::vector<unsigned>;
using loopList = std::vector<vertexLoop>;
using triangleList = std::vector<MATH::point3<int>>;

// True when some corner k of face f holds a and corner k + 1 (cyclically) holds b.
bool faceRunsFromTo(const MESH::editMesh& mesh, unsigned f, unsigned a, unsigned b);

// Rebuilds the edge tables and replaces loops with one loop per hole, each running against the
// faces beside it (a face built on the loop in order continues the surface's orientation). A
// loop whose first two vertices share no edge ends the walk with LOOP_INVALID: earlier entries
// are complete, that one is left unoriented, later ones are empty.
HOLE_FILLING_ERROR trivialHoleFilling(MESH::EDITING::editMeshNode& node, loopList& loops);
// The same walk on the edge tables as they are, which must be those a rebuild would make.
HOLE_FILLING_ERROR holeLoops(MESH::EDITING::editMeshNode& node, loopList& loops);

// Reverses the loop when its first step runs the way of the face beside it. LOOP_INVALID, the
// loop untouched, for fewer than two vertices or a first pair without an edge. Needs current
// edge and vertex-edge tables.
HOLE_FILLING_ERROR checkStartingLoopOrientation(MESH::editMesh& mesh, vertexLoop& loop);
HOLE_FILLING_ERROR checkStartingLoopOrientation(MESH::EDITING::editMeshNode& node, vertexLoop& loop);

//   L0 ---- L1 ---- L2        Up to 9 vertices: a fan around one new vertex. From 10 on: a ring
//    \ \    | \    / |        of n/2 new vertices I (three triangles per pair of loop steps, one
//     \  I0 ------- I1        more when n is odd), then the same rule on the ring. New indices
//                             come from counter by post-increment (also one for an empty loop).
// Triangles keep the loop's direction and are appended to triangles.
void triangulateFan(const vertexLoop& loop, unsigned& counter, triangleList& triangles);
// The same triangles and indices, each level (ring or fan) in a list of its own appended to levels.
void triangulateLoopInRings(const vertexLoop& loop, unsigned& counter, std::vector<triangleList>& levels);

} // namespace CADENGINE
} // namespace RIR
