// Re-shaping the open border of a mesh so that it ends exactly on an outline: the outline becomes
// the new border, joined to the old one by bridges and fans. The input stays untouched; the result
// is built in the caller's node.
#pragma once

#include "common/cadengine/holeFilling.h"

#include <string>

namespace RIR
{
namespace CADENGINE
{

// Closes each hole holding a listed vertex with a fan round new vertices at the hole's mean position.
void fillHolesWithFans(MESH::EDITING::editMeshNode& node, std::vector<unsigned>& vertices);
// The same on the edge tables as they are, which must be those a rebuild would make.
void fillHolesWithFansOnCurrentEdges(MESH::EDITING::editMeshNode& node, std::vector<unsigned>& vertices);

// The mesh's one border loop stitched to the outline, refined first when refineLength > 0. The
// settings are those of stitchBorderToOutline after the cap face.
void borderStitching(const MESH::EDITING::editMeshNode& input, const std::vector<MATH::point3<float>>& outline,
                     float refineLength, MESH::EDITING::editMeshNode& result, std::vector<unsigned>& newVertices,
                     unsigned& capFace, float squaredThreshold, unsigned step, unsigned closeHoles, unsigned deleteCap,
                     unsigned triangulate, unsigned largestHole, unsigned extrusions);
void borderStitching(const MESH::EDITING::editMeshNode& input, const std::vector<MATH::point3<float>>& outline,
                     float refineLength, MESH::EDITING::editMeshNode& result, std::vector<unsigned>& newVertices,
                     float squaredThreshold, unsigned step, unsigned closeHoles, unsigned deleteCap,
                     unsigned triangulate, unsigned largestHole, unsigned extrusions);
// Refined at 0.3.
void borderStitching(const MESH::EDITING::editMeshNode& input, const std::vector<MATH::point3<float>>& outline,
                     MESH::EDITING::editMeshNode& result, std::vector<unsigned>& newVertices, float squaredThreshold,
                     unsigned step, unsigned closeHoles, unsigned deleteCap, unsigned triangulate,
                     unsigned largestHole, unsigned extrusions);
// The given loop to the outline as it is.
void borderStitching(const MESH::EDITING::editMeshNode& input, const std::vector<unsigned>& border,
                     const std::vector<MATH::point3<float>>& outline, MESH::EDITING::editMeshNode& result,
                     std::vector<unsigned>& newVertices, unsigned& capFace, float squaredThreshold, unsigned step,
                     unsigned closeHoles, unsigned deleteCap, unsigned triangulate, unsigned largestHole,
                     unsigned extrusions);
// Refined at 0.3, nothing but the result kept.
void borderStitching(const MESH::EDITING::editMeshNode& input, const std::vector<MATH::point3<float>>& outline,
                     MESH::EDITING::editMeshNode& result, float squaredThreshold, unsigned step, unsigned closeHoles,
                     unsigned deleteCap, unsigned triangulate, unsigned largestHole, unsigned extrusions);
// Trimmed back to and stitched onto the first outline, then stitched to the target outline, whose
// points become exactly the new border (newVertices). Files only with debug.
void borderStitching(const MESH::EDITING::editMeshNode& input, const std::vector<MATH::point3<float>>& firstOutline,
                     const std::vector<MATH::point3<float>>& targetOutline, float refineLength,
                     MESH::EDITING::editMeshNode& result, std::vector<unsigned>& newVertices, float smoothingRadius,
                     const std::string& debugPrefix, bool debug);

} // namespace CADENGINE
} // namespace RIR
