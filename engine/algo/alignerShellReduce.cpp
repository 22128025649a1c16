#include "engine/algo/alignerShell.h"

#include "engine/algo/alignerShellParts.h"
#include "engine/system/workPieces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <queue>
#include <unordered_map>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

namespace
{

using point = MATH::point3<float>;

// The squared distances to a set of planes: x'Ax + 2b'x + c, A symmetric (a00 a01 a02 a11 a12 a22).
struct quadric
{
    double a[6] = {0, 0, 0, 0, 0, 0}, b[3] = {0, 0, 0}, c = 0;

    void addPlane(const point& n, const point& p)
    {
        const double nx = n.x, ny = n.y, nz = n.z, d = -(nx * p.x + ny * p.y + nz * p.z);
        a[0] += nx * nx;
        a[1] += nx * ny;
        a[2] += nx * nz;
        a[3] += ny * ny;
        a[4] += ny * nz;
        a[5] += nz * nz;
        b[0] += nx * d;
        b[1] += ny * d;
        b[2] += nz * d;
        c += d * d;
    }
    void add(const quadric& q)
    {
        for (int i = 0; i < 6; ++i)
            a[i] += q.a[i];
        for (int i = 0; i < 3; ++i)
            b[i] += q.b[i];
        c += q.c;
    }
    double at(const point& p) const
    {
        const double x = p.x, y = p.y, z = p.z;
        return a[0] * x * x + 2 * a[1] * x * y + 2 * a[2] * x * z + a[3] * y * y + 2 * a[4] * y * z + a[5] * z * z +
               2 * (b[0] * x + b[1] * y + b[2] * z) + c;
    }
};

struct candidate
{
    double cost;
    std::int32_t a, b;
    std::uint32_t stampA, stampB;
    bool operator<(const candidate& o) const { return cost > o.cost; }
};

// What one contraction loop keeps of its own: its queue, its scratch lists and the faces it removed.
struct reductionRun
{
    std::priority_queue<candidate> heap;
    std::vector<std::int32_t> nearA, nearB;
    std::size_t removed = 0;
    // The zone it works in (-1: the whole shell).
    std::int32_t zone = -1;
};

class reducer
{
public:
    reducer(triangleWorkMesh& m, double limit) : mesh(m), limit(limit)
    {
        // Each corner's list made at its size, one allocation each.
        std::vector<std::uint32_t> count(mesh.vertices.size(), 0);
        for (const auto& c : mesh.faces)
            for (int k = 0; k < 3; ++k)
                ++count[std::size_t(c[k])];
        facesOf.resize(mesh.vertices.size());
        for (std::size_t v = 0; v < facesOf.size(); ++v)
            facesOf[v].reserve(count[v]);
        for (std::size_t f = 0; f < mesh.faces.size(); ++f)
            for (int k = 0; k < 3; ++k)
                facesOf[std::size_t(mesh.faces[f][k])].push_back(std::int32_t(f));
        alive.assign(mesh.faces.size(), 1);
        stamps.assign(mesh.vertices.size(), 0);
        quadrics.resize(mesh.vertices.size());
        for (std::size_t f = 0; f < mesh.faces.size(); ++f)
        {
            const point n = normal(std::int32_t(f));
            const float l = std::sqrt(n * n);
            if (!(l > 0.0f))
                continue;
            for (int k = 0; k < 3; ++k)
                quadrics[std::size_t(mesh.faces[f][k])].addPlane(n / l, mesh.vertices[std::size_t(mesh.faces[f][0])]);
        }
        liveFaces = mesh.faces.size();
    }

    // Per corner its zone: the slab of the shell's longest extent it lies in, of count slabs.
    void zoneBy(std::size_t count)
    {
        point low = mesh.vertices[0], high = low;
        for (const point& p : mesh.vertices)
            for (int a = 0; a < 3; ++a)
            {
                low[a] = std::min(low[a], p[a]);
                high[a] = std::max(high[a], p[a]);
            }
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (high[a] - low[a] > high[axis] - low[axis])
                axis = a;
        const float width = std::max(1e-6f, (high[axis] - low[axis]) / float(count));
        zones.resize(mesh.vertices.size());
        for (std::size_t v = 0; v < mesh.vertices.size(); ++v)
            zones[v] = std::min(std::int32_t(count) - 1, std::int32_t((mesh.vertices[v][axis] - low[axis]) / width));
        // The faces wholly in each zone, listed before any zone starts changing faces.
        zoneFaces.assign(count, {});
        for (std::size_t f = 0; f < mesh.faces.size(); ++f)
        {
            const auto& c = mesh.faces[f];
            const std::int32_t z = zones[std::size_t(c[0])];
            if (zones[std::size_t(c[1])] == z && zones[std::size_t(c[2])] == z)
                zoneFaces[std::size_t(z)].push_back(std::int32_t(f));
        }
        zoneRemoved.assign(count, 0);
    }

    // Contracts within one zone (every face it changes has all its corners there, so zones run at once
    // on threads of their own without sharing anything they write) until its faces are down to its share
    // of target.
    void runZone(std::int32_t zone, std::size_t target)
    {
        reductionRun r;
        r.zone = zone;
        const std::vector<std::int32_t>& faces = zoneFaces[std::size_t(zone)];
        const std::size_t inZone = faces.size();
        for (const std::int32_t f : faces)
        {
            const auto& c = mesh.faces[std::size_t(f)];
            for (int k = 0; k < 3; ++k)
                if (c[k] < c[(k + 1) % 3])
                    offer(r, c[k], c[(k + 1) % 3]);
        }
        const std::size_t share = std::size_t(double(inZone) * double(target) / double(mesh.faces.size()));
        loop(r, [&] { return inZone - r.removed > share; });
        zoneRemoved[std::size_t(zone)] = r.removed;
    }

    // The rest on the whole shell until target.
    void run(std::size_t target)
    {
        for (const std::size_t removed : zoneRemoved)
            liveFaces -= removed;
        zoneRemoved.clear();
        reductionRun r;
        for (std::size_t f = 0; f < mesh.faces.size(); ++f)
            if (alive[f])
                for (int k = 0; k < 3; ++k)
                {
                    const std::int32_t a = mesh.faces[f][k], b = mesh.faces[f][(k + 1) % 3];
                    if (a < b)
                        offer(r, a, b);
                }
        loop(r, [&] { return liveFaces - r.removed > target; });
        liveFaces -= r.removed;
    }

    std::size_t liveFaces = 0;
    std::vector<char> alive;
    std::vector<std::size_t> zoneRemoved;
    std::vector<std::vector<std::int32_t>> zoneFaces;

private:
    template <class Going> void loop(reductionRun& r, Going going)
    {
        while (going() && !r.heap.empty())
        {
            const candidate c = r.heap.top();
            r.heap.pop();
            if (c.stampA != stamps[std::size_t(c.a)] || c.stampB != stamps[std::size_t(c.b)])
                continue;
            point to;
            if (placement(c.a, c.b, to) > limit || !collapsible(r, c.a, c.b, to))
                continue;
            collapse(r, c.a, c.b, to);
        }
    }

    point normal(std::int32_t f) const
    {
        const auto& c = mesh.faces[std::size_t(f)];
        const point& p = mesh.vertices[std::size_t(c[0])];
        return (mesh.vertices[std::size_t(c[1])] - p).cross(mesh.vertices[std::size_t(c[2])] - p);
    }

    // Of the two ends and the middle, the place where the planes of both ends are nearest; its cost.
    double placement(std::int32_t a, std::int32_t b, point& to) const
    {
        quadric q = quadrics[std::size_t(a)];
        q.add(quadrics[std::size_t(b)]);
        const point& pa = mesh.vertices[std::size_t(a)];
        const point& pb = mesh.vertices[std::size_t(b)];
        const point choices[3] = {(pa + pb) * 0.5f, pa, pb};
        double best = -1.0;
        for (const point& p : choices)
        {
            const double e = std::max(0.0, q.at(p));
            if (best < 0.0 || e < best)
            {
                best = e;
                to = p;
            }
        }
        return best;
    }

    void offer(reductionRun& r, std::int32_t a, std::int32_t b)
    {
        point to;
        const double cost = placement(a, b, to);
        if (cost <= limit)
            r.heap.push({cost, a, b, stamps[std::size_t(a)], stamps[std::size_t(b)]});
    }

    void neighbours(std::int32_t v, std::vector<std::int32_t>& out) const
    {
        out.clear();
        for (std::int32_t f : facesOf[std::size_t(v)])
            for (int k = 0; k < 3; ++k)
            {
                const std::int32_t w = mesh.faces[std::size_t(f)][k];
                if (w != v && std::find(out.begin(), out.end(), w) == out.end())
                    out.push_back(w);
            }
    }

    // The side a-b of a closed two-manifold contracts into one manifold vertex: the ends share exactly the
    // two corners opposite the side, each keeps more than three neighbours, and no face round them turns
    // by more than 30 degrees or loses its area.
    bool collapsible(reductionRun& r, std::int32_t a, std::int32_t b, const point& to)
    {
        std::vector<std::int32_t>& nearA = r.nearA;
        std::vector<std::int32_t>& nearB = r.nearB;
        // Within a zone only what lies wholly in it changes.
        if (r.zone >= 0 && (zones[std::size_t(a)] != r.zone || zones[std::size_t(b)] != r.zone))
            return false;
        neighbours(a, nearA);
        neighbours(b, nearB);
        if (std::find(nearA.begin(), nearA.end(), b) == nearA.end() || nearA.size() <= 3 || nearB.size() <= 3)
            return false;
        if (r.zone >= 0)
            for (const std::vector<std::int32_t>* ring : {&nearA, &nearB})
                for (std::int32_t w : *ring)
                    if (zones[std::size_t(w)] != r.zone)
                        return false;
        std::size_t shared = 0;
        for (std::int32_t w : nearA)
            shared += std::find(nearB.begin(), nearB.end(), w) != nearB.end() ? 1 : 0;
        std::size_t sideFaces = 0;
        for (std::int32_t f : facesOf[std::size_t(a)])
        {
            const auto& c = mesh.faces[std::size_t(f)];
            sideFaces += c[0] == b || c[1] == b || c[2] == b ? 1 : 0;
        }
        if (shared != 2 || sideFaces != 2)
            return false;
        for (std::int32_t v : {a, b})
            for (std::int32_t f : facesOf[std::size_t(v)])
            {
                const auto& c = mesh.faces[std::size_t(f)];
                if ((c[0] == a || c[1] == a || c[2] == a) && (c[0] == b || c[1] == b || c[2] == b))
                    continue;
                point p[3];
                for (int k = 0; k < 3; ++k)
                    p[k] = c[k] == v ? to : mesh.vertices[std::size_t(c[k])];
                const point before = normal(f), after = (p[1] - p[0]).cross(p[2] - p[0]);
                const float lb = std::sqrt(before * before), la = std::sqrt(after * after);
                if (!(la > 1e-12f) || !(lb > 0.0f) || before * after < 0.866f * lb * la)
                    return false;
            }
        return true;
    }

    void collapse(reductionRun& r, std::int32_t a, std::int32_t b, const point& to)
    {
        for (std::int32_t f : facesOf[std::size_t(b)])
        {
            auto& c = mesh.faces[std::size_t(f)];
            if (c[0] == a || c[1] == a || c[2] == a)
            {
                alive[std::size_t(f)] = 0;
                ++r.removed;
                for (int k = 0; k < 3; ++k)
                    if (c[k] != a && c[k] != b)
                    {
                        auto& list = facesOf[std::size_t(c[k])];
                        list.erase(std::remove(list.begin(), list.end(), f), list.end());
                    }
                auto& listA = facesOf[std::size_t(a)];
                listA.erase(std::remove(listA.begin(), listA.end(), f), listA.end());
                continue;
            }
            for (int k = 0; k < 3; ++k)
                if (c[k] == b)
                    c[k] = a;
            facesOf[std::size_t(a)].push_back(f);
        }
        facesOf[std::size_t(b)].clear();
        mesh.vertices[std::size_t(a)] = to;
        quadrics[std::size_t(a)].add(quadrics[std::size_t(b)]);
        // The sides of both ends wait in the heap with their old stamps; the moved vertex's are rated again.
        ++stamps[std::size_t(a)];
        ++stamps[std::size_t(b)];
        neighbours(a, r.nearA);
        for (std::int32_t w : r.nearA)
            offer(r, std::min(a, w), std::max(a, w));
    }

    triangleWorkMesh& mesh;
    const double limit;
    std::vector<std::vector<std::int32_t>> facesOf;
    std::vector<std::uint32_t> stamps;
    std::vector<quadric> quadrics;
    std::vector<std::int32_t> zones;
};

// Every side met once each way.
bool closedAndOriented(const triangleWorkMesh& m)
{
    // The sides leaving each corner, by corner.
    std::vector<std::uint32_t> first(m.vertices.size() + 1, 0);
    for (const auto& f : m.faces)
        for (int k = 0; k < 3; ++k)
            ++first[std::size_t(f[k]) + 1];
    for (std::size_t v = 0; v < m.vertices.size(); ++v)
        first[v + 1] += first[v];
    std::vector<std::int32_t> to(first.back());
    std::vector<std::uint32_t> filled(first.begin(), first.end() - 1);
    for (const auto& f : m.faces)
        for (int k = 0; k < 3; ++k)
            to[filled[std::size_t(f[k])]++] = f[(k + 1) % 3];
    const auto leaving = [&](std::int32_t a, std::int32_t b) {
        return std::count(to.begin() + first[std::size_t(a)], to.begin() + first[std::size_t(a) + 1], b);
    };
    for (std::size_t a = 0; a < m.vertices.size(); ++a)
        for (std::uint32_t i = first[a]; i < first[a + 1]; ++i)
            if (leaving(std::int32_t(a), to[i]) != 1 || leaving(to[i], std::int32_t(a)) != 1)
                return false;
    return true;
}

} // namespace

bool reduceShell(triangleWorkMesh& shell, std::size_t faceTarget, float tolerance, std::size_t zones)
{
    if (faceTarget >= shell.faces.size() || !(tolerance > 0.0f))
        return false;
    triangleWorkMesh work = shell;
    reducer r(work, double(tolerance) * double(tolerance));
    if (zones > 1)
    {
        r.zoneBy(zones);
        SYSTEM::forEachPiece(zones, 1, [&](std::size_t first, std::size_t last) {
            for (std::size_t z = first; z < last; ++z)
                r.runZone(std::int32_t(z), faceTarget);
        });
    }
    r.run(faceTarget);
    triangleWorkMesh reduced = alignerShellParts::keptFaces(work, r.alive);
    if (reduced.faces.size() >= shell.faces.size() || !closedAndOriented(reduced))
        return false;
    shell = std::move(reduced);
    return true;
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
