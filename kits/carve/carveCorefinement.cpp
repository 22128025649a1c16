// Exact corefinement of two closed triangle surfaces, and its result back in double coordinates.
#include "kits/carve/carveCorefinement.h"

#include "kits/carve/carveSurface.h"

#include <CGAL/Polygon_mesh_processing/corefinement.h>

#include <array>
#include <exception>
#include <future>

namespace carve
{
namespace csg
{

namespace
{
namespace PMP = CGAL::Polygon_mesh_processing;
using surface = exactSurface;

// CGAL::to_double of coordinate k without making the coordinate's lazy number: the approximation when
// it is close enough, else the exact value's.
double coordinate(const exactKernel::Point_3& p, int k)
{
    const CGAL::Interval_nt<false> near = p.approx()[k];
    double value;
    if (CGAL::fit_in_double(near, value))
        return value;
    if (CGAL::has_smaller_relative_precision(near, exactKernel::FT::get_relative_precision_of_to_double()))
        return CGAL::to_double(near);
    p.exact();
    return CGAL::to_double(p.approx()[k]);
}

void append(const surface& mesh, input::PolyhedronData& result)
{
    const int base = int(result.points.size());
    std::vector<int> number(mesh.number_of_vertices() + mesh.number_of_removed_vertices(), 0);
    int next = base;
    result.points.reserve(result.points.size() + mesh.number_of_vertices());
    for (surface::Vertex_index v : mesh.vertices())
    {
        const exactKernel::Point_3& p = mesh.point(v);
        result.addVertex({coordinate(p, 0), coordinate(p, 1), coordinate(p, 2)});
        number[v] = next++;
    }
    result.faceIndices.reserve(result.faceIndices.size() + 4 * mesh.number_of_faces());
    for (surface::Face_index f : mesh.faces())
    {
        const surface::Halfedge_index h = mesh.halfedge(f);
        result.addFace(number[mesh.target(h)], number[mesh.target(mesh.next(h))], number[mesh.source(h)]);
    }
}

// The two operands are built and checked at the same time, the second on a thread of its own (on the
// calling thread, later, when no thread can be started). When the first fails, leaving waits for the
// second's thread, and the first's failure is reported, as when they are checked one after the other.
void buildBothChecked(const input::PolyhedronData& a, const input::PolyhedronData& b, surface& first, surface& second)
{
    std::future<void> other = std::async(std::launch::async | std::launch::deferred,
                                         [&] { buildCheckedSurface(b, "the second", second); });
    buildCheckedSurface(a, "the first", first);
    other.get();
}
} // namespace

void corefine(const input::PolyhedronData& a, const input::PolyhedronData& b, int op, input::PolyhedronData& result)
{
    try
    {
        surface first, second;
        buildBothChecked(a, b, first, second);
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
            append(results[k], result);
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
