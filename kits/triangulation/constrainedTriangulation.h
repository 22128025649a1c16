// Triangles of a simple polygon in the plane together with points inside it: the constrained
// Delaunay triangulation of the polygon's sides and all the points, kept to the polygon's inside.
#pragma once

#include <array>
#include <vector>

namespace RIR
{
namespace THIRD_PARTY
{
namespace TRIANGULATION
{

using point2 = std::array<double, 2>;
using triangle = std::array<unsigned, 3>;

// Indices count the polygon's points first, then the inner points; every triangle turns
// counter-clockwise. False, triangles untouched, when two points coincide or the polygon's sides
// cross or touch (it is not simple). An inner point outside the polygon is left out of every
// triangle, so a caller can tell by the count: a simple n-gon with k points inside gives n + 2k - 2.
bool triangulatePolygonWithPoints(const std::vector<point2>& polygon, const std::vector<point2>& inner,
                                  std::vector<triangle>& triangles);

} // namespace TRIANGULATION
} // namespace THIRD_PARTY
} // namespace RIR
