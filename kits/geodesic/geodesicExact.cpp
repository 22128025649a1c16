// The only translation unit that includes CGAL: its shortest-path sequence tree over a halfedge copy
// of the kit mesh.
#include "kits/geodesic/geodesicAlgorithms.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_shortest_path.h>

namespace RIR
{
namespace GEODESIC
{

namespace
{
using kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using halfedgeMesh = CGAL::Surface_mesh<kernel::Point_3>;
using shortestPath = CGAL::Surface_mesh_shortest_path<CGAL::Surface_mesh_shortest_path_traits<kernel, halfedgeMesh>>;
using vertexIndex = halfedgeMesh::Vertex_index;
} // namespace

struct GeodesicAlgorithmExact::surface
{
    const Mesh& mesh;
    halfedgeMesh halfedges;
    // Kit vertex of every halfedge vertex, and the halfedge vertices that stand for a kit vertex
    // (the first one invalid while no triangle uses it; the others are copies).
    std::vector<unsigned> kitVertex;
    std::vector<vertexIndex> standIn;
    std::vector<std::vector<vertexIndex>> copies;
    // Kit triangle of every halfedge face.
    std::vector<unsigned> kitFace;
    std::unique_ptr<shortestPath> tree;
    bool hasSource = false;

    vertexIndex addVertex(unsigned v)
    {
        const double* p = mesh.vertexPoint(v);
        kitVertex.push_back(v);
        return halfedges.add_vertex(kernel::Point_3(p[0], p[1], p[2]));
    }

    explicit surface(const Mesh& kitMesh)
        : mesh(kitMesh), standIn(kitMesh.vertexCount()), copies(kitMesh.vertexCount())
    {
        for (unsigned f = 0; f < mesh.faceCount(); ++f)
        {
            const unsigned a = mesh.faceVertex(f, 0), b = mesh.faceVertex(f, 1), c = mesh.faceVertex(f, 2);
            if (a == b || b == c || c == a)
                continue;
            vertexIndex corner[3];
            for (unsigned k = 0; k < 3; ++k)
            {
                const unsigned v = mesh.faceVertex(f, k);
                if (!standIn[v].is_valid())
                    standIn[v] = addVertex(v);
                corner[k] = standIn[v];
            }
            if (!halfedges.add_face(corner[0], corner[1], corner[2]).is_valid())
            {
                // Copies of the corners that other triangles use already.
                for (unsigned k = 0; k < 3; ++k)
                    if (!halfedges.is_isolated(corner[k]))
                    {
                        const unsigned v = mesh.faceVertex(f, k);
                        corner[k] = addVertex(v);
                        copies[v].push_back(corner[k]);
                    }
                halfedges.add_face(corner[0], corner[1], corner[2]);
            }
            kitFace.push_back(f);
        }
        tree = std::make_unique<shortestPath>(halfedges);
    }

    bool isValidEnd(const SurfacePoint& p) const
    {
        return p.kind == ELEMENT_VERTEX && p.id < standIn.size() && standIn[p.id].is_valid();
    }

    // Every halfedge vertex of kit vertex v that a triangle uses.
    std::vector<vertexIndex> standInsOf(unsigned v) const
    {
        std::vector<vertexIndex> all;
        if (!halfedges.is_isolated(standIn[v]))
            all.push_back(standIn[v]);
        all.insert(all.end(), copies[v].begin(), copies[v].end());
        return all;
    }
};

GeodesicAlgorithmExact::GeodesicAlgorithmExact(const Mesh& mesh) : impl(std::make_unique<surface>(mesh)) {}

GeodesicAlgorithmExact::~GeodesicAlgorithmExact() = default;

void GeodesicAlgorithmExact::propagate(const std::vector<SurfacePoint>& sources, double,
                                       const std::vector<SurfacePoint>&)
{
    // The sequence tree covers the whole surface, which reaches beyond any limit and stop point.
    impl->tree->remove_all_source_points();
    impl->hasSource = false;
    for (const SurfacePoint& s : sources)
        if (impl->isValidEnd(s))
            for (vertexIndex v : impl->standInsOf(s.id))
            {
                impl->tree->add_source_point(v);
                impl->hasSource = true;
            }
    if (impl->hasSource)
        impl->tree->build_sequence_tree();
}

namespace
{
// Collects the elements the sequence tree reports, from the destination to the source.
struct pathVisitor
{
    const Mesh& mesh;
    const halfedgeMesh& halfedges;
    const std::vector<unsigned>& kitVertex;
    const std::vector<unsigned>& kitFace;
    std::vector<SurfacePoint>& path;

    void operator()(halfedgeMesh::Halfedge_index h, double alpha)
    {
        const vertexIndex from = halfedges.source(h), to = halfedges.target(h);
        const kernel::Point_3& a = halfedges.point(from);
        const kernel::Point_3& b = halfedges.point(to);
        const unsigned edge = mesh.findEdge(kitVertex[from], kitVertex[to]);
        path.emplace_back(a.x() + alpha * (b.x() - a.x()), a.y() + alpha * (b.y() - a.y()),
                          a.z() + alpha * (b.z() - a.z()), ELEMENT_EDGE, edge);
    }
    void operator()(vertexIndex v)
    {
        const kernel::Point_3& p = halfedges.point(v);
        path.emplace_back(p.x(), p.y(), p.z(), ELEMENT_VERTEX, kitVertex[v]);
    }
    void operator()(halfedgeMesh::Face_index f, const shortestPath::Barycentric_coordinates& location)
    {
        kernel::Point_3 corner[3];
        unsigned k = 0;
        for (vertexIndex v : CGAL::vertices_around_face(halfedges.halfedge(f), halfedges))
            corner[k++] = halfedges.point(v);
        const double x = location[0] * corner[0].x() + location[1] * corner[1].x() + location[2] * corner[2].x();
        const double y = location[0] * corner[0].y() + location[1] * corner[1].y() + location[2] * corner[2].y();
        const double z = location[0] * corner[0].z() + location[1] * corner[1].z() + location[2] * corner[2].z();
        path.emplace_back(x, y, z, ELEMENT_FACE, kitFace[f]);
    }
};
} // namespace

void GeodesicAlgorithmExact::traceBack(const SurfacePoint& destination, std::vector<SurfacePoint>& path)
{
    path.clear();
    if (!impl->hasSource || !impl->isValidEnd(destination))
        return;
    // The nearest of the destination's stand-ins that the sources reach.
    vertexIndex v;
    double best = -1;
    for (vertexIndex candidate : impl->standInsOf(destination.id))
    {
        const double d = impl->tree->shortest_distance_to_source_points(candidate).first;
        if (d >= 0 && (best < 0 || d < best))
        {
            best = d;
            v = candidate;
        }
    }
    if (best < 0)
        return;
    pathVisitor visitor{impl->mesh, impl->halfedges, impl->kitVertex, impl->kitFace, path};
    impl->tree->shortest_path_sequence_to_source_points(v, visitor);
}

} // namespace GEODESIC
} // namespace RIR
