#include "engine/editing/modifiers/advancingFront.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace UTILS
{

namespace
{
using point = MATH::point3<float>;
constexpr float DEGREES = 57.29577951308232f;

point unitOrZero(point v)
{
    return v.normalize();
}

// Rotation of x by degrees about the unit axis u, counter-clockwise seen from u's tip.
point rotateAbout(const point& x, const point& u, float degrees)
{
    const float t = degrees / DEGREES, c = std::cos(t), s = std::sin(t);
    return x * c + u.cross(x) * s + u * ((u * x) * (1.0f - c));
}

struct front
{
    std::vector<point>& vertices;
    std::vector<MATH::point3<int>>& triangles;
    std::vector<float> angle;
    std::vector<unsigned char> retired;
    std::vector<unsigned> generation, prev, next;
    std::vector<point> normal;
    // Triangles the caller's list held before: their ids belong to another vertex list.
    std::size_t firstTriangle;

    // In [0, 180] when the corner turns with the normal, in [180, 360] against it.
    float cornerAngle(unsigned v) const
    {
        const point d1 = unitOrZero(vertices[prev[v]] - vertices[v]), d2 = unitOrZero(vertices[next[v]] - vertices[v]);
        const point k = unitOrZero(d1.cross(d2));
        const float s = k * normal[v] > 0.0f ? 1.0f : -1.0f;
        const float a = std::acos(std::max(-1.0f, std::min(1.0f, d1 * d2))) * DEGREES * s;
        return s < 0.0f ? a + 360.0f : a;
    }

    void updateNormals()
    {
        std::vector<point> sums(vertices.size(), point(0.0f, 0.0f, 0.0f));
        std::vector<unsigned char> touched(vertices.size(), 0);
        for (std::size_t i = firstTriangle; i < triangles.size(); ++i)
        {
            const MATH::point3<int>& t = triangles[i];
            const point& p3 = vertices[std::size_t(t.z)];
            const point n = (vertices[std::size_t(t.x)] - p3).cross(vertices[std::size_t(t.y)] - p3);
            for (int id : {t.x, t.y, t.z})
            {
                sums[std::size_t(id)] += n;
                touched[std::size_t(id)] = 1;
            }
        }
        for (std::size_t v = 0; v < vertices.size(); ++v)
            if (touched[v])
                normal[v] = unitOrZero(sums[v]) * -1.0f;
    }

    void addTriangle(unsigned a, unsigned b, unsigned c) { triangles.emplace_back(int(a), int(b), int(c)); }

    // A new vertex at w between p and q in place of v, with its two triangles.
    void replaceCorner(unsigned v, const point& w)
    {
        const unsigned p = prev[v], q = next[v], id = unsigned(vertices.size());
        vertices.push_back(w);
        angle.push_back(0.0f);
        retired.push_back(0);
        generation.push_back(1 + std::max({generation[p], generation[v], generation[q]}));
        prev.push_back(p);
        next.push_back(q);
        normal.push_back(point(0.0f, 0.0f, 0.0f));
        next[p] = id;
        prev[q] = id;
        addTriangle(p, v, id);
        addTriangle(id, v, q);
        updateNormals();
        angle[id] = cornerAngle(id);
    }

    // Re-measures the corners beside the processed vertex, retires it and picks the next vertex:
    // the oldest generation first, then the smallest angle, preferring angles in (0, 175).
    bool selectNext(unsigned v, unsigned p, unsigned q, unsigned& chosen)
    {
        angle[p] = cornerAngle(p);
        angle[q] = cornerAngle(q);
        retired[v] = 1;
        std::vector<unsigned> candidates;
        for (unsigned i = 0; i < vertices.size(); ++i)
            if (!retired[i])
                candidates.push_back(i);
        if (candidates.empty())
            return false;
        std::sort(candidates.begin(), candidates.end(), [this](unsigned x, unsigned y) {
            return generation[x] != generation[y] ? generation[x] < generation[y] : angle[x] < angle[y];
        });
        for (unsigned c : candidates)
            if (angle[c] > 0.0f && angle[c] < 175.0f)
            {
                chosen = c;
                return true;
            }
        for (unsigned c : candidates)
            if (angle[c] > 5.0f)
            {
                chosen = c;
                return true;
            }
        chosen = candidates.front();
        return true;
    }

    void writeDiagnostic() const
    {
        std::ofstream out("afront.obj", std::ios::trunc);
        for (const point& p : vertices)
            out << "v " << p.x << " " << p.y << " " << p.z << "\n";
        for (std::size_t i = firstTriangle; i < triangles.size(); ++i)
            out << "f " << triangles[i].x + 1 << " " << triangles[i].y + 1 << " " << triangles[i].z + 1 << "\n";
    }
};
} // namespace

void afront(const std::vector<point>& boundary, const std::vector<point>& normals, std::vector<point>& vertices,
            std::vector<MATH::point3<int>>& triangles)
{
    vertices = boundary;
    const unsigned n = unsigned(boundary.size());
    front f{vertices, triangles, std::vector<float>(n, 0.0f), std::vector<unsigned char>(n, 0),
            std::vector<unsigned>(n, 0), std::vector<unsigned>(n), std::vector<unsigned>(n), normals,
            triangles.size()};
    f.normal.resize(n, point(0.0f, 0.0f, 0.0f));
    if (n < 3)
    {
        f.writeDiagnostic();
        return;
    }
    for (unsigned v = 0; v < n; ++v)
    {
        f.prev[v] = (v + n - 1) % n;
        f.next[v] = (v + 1) % n;
    }
    float lengthSum = 0.0f, b = std::numeric_limits<float>::max();
    unsigned current = 0;
    for (unsigned i = 1; i <= n; ++i)
    {
        const unsigned v = i % n;
        f.angle[v] = f.cornerAngle(v);
        lengthSum += (vertices[f.prev[v]] - vertices[v]).length() + (vertices[f.next[v]] - vertices[v]).length();
        if (f.angle[v] > 0.0f && f.angle[v] < b)
        {
            b = f.angle[v];
            current = v;
        }
    }
    const float a = lengthSum / float(n);
    unsigned remaining = n - 2;
    const unsigned long long stepBound = static_cast<unsigned long long>(n) * n + 10000ull;
    for (unsigned long long step = 1; remaining > 0 && step <= stepBound; ++step)
    {
        if (step == 10000 || triangles.size() - f.firstTriangle > 55000)
            f.writeDiagnostic();
        const unsigned v = current, p = f.prev[v], q = f.next[v];
        if (b > 0.0f && b < 115.0f)
        {
            f.addTriangle(p, v, q);
            f.retired[v] = 1;
            f.next[p] = q;
            f.prev[q] = p;
            --remaining;
            f.updateNormals();
        }
        else if (b >= 115.0f && b < 255.0f)
        {
            f.retired[v] = 1;
            for (unsigned x : {p, v, q})
                f.normal[x] = unitOrZero(f.normal[x]);
            const point u = unitOrZero(f.normal[p] + f.normal[v] + f.normal[q]);
            const point along = unitOrZero(vertices[p] - vertices[v]);
            const bool bisector = b <= 175.0f;
            const float length = bisector ? std::min(a, std::max((vertices[p] - vertices[v]).length(),
                                                                 (vertices[q] - vertices[v]).length()))
                                          : a;
            f.replaceCorner(v, vertices[v] + rotateAbout(along, u, bisector ? b / 2.0f : 90.0f) * length);
        }
        else
            break; // no rule applies: the front cannot advance
        if (remaining == 0 || !f.selectNext(v, p, q, current))
            break;
        b = f.angle[current];
    }
    f.writeDiagnostic();
}

} // namespace UTILS
} // namespace EDITING
} // namespace MESH
} // namespace RIR
