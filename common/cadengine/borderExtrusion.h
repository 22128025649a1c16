// Growing the open border of a mesh into a tapered, smoothed tube with a flat end, against a
// given direction (a tooth root below its crown). The input part keeps its positions exactly.
#pragma once

#include "common/cadengine/cadForward.h"
#include "engine/geometry/ray3.h"
#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace CADENGINE
{

// Callers compare with these values.
enum BORDER_EXTRUDE_SMOOTH_ERROR
{
    BORDER_EXTRUDE_SMOOTH_NO_BORDER = 0,        // the border edges do not chain into a loop
    BORDER_EXTRUDE_SMOOTH_BORDER_TOO_SHORT = 1, // the border loop has fewer than three vertices
    BORDER_EXTRUDE_SMOOTH_NO_BORDER_EDGE = 2,   // the loop's first two vertices share no edge
    BORDER_EXTRUDE_SMOOTH_OK = 3
};

// result becomes the input plus a tube of 10 + length (+ 7 with extend) rings narrowing towards
// the axis through origin, flat from the tenth ring on. extend adds the extra rings and a final
// long smoothing; joint adds a joint ring next to the input and smooths across it. On failure
// result is the input, triangulated.
BORDER_EXTRUDE_SMOOTH_ERROR borderExtrudeAndSmooth(const MESH::EDITING::editMeshNode& input,
                                                   const MATH::point3<float>& origin,
                                                   const MATH::point3<float>& direction, float length,
                                                   MESH::EDITING::editMeshNode& result, bool extend, bool joint);
// The border is first moved onto the outline (refined to 0.3), then extruded from the ray.
BORDER_EXTRUDE_SMOOTH_ERROR borderExtrudeAndSmooth(const MESH::EDITING::editMeshNode& input,
                                                   const MATH::ray3<float>& ray, float length,
                                                   const std::vector<MATH::point3<float>>& outline,
                                                   MESH::EDITING::editMeshNode& result, bool extend, bool joint);

} // namespace CADENGINE
} // namespace RIR
