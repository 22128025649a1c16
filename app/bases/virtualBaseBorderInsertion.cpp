// Where a point hit on a wall goes into the border: between two points of its own wall that it
// separates, else beside the nearest point of its wall on the side it lies towards, or, on a wall
// without points, next to the points of the walls before it.
#include "app/bases/virtualBaseBorderModifier.h"

#include "engine/mesh/meshInterface.h"

#include <cmath>
#include <limits>

namespace RIR
{
namespace ORTHOENGINE
{

namespace
{
using P3 = MATH::point3<float>;

struct wallPlane
{
    P3 centroid{0, 0, 0};
    P3 normal{0, 0, 0};
};

// The line two walls meet in; absent for parallel walls.
struct wallEdge
{
    bool present = false;
    P3 point{0, 0, 0};
    P3 direction{0, 0, 0};
};

wallPlane planeOfFace(const MESH::meshInterface& mesh, unsigned f)
{
    wallPlane w;
    const unsigned n = mesh.f2vNum(f);
    if (n == 0)
        return w;
    // Newell's normal: any polygon, any winding the face has.
    for (unsigned k = 0; k < n; ++k)
    {
        const P3& a = mesh.vPos(mesh.fV(f, k));
        const P3& b = mesh.vPos(mesh.fV(f, (k + 1) % n));
        w.centroid += a;
        w.normal += P3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    w.centroid = w.centroid * (1.0f / float(n));
    w.normal.normalize();
    return w;
}

wallEdge meetingLine(const wallPlane& a, const wallPlane& b)
{
    wallEdge e;
    const P3 d = a.normal.cross(b.normal);
    const float dd = d.squaredLength();
    if (dd < 1e-12f)
        return e;
    const float da = a.normal.dot(a.centroid), db = b.normal.dot(b.centroid);
    e.present = true;
    e.point = (b.normal.cross(d) * da + d.cross(a.normal) * db) * (1.0f / dd);
    e.direction = d * (1.0f / std::sqrt(dd));
    return e;
}

float distanceToLine(const wallEdge& e, const P3& p)
{
    return (p - e.point).cross(e.direction).length();
}

unsigned wrapped(long i, unsigned n)
{
    const long m = long(n);
    return unsigned(((i % m) + m) % m);
}
} // namespace

bool virtualBaseBorderModifier::insertAtHit(unsigned f, const P3& h)
{
    MESH::meshInterface* mesh = wallMesh();
    if (!mesh || mesh->fn() < 2 || f >= mesh->fn() - 1)
        return false;
    const unsigned w = mesh->fn() - 1;
    std::vector<wallPlane> walls(w);
    for (unsigned i = 0; i < w; ++i)
        walls[i] = planeOfFace(*mesh, i);
    std::vector<wallEdge> edges(w);
    for (unsigned i = 0; i < w; ++i)
        edges[i] = meetingLine(walls[i], walls[(i + 1) % w]);

    borderEditState = 1;
    P3 t = MESH::EDITING::MANIPULATOR::unitVector(walls[f].normal.cross(borderDirection));
    if (t.dot(h - pressPoint) < 0)
        t = -t;
    const auto& cps = get()->controlPoints;
    auto onWall = [&cps](unsigned k, unsigned wall) { return cps[k].face == wall; };
    auto along = [&cps, &t, &h](unsigned k) { return t.dot(cps[k].position - h); };

    // Between two points of the same wall on either side of the hit.
    bool inserted = false, anyOnWall = false;
    unsigned nearest = NONE;
    float nearestDistance = std::numeric_limits<float>::max();
    for (unsigned k = 0; k < cps.size(); ++k)
    {
        if (!onWall(k, f))
            continue;
        anyOnWall = true;
        const unsigned n = unsigned(cps.size());
        const unsigned next = (k + 1) % n, prev = (k + n - 1) % n;
        const float s = along(k);
        if (std::fabs(s) < nearestDistance)
        {
            nearestDistance = std::fabs(s);
            nearest = k;
        }
        if (onWall(next, f) && s * along(next) < 0)
            inserted = insertHitBetween(h, f, k, next) || inserted;
        else if (onWall(prev, f) && s * along(prev) < 0)
            inserted = insertHitBetween(h, f, k, prev) || inserted;
    }
    if (inserted)
        return true;

    const unsigned a = wrapped(long(f) - 1, w), b = (f + 1) % w;
    if (!anyOnWall)
    {
        // Walking back from the wall before the hit, the first point whose neighbour lies at or
        // beyond the wall after it takes the hit beside it.
        auto atOrBeyondB = [a, b](unsigned wall) { return b < a ? wall <= b : wall >= b; };
        for (unsigned wall = a; wall != f; wall = wrapped(long(wall) - 1, w))
        {
            const unsigned n = unsigned(cps.size());
            for (unsigned k = 0; k < n; ++k)
            {
                if (!onWall(k, wall))
                    continue;
                const unsigned m = (k + n - 1) % n, u = (k + 1) % n;
                if (atOrBeyondB(cps[m].face))
                    return insertHitBetween(h, f, k, m);
                if (atOrBeyondB(cps[u].face))
                    return insertHitBetween(h, f, k, u);
            }
        }
        return false;
    }

    // Beside the nearest point of the wall, on the side the hit lies towards.
    const wallEdge& edge = edges[f];
    if (nearest == NONE || !edge.present)
        return false;
    const unsigned n = unsigned(cps.size());
    const unsigned prev = (nearest + n - 1) % n, next = (nearest + 1) % n;
    auto onEither = [&cps](unsigned k, unsigned w0, unsigned w1) { return cps[k].face == w0 || cps[k].face == w1; };
    if (distanceToLine(edge, h) > distanceToLine(edge, cps[nearest].position))
    {
        const unsigned before = wrapped(long(a) - 1, w);
        if (onEither(prev, a, before))
            return insertHitBetween(h, f, nearest, prev);
        if (onEither(next, a, before))
            return insertHitBetween(h, f, nearest, next);
        return false;
    }
    const unsigned after = (b + 1) % w;
    if (onEither(next, b, after))
        return insertHitBetween(h, f, nearest, next);
    if (onEither(prev, b, after))
        return insertHitBetween(h, f, nearest, prev);
    return false;
}

} // namespace ORTHOENGINE
} // namespace RIR
