// Building an operand's exact surface: the record's loops become halfedges once, paired through the
// edges leaving each vertex, and enter the surface mesh through its low-level connectivity.
#include "kits/carve/carveSurface.h"

#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>

#include <string>
#include <vector>

namespace carve
{
namespace csg
{

namespace
{
namespace PMP = CGAL::Polygon_mesh_processing;
using vertexIndex = exactSurface::Vertex_index;
using halfedgeIndex = exactSurface::Halfedge_index;

[[noreturn]] void fail(const char* name, const char* what)
{
    throw exception(std::string(name) + " operand " + what);
}

const char* const notManifold = "is not a manifold surface (a face repeats an edge or a corner)";

// Halfedge k runs from corner k of its face to the next corner; faces are runs of halfedges.
struct loops
{
    std::vector<unsigned> source, next, prev, twin;
    std::vector<unsigned> faceStart;
    std::vector<unsigned> used; // record index of each vertex, in the order of first use
    bool polygons = false;
    unsigned components = 0; // connected through edges

    unsigned target(unsigned h) const { return source[next[h]]; }
};

void readLoops(const input::PolyhedronData& record, const char* name, loops& l)
{
    std::vector<unsigned> number(record.points.size(), ~0u), lastFace(record.points.size(), ~0u);
    l.source.reserve(record.faceIndices.size());
    l.faceStart.reserve(record.faceCount + 1);
    record.visitFaces([&](const int* corners, int count) {
        if (count < 3)
            throw exception("a face has fewer than three corners");
        const unsigned first = unsigned(l.source.size()), face = unsigned(l.faceStart.size());
        l.faceStart.push_back(first);
        for (int k = 0; k < count; ++k)
        {
            const unsigned v = unsigned(corners[k]);
            if (v >= record.points.size())
                throw exception("a face names vertex " + std::to_string(v) + " of " +
                                std::to_string(record.points.size()));
            if (lastFace[v] == face)
                fail(name, notManifold);
            lastFace[v] = face;
            if (number[v] == ~0u)
            {
                number[v] = unsigned(l.used.size());
                l.used.push_back(v);
            }
            l.source.push_back(number[v]);
        }
        const unsigned end = unsigned(l.source.size());
        for (unsigned h = first; h < end; ++h)
        {
            l.next.push_back(h + 1 == end ? first : h + 1);
            l.prev.push_back(h == first ? end - 1 : h - 1);
        }
        l.polygons = l.polygons || count > 3;
    });
    l.faceStart.push_back(unsigned(l.source.size()));
    if (l.faceStart.size() == 1)
        fail(name, "is not closed");
}

// Each halfedge's opposite through the halfedges leaving each vertex; every edge must be used once in
// each direction and every vertex's faces must form one fan. Counts the components on the way.
void pairHalfedges(const char* name, loops& l)
{
    const unsigned vn = unsigned(l.used.size()), hn = unsigned(l.source.size());
    std::vector<unsigned> start(vn + 1, 0), leaving(hn);
    for (unsigned h = 0; h < hn; ++h)
        ++start[l.source[h] + 1];
    for (unsigned v = 0; v < vn; ++v)
        start[v + 1] += start[v];
    std::vector<unsigned> fill(start.begin(), start.end() - 1);
    for (unsigned h = 0; h < hn; ++h)
        leaving[fill[l.source[h]]++] = h;
    for (unsigned h = 0; h < hn; ++h)
        for (unsigned k = start[l.source[h]]; k < start[l.source[h] + 1]; ++k)
            if (leaving[k] != h && l.target(leaving[k]) == l.target(h))
                fail(name, notManifold);
    l.twin.assign(hn, ~0u);
    for (unsigned h = 0; h < hn; ++h)
    {
        const unsigned to = l.target(h);
        for (unsigned k = start[to]; k < start[to + 1] && l.twin[h] == ~0u; ++k)
            if (l.target(leaving[k]) == l.source[h])
                l.twin[h] = leaving[k];
        if (l.twin[h] == ~0u)
            fail(name, "is not closed");
    }
    std::vector<unsigned> root(vn);
    for (unsigned v = 0; v < vn; ++v)
        root[v] = v;
    const auto find = [&](unsigned v) {
        while (root[v] != v)
            v = root[v] = root[root[v]];
        return v;
    };
    l.components = vn;
    for (unsigned h = 0; h < hn; ++h)
    {
        const unsigned a = find(l.source[h]), b = find(l.target(h));
        if (a != b)
            root[a] = b, --l.components;
    }
    for (unsigned v = 0; v < vn; ++v)
    {
        unsigned steps = 0;
        for (unsigned h = leaving[start[v]];;)
        {
            ++steps;
            h = l.twin[l.prev[h]];
            if (h == leaving[start[v]])
                break;
        }
        if (steps != start[v + 1] - start[v])
            fail(name, notManifold);
    }
}

void fillSurface(const input::PolyhedronData& record, const loops& l, exactSurface& mesh, checkPoints& points)
{
    const unsigned hn = unsigned(l.source.size()), fn = unsigned(l.faceStart.size() - 1);
    mesh.reserve(l.used.size(), hn / 2, fn);
    for (unsigned v : l.used)
    {
        const geom3d::Vector& p = record.points[v];
        points[mesh.add_vertex(exactKernel::Point_3(p.x, p.y, p.z))] = checkKernel::Point_3(p.x, p.y, p.z);
    }
    std::vector<halfedgeIndex> own(hn);
    for (unsigned h = 0; h < hn; ++h)
        if (h < l.twin[h])
        {
            own[h] = mesh.add_edge();
            own[l.twin[h]] = mesh.opposite(own[h]);
        }
    for (unsigned f = 0; f < fn; ++f)
    {
        const exactSurface::Face_index face = mesh.add_face();
        mesh.set_halfedge(face, own[l.faceStart[f]]);
        for (unsigned h = l.faceStart[f]; h < l.faceStart[f + 1]; ++h)
        {
            mesh.set_target(own[h], vertexIndex(l.target(h)));
            mesh.set_face(own[h], face);
            mesh.set_next(own[h], own[l.next[h]]);
            mesh.set_halfedge(vertexIndex(l.target(h)), own[h]);
        }
    }
}
} // namespace

void buildCheckedSurface(const input::PolyhedronData& record, const char* name, exactSurface& mesh)
{
    loops l;
    readLoops(record, name, l);
    pairHalfedges(name, l);
    checkPoints points = mesh.add_property_map<vertexIndex, checkKernel::Point_3>("v:check").first;
    fillSurface(record, l, mesh, points);
    const auto onChecks = CGAL::parameters::vertex_point_map(points).geom_traits(checkKernel());
    if (l.polygons && !PMP::triangulate_faces(mesh, onChecks))
        fail(name, "has a face that cannot be triangulated");
    if (intersectsItself(mesh, points))
        fail(name, "intersects itself");
    // One component bounds a volume when it faces outwards (CGAL's own test then).
    if (!(l.components == 1 ? PMP::is_outward_oriented(mesh, onChecks) : PMP::does_bound_a_volume(mesh, onChecks)))
        fail(name, "does not bound a volume");
    mesh.remove_property_map(points);
}

} // namespace csg
} // namespace carve
