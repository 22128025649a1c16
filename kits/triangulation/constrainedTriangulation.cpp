// The only translation unit that includes CGAL's two-dimensional triangulations.
#include "kits/triangulation/constrainedTriangulation.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <deque>
#include <exception>

namespace RIR
{
namespace THIRD_PARTY
{
namespace TRIANGULATION
{

namespace
{

using kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
// Per face: 0 not yet reached, 1 outside, 2 inside.
using vertexBase = CGAL::Triangulation_vertex_base_with_info_2<unsigned, kernel>;
using faceInfo = CGAL::Triangulation_face_base_with_info_2<int, kernel>;
using faceBase = CGAL::Constrained_triangulation_face_base_2<kernel, faceInfo>;
using structure = CGAL::Triangulation_data_structure_2<vertexBase, faceBase>;
using cdt =
    CGAL::Constrained_Delaunay_triangulation_2<kernel, structure, CGAL::No_constraint_intersection_tag>;

// Marks the faces from the infinite ones outwards: crossing a constrained side toggles inside
// and outside.
void markInside(cdt& t)
{
    for (cdt::Face_handle f : t.all_face_handles())
        f->info() = 0;
    std::deque<std::pair<cdt::Face_handle, int>> queue{{t.infinite_face(), 1}};
    std::deque<std::pair<cdt::Face_handle, int>> next;
    while (!queue.empty())
    {
        while (!queue.empty())
        {
            const auto [f, mark] = queue.front();
            queue.pop_front();
            if (f->info() != 0)
                continue;
            f->info() = mark;
            for (int i = 0; i < 3; ++i)
            {
                cdt::Face_handle n = f->neighbor(i);
                if (n->info() != 0)
                    continue;
                if (t.is_constrained(cdt::Edge(f, i)))
                    next.emplace_back(n, mark == 1 ? 2 : 1);
                else
                    queue.emplace_back(n, mark);
            }
        }
        queue.swap(next);
    }
}

bool build(const std::vector<point2>& polygon, const std::vector<point2>& inner, std::vector<triangle>& out)
{
    cdt t;
    std::vector<cdt::Vertex_handle> corners;
    corners.reserve(polygon.size());
    // A point that lands on one already there adds no vertex.
    auto add = [&](const point2& p, unsigned index)
    {
        const std::size_t before = t.number_of_vertices();
        cdt::Vertex_handle v = t.insert(cdt::Point(p[0], p[1]));
        v->info() = index;
        return t.number_of_vertices() > before ? v : cdt::Vertex_handle();
    };
    for (std::size_t i = 0; i < polygon.size(); ++i)
    {
        corners.push_back(add(polygon[i], unsigned(i)));
        if (corners.back() == cdt::Vertex_handle())
            return false;
    }
    for (std::size_t i = 0; i < polygon.size(); ++i)
        t.insert_constraint(corners[i], corners[(i + 1) % corners.size()]);
    for (std::size_t i = 0; i < inner.size(); ++i)
        if (add(inner[i], unsigned(polygon.size() + i)) == cdt::Vertex_handle())
            return false;
    markInside(t);
    for (cdt::Face_handle f : t.finite_face_handles())
        if (f->info() == 2)
            out.push_back({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()});
    return true;
}

} // namespace

bool triangulatePolygonWithPoints(const std::vector<point2>& polygon, const std::vector<point2>& inner,
                                  std::vector<triangle>& triangles)
{
    if (polygon.size() < 3)
        return false;
    std::vector<triangle> found;
    try
    {
        if (!build(polygon, inner, found))
            return false;
    }
    catch (const std::exception&)
    {
        // Crossing sides, or a point on a side.
        return false;
    }
    triangles.insert(triangles.end(), found.begin(), found.end());
    return true;
}

} // namespace TRIANGULATION
} // namespace THIRD_PARTY
} // namespace RIR
