// Making an outline dense enough to stitch, smoothing selected vertices with the open border
// held, and relaxing the band around a stitched seam onto a reference surface.
#pragma once

#include "common/cadengine/cadForward.h"
#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace CADENGINE
{

// refined becomes the closed outline with every segment (the closing one too, its points after
// the last input point) halved until none is longer than maxLength (> 0). A segment exactly
// maxLength long stays whole; every input point is kept in order.
void refineBorderToStitch(const std::vector<MATH::point3<float>>& outline, float maxLength,
                          std::vector<MATH::point3<float>>& refined);

// passes rounds of neighbour averaging over the selected live vertices (a quarter of the way to
// their neighbours' mean). Each pass touches only the selected vertices and their edges; a
// vertex on an open border edge never moves. Topology and selection are unchanged.
void smoothSelectedVert(MESH::editMesh& mesh, unsigned passes);

// The band of up to rings edge rings around the seam (without the seam and the kept vertices)
// is smoothed 100 passes and then moved onto its closest points of reference; the seam keeps
// its positions exactly. Seam entries that are no vertex of mesh are skipped. The band stays
// selected. reference must have faces.
void relaxStitchedBorder(const MESH::EDITING::editMeshNode& reference, std::vector<unsigned>& seam,
                         MESH::EDITING::editMeshNode& mesh, const std::vector<unsigned>& kept, unsigned rings);
// No kept vertices, 5 rings.
void relaxStitchedBorder(const MESH::EDITING::editMeshNode& reference, std::vector<unsigned>& seam,
                         MESH::EDITING::editMeshNode& mesh);

} // namespace CADENGINE
} // namespace RIR
