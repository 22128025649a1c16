// The kit's operands as exact CGAL surfaces: a record's faces built straight into a halfedge mesh and
// checked for what corefinement needs (closed, manifold, no self-intersection, bounding a volume).
// Only the kit's CGAL translation units and its tests include this header.
#pragma once

#include "kits/carve/carve.h"

// GCC 12 reports a default-constructed segment inside CGAL's filtered predicates as maybe uninitialised
// (in every translation unit that runs them).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>

namespace carve
{
namespace csg
{

using exactKernel = CGAL::Exact_predicates_exact_constructions_kernel;
using exactSurface = CGAL::Surface_mesh<exactKernel::Point_3>;
// The checks need exact predicates only: they run on the double coordinates, which construct nothing lazily.
using checkKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using checkPoints = exactSurface::Property_map<exactSurface::Vertex_index, checkKernel::Point_3>;

// The record's faces on the vertices they use (numbered in the order of first use, faces in record
// order), polygons triangulated. Throws carve::exception naming the operand ("the first") when a face
// has fewer than three corners or names a missing vertex, repeats a corner or an edge, an edge has no
// opposite edge (not closed), a vertex joins two fans of faces, a polygon cannot be triangulated, two
// faces intersect or the surface does not bound a volume.
void buildCheckedSurface(const input::PolyhedronData& record, const char* name, exactSurface& mesh);

// Whether a face of a closed manifold triangle mesh is degenerate or two faces meet other than in
// the corner or edge they share: CGAL's does_self_intersect on the same points, found faster by
// testing the pairs that share a corner or an edge through the mesh's fans and the others through
// a grid of the faces' boxes, leaving out the pairs within one flat patch unless told not to.
bool intersectsItself(const exactSurface& mesh, const checkPoints& points, bool cullFlatPatches = true);

// Per face (in face order) the number of its flat patch, or ~0u for a face in none. A flat patch is
// a disk of faces whose shadow along one axis is one to one, so two of its faces meet only in a
// corner or an edge they share. Faces of a mesh with removed elements are in none (the list then has
// a place for each removed face too).
std::vector<unsigned> flatPatches(const exactSurface& mesh, const checkPoints& points);

} // namespace csg
} // namespace carve
