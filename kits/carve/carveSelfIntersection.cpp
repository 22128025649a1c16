// The self-intersection test of an operand. Faces sharing an edge meet beyond it only when they lie in
// one plane on one side of the edge; faces sharing one corner are taken from the corner's fan; all other
// pairs come from a grid of the faces' boxes, each pair from the one cell that holds the lower corner of
// their boxes' overlap. A pair is settled by a plane through one face that leaves the other strictly on
// one side (it cannot reach the first face then) before CGAL's exact intersection tests run. Pairs
// within one flat patch (carveFlatPatches.cpp) are not tested at all.
#include "kits/carve/carveSurface.h"

#include <CGAL/box_intersection_d.h>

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
using faceIndex = exactSurface::Face_index;
using halfedgeIndex = exactSurface::Halfedge_index;

// A face as a grid cell's pairs read it.
struct cellFace
{
    CGAL::Bbox_3 box;
    std::array<unsigned, 3> corners;
    unsigned face;
    unsigned patch;
};

bool candidates(const cellFace& a, const cellFace& b);

class selfIntersectionTest
{
public:
    selfIntersectionTest(const exactSurface& m, const checkPoints& p, bool cullFlatPatches);

    bool anyDegenerateFace() const;
    bool anyEdgeFold() const;
    bool anyCornerContact() const;
    bool anySeparateContact() const;

private:
    bool strictlyAside(const point& a, const point& b, const point& c, const point* others, int count) const;
    bool cornerPairMeets(const point& v, const point& a1, const point& b1, const point& a2, const point& b2) const;
    bool separatePairMeets(unsigned f, unsigned g) const;
    std::vector<unsigned> nearOtherPatches(double cell) const;
    bool gridContact(const std::vector<unsigned>& faces, double cell) const;
    bool cellContact(const unsigned* entries, unsigned count, std::vector<cellFace>& byHome) const;
    bool boxTreeContact(const std::vector<unsigned>& faces) const;
    cellFace entry(unsigned f) const { return {boxes[f], corners[f], f, patch[f]}; }

    const exactSurface& mesh;
    const checkPoints& points;
    std::vector<std::array<unsigned, 3>> corners;
    std::vector<CGAL::Bbox_3> boxes;
    // Per face its flat patch, or a number of its own (the top bit set) when it is in none: faces
    // with equal numbers cannot meet but where they share a corner or an edge.
    std::vector<unsigned> patch;
    std::size_t patchedFaces = 0;
};

selfIntersectionTest::selfIntersectionTest(const exactSurface& m, const checkPoints& p, bool cullFlatPatches)
    : mesh(m), points(p)
{
    const std::size_t slots = mesh.number_of_faces() + mesh.number_of_removed_faces();
    patch = cullFlatPatches && slots < (1u << 31) ? flatPatches(mesh, points) : std::vector<unsigned>(slots, ~0u);
    for (std::size_t f = 0; f < slots; ++f)
        if (patch[f] == ~0u)
            patch[f] = 1u << 31 | unsigned(f);
        else
            ++patchedFaces;
    corners.reserve(mesh.number_of_faces());
    boxes.reserve(mesh.number_of_faces());
    for (faceIndex f : mesh.faces())
    {
        const halfedgeIndex h = mesh.halfedge(f);
        const std::array<unsigned, 3> c = {unsigned(mesh.target(h)), unsigned(mesh.target(mesh.next(h))),
                                           unsigned(mesh.source(h))};
        corners.push_back(c);
        boxes.push_back(points[exactSurface::Vertex_index(c[0])].bbox() +
                        points[exactSurface::Vertex_index(c[1])].bbox() +
                        points[exactSurface::Vertex_index(c[2])].bbox());
    }
}

bool selfIntersectionTest::anyDegenerateFace() const
{
    for (const std::array<unsigned, 3>& c : corners)
        if (CGAL::collinear(points[exactSurface::Vertex_index(c[0])], points[exactSurface::Vertex_index(c[1])],
                            points[exactSurface::Vertex_index(c[2])]))
            return true;
    return false;
}

bool selfIntersectionTest::anyEdgeFold() const
{
    for (exactSurface::Edge_index e : mesh.edges())
    {
        const halfedgeIndex h = mesh.halfedge(e), o = mesh.opposite(h);
        if (patch[mesh.face(h)] == patch[mesh.face(o)])
            continue;
        const point &p = points[mesh.source(h)], &q = points[mesh.target(h)];
        const point &r = points[mesh.target(mesh.next(h))], &s = points[mesh.target(mesh.next(o))];
        if (CGAL::coplanar(p, q, r, s) && CGAL::coplanar_orientation(p, q, r, s) == CGAL::POSITIVE)
            return true;
    }
    return false;
}

// True when every one of others lies strictly on one side of the plane through a, b and c.
bool selfIntersectionTest::strictlyAside(const point& a, const point& b, const point& c, const point* others,
                                         int count) const
{
    const CGAL::Orientation side = CGAL::orientation(a, b, c, others[0]);
    if (side == CGAL::COPLANAR)
        return false;
    for (int k = 1; k < count; ++k)
        if (CGAL::orientation(a, b, c, others[k]) != side)
            return false;
    return true;
}

// Faces (v, a1, b1) and (v, a2, b2) meet beyond v when the edge opposite v of either meets the other.
bool selfIntersectionTest::cornerPairMeets(const point& v, const point& a1, const point& b1, const point& a2,
                                           const point& b2) const
{
    const point second[2] = {a2, b2}, first[2] = {a1, b1};
    if (strictlyAside(v, a1, b1, second, 2) || strictlyAside(v, a2, b2, first, 2))
        return false;
    return CGAL::do_intersect(checkKernel::Triangle_3(v, a1, b1), checkKernel::Segment_3(a2, b2)) ||
           CGAL::do_intersect(checkKernel::Triangle_3(v, a2, b2), checkKernel::Segment_3(a1, b1));
}

// Seen along the axis the fan faces most, the fan around c (ring[k], c, ring[k + 1]) turns one way
// in every face and once in all: its faces' shadows then overlap only where neighbours share an
// edge, and faces whose shadows meet only in c's shadow meet only in c.
bool flatFan(const point& c, const std::vector<point>& ring)
{
    const std::size_t n = ring.size();
    double normal[3] = {0, 0, 0};
    for (std::size_t k = 0; k < n; ++k)
    {
        const point &a = ring[k], &b = ring[(k + 1) % n];
        const double a0 = a.x() - c.x(), a1 = a.y() - c.y(), a2 = a.z() - c.z();
        const double b0 = b.x() - c.x(), b1 = b.y() - c.y(), b2 = b.z() - c.z();
        normal[0] += a1 * b2 - a2 * b1, normal[1] += a2 * b0 - a0 * b2, normal[2] += a0 * b1 - a1 * b0;
    }
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(normal[k]) > std::fabs(normal[axis]))
            axis = k;
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    using flat = checkKernel::Point_2;
    const auto shadow = [&](const point& p) { return flat(p[u], p[w]); };
    const flat centre = shadow(c);
    const CGAL::Orientation turn = CGAL::orientation(centre, shadow(ring[0]), shadow(ring[1 % n]));
    if (turn == CGAL::COLLINEAR)
        return false;
    // Turning left, every edge that rises through c's line crosses it right of c: those crossings
    // count the turns (falling ones when turning right).
    int turns = 0;
    for (std::size_t k = 0; k < n; ++k)
    {
        const flat a = shadow(ring[k]), b = shadow(ring[(k + 1) % n]);
        if (CGAL::orientation(centre, a, b) != turn)
            return false;
        const bool rises = a.y() <= centre.y() && b.y() > centre.y();
        const bool falls = b.y() <= centre.y() && a.y() > centre.y();
        turns += (turn == CGAL::LEFT_TURN ? rises : falls) ? 1 : 0;
    }
    return turns == 1;
}

bool selfIntersectionTest::anyCornerContact() const
{
    // The fan of each vertex in order: face k is (ring[k], v, ring[k + 1]), face k + 1 shares the
    // edge to ring[k + 1].
    std::vector<point> ring;
    for (exactSurface::Vertex_index v : mesh.vertices())
    {
        ring.clear();
        bool inOnePatch = true;
        const unsigned first = patch[mesh.face(mesh.halfedge(v))];
        for (halfedgeIndex h : CGAL::halfedges_around_target(mesh.halfedge(v), mesh))
        {
            ring.push_back(points[mesh.source(h)]);
            inOnePatch = inOnePatch && patch[mesh.face(h)] == first;
        }
        if (inOnePatch)
            continue;
        const std::size_t n = ring.size();
        const point& c = points[v];
        if (n < 4 || flatFan(c, ring))
            continue;
        for (std::size_t i = 0; i + 2 < n; ++i)
            for (std::size_t j = i + 2; j < n && j + (i == 0 ? 1 : 0) < n; ++j)
                if (cornerPairMeets(c, ring[i], ring[i + 1], ring[j], ring[(j + 1) % n]))
                    return true;
    }
    return false;
}

// Boxes overlap, no corner is shared and the faces lie in different patches; without branches, since
// most pairs of a grid cell fail.
bool candidates(const cellFace& a, const cellFace& b)
{
    const CGAL::Bbox_3 &p = a.box, &q = b.box;
    const bool overlap = (p.xmin() <= q.xmax()) & (q.xmin() <= p.xmax()) & (p.ymin() <= q.ymax()) &
                         (q.ymin() <= p.ymax()) & (p.zmin() <= q.zmax()) & (q.zmin() <= p.zmax());
    bool shared = false;
    for (unsigned x : a.corners)
        shared = shared | (x == b.corners[0]) | (x == b.corners[1]) | (x == b.corners[2]);
    return overlap & !shared & (a.patch != b.patch);
}

bool selfIntersectionTest::separatePairMeets(unsigned f, unsigned g) const
{
    const auto at = [&](unsigned face, int k) -> const point& {
        return points[exactSurface::Vertex_index(corners[face][std::size_t(k)])];
    };
    const point first[3] = {at(f, 0), at(f, 1), at(f, 2)}, second[3] = {at(g, 0), at(g, 1), at(g, 2)};
    if (strictlyAside(first[0], first[1], first[2], second, 3) ||
        strictlyAside(second[0], second[1], second[2], first, 3))
        return false;
    return CGAL::do_intersect(checkKernel::Triangle_3(first[0], first[1], first[2]),
                              checkKernel::Triangle_3(second[0], second[1], second[2]));
}

// A grid over the faces' boxes: cells of at least the given size, no more than the given count.
class cellGrid
{
public:
    cellGrid(const std::vector<CGAL::Bbox_3>& boxes, const std::vector<unsigned>& faces, double size, std::size_t most)
    {
        for (unsigned f : faces)
            all += boxes[f];
        for (;; size *= 1.25)
        {
            cells = 1;
            for (int k = 0; k < 3; ++k)
            {
                dims[k] = int(std::min(2048.0, std::floor((all.max(k) - all.min(k)) / size) + 1));
                cells *= std::size_t(dims[k]);
            }
            if (cells <= most)
                break;
        }
        scale = 1 / size;
    }

    // The cells a box touches: first and last per axis (monotone in the coordinate).
    void range(const CGAL::Bbox_3& b, std::array<int, 6>& r) const
    {
        for (int k = 0; k < 3; ++k)
            r[std::size_t(k)] = slot(b.min(k), k), r[std::size_t(k) + 3] = slot(b.max(k), k);
    }
    std::size_t id(int i, int j, int k) const
    {
        return (std::size_t(i) * std::size_t(dims[1]) + std::size_t(j)) * std::size_t(dims[2]) + std::size_t(k);
    }
    static std::size_t count(const std::array<int, 6>& r)
    {
        return std::size_t(r[3] - r[0] + 1) * std::size_t(r[4] - r[1] + 1) * std::size_t(r[5] - r[2] + 1);
    }

    int dims[3];
    std::size_t cells = 0;

private:
    int slot(double x, int k) const
    {
        const double t = (x - all.min(k)) * scale;
        return t <= 0 ? 0 : t >= double(dims[k] - 1) ? dims[k] - 1 : int(t);
    }

    CGAL::Bbox_3 all;
    double scale = 1;
};

// Cells of at least the faces' mean box size, at most 24 cells a face; the box tree answers instead
// when the faces would fill more than sixteen cells each on average, as a few huge faces among small
// ones would. A pair's overlap corner lies, per axis, in the later of the two boxes' first cells: in
// a cell, a face's entry carries the axes on which the cell is its first (its home mask), and only
// pairs whose masks cover all three axes are this cell's.
bool selfIntersectionTest::gridContact(const std::vector<unsigned>& faces, double cell) const
{
    const cellGrid grid(boxes, faces, cell, 24 * faces.size() + 4096);
    std::vector<unsigned> start(grid.cells + 1, 0);
    std::size_t entries = 0;
    std::array<int, 6> r;
    for (unsigned f : faces)
    {
        grid.range(boxes[f], r);
        entries += cellGrid::count(r);
        if (entries > 16 * faces.size() + 1024 || boxes.size() >= (1u << 29))
            return boxTreeContact(faces);
        for (int i = r[0]; i <= r[3]; ++i)
            for (int j = r[1]; j <= r[4]; ++j)
                for (int k = r[2]; k <= r[5]; ++k)
                    ++start[grid.id(i, j, k) + 1];
    }
    for (std::size_t c = 0; c < grid.cells; ++c)
        start[c + 1] += start[c];
    // Placing an entry moves its cell's start on; cell c then ends where cell c + 1 began.
    std::vector<unsigned> placed(entries);
    for (unsigned f : faces)
    {
        grid.range(boxes[f], r);
        for (int i = r[0]; i <= r[3]; ++i)
            for (int j = r[1]; j <= r[4]; ++j)
                for (int k = r[2]; k <= r[5]; ++k)
                {
                    const unsigned home = unsigned(i == r[0]) | unsigned(j == r[1]) << 1 | unsigned(k == r[2]) << 2;
                    placed[start[grid.id(i, j, k)]++] = f << 3 | home;
                }
    }
    for (std::size_t c = grid.cells; c > 0; --c)
        start[c] = start[c - 1];
    start[0] = 0;
    std::vector<cellFace> byHome;
    for (std::size_t c = 0; c < grid.cells; ++c)
        if (start[c + 1] - start[c] > 1 && cellContact(placed.data() + start[c], start[c + 1] - start[c], byHome))
            return true;
    return false;
}

// The pairs of one cell's entries whose home masks cover all axes, from copies of the faces' boxes and
// corners side by side.
bool selfIntersectionTest::cellContact(const unsigned* entries, unsigned count, std::vector<cellFace>& byHome) const
{
    const unsigned only = patch[entries[0] >> 3];
    unsigned x = 1;
    while (x < count && patch[entries[x] >> 3] == only)
        ++x;
    if (x == count)
        return false;
    unsigned from[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (unsigned x = 0; x < count; ++x)
        ++from[(entries[x] & 7) + 1];
    for (unsigned m = 0; m < 8; ++m)
        from[m + 1] += from[m];
    byHome.resize(count);
    unsigned fill[8];
    std::copy(from, from + 8, fill);
    for (unsigned x = 0; x < count; ++x)
    {
        const unsigned f = entries[x] >> 3;
        byHome[fill[entries[x] & 7]++] = entry(f);
    }
    for (unsigned m = 0; m < 8; ++m)
        for (unsigned n = m; n < 8; ++n)
        {
            if ((m | n) != 7)
                continue;
            for (unsigned x = from[m]; x < from[m + 1]; ++x)
                for (unsigned y = m == n ? x + 1 : from[n]; y < from[n + 1]; ++y)
                    if (candidates(byHome[x], byHome[y]) && separatePairMeets(byHome[x].face, byHome[y].face))
                        return true;
        }
    return false;
}

bool selfIntersectionTest::boxTreeContact(const std::vector<unsigned>& faces) const
{
    using box = CGAL::Box_intersection_d::Box_with_info_d<double, 3, unsigned, CGAL::Box_intersection_d::ID_EXPLICIT>;
    std::vector<box> all;
    all.reserve(faces.size());
    for (unsigned f : faces)
        all.emplace_back(boxes[f], f);
    bool meets = false;
    CGAL::box_self_intersection_d(all.begin(), all.end(), [&](const box& a, const box& b) {
        const unsigned f = a.info(), g = b.info();
        meets = meets || (candidates(entry(f), entry(g)) && separatePairMeets(f, g));
    });
    return meets;
}

// A face can meet one of another patch only where their boxes overlap, so only when its box touches a
// cell of a coarse grid that another patch's box also touches. The faces in order, without those that
// cannot.
std::vector<unsigned> selfIntersectionTest::nearOtherPatches(double cell) const
{
    std::vector<unsigned> all(boxes.size());
    for (unsigned f = 0; f < boxes.size(); ++f)
        all[f] = f;
    const cellGrid grid(boxes, all, cell, boxes.size() + 4096);
    // Per cell the first patch to touch it, or mixed once a second one does.
    const unsigned untouched = ~0u, mixed = ~0u - 1;
    std::vector<unsigned> owner(grid.cells, untouched);
    std::array<int, 6> r;
    for (unsigned f = 0; f < boxes.size(); ++f)
    {
        grid.range(boxes[f], r);
        for (int i = r[0]; i <= r[3]; ++i)
            for (int j = r[1]; j <= r[4]; ++j)
                for (int k = r[2]; k <= r[5]; ++k)
                {
                    unsigned& o = owner[grid.id(i, j, k)];
                    o = o == untouched ? patch[f] : o == patch[f] ? o : mixed;
                }
    }
    std::vector<unsigned> near;
    for (unsigned f = 0; f < boxes.size(); ++f)
    {
        grid.range(boxes[f], r);
        bool shared = false;
        for (int i = r[0]; i <= r[3] && !shared; ++i)
            for (int j = r[1]; j <= r[4] && !shared; ++j)
                for (int k = r[2]; k <= r[5] && !shared; ++k)
                    shared = owner[grid.id(i, j, k)] == mixed;
        if (shared)
            near.push_back(f);
    }
    return near;
}

bool selfIntersectionTest::anySeparateContact() const
{
    double extent = 0;
    for (const CGAL::Bbox_3& b : boxes)
        extent += std::max({b.xmax() - b.xmin(), b.ymax() - b.ymin(), b.zmax() - b.zmin()});
    const double mean = boxes.empty() ? 0 : extent / double(boxes.size());
    std::vector<unsigned> faces;
    if (mean > 0 && std::isfinite(mean) && 2 * patchedFaces > boxes.size())
        faces = nearOtherPatches(4 * mean);
    else
    {
        faces.resize(boxes.size());
        for (unsigned f = 0; f < boxes.size(); ++f)
            faces[f] = f;
    }
    if (faces.size() < 2)
        return false;
    return mean > 0 && std::isfinite(mean) ? gridContact(faces, mean) : boxTreeContact(faces);
}
} // namespace

bool intersectsItself(const exactSurface& mesh, const checkPoints& points, bool cullFlatPatches)
{
    const selfIntersectionTest test(mesh, points, cullFlatPatches);
    return test.anyDegenerateFace() || test.anyEdgeFold() || test.anyCornerContact() || test.anySeparateContact();
}

} // namespace csg
} // namespace carve
