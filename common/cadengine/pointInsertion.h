// Putting a surface point into a mesh as a vertex of its face.
#pragma once

#include "common/cadengine/cadForward.h"
#include "engine/math/point3.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace CADENGINE
{

// How insertPointInFace placed its point.
enum POINT_PLACEMENT : std::uint8_t
{
    // Snapped to a corner of the face.
    POINT_ON_CORNER = 0,
    // A side of the face (and the triangle across it) was split at the point.
    POINT_ON_SIDE = 1,
    // The face became a fan around a new vertex at the point.
    POINT_IN_FACE = 2,
    // The face was too small to split; snapped to its nearest corner.
    POINT_SNAPPED = 3
};

// The vertex that stands for p after putting it into face f: a corner within tolerance, a new vertex
// on a side within tolerance (both triangles of that side's edge replaced by two), or a new vertex
// fanning the face; the nearest corner when the face has a side no longer than sqrt(2) tolerance.
// Every distance test compares squared lengths. The created faces are appended to newFaces; edge
// records are not updated. A face that does not exist, is deleted or has fewer than three corners
// gives 0xFFFFFFFF, nothing changed.
std::uint32_t insertPointInFace(MESH::editMesh& mesh, const MATH::point3<float>& p, std::uint32_t f,
                                std::vector<std::uint32_t>& newFaces, float tolerance, std::uint8_t& placement);

// Replaces the live face f by one triangle per side (corner j, corner j + 1, v) round a new vertex v
// at p, appending the triangles to newFaces in side order; returns v. Edge records are not updated.
std::uint32_t fanFaceAroundPoint(MESH::editMesh& mesh, std::uint32_t f, const MATH::point3<float>& p,
                                 std::vector<std::uint32_t>& newFaces);

// Replaces the live triangle f that has a and b as consecutive corners (either order) by the two
// triangles through v on that side, both wound as f was. 2 when done, 0 (nothing changed) otherwise.
unsigned splitTriangleAtSideVertex(MESH::editMesh& mesh, std::uint32_t f, std::uint32_t a, std::uint32_t v,
                                   std::uint32_t b);

} // namespace CADENGINE
} // namespace RIR
