// The exact boolean of two closed polyhedra (the kit's only use of CGAL, in carveCorefinement.cpp).
#pragma once

#include "kits/carve/carve.h"

namespace carve
{
namespace csg
{
// The result of op (CSG::OP) as vertices and triangles; throws carve::exception when an operand is
// not a closed surface bounding a volume without self-intersections, or the result cannot be built.
void corefine(const poly::Polyhedron& a, const poly::Polyhedron& b, int op, std::vector<geom3d::Vector>& vertices,
              std::vector<std::vector<unsigned>>& triangles);
} // namespace csg
} // namespace carve
