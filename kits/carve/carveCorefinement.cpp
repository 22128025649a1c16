// The only translation unit that includes CGAL: exact corefinement of two closed triangle surfaces.
#include "kits/carve/carveCorefinement.h"

// GCC 12 reports a default-constructed segment inside CGAL's filtered predicates as maybe uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>

#include <array>
#include <cstdint>
#include <exception>

namespace carve
{
namespace csg
{

namespace
{
using kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using surface = CGAL::Surface_mesh<kernel::Point_3>;
// The checks need exact predicates only: they run on a double copy, which constructs nothing lazily.
using checkKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using checkSurface = CGAL::Surface_mesh<checkKernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// The faces of p on the vertices they use, polygons triangulated, checked for what corefinement needs.
void toSurface(const poly::Polyhedron& p, const char* name, surface& mesh)
{
    checkSurface check;
    std::vector<checkSurface::Vertex_index> index(p.vertices.size(), checkSurface::null_vertex());
    std::vector<checkSurface::Vertex_index> loop;
    bool polygons = false;
    for (const poly::Face& f : p.faces)
    {
        loop.clear();
        for (unsigned v : f.vertices)
        {
            if (index[v] == checkSurface::null_vertex())
                index[v] = check.add_vertex(checkKernel::Point_3(p.vertices[v].x, p.vertices[v].y, p.vertices[v].z));
            loop.push_back(index[v]);
        }
        polygons = polygons || loop.size() > 3;
        if (check.add_face(loop) == checkSurface::null_face())
            throw exception(std::string(name) + " operand is not a manifold surface (a face repeats an edge or a corner)");
    }
    if (polygons && !PMP::triangulate_faces(check))
        throw exception(std::string(name) + " operand has a face that cannot be triangulated");
    if (check.number_of_faces() == 0 || !CGAL::is_closed(check))
        throw exception(std::string(name) + " operand is not closed");
    if (PMP::does_self_intersect(check))
        throw exception(std::string(name) + " operand intersects itself");
    if (!PMP::does_bound_a_volume(check))
        throw exception(std::string(name) + " operand does not bound a volume");
    // The checked triangles, vertex for vertex, on the exact kernel.
    mesh.reserve(check.number_of_vertices(), check.number_of_edges(), check.number_of_faces());
    for (checkSurface::Vertex_index v : check.vertices())
    {
        const checkKernel::Point_3& q = check.point(v);
        mesh.add_vertex(kernel::Point_3(q.x(), q.y(), q.z()));
    }
    for (checkSurface::Face_index f : check.faces())
    {
        std::array<surface::Vertex_index, 3> t;
        std::size_t k = 0;
        for (checkSurface::Vertex_index v : CGAL::vertices_around_face(check.halfedge(f), check))
            t[k++] = surface::Vertex_index(std::uint32_t(v));
        mesh.add_face(t[0], t[1], t[2]);
    }
}

void append(const surface& mesh, std::vector<geom3d::Vector>& vertices, std::vector<std::vector<unsigned>>& triangles)
{
    const unsigned base = unsigned(vertices.size());
    std::vector<unsigned> number(mesh.number_of_vertices() + mesh.number_of_removed_vertices(), 0);
    unsigned next = base;
    for (surface::Vertex_index v : mesh.vertices())
    {
        const kernel::Point_3& p = mesh.point(v);
        vertices.push_back({CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z())});
        number[v] = next++;
    }
    for (surface::Face_index f : mesh.faces())
    {
        std::vector<unsigned> t;
        for (surface::Vertex_index v : CGAL::vertices_around_face(mesh.halfedge(f), mesh))
            t.push_back(number[v]);
        triangles.push_back(std::move(t));
    }
}
} // namespace

void corefine(const poly::Polyhedron& a, const poly::Polyhedron& b, int op, std::vector<geom3d::Vector>& vertices,
              std::vector<std::vector<unsigned>>& triangles)
{
    try
    {
        surface first, second;
        toSurface(a, "the first", first);
        toSurface(b, "the second", second);
        // Results in the order union, intersection, first minus second, second minus first.
        std::array<surface, 4> results;
        std::array<boost::optional<surface*>, 4> wanted;
        std::vector<int> kinds;
        if (op == CSG::SYMMETRIC_DIFFERENCE)
            kinds = {PMP::Corefinement::TM1_MINUS_TM2, PMP::Corefinement::TM2_MINUS_TM1};
        else
            kinds = {op == CSG::UNION          ? PMP::Corefinement::UNION
                     : op == CSG::INTERSECTION ? PMP::Corefinement::INTERSECTION
                     : op == CSG::A_MINUS_B    ? PMP::Corefinement::TM1_MINUS_TM2
                                               : PMP::Corefinement::TM2_MINUS_TM1};
        for (int k : kinds)
            wanted[k] = &results[k];
        const std::array<bool, 4> done = PMP::corefine_and_compute_boolean_operations(first, second, wanted);
        for (int k : kinds)
            if (!done[k])
                throw exception("the result is not a manifold surface");
        for (int k : kinds)
            append(results[k], vertices, triangles);
    }
    catch (const exception&)
    {
        throw;
    }
    catch (const std::bad_alloc&)
    {
        throw;
    }
    catch (const std::exception& e)
    {
        throw exception(std::string("corefinement failed: ") + e.what());
    }
}

} // namespace csg
} // namespace carve
