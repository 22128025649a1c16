// The triangulator's entry operations: planar outlines given as float points (x and y used, z
// ignored) triangulated into triangles of indices into the outlines' points taken one after the other
// (outer outline first, then the hole). An outline counts only when its last point repeats its first;
// the repeated point keeps its index and no triangle uses it.
//
// Each answers true when there is no triangle: true means "nothing triangulated" (an open outline,
// degenerate input or a failure, whose report is then on the standard error stream), false that
// triangles were made. Nothing is raised.
#pragma once

#include "engine/math/point3.h"

#include <string>
#include <vector>

namespace RIR
{
namespace POLYGONIZER2D
{

using outline = std::vector<MATH::point3<float>>;

// result becomes the triangles, counter-clockwise.
bool triangulateOutline(const outline& contour, std::vector<MATH::point3<int>>& result);
bool triangulateOutlineWithHole(const outline& outer, const outline& hole,
                                std::vector<MATH::point3<int>>& result);
// Writes name + ".obj": a "v x y 0" line per point, then an "f" line per triangle with 1-based
// indices (point lines only when there is no triangle). A file that cannot be written keeps what it
// held.
bool saveOutlineTriangulation(const outline& contour, const std::string& name);
bool saveOutlineWithHoleTriangulation(const outline& outer, const outline& hole, const std::string& name);

} // namespace POLYGONIZER2D
} // namespace RIR
