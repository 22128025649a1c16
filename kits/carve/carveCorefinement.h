// The exact boolean of two closed polyhedra (CGAL's corefinement in carveCorefinement.cpp).
#pragma once

#include "kits/carve/carve.h"

namespace carve
{
namespace csg
{
// The result of op (CSG::OP) appended to result as vertices and triangles; throws carve::exception
// when an operand is not a closed surface bounding a volume without self-intersections, or the result
// cannot be built.
void corefine(const input::PolyhedronData& a, const input::PolyhedronData& b, int op, input::PolyhedronData& result);
} // namespace csg
} // namespace carve
