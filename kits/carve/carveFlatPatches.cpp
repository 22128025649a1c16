// Patches of faces that cannot meet each other except where they share a corner or an edge.
//
// A patch is grown as a disk, face by face through its edges, and keeps the faces whose shadow along one
// axis turns the way the first face's does. When the patch's boundary loop casts a simple polygon, the
// shadow is one to one on the patch: the faces covering a point of the plane, all turning one way, number
// the boundary's winding about it, which a simple loop keeps at one at most. Two faces of the patch then
// share a point in space only where their shadows meet, so only in a corner or an edge they share.
#include "kits/carve/carveSurface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace carve
{
namespace csg
{

namespace
{
using point = checkKernel::Point_3;
using flat = checkKernel::Point_2;
using faceIndex = exactSurface::Face_index;
using halfedgeIndex = exactSurface::Halfedge_index;
using vertexIndex = exactSurface::Vertex_index;

const unsigned none = ~0u;

// A face as the growth reads it: its corners (edge k runs from corner k to corner k + 1), the face
// across each edge, its normal and, exactly, which way its shadow along each axis turns.
struct patchFace
{
    std::array<unsigned, 3> corners;
    std::array<unsigned, 3> across;
    std::array<float, 3> normal;
    std::array<signed char, 3> turn;
};

class patchGrower
{
public:
    patchGrower(const exactSurface& m, const checkPoints& p);

    std::vector<unsigned> grow();

private:
    bool chooseAxis(unsigned seed);
    bool fitsShadow(unsigned f) const;
    bool keepsDisk(unsigned f, unsigned id) const;
    void add(unsigned f, unsigned id);
    bool boundaryIsSimple(const std::vector<unsigned>& members, unsigned id) const;
    flat shadow(unsigned v) const
    {
        const point& p = points[vertexIndex(v)];
        return flat(p[(axis + 1) % 3], p[(axis + 2) % 3]);
    }

    const exactSurface& mesh;
    const checkPoints& points;
    std::vector<patchFace> faces;
    std::vector<unsigned> patch;   // per face: the patch it joined
    std::vector<unsigned> touched; // per vertex: the last patch one of its faces joined
    std::vector<unsigned> queue;
    int axis = 0;
    signed char turn = 1;
};

patchGrower::patchGrower(const exactSurface& m, const checkPoints& p)
    : mesh(m), points(p), patch(m.number_of_faces(), none), touched(m.number_of_vertices(), none)
{
    faces.resize(m.number_of_faces());
    for (faceIndex f : mesh.faces())
    {
        patchFace& face = faces[f];
        halfedgeIndex h = mesh.halfedge(f);
        for (int k = 0; k < 3; ++k, h = mesh.next(h))
        {
            face.corners[std::size_t(k)] = unsigned(mesh.source(h));
            const faceIndex g = mesh.face(mesh.opposite(h));
            face.across[std::size_t(k)] = g == exactSurface::null_face() ? none : unsigned(g);
        }
        const point &a = points[vertexIndex(face.corners[0])], &b = points[vertexIndex(face.corners[1])],
                    &c = points[vertexIndex(face.corners[2])];
        const checkKernel::Vector_3 n = CGAL::cross_product(b - a, c - b);
        for (int k = 0; k < 3; ++k)
        {
            const int x = (k + 1) % 3, y = (k + 2) % 3;
            face.normal[std::size_t(k)] = float(n[k]);
            face.turn[std::size_t(k)] =
                static_cast<signed char>(CGAL::orientation(flat(a[x], a[y]), flat(b[x], b[y]), flat(c[x], c[y])));
        }
    }
}

// The seed's axis is the one its normal leans on most; a face joins while its normal stays within 60
// degrees of that axis, which keeps the boundary of a smooth patch away from folds of its shadow.
bool patchGrower::chooseAxis(unsigned seed)
{
    const std::array<float, 3>& n = faces[seed].normal;
    axis = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(n[std::size_t(k)]) > std::fabs(n[std::size_t(axis)]))
            axis = k;
    turn = n[std::size_t(axis)] < 0 ? -1 : 1;
    return fitsShadow(seed);
}

bool patchGrower::fitsShadow(unsigned f) const
{
    const patchFace& face = faces[f];
    const float along = float(turn) * face.normal[std::size_t(axis)];
    const float length = face.normal[0] * face.normal[0] + face.normal[1] * face.normal[1] +
                         face.normal[2] * face.normal[2];
    return face.turn[std::size_t(axis)] == turn && along > 0 && 4 * along * along >= length;
}

// A face joins a disk along one edge with its third corner new to the patch, or along two edges; any
// other way would pinch the patch at a corner or close it.
bool patchGrower::keepsDisk(unsigned f, unsigned id) const
{
    const patchFace& face = faces[f];
    int shared = 0;
    unsigned across = 0; // the corner across the last shared edge
    for (std::size_t k = 0; k < 3; ++k)
        if (face.across[k] != none && patch[face.across[k]] == id)
            ++shared, across = face.corners[(k + 2) % 3];
    return shared == 2 || (shared == 1 && touched[across] != id);
}

void patchGrower::add(unsigned f, unsigned id)
{
    patch[f] = id;
    const patchFace& face = faces[f];
    for (std::size_t k = 0; k < 3; ++k)
    {
        touched[face.corners[k]] = id;
        if (face.across[k] != none && patch[face.across[k]] == none)
            queue.push_back(face.across[k]);
    }
}

// The boundary loop of the patch must hold every boundary edge once, and its shadow must be a simple
// polygon: no two edges meet but neighbours, and neighbours only in their shared corner.
bool patchGrower::boundaryIsSimple(const std::vector<unsigned>& members, unsigned id) const
{
    if (members.size() == 1)
        return true;
    const auto inPatch = [&](halfedgeIndex h) {
        const faceIndex g = mesh.face(h);
        return g != exactSurface::null_face() && patch[g] == id;
    };
    halfedgeIndex start;
    std::size_t boundaryEdges = 0;
    for (unsigned f : members)
        for (std::size_t k = 0; k < 3; ++k)
            if (faces[f].across[k] == none || patch[faces[f].across[k]] != id)
            {
                if (boundaryEdges++ == 0)
                {
                    start = mesh.halfedge(faceIndex(f));
                    for (std::size_t step = 0; step < k; ++step)
                        start = mesh.next(start);
                }
            }
    std::vector<flat> loop;
    loop.reserve(boundaryEdges);
    for (halfedgeIndex h = start;;)
    {
        loop.push_back(shadow(unsigned(mesh.source(h))));
        if (loop.size() > boundaryEdges)
            return false;
        h = mesh.next(h);
        while (inPatch(mesh.opposite(h)))
            h = mesh.next(mesh.opposite(h));
        if (h == start)
            break;
    }
    if (loop.size() != boundaryEdges)
        return false;
    const std::size_t n = loop.size();
    for (std::size_t k = 0; k < n; ++k)
    {
        const flat &a = loop[k], &b = loop[(k + 1) % n], &c = loop[(k + 2) % n];
        if (CGAL::collinear(a, b, c) && CGAL::angle(a, b, c) != CGAL::OBTUSE)
            return false;
    }
    // Edges by the low end of their boxes along the loop's longer side; each meets only the later ones
    // starting before it ends.
    std::vector<std::pair<CGAL::Bbox_2, std::size_t>> edges(n);
    CGAL::Bbox_2 all;
    for (std::size_t k = 0; k < n; ++k)
    {
        edges[k] = {loop[k].bbox() + loop[(k + 1) % n].bbox(), k};
        all += edges[k].first;
    }
    const int along = all.ymax() - all.ymin() > all.xmax() - all.xmin() ? 1 : 0;
    std::sort(edges.begin(), edges.end(),
              [&](const auto& x, const auto& y) { return x.first.min(along) < y.first.min(along); });
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n && edges[j].first.min(along) <= edges[i].first.max(along); ++j)
        {
            const std::size_t a = edges[i].second, b = edges[j].second;
            if ((a + 1) % n == b || (b + 1) % n == a || !CGAL::do_overlap(edges[i].first, edges[j].first))
                continue;
            if (CGAL::do_intersect(checkKernel::Segment_2(loop[a], loop[(a + 1) % n]),
                                   checkKernel::Segment_2(loop[b], loop[(b + 1) % n])))
                return false;
        }
    return true;
}

// Seeds in face order; a patch whose boundary fails gives its faces back to no patch, and they seed
// nothing again.
std::vector<unsigned> patchGrower::grow()
{
    const unsigned failed = none - 1;
    std::vector<unsigned> members;
    unsigned id = 0;
    for (unsigned seed = 0; seed < faces.size(); ++seed)
    {
        if (patch[seed] != none || !chooseAxis(seed))
            continue;
        members.clear();
        queue.clear();
        add(seed, id);
        members.push_back(seed);
        for (std::size_t next = 0; next < queue.size(); ++next)
        {
            const unsigned f = queue[next];
            if (patch[f] == none && fitsShadow(f) && keepsDisk(f, id))
            {
                add(f, id);
                members.push_back(f);
            }
        }
        if (!boundaryIsSimple(members, id))
            for (unsigned f : members)
                patch[f] = failed;
        ++id;
    }
    std::replace(patch.begin(), patch.end(), failed, none);
    return patch;
}
} // namespace

std::vector<unsigned> flatPatches(const exactSurface& mesh, const checkPoints& points)
{
    if (mesh.has_garbage())
        return std::vector<unsigned>(mesh.number_of_faces() + mesh.number_of_removed_faces(), none);
    return patchGrower(mesh, points).grow();
}

} // namespace csg
} // namespace carve
