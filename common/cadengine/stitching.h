// Joining a border loop of a mesh to a target outline: the outline becomes new vertices and one
// polygon face (the cap), bridge triangles join loop and outline, and the gaps between the
// bridges, the cap's extrusion, its removal and a triangulation follow on request. Thresholds
// are squared lengths.
#pragma once

#include "common/cadengine/holeFilling.h"

namespace RIR
{
namespace CADENGINE
{

// newVertices receives the outline's vertices (after extrusions, the last ring's), capFace the
// cap's face index. step must be at least 1 and the outline non-empty. With edgesCurrent (the node's
// edges and vertex-edge lists are those a rebuild would make) and closeHoles, the cap's and bridges'
// edges are added to them instead of rebuilding them all, with the same result.
void stitchBorderToOutline(MESH::EDITING::editMeshNode& node, const vertexLoop& border,
                           const std::vector<MATH::point3<float>>& outline, std::vector<unsigned>& newVertices,
                           unsigned& capFace, float squaredThreshold, unsigned step, unsigned closeHoles,
                           unsigned deleteCap, unsigned triangulate, unsigned largestHole, unsigned extrusions,
                           bool edgesCurrent = false);

// Matches each outline vertex to its nearest border vertex within the squared threshold, keeps
// the matches that run in order (against the border; a second pass tries the outline reversed)
// and appends two triangles per bridge at every step-th border vertex. Always false.
bool computeStitchBridges(MESH::EDITING::editMeshNode& node, const vertexLoop& border,
                          const std::vector<unsigned>& outline, triangleList& triangles, float squaredThreshold,
                          unsigned step);

} // namespace CADENGINE
} // namespace RIR
