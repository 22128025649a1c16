#include "engine/algo/addedTriangles.h"

#include "engine/geometry/intersection.h"
#include "engine/mesh/editMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

namespace
{

using MATH::point3;
using V = point3<double>;

// How far a shared corner is pulled towards its triangle's centre before two triangles are asked
// whether they meet elsewhere.
constexpr double pullIn = 0.01;

struct box
{
    point3<float> low, high;
};

// The triangles asked about, their corners, boxes and owners (the index the answer names), on a grid of
// cells hashed by their coordinates.
class askedTriangles
{
public:
    template <class Position>
    askedTriangles(const std::vector<cornerTriple>& corners, const std::vector<unsigned>& owners, Position position)
        : corners(corners), owners(owners)
    {
        boxes.reserve(corners.size());
        double extent = 0;
        for (const cornerTriple& t : corners)
        {
            box b{position(t[0]), position(t[0])};
            for (int k = 1; k < 3; ++k)
                grow(b, position(t[k]));
            extent += std::max({b.high.x - b.low.x, b.high.y - b.low.y, b.high.z - b.low.z});
            boxes.push_back(b);
            if (boxes.size() == 1)
                all = b;
            grow(all, b.low);
            grow(all, b.high);
        }
        cell = corners.empty() ? 1.0 : std::max(1e-6, 1.5 * extent / double(corners.size()));
        for (unsigned i = 0; i < boxes.size(); ++i)
            forCells(boxes[i], [&](std::uint64_t key) { cells[key].push_back(i); });
    }

    bool empty() const { return corners.empty(); }
    const box& whole() const { return all; }
    const box& boxOf(unsigned i) const { return boxes[i]; }
    const cornerTriple& cornersOf(unsigned i) const { return corners[i]; }
    unsigned ownerOf(unsigned i) const { return owners[i]; }
    std::size_t size() const { return corners.size(); }

    // Calls visit for every asked triangle whose box touches b, once per triangle and call.
    template <class Visit> void near(const box& b, std::vector<unsigned>& seen, unsigned stamp, Visit visit) const
    {
        forCells(b,
                 [&](std::uint64_t key)
                 {
                     const auto found = cells.find(key);
                     if (found == cells.end())
                         return;
                     for (unsigned i : found->second)
                         if (seen[i] != stamp && overlap(b, boxes[i]))
                         {
                             seen[i] = stamp;
                             visit(i);
                         }
                 });
    }

    static bool overlap(const box& a, const box& b)
    {
        return a.low.x <= b.high.x && b.low.x <= a.high.x && a.low.y <= b.high.y && b.low.y <= a.high.y &&
               a.low.z <= b.high.z && b.low.z <= a.high.z;
    }
    static void grow(box& b, const point3<float>& p)
    {
        b.low = point3<float>(std::min(b.low.x, p.x), std::min(b.low.y, p.y), std::min(b.low.z, p.z));
        b.high = point3<float>(std::max(b.high.x, p.x), std::max(b.high.y, p.y), std::max(b.high.z, p.z));
    }

private:
    template <class Key> void forCells(const box& b, Key key) const
    {
        const auto index = [&](float v, float from) { return std::int64_t(std::floor((double(v) - from) / cell)); };
        const std::int64_t x0 = index(b.low.x, all.low.x), x1 = index(b.high.x, all.low.x);
        const std::int64_t y0 = index(b.low.y, all.low.y), y1 = index(b.high.y, all.low.y);
        const std::int64_t z0 = index(b.low.z, all.low.z), z1 = index(b.high.z, all.low.z);
        // Boxes reaching beyond the asked triangles' box only meet them inside it.
        for (std::int64_t x = std::max<std::int64_t>(x0, -1); x <= x1 && x <= span(0); ++x)
            for (std::int64_t y = std::max<std::int64_t>(y0, -1); y <= y1 && y <= span(1); ++y)
                for (std::int64_t z = std::max<std::int64_t>(z0, -1); z <= z1 && z <= span(2); ++z)
                    key((std::uint64_t(x + 1) << 42) | (std::uint64_t(y + 1) << 21) | std::uint64_t(z + 1));
    }
    std::int64_t span(int axis) const
    {
        const double size = axis == 0 ? all.high.x - all.low.x : axis == 1 ? all.high.y - all.low.y : all.high.z - all.low.z;
        return std::int64_t(std::floor(size / cell)) + 1;
    }

    const std::vector<cornerTriple>& corners;
    const std::vector<unsigned>& owners;
    std::vector<box> boxes;
    box all{};
    double cell = 1;
    std::unordered_map<std::uint64_t, std::vector<unsigned>> cells;
};

// Whether the triangles a and b (corner indices ia and ib) meet away from the corners they share.
bool meet(V a[3], const cornerTriple& ia, V b[3], const cornerTriple& ib)
{
    int shared = 0, sharedA[3] = {-1, -1, -1}, sharedB[3] = {-1, -1, -1};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (ia[size_t(i)] == ib[size_t(j)])
            {
                sharedA[shared] = i;
                sharedB[shared] = j;
                ++shared;
            }
    if (shared == 3)
        return true;
    if (shared == 2)
    {
        // Folded onto each other: the corners off the shared side on the same side of it, in one plane.
        const V& p = a[sharedA[0]];
        const V& q = a[sharedA[1]];
        const V& ta = a[3 - sharedA[0] - sharedA[1]];
        const V& tb = b[3 - sharedB[0] - sharedB[1]];
        const V side = q - p;
        const V na = side.cross(ta - p), nb = side.cross(tb - p);
        const double la = na.length(), lb = nb.length();
        if (la == 0 || lb == 0)
            return false;
        return na * nb > 0 && std::fabs(na.cross(nb).length()) <= 1e-9 * la * lb;
    }
    if (shared == 1)
    {
        const V ca = (a[0] + a[1] + a[2]) / 3.0, cb = (b[0] + b[1] + b[2]) / 3.0;
        a[sharedA[0]] = a[sharedA[0]] + (ca - a[sharedA[0]]) * pullIn;
        b[sharedB[0]] = b[sharedB[0]] + (cb - b[sharedB[0]]) * pullIn;
    }
    const double pa[3][3] = {{a[0].x, a[0].y, a[0].z}, {a[1].x, a[1].y, a[1].z}, {a[2].x, a[2].y, a[2].z}};
    const double pb[3][3] = {{b[0].x, b[0].y, b[0].z}, {b[1].x, b[1].y, b[1].z}, {b[2].x, b[2].y, b[2].z}};
    return MATH::intersection<double>::triangleTriangle(pa[0], pa[1], pa[2], pb[0], pb[1], pb[2]);
}

// The owners of the asked triangles that meet one of the other triangles (each visited with its
// corners and a number that tells whether it is an asked one, then which) or another asked one.
template <class Position, class ForOthers>
std::vector<unsigned> crossings(const askedTriangles& asked, Position position, ForOthers forOthers)
{
    std::vector<unsigned char> crossing(asked.size(), 0);
    std::vector<unsigned> seen(asked.size(), 0);
    unsigned stamp = 0;
    auto corners = [&](const cornerTriple& t, V out[3])
    {
        for (int k = 0; k < 3; ++k)
        {
            const point3<float>& p = position(t[size_t(k)]);
            out[k] = V(p.x, p.y, p.z);
        }
    };
    auto ask = [&](const cornerTriple& t, const box& b, unsigned self)
    {
        ++stamp;
        asked.near(b, seen, stamp,
                   [&](unsigned i)
                   {
                       if (i == self || (self < asked.size() && i < self))
                           return;
                       V p[3], q[3];
                       corners(t, p);
                       corners(asked.cornersOf(i), q);
                       if (meet(p, t, q, asked.cornersOf(i)))
                       {
                           crossing[i] = 1;
                           if (self < asked.size())
                               crossing[self] = 1;
                       }
                   });
    };
    forOthers(
        [&](const cornerTriple& t)
        {
            box b{position(t[0]), position(t[0])};
            askedTriangles::grow(b, position(t[1]));
            askedTriangles::grow(b, position(t[2]));
            if (askedTriangles::overlap(b, asked.whole()))
                ask(t, b, unsigned(asked.size()));
        });
    for (unsigned i = 0; i < asked.size(); ++i)
        ask(asked.cornersOf(i), asked.boxOf(i), i);
    std::vector<unsigned> owners;
    for (unsigned i = 0; i < asked.size(); ++i)
        if (crossing[i])
            owners.push_back(asked.ownerOf(i));
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    return owners;
}

// Calls visit with each fan triangle of each live face the filter lets through.
template <class Filter, class Visit> void forFaceFans(const editMesh& mesh, Filter filter, Visit visit)
{
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        if (mesh.isFaceDeleted(f) || !filter(f))
            continue;
        for (unsigned k = 1; k + 1 < mesh.F2VNUM(f); ++k)
            visit(cornerTriple{mesh.F2V(f, 0), mesh.F2V(f, k), mesh.F2V(f, k + 1)});
    }
}

} // namespace

std::vector<unsigned> crossingAddedTriangles(const editMesh& mesh, const std::vector<point3<float>>& added,
                                             const std::vector<cornerTriple>& triangles, unsigned skipFrom,
                                             unsigned skipTo, const std::vector<unsigned char>* leftOut)
{
    const unsigned base = mesh.vn();
    auto position = [&](unsigned v) -> const point3<float>& { return v < base ? mesh.vPos(v) : added[v - base]; };
    std::vector<unsigned> owners(triangles.size());
    for (unsigned i = 0; i < owners.size(); ++i)
        owners[i] = i;
    const askedTriangles asked(triangles, owners, position);
    if (asked.empty())
        return {};
    return crossings(asked, position,
                     [&](auto visit)
                     {
                         forFaceFans(
                             mesh,
                             [&](unsigned f)
                             { return (f < skipFrom || f >= skipTo) && !(leftOut && f < leftOut->size() && (*leftOut)[f]); },
                             visit);
                     });
}

std::vector<unsigned> crossingListedFaces(const editMesh& mesh, const std::vector<unsigned>& faces,
                                          const std::vector<unsigned char>* leftOut)
{
    std::vector<unsigned char> listed(mesh.fn(), 0);
    std::vector<cornerTriple> triangles;
    std::vector<unsigned> owners;
    for (unsigned f : faces)
    {
        if (f >= mesh.fn() || mesh.isFaceDeleted(f) || listed[f])
            continue;
        listed[f] = 1;
        for (unsigned k = 1; k + 1 < mesh.F2VNUM(f); ++k)
        {
            triangles.push_back({mesh.F2V(f, 0), mesh.F2V(f, k), mesh.F2V(f, k + 1)});
            owners.push_back(f);
        }
    }
    auto position = [&](unsigned v) -> const point3<float>& { return mesh.vPos(v); };
    const askedTriangles asked(triangles, owners, position);
    if (asked.empty())
        return {};
    return crossings(asked, position,
                     [&](auto visit)
                     {
                         forFaceFans(mesh,
                                     [&](unsigned f)
                                     { return !listed[f] && !(leftOut && f < leftOut->size() && (*leftOut)[f]); },
                                     visit);
                     });
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
