// The element and node tests of the tree queries. Element tests come in a vertex form (reading
// the vertex position) and a face form (walking the triangles of the face); node tests decide
// which boxes a traversal enters.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/geometry/capsule3.h"
#include "engine/geometry/distance.h"
#include "engine/geometry/intersection.h"
#include "engine/geometry/line3.h"
#include "engine/geometry/plane3.h"
#include "engine/geometry/ray3.h"
#include "engine/geometry/segment3.h"
#include "engine/geometry/sphere3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point4.h"
#include "engine/spatial/bbtree.h"

#include <algorithm>
#include <cmath>

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

// Square root taken in double precision and rounded to float.
inline float rootOf(float x)
{
    return float(std::sqrt(double(x)));
}

// ---------------------------------------------------------------- screen projection
// Points go to window units of the viewport: x from its left edge, y from its bottom edge.
class screenProjection
{
public:
    // M = model × view × projection, combined once per query.
    screenProjection(const matrix4<float>& projection, const matrix4<float>& view,
                     const matrix4<float>& model, const point4<float>& viewport);
    // (p, 1) × M divided by w (by 1 when w is exactly 0); nothing is clipped, so points behind
    // the eye are projected by the same formula.
    void project(const point3<float>& p, float& sx, float& sy) const
    {
        const float xc = p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + m(3, 0);
        const float yc = p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + m(3, 1);
        const float wc = p.x * m(0, 3) + p.y * m(1, 3) + p.z * m(2, 3) + m(3, 3);
        const float inverse = wc == 0.0f ? 1.0f : 1.0f / wc;
        sx = (xc * inverse + 1.0f) * width * 0.5f;
        sy = (yc * inverse + 1.0f) * height * 0.5f;
    }
    // The same for a point in front of the eye; false, outputs untouched, for one at or behind
    // it (w <= 0), which the plain form mirrors onto the screen.
    bool projectInFront(const point3<float>& p, float& sx, float& sy) const
    {
        const float wc = p.x * m(0, 3) + p.y * m(1, 3) + p.z * m(2, 3) + m(3, 3);
        if (!(wc > 0.0f))
            return false;
        const float xc = p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + m(3, 0);
        const float yc = p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + m(3, 1);
        sx = (xc / wc + 1.0f) * width * 0.5f;
        sy = (yc / wc + 1.0f) * height * 0.5f;
        return true;
    }

private:
    matrix4<float> m;
    float width, height;
};

// A rectangle normalised from a corner and signed sizes; bounds inclusive.
struct screenRect
{
    float xmin, xmax, ymin, ymax;
    screenRect(float x, float y, float width, float height);
    bool holds(float sx, float sy) const { return xmin <= sx && sx <= xmax && ymin <= sy && sy <= ymax; }
};

// A circle; the element test uses the squared radius, the node test the square around it.
struct screenCircle
{
    float cx, cy, radius, squaredRadius;
    screenCircle(float x, float y, float r) : cx(x), cy(y), radius(r), squaredRadius(r * r) {}
    bool holds(float sx, float sy) const
    {
        return (sx - cx) * (sx - cx) + (sy - cy) * (sy - cy) <= squaredRadius;
    }
};

// ---------------------------------------------------------------- node tests
// The bounds of the eight projected corners meet the rectangle (touching counts). With
// clipped, a box with a corner at or behind the eye passes, as its screen bounds are unknown.
struct rectNodeTest
{
    const screenProjection& projection;
    screenRect rect;
    bool clipped = false;
    bool operator()(const nodeBox& b) const;
};
// The bounds of the eight projected corners meet the square around the circle; clipped as above.
struct circleNodeTest
{
    const screenProjection& projection;
    screenCircle circle;
    bool clipped = false;
    bool operator()(const nodeBox& b) const;
};
// One of the four space diagonals of the box crosses the plane. A diagonal parallel to the plane
// counts when its start lies on the plane, so that a box lying flat in the plane passes.
struct planeNodeTest
{
    plane3<float> plane;
    bool operator()(const nodeBox& b) const;
};
// The boxes overlap with a positive extent on every axis (touching does not count).
struct boxNodeTest
{
    axisAlignedBox3<float> box;
    bool operator()(const nodeBox& b) const;
};
// The capsule's segment comes within its radius of the box.
struct capsuleNodeTest
{
    capsule3<float> capsule;
    bool operator()(const nodeBox& b) const;
};

// Whether the segment a-b crosses the plane n · p = d at a parameter in [0, 1]; the crossing point
// is written out. A segment parallel to the plane within 1e-8 does not cross it.
bool segmentPlaneIntersect(const point3<float>& a, const point3<float>& b, const plane3<float>& plane,
                           point3<float>& out);
// Whether the squared distance between the segment and the box is at most the squared radius.
bool segmentNearBox(const segment3<float>& segment, const point3<float>& boxMin, const point3<float>& boxMax,
                    float squaredRadius);
// The point of the triangle nearest to the segment of the capsule.
point3<float> closestTrianglePointToSegment(const capsule3<float>& capsule, const point3<float>& p0,
                                            const point3<float>& p1, const point3<float>& p2);

// ---------------------------------------------------------------- element tests
namespace detail
{
// False for a triangle with a missing corner (not a number), which the ray and plane tests
// would otherwise take as met.
inline bool isKnown(const point3<float>& a, const point3<float>& b, const point3<float>& c)
{
    return a.x == a.x && b.x == b.x && c.x == c.x;
}

// Calls f on the corners of the fan triangles of a face in test order (for triangle t: its
// corner 0, t + 1, t + 2) until f accepts one.
template <class W, class F> bool anyTriangleCorner(const W& w, unsigned f, F&& accepts)
{
    const unsigned n = w.getTriangleNumFace(f);
    point3<float> p[3];
    for (unsigned t = 0; t < n; ++t)
    {
        w.getTriangle(f, t, p[0], p[1], p[2]);
        for (const point3<float>& c : p)
            if (accepts(c))
                return true;
    }
    return false;
}

// Whether the distance the point-triangle test computes from q to the triangle a, b, c is surely not
// below best: the triangle's box lies farther than best by a margin far above that test's rounding
// (a thousandth of the triangle's size and of q's distance from it). A sliver, whose plane the test
// rounds badly, is never passed over.
inline bool surelyFartherThan(const point3<float>& q, const point3<float>& a, const point3<float>& b,
                              const point3<float>& c, float best)
{
    float squared = 0;
    float size = 0;
    for (int k = 0; k < 3; ++k)
    {
        const float lo = std::min(a[k], std::min(b[k], c[k])), hi = std::max(a[k], std::max(b[k], c[k]));
        const float out = std::max(std::max(lo - q[k], q[k] - hi), 0.0f);
        squared += out * out;
        size += (hi - lo) * (hi - lo);
    }
    if (!(squared > best * best))
        return false;
    const float margin = 1e-3f * (std::sqrt(size) + (q - a).length());
    if (!(std::sqrt(squared) - margin > best))
        return false;
    const point3<float> u = b - a, v = c - a, n = u.cross(v);
    return n * n >= 1e-6f * (u * u) * (v * v);
}
} // namespace detail

// Thin ray: a vertex lying exactly on the ray (its distance from the ray is 0).
template <class W> struct vertRayIntersectionFunctor
{
    bool operator()(const W& w, unsigned e, const ray3<float>& ray, point3<float>& hit) const
    {
        point3<float> p;
        w.getPosition(e, p);
        if (rootOf(distance<float>::squaredPoint3Ray3(p, ray)) != 0.0f)
            return false;
        hit = p;
        return true;
    }
};
// Thin ray: the ray's line crosses a triangle of the face, seen from either side.
// Either side of a triangle with known corners.
inline bool triangleHit(const point3<float>& p0, const point3<float>& p1, const point3<float>& p2,
                        const ray3<float>& ray, point3<float>& hit)
{
    return detail::isKnown(p0, p1, p2) && (intersection<float>::ray3Triangle(ray, p0, p1, p2, hit) ||
                                           intersection<float>::ray3Triangle(ray, p2, p1, p0, hit));
}

template <class W> struct faceRayIntersectionFunctor
{
    bool operator()(const W& w, unsigned f, const ray3<float>& ray, point3<float>& hit) const
    {
        const unsigned n = w.getTriangleNumFace(f);
        point3<float> p0, p1, p2;
        for (unsigned t = 0; t < n; ++t)
        {
            w.getTriangle(f, t, p0, p1, p2);
            if (triangleHit(p0, p1, p2, ray, hit))
                return true;
        }
        return false;
    }
};

// Segment against the sphere of the capsule's radius around the vertex: the segment must cross
// the sphere's surface (a segment wholly inside the sphere does not hit).
template <class W> struct vertCapsuleIntersectionFunctor
{
    bool operator()(const W& w, unsigned e, const capsule3<float>& c, point3<float>& hit) const
    {
        point3<float> p;
        w.getPosition(e, p);
        const point3<float> d = c.segment.center - p;
        const float h = c.segment.halfLength;
        const float a0 = d.dot(d) - c.radius * c.radius;
        const float a1 = c.segment.direction.dot(d);
        if (a1 * a1 - a0 < 0.0f)
            return false;
        const float qm = h * h + a0 - 2.0f * a1 * h;
        const float qp = h * h + a0 + 2.0f * a1 * h;
        if (!(qm * qp <= 0.0f || (qm > 0.0f && std::fabs(a1) < h)))
            return false;
        hit = p;
        return true;
    }
};
// A triangle of the face lies within the capsule; the hit point is the point of that triangle
// nearest to the capsule's segment.
template <class W> struct faceCapsuleIntersectionFunctor
{
    bool operator()(const W& w, unsigned f, const capsule3<float>& c, point3<float>& hit) const
    {
        const unsigned n = w.getTriangleNumFace(f);
        point3<float> p0, p1, p2;
        for (unsigned t = 0; t < n; ++t)
        {
            w.getTriangle(f, t, p0, p1, p2);
            if (intersection<float>::capsule3Triangle3(c, p0, p1, p2))
            {
                hit = closestTrianglePointToSegment(c, p0, p1, p2);
                return true;
            }
        }
        return false;
    }
};

// Box: the vertex, or a corner of the face, inside the box (bounds included).
inline bool boxHolds(const axisAlignedBox3<float>& b, const point3<float>& p)
{
    return b.min.x <= p.x && p.x <= b.max.x && b.min.y <= p.y && p.y <= b.max.y && b.min.z <= p.z &&
           p.z <= b.max.z;
}
template <class W> struct vertBoxIntersectionFunctor
{
    bool operator()(const W& w, unsigned e, const axisAlignedBox3<float>& b) const
    {
        point3<float> p;
        w.getPosition(e, p);
        return boxHolds(b, p);
    }
};
template <class W> struct faceBoxIntersectionFunctor
{
    bool operator()(const W& w, unsigned f, const axisAlignedBox3<float>& b) const
    {
        return detail::anyTriangleCorner(w, f, [&](const point3<float>& c) { return boxHolds(b, c); });
    }
};

// Sphere: the vertex, or a corner of the face, in the closed ball; nothing is in a null sphere.
inline bool sphereHolds(const sphere3<float>& s, const point3<float>& p)
{
    return !s.isNull() && s.radius * s.radius >= (p - s.center).squaredLength();
}
template <class W> struct vertSphereIntersectionFunctor
{
    bool operator()(const W& w, unsigned e, const sphere3<float>& s) const
    {
        point3<float> p;
        w.getPosition(e, p);
        return sphereHolds(s, p);
    }
};
template <class W> struct faceSphereIntersectionFunctor
{
    bool operator()(const W& w, unsigned f, const sphere3<float>& s) const
    {
        return detail::anyTriangleCorner(w, f, [&](const point3<float>& c) { return sphereHolds(s, c); });
    }
};

// Plane: a vertex exactly on it; a face with a triangle not wholly on one side of it.
template <class W> struct vertPlaneIntersectionFunctor
{
    bool operator()(const W& w, unsigned e, const plane3<float>& plane) const
    {
        point3<float> p;
        w.getPosition(e, p);
        return plane.normal.dot(p) - plane.d == 0.0f;
    }
};
template <class W> struct facePlaneIntersectionFunctor
{
    bool operator()(const W& w, unsigned f, const plane3<float>& plane) const
    {
        const unsigned n = w.getTriangleNumFace(f);
        point3<float> p0, p1, p2;
        planeTriangleIntersectionDescription<float> unused;
        for (unsigned t = 0; t < n; ++t)
        {
            w.getTriangle(f, t, p0, p1, p2);
            if (detail::isKnown(p0, p1, p2) && intersection<float>::planeTriangle(plane, p0, p1, p2, unused))
                return true;
        }
        return false;
    }
};

// Screen rectangle and circle: the projected vertex, or a projected corner of the face, inside.
namespace detail
{
template <class Region>
bool projectsInto(const screenProjection& proj, const Region& r, const point3<float>& p)
{
    float sx, sy;
    proj.project(p, sx, sy);
    return r.holds(sx, sy);
}
} // namespace detail

template <class W> struct vertRectIntersectionFunctor
{
    bool operator()(const W& w, unsigned e, const screenProjection& proj, const screenRect& r) const
    {
        point3<float> p;
        w.getPosition(e, p);
        return detail::projectsInto(proj, r, p);
    }
};
template <class W> struct faceRectIntersectionFunctor
{
    bool operator()(const W& w, unsigned f, const screenProjection& proj, const screenRect& r) const
    {
        return detail::anyTriangleCorner(
            w, f, [&](const point3<float>& c) { return detail::projectsInto(proj, r, c); });
    }
};
template <class W> struct vertCircleIntersectionFunctor
{
    bool operator()(const W& w, unsigned e, const screenProjection& proj, const screenCircle& c) const
    {
        point3<float> p;
        w.getPosition(e, p);
        return detail::projectsInto(proj, c, p);
    }
};
template <class W> struct faceCircleIntersectionFunctor
{
    bool operator()(const W& w, unsigned f, const screenProjection& proj, const screenCircle& circle) const
    {
        return detail::anyTriangleCorner(
            w, f, [&](const point3<float>& c) { return detail::projectsInto(proj, circle, c); });
    }
};

// Distance from a point: when the element is strictly nearer than best, best, the closest point
// and the result true are written.
template <class W> struct vertMinDistanceFunctor
{
    bool operator()(const W& w, unsigned e, const point3<float>& q, float& best, point3<float>& closest) const
    {
        point3<float> p;
        w.getPosition(e, p);
        const float d = rootOf((p - q).squaredLength());
        if (!(d < best))
            return false;
        best = d;
        closest = p;
        return true;
    }
};
// Deleted faces are never the nearest.
template <class W> struct faceMinDistanceFunctor
{
    bool operator()(const W& w, unsigned f, const point3<float>& q, float& best, point3<float>& closest) const
    {
        if (f >= w.fn() || w.isFaceDeleted(f))
            return false;
        const unsigned n = w.getTriangleNumFace(f);
        point3<float> p0, p1, p2, c;
        bool nearer = false;
        for (unsigned t = 0; t < n; ++t)
        {
            w.getTriangle(f, t, p0, p1, p2);
            if (detail::surelyFartherThan(q, p0, p1, p2, best))
                continue;
            float d;
            intersection<float>::triangle3Point3Distance(p0, p1, p2, q, d, c);
            if (d < best)
            {
                best = d;
                closest = c;
                nearer = true;
            }
        }
        return nearer;
    }
};

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
