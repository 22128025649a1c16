// Loop-list filters, loops turned into polygon faces, loop means and keeping the largest piece.
// Filters never remove entries: a discarded loop stays as an empty entry, and the face-adding
// operations skip empty entries. Membership compares vertex indices only.
#pragma once

#include "common/cadengine/holeFilling.h"

namespace RIR
{
namespace CADENGINE
{

// Mean position of the listed vertices (each occurrence counts); (0, 0, 0) for an empty loop.
MATH::point3<float> getLoopBary(MESH::editMesh& mesh, const vertexLoop& loop);

// One polygon face per non-empty loop, in list order; each returns the list's length.
unsigned addPolyFaces(MESH::EDITING::editMeshNode& node, loopList& loops);
// Only the loops holding at least one of the vertices (none for an empty vertex list).
unsigned addPolyFacesContaining(MESH::EDITING::editMeshNode& node, loopList& loops, std::vector<unsigned>& vertices);
// Only the loops holding every one of the vertices (all for an empty vertex list).
unsigned addPolyFacesNotContaining(MESH::EDITING::editMeshNode& node, loopList& loops,
                                   std::vector<unsigned>& vertices);

// Empties the non-empty loops holding at least one of the vertices; returns how many.
unsigned discardLoopsContaining(loopList& loops, std::vector<unsigned>& vertices);
// Empties the loops holding none of the vertices; returns how many (empty entries count too).
unsigned discardLoopsNotContaining(loopList& loops, std::vector<unsigned>& vertices);
// Empties the loops of more than maximum vertices; returns how many.
unsigned discardPolyFacesGreaterThan(loopList& loops, unsigned maximum);

// Recomputes the edges (wire edges dropped) and the vertex-edge lists (deleted faces skipped).
void rebuildAdjacency(MESH::editMesh& mesh);
// Adds to the edges the live faces from the first one on or after from that they do not list; the
// edges must be a rebuild's for the faces before it, and only appended faces may follow.
void addUnlistedFacesToEdges(MESH::editMesh& mesh, unsigned from);
// The live edges with fewer than two faces, ascending.
std::vector<unsigned> liveBorderEdges(const MESH::editMesh& mesh);

// Keeps only the largest face-connected piece; nothing is removed when the two largest tie.
void removeSmallConnectedComponents(MESH::EDITING::editMeshNode& node);

} // namespace CADENGINE
} // namespace RIR
