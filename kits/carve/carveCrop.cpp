// The crop of an intersection's operands. Along the chosen axis k the first operand keeps every face
// that reaches into [low, high], the second operand's extent along k grown by a small margin, and the
// second keeps the faces reaching into the first's; a dropped face lies wholly below low or wholly
// above high, so each border edge of the kept faces (an edge shared with a dropped face) lies strictly
// beyond one end of the slab with both its corners. A border edge p-q on the low side gets the wall
// q, p, p', q' down to the plane k = floor below every kept vertex (p' is p on that plane), and the
// shadows of the low side's border edges on that plane are triangulated (constrained, no point added,
// crossing shadows refused); the triangles inside an odd number of shadow loops are the floor. The
// high side is the mirror image. Whatever the kept faces do, the dropped faces and the caps together
// form a closed surface beyond the slab, which winds round no point of the slab: the cropped operand
// holds exactly the points of the slab the operand holds. Since neither operand's caps reach the
// other's slab and both slabs hold the two boxes' overlap, the cropped operands meet where the
// operands meet.
#include "kits/carve/carveCrop.h"

#include "kits/carve/carveSurface.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <array>
#include <future>
#include <new>
#include <vector>

namespace carve
{
namespace csg
{

namespace
{
using floorKernel = checkKernel;
using floorVertex = CGAL::Triangulation_vertex_base_with_info_2<unsigned, floorKernel>;
using floorFace = CGAL::Constrained_triangulation_face_base_2<
    floorKernel, CGAL::Triangulation_face_base_with_info_2<int, floorKernel>>;
using floorTriangulation = CGAL::Constrained_Delaunay_triangulation_2<
    floorKernel, CGAL::Triangulation_data_structure_2<floorVertex, floorFace>, CGAL::No_constraint_intersection_tag>;

const unsigned none = ~0u;

// A triangle record read once: its corners, three a face, and the box of the vertices they use.
struct operand
{
    explicit operand(const input::PolyhedronData& r) : record(r) {}
    const input::PolyhedronData& record;
    std::vector<unsigned> corners;
    std::array<double, 3> low{}, high{};

    bool read()
    {
        corners.reserve(3 * record.faceCount);
        bool triangles = true;
        try
        {
            record.visitFaces([&](const int* c, int count) {
                triangles = triangles && count == 3;
                for (int k = 0; k < count && triangles; ++k)
                {
                    triangles = std::size_t(c[k]) < record.points.size();
                    corners.push_back(unsigned(c[k]));
                }
            });
        }
        catch (const exception&)
        {
            return false;
        }
        if (!triangles || corners.empty())
            return false;
        low = {at(corners[0], 0), at(corners[0], 1), at(corners[0], 2)};
        high = low;
        for (unsigned v : corners)
            for (int k = 0; k < 3; ++k)
            {
                low[k] = std::min(low[k], at(v, k));
                high[k] = std::max(high[k], at(v, k));
            }
        return true;
    }
    double at(unsigned v, int k) const
    {
        const geom3d::Vector& p = record.points[v];
        return k == 0 ? p.x : k == 1 ? p.y : p.z;
    }
    std::size_t faces() const { return corners.size() / 3; }
    // Whether face f lies wholly below low or wholly above high along k.
    bool beyond(std::size_t f, int k, double lo, double hi) const
    {
        const double a = at(corners[3 * f], k), b = at(corners[3 * f + 1], k), c = at(corners[3 * f + 2], k);
        return std::max({a, b, c}) < lo || std::min({a, b, c}) > hi;
    }
    std::size_t countBeyond(int k, double lo, double hi) const
    {
        std::size_t n = 0;
        for (std::size_t f = 0; f < faces(); ++f)
            n += beyond(f, k, lo, hi);
        return n;
    }
};

unsigned nextCorner(unsigned h)
{
    return h % 3 == 2 ? h - 2 : h + 1;
}

// The floor triangles under (or over) the given border edges, on the corners' shadows (shadow[v]);
// false when two shadows coincide, two edges' shadows cross or touch, or all shadows lie on a line.
bool triangulateFloor(const operand& o, int k, const std::vector<std::array<unsigned, 2>>& edges,
                      const std::vector<unsigned>& shadow, bool facingDown, input::PolyhedronData& out)
{
    if (edges.empty())
        return true;
    const int u = (k + 1) % 3, w = (k + 2) % 3;
    floorTriangulation cdt;
    std::vector<floorTriangulation::Vertex_handle> handle(o.record.points.size());
    for (const std::array<unsigned, 2>& e : edges)
        for (unsigned v : e)
            if (handle[v] == floorTriangulation::Vertex_handle())
            {
                const std::size_t before = cdt.number_of_vertices();
                handle[v] = cdt.insert(floorKernel::Point_2(o.at(v, u), o.at(v, w)));
                if (cdt.number_of_vertices() == before)
                    return false;
                handle[v]->info() = shadow[v];
            }
    if (cdt.dimension() != 2)
        return false;
    try
    {
        for (const std::array<unsigned, 2>& e : edges)
            cdt.insert_constraint(handle[e[0]], handle[e[1]]);
    }
    catch (const std::bad_alloc&)
    {
        throw;
    }
    catch (const std::exception&)
    {
        return false;
    }
    // Nesting levels: 0 outside every loop, one more across each constraint.
    for (floorTriangulation::Face_handle f : cdt.all_face_handles())
        f->info() = -1;
    std::vector<floorTriangulation::Edge> crossings;
    const auto flood = [&](floorTriangulation::Face_handle start, int level) {
        if (start->info() != -1)
            return;
        start->info() = level;
        std::vector<floorTriangulation::Face_handle> stack{start};
        while (!stack.empty())
        {
            const floorTriangulation::Face_handle f = stack.back();
            stack.pop_back();
            for (int i = 0; i < 3; ++i)
            {
                const floorTriangulation::Face_handle n = f->neighbor(i);
                if (n->info() != -1)
                    continue;
                if (cdt.is_constrained(floorTriangulation::Edge(f, i)))
                    crossings.emplace_back(f, i);
                else
                {
                    n->info() = level;
                    stack.push_back(n);
                }
            }
        }
    };
    flood(cdt.infinite_face(), 0);
    for (std::size_t c = 0; c < crossings.size(); ++c)
    {
        const floorTriangulation::Edge e = crossings[c];
        flood(e.first->neighbor(e.second), e.first->info() + 1);
    }
    // Counter-clockwise in (u, w) faces along +k.
    for (floorTriangulation::Face_handle f : cdt.finite_face_handles())
        if (f->info() % 2 == 1)
        {
            const int a = int(f->vertex(0)->info()), b = int(f->vertex(1)->info()), c = int(f->vertex(2)->info());
            if (facingDown)
                out.addFace(a, c, b);
            else
                out.addFace(a, b, c);
        }
    return true;
}

// The operand's faces reaching into [lo, hi] along k, closed by their caps; whole when it loses none.
bool cropOperand(const operand& o, int k, double lo, double hi, input::PolyhedronData& out, bool& whole)
{
    const std::size_t fn = o.faces();
    std::vector<char> kept(fn);
    std::size_t keptCount = 0;
    for (std::size_t f = 0; f < fn; ++f)
        keptCount += kept[f] = !o.beyond(f, k, lo, hi);
    whole = keptCount == fn;
    if (keptCount == 0 || whole)
        return keptCount != 0;
    // The halfedges leaving each vertex; every halfedge has exactly one opposite.
    const std::size_t vn = o.record.points.size(), hn = o.corners.size();
    std::vector<unsigned> start(vn + 1, 0), leaving(hn), target(hn);
    for (unsigned v : o.corners)
        ++start[v + 1];
    for (std::size_t v = 0; v < vn; ++v)
        start[v + 1] += start[v];
    {
        std::vector<unsigned> fill(start.begin(), start.end() - 1);
        for (unsigned h = 0; h < hn; ++h)
        {
            const unsigned j = fill[o.corners[h]]++;
            leaving[j] = h;
            target[j] = o.corners[nextCorner(h)];
        }
    }
    std::vector<std::array<unsigned, 2>> border[2]; // low side, high side
    for (unsigned from = 0; from < vn; ++from)
        for (unsigned i = start[from]; i < start[from + 1]; ++i)
        {
            const unsigned to = target[i];
            unsigned twin = none, count = 0;
            for (unsigned j = start[to]; j < start[to + 1]; ++j)
                if (target[j] == from)
                    twin = leaving[j], ++count;
            if (count != 1)
                return false;
            if (kept[leaving[i] / 3] && !kept[twin / 3])
                border[o.at(from, k) < lo ? 0 : 1].push_back({from, to});
        }
    // Kept vertices in the order of first use, then the shadows of the border vertices.
    std::vector<unsigned> number(vn, none), shadow(vn, none);
    double least = 0, most = 0;
    for (std::size_t f = 0; f < fn; ++f)
        if (kept[f])
            for (std::size_t c = 3 * f; c < 3 * f + 3; ++c)
            {
                const unsigned v = o.corners[c];
                if (number[v] != none)
                    continue;
                number[v] = unsigned(out.points.size());
                out.addVertex(o.record.points[v]);
                const double x = o.at(v, k);
                least = out.points.size() == 1 ? x : std::min(least, x);
                most = out.points.size() == 1 ? x : std::max(most, x);
            }
    const double gap = std::max(1e-3 * (most - least), 1e-6 * (std::abs(least) + std::abs(most) + 1));
    const double floors[2] = {least - gap, most + gap};
    if (!(floors[0] < least && floors[1] > most))
        return false;
    for (int side = 0; side < 2; ++side)
        for (const std::array<unsigned, 2>& e : border[side])
            for (unsigned v : e)
                if (shadow[v] == none)
                {
                    shadow[v] = unsigned(out.points.size());
                    geom3d::Vector p = o.record.points[v];
                    (k == 0 ? p.x : k == 1 ? p.y : p.z) = floors[side];
                    out.addVertex(p);
                }
    out.reserveFaces(keptCount + 3 * (border[0].size() + border[1].size()), 3);
    for (std::size_t f = 0; f < fn; ++f)
        if (kept[f])
            out.addFace(int(number[o.corners[3 * f]]), int(number[o.corners[3 * f + 1]]),
                        int(number[o.corners[3 * f + 2]]));
    for (int side = 0; side < 2; ++side)
        for (const std::array<unsigned, 2>& e : border[side])
        {
            const int p = int(number[e[0]]), q = int(number[e[1]]);
            const int ps = int(shadow[e[0]]), qs = int(shadow[e[1]]);
            out.addFace(q, p, ps);
            out.addFace(q, ps, qs);
        }
    return triangulateFloor(o, k, border[0], shadow, true, out) &&
           triangulateFloor(o, k, border[1], shadow, false, out);
}
} // namespace

bool cropForIntersection(const input::PolyhedronData& a, const input::PolyhedronData& b, intersectionCrop& crop)
{
    operand first(a), second(b);
    // Each operand read, and its faces beyond the other's slab counted along each axis, on a thread
    // of its own.
    std::future<bool> readOther = std::async(std::launch::async | std::launch::deferred, [&] { return second.read(); });
    const bool readFirst = first.read();
    if (!readOther.get() || !readFirst)
        return false;
    // The slab of each operand's extent along k, grown by a small margin.
    const auto slab = [](const operand& o, int k, double& lo, double& hi) {
        const double margin = 1e-4 * (o.high[k] - o.low[k]);
        lo = o.low[k] - margin;
        hi = o.high[k] + margin;
    };
    for (int k = 0; k < 3; ++k)
        if (first.high[k] < second.low[k] || second.high[k] < first.low[k])
            return false;
    const auto countAlongEachAxis = [&](const operand& o, const operand& other) {
        std::array<std::size_t, 3> n{};
        for (int k = 0; k < 3; ++k)
        {
            double lo, hi;
            slab(other, k, lo, hi);
            n[std::size_t(k)] = o.countBeyond(k, lo, hi);
        }
        return n;
    };
    std::future<std::array<std::size_t, 3>> countOther =
        std::async(std::launch::async | std::launch::deferred, [&] { return countAlongEachAxis(second, first); });
    const std::array<std::size_t, 3> firstCounts = countAlongEachAxis(first, second), secondCounts = countOther.get();
    int axis = -1;
    std::size_t best = 0;
    for (int k = 0; k < 3; ++k)
        if (firstCounts[std::size_t(k)] + secondCounts[std::size_t(k)] > best)
            best = firstCounts[std::size_t(k)] + secondCounts[std::size_t(k)], axis = k;
    // Too few faces dropped to pay for the caps' checks (at least one operand loses faces then).
    if (axis < 0 || 4 * best < first.faces() + second.faces())
        return false;
    double lo[2], hi[2];
    slab(second, axis, lo[0], hi[0]);
    slab(first, axis, lo[1], hi[1]);
    std::future<bool> other = std::async(std::launch::async | std::launch::deferred, [&] {
        return cropOperand(second, axis, lo[1], hi[1], crop.second, crop.secondWhole);
    });
    const bool firstCropped = cropOperand(first, axis, lo[0], hi[0], crop.first, crop.firstWhole);
    return other.get() && firstCropped;
}

} // namespace csg
} // namespace carve
