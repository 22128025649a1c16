// Adaptive refinement of the selected part of an editable mesh: long edges at selected vertices
// split at their midpoints in independent batches, the selection smoothed, high valences evened
// out by edge flips and edges that became too short collapsed. Triangle meshes only: an edge whose
// faces are not triangles holding it is left whole.
#pragma once

#include "engine/algo/algoForward.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace REMESHING
{

// At most 5 passes until no edge at a selected vertex is longer than length; the faces made are
// selected. Leaves compaction to the caller.
void adaptiveRefine(editMesh& mesh, float length);
// Refines the listed faces and their one-ring through a temporary copy merged back in place
// (the list itself is not changed).
void adaptiveMeshRefinement(editMesh& mesh, std::vector<unsigned>& faces, float length);
// out = squared length of the edge.
void elenSqr(editMesh& mesh, unsigned edge, float& out);
// Twice the face's area: the cross-product lengths of its fan triangles from corner 0.
float computeAreaFace(const editMesh& mesh, unsigned face);

// A new vertex at the edge's midpoint splits its first face, and its second when it has exactly
// two. False, nothing changed, when one of those faces is not a triangle holding the edge.
bool splitEdgeAtMidpoint(editMesh& mesh, unsigned edge);
// Replaces triangle f, which holds the side a-b, by (a, m, o) and (m, b, o); 2, or 0 with f kept
// when f is not such a triangle.
unsigned splitFaceAtEdge(editMesh& mesh, unsigned f, unsigned a, unsigned m, unsigned b);
// One scan of edge flips between selected vertices of valence above 6 towards opposite vertices of
// lower valence, none touching another; edges and lists are stale afterwards. Returns the flips.
unsigned flipHighValenceEdges(editMesh& mesh);
// True when an edge with a selected end is longer than the root of squaredLength.
bool hasLongSelectedEdge(const editMesh& mesh, float squaredLength);

} // namespace REMESHING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
