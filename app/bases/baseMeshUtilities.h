// Small routines the base solids, the ring between arch and base and the outline edits share: the
// edges around an edge, edge groups, an umbrella relax of marked vertices whose border vertices
// slide along the border, and a polyline's points and faces as plain lists.
#pragma once

#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/math/point3.h"
#include "engine/meshnode/editMeshNode.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace ORTHOENGINE
{

// The caller's scratch of smoothMarkedVertices, kept across its passes. The edge lists are filled by
// the first restricted pass and reused by every later one.
struct neighbourSums
{
    std::vector<MATH::point3<float>> sums;
    std::vector<std::uint32_t> counts;
    std::vector<unsigned> interiorEdges;
    std::vector<unsigned> borderEdges;
};

// Appends the edges at the edge's end 0 and then at its end 1, without the edge itself, each in the
// vertex's edge order; the output is not cleared.
void collectEdgeNeighbours(const MESH::editMesh& mesh, unsigned edge, std::vector<unsigned>& edges);
// The same into two lists (end 0 into atFirst, end 1 into atSecond); returns how many edges meet at
// end 1, the edge itself included (0 when none).
unsigned collectEdgeNeighboursByEnd(const MESH::editMesh& mesh, unsigned edge, std::vector<unsigned>& atFirst,
                                    std::vector<unsigned>& atSecond);
// Appends one list per group of the edges joined through shared vertices (each in pop order of the
// walk); returns how many lists groups holds afterwards, 0 at once for no edges.
unsigned groupEdges(const MESH::editMesh& mesh, const std::vector<unsigned>& edges,
                    std::vector<std::vector<unsigned>>& groups);

// Fills scratch.sums and scratch.counts: an interior vertex sums its neighbours, a vertex on a border
// edge (fewer than two faces, or the edge state flag) its own position and its border neighbours.
// With exactly one mark per vertex only the edges with a marked end take part (listed once, then
// reused). A null node does nothing.
void accumulateNeighbourSums(MESH::EDITING::editMeshNode* node, neighbourSums& scratch,
                             const std::vector<unsigned char>& marks);
// passes rounds of moving each vertex to (position + sum) / (count + 1); the first round decides,
// in vertex order and in place, which vertices move (live, with a neighbour, and selected when
// selectedOnly), and later rounds touch only the edges around those. A null node or passes <= 0
// does nothing.
void smoothMarkedVertices(MESH::EDITING::editMeshNode* node, int passes, bool selectedOnly);

// The edges, edge-face lists and vertex-edge lists built anew from the live faces, the old ones dropped
// first so that their memory serves the new ones: what a rebuild over them gives, at a lower peak.
void rebuildEdgesAfresh(MESH::editMesh& mesh);

// Both lists become the control points' positions and face indices, in order.
void polylineToPoints(const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
                      std::vector<MATH::point3<float>>& points, std::vector<unsigned>& faces);

} // namespace ORTHOENGINE
} // namespace RIR
