// Triangles of a simple polygon in 3-D, planar or nearly so.
#pragma once

#include "engine/math/point3.h"

#include <cstddef>
#include <vector>

namespace RIR
{
namespace MESH
{

// True when every corner of the polygon turns the same way (straight corners allowed), seen
// along its area normal. Fewer than three points, or no area, give false.
bool isConvexPolygon(const MATH::point3<float>* points, size_t n);
inline bool isConvexPolygon(const std::vector<MATH::point3<float>>& points)
{
    return isConvexPolygon(points.data(), points.size());
}
// The same for the quad a, b, c, d, read where the points are.
bool isConvexQuad(const MATH::point3<float>& a, const MATH::point3<float>& b, const MATH::point3<float>& c,
                  const MATH::point3<float>& d);

// Ear clipping in the plane of the polygon's area normal: appends n - 2 triangles as index
// triples into points, each in the polygon's winding, covering the polygon once when it is
// simple. Degenerate polygons still get n - 2 triangles. Nothing for fewer than three points.
void triangulatePolygon(const std::vector<MATH::point3<float>>& points, std::vector<unsigned>& triangles);

} // namespace MESH
} // namespace RIR
