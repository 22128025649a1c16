// The only translation unit that includes CGAL's Poisson reconstruction (with Eigen's sparse solver).
#include "kits/poisson/poissonReconstruction.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Implicit_surface_3.h>
#include <CGAL/Poisson_reconstruction_function.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_default_triangulation_3.h>
#include <CGAL/compute_average_spacing.h>
#include <CGAL/IO/facets_in_complex_2_to_triangle_mesh.h>
#include <CGAL/make_surface_mesh.h>

#include <cmath>
#include <exception>
#include <utility>

namespace RIR
{
namespace THIRD_PARTY
{
namespace POISSON
{

namespace
{
using kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using point = kernel::Point_3;
using vector = kernel::Vector_3;
using pointWithNormal = std::pair<point, vector>;
using poissonFunction = CGAL::Poisson_reconstruction_function<kernel>;
using meshTriangulation = CGAL::Surface_mesher::Surface_mesh_default_triangulation_3_generator<kernel>::Type;
using complex = CGAL::Surface_mesh_complex_2_in_triangulation_3<meshTriangulation>;
using implicitSurface = CGAL::Implicit_surface_3<kernel, poissonFunction>;
using triangleMesh = CGAL::Surface_mesh<point>;

// Whether the points have four that span a volume (relative to the size of their box).
bool spansVolume(const std::vector<pointWithNormal>& points)
{
    if (points.size() < 4)
        return false;
    const CGAL::Bbox_3 box = CGAL::bbox_3(CGAL::make_transform_iterator_from_property_map(
                                              points.begin(), CGAL::First_of_pair_property_map<pointWithNormal>()),
                                          CGAL::make_transform_iterator_from_property_map(
                                              points.end(), CGAL::First_of_pair_property_map<pointWithNormal>()));
    const double size = std::sqrt(CGAL::square(box.xmax() - box.xmin()) + CGAL::square(box.ymax() - box.ymin()) +
                                  CGAL::square(box.zmax() - box.zmin()));
    if (!(size > 0.0))
        return false;
    const double eps = 1e-6 * size;
    const point& a = points[0].first;
    std::size_t i = 1;
    while (i < points.size() && std::sqrt(CGAL::squared_distance(a, points[i].first)) <= eps)
        ++i;
    if (i == points.size())
        return false;
    const vector ab = points[i].first - a;
    vector normal(0, 0, 0);
    for (++i; i < points.size(); ++i)
    {
        normal = CGAL::cross_product(ab, points[i].first - a);
        if (std::sqrt(normal.squared_length()) > eps * std::sqrt(ab.squared_length()))
            break;
    }
    if (i == points.size())
        return false;
    const double unit = std::sqrt(normal.squared_length());
    for (++i; i < points.size(); ++i)
        if (std::abs((points[i].first - a) * normal) / unit > eps)
            return true;
    return false;
}

} // namespace

struct reconstruction::function
{
    std::unique_ptr<poissonFunction> f;
    double spacing = 0.0;
};

reconstruction::reconstruction() = default;
reconstruction::~reconstruction() = default;

bool reconstruction::solve(const std::vector<MATH::point3<float>>& points, const std::vector<MATH::point3<float>>& normals)
{
    solved.reset();
    if (points.size() != normals.size())
        return false;
    std::vector<pointWithNormal> input;
    input.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        input.emplace_back(point(points[i].x, points[i].y, points[i].z), vector(normals[i].x, normals[i].y, normals[i].z));
    if (!spansVolume(input))
        return false;
    try
    {
        auto result = std::make_unique<function>();
        result->spacing = CGAL::compute_average_spacing<CGAL::Sequential_tag>(
            input, 6, CGAL::parameters::point_map(CGAL::First_of_pair_property_map<pointWithNormal>()));
        result->f = std::make_unique<poissonFunction>(input.begin(), input.end(),
                                                      CGAL::First_of_pair_property_map<pointWithNormal>(),
                                                      CGAL::Second_of_pair_property_map<pointWithNormal>());
        if (!(result->spacing > 0.0) || !result->f->compute_implicit_function())
            return false;
        solved = std::move(result);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool reconstruction::extract(surface& out)
{
    if (!solved)
        return false;
    try
    {
        const poissonFunction& f = *solved->f;
        const double spacing = solved->spacing;
        const double sphereRadius = 5.0 * std::sqrt(f.bounding_sphere().squared_radius());
        const double dichotomyError = 0.375 * spacing / 1000.0;
        implicitSurface iso(f, kernel::Sphere_3(f.get_inner_point(), sphereRadius * sphereRadius),
                            dichotomyError / sphereRadius);
        const CGAL::Surface_mesh_default_criteria_3<meshTriangulation> criteria(20.0, 30.0 * spacing, 0.375 * spacing);
        meshTriangulation tr;
        complex c2t3(tr);
        CGAL::make_surface_mesh(c2t3, iso, criteria, CGAL::Manifold_with_boundary_tag());
        if (tr.number_of_vertices() == 0 || c2t3.number_of_facets() == 0)
            return false;
        triangleMesh mesh;
        CGAL::facets_in_complex_2_to_triangle_mesh(c2t3, mesh);
        surface result;
        result.points.reserve(mesh.number_of_vertices());
        for (const triangleMesh::Vertex_index v : mesh.vertices())
        {
            const point& p = mesh.point(v);
            result.points.emplace_back(float(p.x()), float(p.y()), float(p.z()));
        }
        result.triangles.reserve(mesh.number_of_faces());
        for (const triangleMesh::Face_index fi : mesh.faces())
        {
            std::array<unsigned, 3> t{{0, 0, 0}};
            std::size_t k = 0;
            for (const triangleMesh::Vertex_index v : CGAL::vertices_around_face(mesh.halfedge(fi), mesh))
                if (k < 3)
                    t[k++] = unsigned(v.idx());
            result.triangles.push_back(t);
        }
        out = std::move(result);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace POISSON
} // namespace THIRD_PARTY
} // namespace RIR
