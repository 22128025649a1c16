// Interproximal reduction: the part of a tooth beyond a blade plane (the side its normal points
// to, more than 0.005 away) is cut away around the tooth's selected faces and the opening is
// closed by a flat cap in the plane. The tooth's own open border stays as it was.
#pragma once

#include "common/cadengine/holeFilling.h"
#include "engine/geometry/plane3.h"

#include <string>

namespace RIR
{
namespace CADENGINE
{

// out receives the reduced copy of tooth (true), or an unchanged copy (false) when no face is
// selected or no border loop is left at the end. With estimatePlane the plane comes from the
// tooth itself (estimateReductionPlane). A non-empty debugFolder receives developer snapshots.
bool makeIPR(const MESH::EDITING::editMeshNode& tooth, const MATH::plane3<float>& plane,
             MESH::EDITING::editMeshNode& out, bool estimatePlane, const std::string& debugFolder);

// The plane through the last vertex of the tooth's selected region, closed and smoothed, with
// that vertex's normal.
MATH::plane3<float> estimateReductionPlane(const MESH::EDITING::editMeshNode& tooth);

// Splits the faces near the selection where the plane crosses them and removes every face with
// a vertex more than 0.005 beyond it.
void cutMeshWithPlane(MESH::EDITING::editMeshNode& node, const MATH::plane3<float>& plane);

// The pieces of triangle (A, B, C) with the new vertices x on A-B, y on B-C, z on C-A (none for
// a side that was not cut), appended to pieces.
void splitTriangleAtEdgePoints(unsigned a, unsigned b, unsigned c, unsigned x, unsigned y, unsigned z,
                               unsigned none, triangleList& pieces);

// Closes every non-empty loop with rings of new vertices at the loop's mean, smoothed 1000 passes.
void closeHolesSmooth(MESH::EDITING::editMeshNode& node, loopList& loops);

// Live selected faces.
unsigned countSelectedFaces(const MESH::editMesh& mesh);
// Per vertex, the live border edges through it.
std::vector<unsigned> countBorderEdgesPerVertex(const MESH::editMesh& mesh);

} // namespace CADENGINE
} // namespace RIR
