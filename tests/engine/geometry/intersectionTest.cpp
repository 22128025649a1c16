#include "engine/geometry/intersection.h"
#include "engine/geometry/distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace RIR::MATH;
using P3 = point3<float>;
using D3 = point3<double>;
using If = intersection<float>;
using Id = intersection<double>;
using Desc = planeTriangleIntersectionDescription<float>;

TEST(intersection, capsule3Triangle3)
{
    const P3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    struct Case
    {
        P3 s0, s1;
        float radius;
        bool expected;
    } cases[] = {
        {P3(1, 1, 2), P3(1, 1, 5), 2.0f, true},    // end exactly at the radius
        {P3(1, 1, 2), P3(1, 1, 5), 1.999f, false}, // just short
        {P3(1, 1, -1), P3(1, 1, 1), 0.0f, true},   // crossing, radius 0
        {P3(6, 6, 0), P3(8, 8, 0), 5.0f, false},   // far: distance sqrt(32)
        {P3(6, 6, 0), P3(8, 8, 0), 5.7f, true},
        {P3(2, 2, 1), P3(2, 2, 1), 1.0f, true},  // zero-length segment: a sphere
        {P3(5, -3, 0), P3(5, 3, 0), 1.0f, true}, // touching corner b from the side
        {P3(5, -3, 0), P3(5, 3, 0), 0.999f, false},
        {P3(-1, 2, -1), P3(-1, 2, 1), 1.0f, true}, // touching edge c-a, segment parallel to the normal
    };
    for (const auto& k : cases)
        EXPECT_EQ(If::capsule3Triangle3(capsule3<float>(segment3<float>(k.s0, k.s1), k.radius), a, b, c),
                  k.expected)
            << k.s0.x << " " << k.radius;

    // A zero-area triangle is its edges: the capsule must reach the line of its corners.
    const P3 flat(2, 0, 0);
    EXPECT_TRUE(
        If::capsule3Triangle3(capsule3<float>(segment3<float>(P3(1, 1, -1), P3(1, 1, 1)), 1.0f), a, b, flat));
    EXPECT_FALSE(If::capsule3Triangle3(capsule3<float>(segment3<float>(P3(1, 1, -1), P3(1, 1, 1)), 0.99f), a,
                                       b, flat));
}

TEST(intersection, planeTriangleClassifiesTheContact)
{
    const plane3<float> z0(P3(0, 0, 1), 0.0f);
    struct Case
    {
        P3 p0, p1, p2;
        bool hit;
        int kind;
        unsigned count;
    } cases[] = {
        {P3(0, 0, 1), P3(1, 0, 2), P3(0, 1, 3), false, 0, 0},              // above
        {P3(0, 0, -1), P3(1, 0, -2), P3(0, 1, -3), false, 0, 0},           // below
        {P3(0, 0, 0), P3(1, 0, 2), P3(0, 1, 3), true, Desc::POINT, 1},     // one corner on it
        {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 3), true, Desc::SEGMENT, 2},   // an edge on it
        {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), true, Desc::TRIANGLE, 3},  // in it
        {P3(0, 0, -1), P3(2, 0, 1), P3(0, 2, 1), true, Desc::SEGMENT, 2},  // cut
        {P3(0, 0, 0), P3(2, 0, 1), P3(2, 0, -1), true, Desc::SEGMENT, 2},  // corner and opposite edge
        {P3(0, 0, 1e-7f), P3(1, 0, 1), P3(0, 1, 1), true, Desc::POINT, 1}, // within the tolerance
        {P3(0, 0, 2e-7f), P3(1, 0, 1), P3(0, 1, 1), false, 0, 0},          // outside it
        {P3(0, 0, 1e6f), P3(1, 0, 1e6f), P3(0, 1, 2e6f), false, 0, 0},     // far away
        {P3(0, 0, -1), P3(0, 0, 1), P3(0, 0, 3), true, Desc::SEGMENT, 2},  // zero area, crossing
        {P3(0, 0, 0), P3(1, 1, 0), P3(2, 2, 0), true, Desc::TRIANGLE, 3},  // zero area, in it
    };
    for (const auto& k : cases)
    {
        Desc d;
        d.kind = 77;
        const bool hit = If::planeTriangle(z0, k.p0, k.p1, k.p2, d);
        EXPECT_EQ(hit, k.hit) << k.p0.z << " " << k.p1.z << " " << k.p2.z;
        if (!hit)
        {
            EXPECT_EQ(d.kind, 77) << "the description stays untouched";
            continue;
        }
        EXPECT_EQ(d.kind, k.kind);
        EXPECT_EQ(d.count, k.count);
        for (unsigned i = 0; i < d.count; ++i)
            EXPECT_NEAR(d.p[i].z, 0.0f, 1.2e-7f);
    }
}

TEST(intersection, planeTriangleCrossingPoints)
{
    Desc d;
    ASSERT_TRUE(
        If::planeTriangle(plane3<float>(P3(0, 0, 2), 0.0f), P3(0, 0, -1), P3(2, 0, 1), P3(0, 2, 1), d));
    EXPECT_EQ(d.p[0], P3(1, 0, 0));
    EXPECT_EQ(d.p[1], P3(0, 1, 0));
    ASSERT_TRUE(
        If::planeTriangle(plane3<float>(P3(0, 0, 1), 0.0f), P3(5, 5, 0), P3(2, 0, 1), P3(2, 0, -1), d));
    EXPECT_EQ(d.p[0], P3(5, 5, 0));
    EXPECT_EQ(d.p[1], P3(2, 0, 0));
}

TEST(intersection, ray3TriangleIsOneSidedAndIgnoresTheRayParameter)
{
    // Normal (p1 - p0) x (p2 - p0) = +z: only rays going down can hit.
    const P3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    struct Case
    {
        P3 origin, direction;
        bool hit;
        P3 point;
    } cases[] = {
        {P3(1, 1, 5), P3(0, 0, -1), true, P3(1, 1, 0)},
        {P3(1, 1, -5), P3(0, 0, -1), true, P3(1, 1, 0)},   // triangle behind the origin
        {P3(1, 1, -5), P3(0, 0, 1), false, P3()},          // from the back side
        {P3(5, 5, 5), P3(0, 0, -1), false, P3()},          // beside
        {P3(0, 0, 5), P3(0, 0, -1), true, P3(0, 0, 0)},    // a corner
        {P3(2, 2, 5), P3(0, 0, -1), true, P3(2, 2, 0)},    // the hypotenuse
        {P3(1, 1, 5), P3(1, 0, 0), false, P3()},           // parallel
        {P3(1, 1, 5), P3(0, 0, -7), true, P3(1, 1, 0)},    // a direction that is not unit length
        {P3(1, 1, 1e4f), P3(0, 0, -1), true, P3(1, 1, 0)}, // far away
        {P3(6, -2, 5), P3(-1, 1, -1), true, P3(1, 3, 0)},  // slanted
        {P3(4.01f, 0, 5), P3(0, 0, -1), false, P3()},      // just beside corner b
    };
    for (const auto& k : cases)
    {
        P3 hit(9, 9, 9);
        EXPECT_EQ(If::ray3Triangle(ray3<float>(k.origin, k.direction), a, b, c, hit), k.hit) << k.origin.x;
        if (k.hit)
        {
            EXPECT_NEAR((hit - k.point).length(), 0.0f, 1e-6f);
        }
        else
        {
            EXPECT_EQ(hit, P3(9, 9, 9));
        }
    }
    // A zero-area triangle is never hit.
    P3 hit;
    EXPECT_FALSE(If::ray3Triangle(ray3<float>(P3(1, 0, 5), P3(0, 0, -1)), a, b, P3(2, 0, 0), hit));
}

TEST(intersection, triangle3Point3Distance)
{
    const P3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    struct Case
    {
        P3 p;
        float dist;
        P3 closest;
    } cases[] = {
        {P3(1, 1, 3), 3, P3(1, 1, 0)},
        {P3(2, -3, 0), 3, P3(2, 0, 0)},
        {P3(-3, -4, 0), 5, P3(0, 0, 0)},
        {P3(3, 3, 0), std::sqrt(2.0f), P3(2, 2, 0)},
        {P3(-1, -1, 0), std::sqrt(2.0f), P3(0, 0, 0)},
    };
    for (const auto& k : cases)
    {
        float dist = -1;
        P3 closest;
        If::triangle3Point3Distance(a, b, c, k.p, dist, closest);
        EXPECT_FLOAT_EQ(dist, k.dist) << k.p.x;
        EXPECT_NEAR((closest - k.closest).length(), 0.0f, 1e-6f) << k.p.x;
    }
    // A zero-area triangle is its edges.
    float dist;
    P3 closest;
    If::triangle3Point3Distance(P3(0, 0, 0), P3(2, 0, 0), P3(1, 0, 0), P3(1, 1, 5), dist, closest);
    EXPECT_FLOAT_EQ(dist, std::sqrt(26.0f));
    EXPECT_EQ(closest, P3(1, 0, 0));
}

namespace
{

bool boxTest(const P3& lo, const P3& hi, const ray3<float>& r, float& t)
{
    const P3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const P3 inv(1.0f / r.direction.x, 1.0f / r.direction.y, 1.0f / r.direction.z);
    const int sign[3] = {inv.x < 0, inv.y < 0, inv.z < 0};
    return If::ray3AxisAlignedBox3(centre, half, r, inv, sign, t);
}

} // namespace

TEST(intersection, ray3AxisAlignedBox3)
{
    const P3 lo(0, 0, 0), hi(2, 2, 2);
    struct Case
    {
        P3 origin, direction;
        bool hit;
        float t;
    } cases[] = {
        {P3(-3, 1, 1), P3(1, 0, 0), true, 3},      // straight in
        {P3(5, 1, 1), P3(-1, 0, 0), true, 3},      // from the other side
        {P3(1, 1, 1), P3(0, 1, 0), true, 0},       // from inside: entry raised to 0
        {P3(5, 1, 1), P3(1, 0, 0), true, 0},       // box behind: the line still meets it
        {P3(-3, 3, 1), P3(1, 0, 0), false, 0},     // passes above
        {P3(-1, -1, 1), P3(1, 1, 0), true, 1},     // through the edge at (0, 0)
        {P3(-2, 0, 1), P3(1, 1, 0), true, 2},      // grazes the corner edge (0, 2)
        {P3(-3, 0, 0), P3(1, 0, 0), true, 3},      // origin on two faces' planes, parallel to both
        {P3(-3, 2.5f, 0), P3(1, 0, 0), false, 0},  // parallel, outside
        {P3(-3, -3, -3), P3(1, 1, 1), true, 3},    // diagonal
        {P3(-30, 1, 1), P3(0.5f, 0, 0), true, 60}, // parameter along the stored direction
    };
    for (const auto& k : cases)
    {
        float t = -42;
        const bool hit = boxTest(lo, hi, ray3<float>(k.origin, k.direction), t);
        EXPECT_EQ(hit, k.hit) << k.origin.x << " " << k.origin.y << " " << k.origin.z;
        if (hit)
            EXPECT_FLOAT_EQ(t, k.t) << k.origin.x << " " << k.origin.y;
        else
            EXPECT_EQ(t, -42.0f);
    }
}

TEST(intersection, ray3AxisAlignedBox3ParallelRayOnAFacePlaneOutsideTheBoxMisses)
{
    // The ray runs along x with its origin in the plane y = 0 of the box's bottom face but far
    // outside in z; 0 times infinity must not let it through.
    float t;
    EXPECT_FALSE(boxTest(P3(0, 0, 0), P3(2, 2, 2), ray3<float>(P3(-3, 0, 9), P3(1, 0, 0)), t));
    EXPECT_FALSE(boxTest(P3(0, 0, 0), P3(2, 2, 2), ray3<float>(P3(0, 9, 9), P3(0, 0, 1)), t));
    EXPECT_TRUE(boxTest(P3(0, 0, 0), P3(2, 2, 2), ray3<float>(P3(0, 1, 9), P3(0, 0, -1)), t));
    EXPECT_FLOAT_EQ(t, 7.0f);
}

TEST(intersection, triangle3Sphere3)
{
    const P3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    struct Case
    {
        sphere3<float> s;
        bool expected;
    } cases[] = {
        {sphere3<float>(P3(1, 1, 2), 2.0f), true}, // touching the inside
        {sphere3<float>(P3(1, 1, 2), 1.99f), false},
        {sphere3<float>(P3(3, 3, 0), 1.5f), true},      // over the hypotenuse, sqrt(2) away
        {sphere3<float>(P3(1, 1, 0), 0.0f), true},      // a point sphere in the triangle
        {sphere3<float>(P3(1, 1, 0), -1.0f), false},    // the empty sphere
        {sphere3<float>(P3(50, 50, 50), 10.0f), false}, // far
        {sphere3<float>(P3(-3, -4, 0), 5.0f), true},    // touching corner a
        {sphere3<float>(P3(-3, -4, 0), 4.99f), false},
        {sphere3<float>(P3(0, 0, 0), -1.0f), false}, // the empty sphere on a corner
    };
    for (const auto& k : cases)
        EXPECT_EQ(If::triangle3Sphere3(a, b, c, k.s), k.expected) << k.s.center.x << " " << k.s.radius;
    // A zero-area triangle is its edges.
    EXPECT_TRUE(If::triangle3Sphere3(a, b, P3(2, 0, 0), sphere3<float>(P3(1, 1, 1), 1.5f)));
    EXPECT_FALSE(If::triangle3Sphere3(a, b, P3(2, 0, 0), sphere3<float>(P3(1, 1, 1), 1.4f)));
}

TEST(intersection, ray3Sphere3)
{
    const sphere3<float> s(P3(0, 0, 0), 2.0f);
    struct Case
    {
        P3 origin, direction;
        bool hit;
        P3 first, second;
    } cases[] = {
        {P3(-5, 0, 0), P3(1, 0, 0), true, P3(2, 0, 0), P3(-2, 0, 0)},
        {P3(-5, 0, 0), P3(3, 0, 0), true, P3(2, 0, 0), P3(-2, 0, 0)}, // not unit length
        {P3(5, 0, 0), P3(1, 0, 0), true, P3(2, 0, 0), P3(-2, 0, 0)},  // sphere behind: the line counts
        {P3(0, 0, 0), P3(0, -1, 0), true, P3(0, -2, 0), P3(0, 2, 0)}, // from the centre
        {P3(-5, 2, 0), P3(1, 0, 0), true, P3(0, 2, 0), P3(0, 2, 0)},  // tangent
        {P3(-5, 2.5f, 0), P3(1, 0, 0), false, P3(), P3()},            // miss
        {P3(-5, 0, 0), P3(0, 0, 0), false, P3(), P3()},               // no direction
    };
    for (const auto& k : cases)
    {
        P3 first(9, 9, 9), second(9, 9, 9);
        EXPECT_EQ(If::ray3Sphere3(s, ray3<float>(k.origin, k.direction), first, second), k.hit) << k.origin.x;
        if (!k.hit)
        {
            EXPECT_EQ(first, P3(9, 9, 9));
            EXPECT_EQ(second, P3(9, 9, 9));
            continue;
        }
        EXPECT_NEAR((first - k.first).length(), 0.0f, 1e-5f) << k.origin.x;
        EXPECT_NEAR((second - k.second).length(), 0.0f, 1e-5f) << k.origin.x;
    }
    P3 first, second;
    EXPECT_FALSE(If::ray3Sphere3(sphere3<float>(), ray3<float>(P3(0, 0, -5), P3(0, 0, 1)), first, second));
    // Far away: a ray starting 1000 radii out.
    ASSERT_TRUE(If::ray3Sphere3(s, ray3<float>(P3(-2000, 0, 0), P3(1, 0, 0)), first, second));
    EXPECT_NEAR((first - P3(2, 0, 0)).length(), 0.0f, 1e-3f);
    EXPECT_NEAR((second - P3(-2, 0, 0)).length(), 0.0f, 1e-3f);
}

TEST(intersection, ray3Sphere3AgainstTheLineDistance)
{
    // The line meets the sphere exactly when its distance from the centre is at most the radius;
    // both points then lie on the sphere and on the line, the first further along the direction.
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> u(-2, 2);
    int hits = 0;
    for (int k = 0; k < 200; ++k)
    {
        const sphere3<double> s(D3(u(rng), u(rng), u(rng)), 1.5 + 0.5 * u(rng));
        const ray3<double> r(D3(u(rng), u(rng), u(rng)), D3(u(rng), u(rng), u(rng)));
        const D3 v = s.center - r.origin;
        const double along = (v * r.direction) / (r.direction * r.direction);
        const double lineDistance = (v - r.direction * along).length();
        D3 first, second;
        const bool hit = Id::ray3Sphere3(s, r, first, second);
        EXPECT_EQ(hit, lineDistance <= s.radius) << k;
        if (!hit)
            continue;
        ++hits;
        for (const D3& p : {first, second})
        {
            EXPECT_NEAR((p - s.center).length(), s.radius, 1e-9) << k;
            EXPECT_NEAR((p - r.origin).cross(r.direction).length(), 0.0, 1e-9) << k;
        }
        EXPECT_GT((first - second) * r.direction, 0.0) << k;
    }
    EXPECT_GT(hits, 20);
    EXPECT_LT(hits, 180);
}

namespace
{

struct Tri
{
    float p[3][3];
};

bool touch(const Tri& a, const Tri& b)
{
    return If::triangleTriangle(a.p[0], a.p[1], a.p[2], b.p[0], b.p[1], b.p[2]);
}

} // namespace

TEST(intersection, triangleTriangleCases)
{
    const Tri base = {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}};
    struct Case
    {
        const char* what;
        Tri other;
        bool expected;
    } cases[] = {
        {"crossing", {{{1, 1, -1}, {1, 1, 1}, {3, 3, 1}}}, true},
        {"above", {{{1, 1, 1}, {2, 1, 1}, {1, 2, 3}}}, false},
        {"parallel plane", {{{0, 0, 1}, {4, 0, 1}, {0, 4, 1}}}, false},
        {"corner on the face", {{{1, 1, 0}, {2, 1, 3}, {1, 2, 3}}}, true},
        {"edge on the face", {{{1, 1, 0}, {2, 1, 0}, {1, 2, 3}}}, true},
        {"corners touching", {{{4, 0, 0}, {6, 0, 1}, {6, 1, -1}}}, true},
        {"edges crossing, planes apart", {{{2, -1, 0}, {2, 1, 0}, {2, 0, 3}}}, true},
        {"line of planes crosses, triangles apart", {{{5, 5, -1}, {5, 5, 1}, {6, 6, 0}}}, false},
        {"pierces through the edge line outside", {{{-1, -1, -1}, {-1, -1, 1}, {-2, -2, 0}}}, false},
        {"coplanar overlapping", {{{1, 1, 0}, {5, 1, 0}, {1, 5, 0}}}, true},
        {"coplanar inside", {{{0.5f, 0.5f, 0}, {1, 0.5f, 0}, {0.5f, 1, 0}}}, true},
        {"coplanar containing", {{{-1, -1, 0}, {10, -1, 0}, {-1, 10, 0}}}, true},
        {"coplanar sharing an edge", {{{4, 0, 0}, {0, 4, 0}, {4, 4, 0}}}, true},
        {"coplanar touching at a corner", {{{4, 0, 0}, {5, 0, 0}, {5, 1, 0}}}, true},
        {"coplanar crossing, no corner inside the other", {{{1, -1, 0}, {1.5f, -1, 0}, {1.25f, 5, 0}}}, true},
        {"coplanar apart", {{{3, 3, 0}, {5, 3, 0}, {3, 5, 0}}}, false},
        {"zero area, crossing", {{{1, 1, -1}, {1, 1, 1}, {1, 1, 2}}}, true},
        {"zero area, beside", {{{5, 5, -1}, {5, 5, 1}, {5, 5, 2}}}, false},
        {"a point on the face", {{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}}, true},
        {"a point above", {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(touch(base, c.other), c.expected) << c.what;
        EXPECT_EQ(touch(c.other, base), c.expected) << c.what << " (swapped)";
        // The same pair far from the origin (the shift is exact in float).
        Tri farBase = base, farOther = c.other;
        for (int i = 0; i < 3; ++i)
            for (Tri* t : {&farBase, &farOther})
            {
                t->p[i][0] += 1000;
                t->p[i][1] -= 2000;
                t->p[i][2] += 500;
            }
        EXPECT_EQ(touch(farBase, farOther), c.expected) << c.what << " (far from the origin)";
    }
    const Tri farAway = {{{1000, 1000, 1000}, {1001, 1000, 1000}, {1000, 1001, 1000}}};
    EXPECT_FALSE(touch(base, farAway));
}

TEST(intersection, triangleTriangleBothDegenerate)
{
    const Tri cross1 = {{{-1, 0, 0}, {1, 0, 0}, {0, 0, 0}}};
    const Tri cross2 = {{{0, -1, 0}, {0, 1, 0}, {0, 0.5f, 0}}};
    const Tri skew = {{{0, -1, 1}, {0, 1, 1}, {0, 0, 1}}};
    const Tri along = {{{0.5f, 0, 0}, {3, 0, 0}, {2, 0, 0}}};
    const Tri apart = {{{2, 0, 0}, {3, 0, 0}, {2.5f, 0, 0}}};
    EXPECT_TRUE(touch(cross1, cross2));
    EXPECT_FALSE(touch(cross1, skew));
    EXPECT_TRUE(touch(cross1, along));
    EXPECT_FALSE(touch(cross1, apart));
}

TEST(intersection, triangleTriangleAgainstDistance)
{
    // Triangles share a point exactly when some edge of one is at distance 0 from the other.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1, 1);
    int hits = 0;
    for (int k = 0; k < 400; ++k)
    {
        Tri a, b;
        for (auto& corner : a.p)
            for (float& x : corner)
                x = u(rng);
        for (auto& corner : b.p)
            for (float& x : corner)
                x = u(rng) + 0.5f;
        D3 ai[3], bi[3];
        for (int i = 0; i < 3; ++i)
        {
            ai[i] = D3(a.p[i][0], a.p[i][1], a.p[i][2]);
            bi[i] = D3(b.p[i][0], b.p[i][1], b.p[i][2]);
        }
        double nearest = 1e300;
        for (int i = 0; i < 3; ++i)
        {
            const int j = (i + 1) % 3;
            const segment3<double> ea(ai[i], ai[j]), eb(bi[i], bi[j]);
            nearest = std::min(nearest, distance<double>::squaredSegment3Triangle3(ea, bi[0], bi[1], bi[2]));
            nearest = std::min(nearest, distance<double>::squaredSegment3Triangle3(eb, ai[0], ai[1], ai[2]));
        }
        if (nearest > 1e-10 && nearest < 1e-6)
            continue; // too close to call either way
        const bool expected = nearest <= 1e-10;
        hits += expected;
        EXPECT_EQ(touch(a, b), expected) << k << " " << nearest;
    }
    EXPECT_GT(hits, 40);
    EXPECT_LT(hits, 360);
}

TEST(intersection, isPoint3InCylinder3)
{
    const P3 a(0, 0, 0), b(0, 0, 4);
    struct Case
    {
        P3 p;
        float radius;
        bool expected;
    } cases[] = {
        {P3(1, 0, 2), 1, true},                               // on the mantle
        {P3(1.01f, 0, 2), 1, false},  {P3(0, 0, 0), 1, true}, // on the start cap
        {P3(0.5f, 0, 4), 1, true},                            // on the end cap
        {P3(0, 0, -0.01f), 1, false}, {P3(0, 0, 4.01f), 1, false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(If::isPoint3InCylinder3(k.p, a, b, k.radius), k.expected) << k.p.x << " " << k.p.z;
    EXPECT_FALSE(If::isPoint3InCylinder3(P3(0, 0, 0), a, a, 1.0f));
}

TEST(intersection, point3Cylinder)
{
    // Axis from (0, 0, 0) to (0, 0, 2): squared length 4; radius 1.
    auto f = [](float x, float y, float z) { return If::point3Cylinder(0, 0, 0, 0, 0, 2, 4, 1, x, y, z); };
    EXPECT_FLOAT_EQ(f(0.5f, 0, 1), 0.25f);
    EXPECT_FLOAT_EQ(f(0, 0, 1), 0.0f);
    EXPECT_FLOAT_EQ(f(1, 0, 0), 1.0f);                                     // on the rim of the start cap
    EXPECT_EQ(f(1.5f, 0, 1), -1.0f);                                       // outside the radius
    EXPECT_EQ(f(0, 0, -0.5f), -1.0f);                                      // before the start
    EXPECT_EQ(f(0, 0, 2.5f), -1.0f);                                       // beyond the end
    EXPECT_EQ(If::point3Cylinder(1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1), -1.0f); // no axis
    // A point on a slanted axis is at distance 0, never just below it.
    const float s = If::point3Cylinder(0.1f, 0.2f, 0.3f, 1.7f, 2.9f, 3.1f, 0, 1, 0, 0, 0);
    EXPECT_EQ(s, -1.0f);
    const P3 st(0.1f, 0.2f, 0.3f), en(1.7f, 2.9f, 3.1f);
    const float len2 = (en - st).squaredLength();
    for (float k = 0.05f; k < 1; k += 0.05f)
    {
        const P3 q = st + (en - st) * k;
        EXPECT_GE(If::point3Cylinder(st.x, st.y, st.z, en.x, en.y, en.z, len2, 0.01f, q.x, q.y, q.z), 0.0f)
            << k;
    }
}

TEST(intersection, closestPoint3OnLine3IsClampedToTheSegment)
{
    const P3 p0(0.1f, 0.2f, 0.3f), p1(1.7f, -0.9f, 2.2f);
    EXPECT_EQ(If::closestPoint3OnLine3(p0, p1, P3(-9, 9, -9)), p0);
    EXPECT_EQ(If::closestPoint3OnLine3(p0, p1, P3(9, -9, 9)), p1);
    EXPECT_EQ(If::closestPoint3OnLine3(p0, p0, P3(3, 3, 3)), p0);
    EXPECT_EQ(If::closestPoint3OnLine3(P3(0, 0, 0), P3(4, 0, 0), P3(1, 5, -2)), P3(1, 0, 0));
    // Exactly at the end's parameter.
    EXPECT_EQ(If::closestPoint3OnLine3(P3(0, 0, 0), P3(4, 0, 0), P3(4, 3, 0)), P3(4, 0, 0));
    // Far beyond either end of a short segment.
    EXPECT_EQ(If::closestPoint3OnLine3(P3(0, 0, 0), P3(1, 0, 0), P3(1e6f, 1, 0)), P3(1, 0, 0));
    EXPECT_EQ(If::closestPoint3OnLine3(P3(0, 0, 0), P3(1, 0, 0), P3(-1e6f, 1, 0)), P3(0, 0, 0));
}

TEST(intersection, closestPoint3OnLine3AgainstSampling)
{
    std::mt19937 rng(37);
    std::uniform_real_distribution<double> u(-2, 2);
    for (int k = 0; k < 100; ++k)
    {
        const D3 p0(u(rng), u(rng), u(rng)), p1(u(rng), u(rng), u(rng)), q(u(rng), u(rng), u(rng));
        const D3 got = Id::closestPoint3OnLine3(p0, p1, q);
        double best = 1e300;
        for (int i = 0; i <= 20000; ++i)
            best = std::min(best, (q - (p0 + (p1 - p0) * (i / 20000.0))).squaredLength());
        // On the segment, and no sampled point of it is nearer.
        EXPECT_NEAR((got - p0).length() + (p1 - got).length(), (p1 - p0).length(), 1e-12) << k;
        EXPECT_LE((q - got).squaredLength(), best + 1e-12) << k;
        EXPECT_NEAR((q - got).squaredLength(), best, 1e-6) << k;
    }
}

TEST(intersection, plane3Segment3)
{
    const plane3<float> z1(P3(0, 0, 2), 2.0f); // z = 1
    struct Case
    {
        P3 a, b;
        bool hit;
        P3 out;
    } cases[] = {
        {P3(0, 0, 0), P3(2, 4, 2), true, P3(1, 2, 1)},
        {P3(0, 0, 1), P3(3, 3, 5), true, P3(0, 0, 1)}, // an end on the plane
        {P3(3, 3, 5), P3(0, 0, 1), true, P3(0, 0, 1)},
        {P3(0, 0, 2), P3(1, 1, 3), false, P3()}, // one side
        {P3(0, 0, 1), P3(5, 5, 1), false, P3()}, // lying in the plane
        {P3(0, 0, 3), P3(5, 5, 3), false, P3()}, // parallel
        {P3(0, 0, 1), P3(0, 0, 1), false, P3()}, // zero length, on the plane: no crossing to give
        {P3(2, 2, 2), P3(2, 2, 2), false, P3()}, // zero length, off the plane
        {P3(-1000, 0, 0), P3(1000, 0, 2), true, P3(0, 0, 1)}, // long
    };
    for (const auto& k : cases)
    {
        P3 out(9, 9, 9);
        EXPECT_EQ(If::plane3Segment3(z1, k.a, k.b, out), k.hit) << k.a.z << " " << k.b.z;
        EXPECT_EQ(out, k.hit ? k.out : P3(9, 9, 9));
    }
}

TEST(intersection, isPoint3InSphere3)
{
    const sphere3<float> s(P3(1, 1, 1), 2.0f);
    EXPECT_TRUE(If::isPoint3InSphere3(P3(1, 1, 1), s));
    EXPECT_TRUE(If::isPoint3InSphere3(P3(3, 1, 1), s)); // on the boundary
    EXPECT_FALSE(If::isPoint3InSphere3(P3(3.01f, 1, 1), s));
    // The empty sphere (radius -1) holds nothing, not even its centre.
    EXPECT_FALSE(If::isPoint3InSphere3(P3(0, 0, 0), sphere3<float>()));
    EXPECT_FALSE(If::isPoint3InSphere3(P3(0.5f, 0, 0), sphere3<float>()));
}

TEST(intersection, segment2Circle2)
{
    using P2 = point2<float>;
    const P2 c(0, 0);
    struct Case
    {
        P2 a, b;
        float radius;
        bool hit;
        unsigned count;
        float params[2];
    } cases[] = {
        {P2(-5, 0), P2(5, 0), 2, true, 2, {-2, 2}},            // through
        {P2(0, 0), P2(6, 0), 2, true, 1, {-1, 0}},             // from the centre out: one crossing
        {P2(6, 0), P2(0, 0), 2, true, 1, {1, 0}},              // the other way round
        {P2(-1, 0), P2(1, 0), 2, false, 0, {0, 0}},            // wholly inside
        {P2(3, 0), P2(5, 0), 2, false, 0, {0, 0}},             // wholly outside, on the line
        {P2(-5, 2), P2(5, 2), 2, true, 1, {0, 0}},             // tangent
        {P2(-5, 3), P2(5, 3), 2, false, 0, {0, 0}},            // missing
        {P2(2, 0), P2(4, 0), 2, true, 1, {-1, 0}},             // an end on the circle
        {P2(2, 0), P2(2, 0), 2, false, 0, {0, 0}},             // zero length
        {P2(-1000, 0), P2(1000, 0), 2, true, 2, {-2, 2}},      // long, through
        {P2(1000, 1000), P2(1001, 1000), 2, false, 0, {0, 0}}, // far away
        {P2(-2, 2), P2(2, 2), 2, true, 1, {0, 0}},             // tangent at the midpoint of a short segment
        {P2(2, -1), P2(2, 1), 2, true, 1, {0, 0}},
    };
    for (const auto& k : cases)
    {
        unsigned count = 99;
        P2 points[2] = {P2(9, 9), P2(9, 9)};
        float params[2] = {9, 9};
        EXPECT_EQ(If::segment2Circle2(k.a, k.b, c, k.radius, count, points, params), k.hit)
            << k.a.x << " " << k.a.y;
        if (!k.hit)
        {
            EXPECT_EQ(count, 99u);
            continue;
        }
        ASSERT_EQ(count, k.count);
        const P2 mid = (k.a + k.b) * 0.5f;
        P2 dir = k.b - k.a;
        dir.normalize();
        for (unsigned i = 0; i < count; ++i)
        {
            EXPECT_NEAR(params[i], k.params[i], 1e-5f);
            EXPECT_NEAR(points[i].length(), k.radius, 1e-5f);
            EXPECT_NEAR((points[i] - (mid + dir * params[i])).length(), 0.0f, 1e-5f);
        }
    }
}

TEST(intersection, rayRayCrossing)
{
    struct Case
    {
        P3 o1, d1, o2, d2;
        bool hit;
        P3 out;
    } cases[] = {
        {P3(0, 0, 0), P3(1, 0, 0), P3(2, -3, 0), P3(0, 1, 0), true, P3(2, 0, 0)},       // in xy
        {P3(0, 0, 0), P3(1, 0, 0), P3(2, 5, 0), P3(0, 1, 0), true, P3(2, 0, 0)},        // behind the origin
        {P3(0, 0, 0), P3(0, 0, 1), P3(3, 0, 5), P3(-1, 0, -1), true, P3(0, 0, 2)},      // xy degenerate: xz
        {P3(1, 0, 0), P3(0, 0, 1), P3(1, 4, 1), P3(0, -1, -1), true, P3(1, 0, -3)},     // only yz works
        {P3(0, 0, 0), P3(1, 1, 0), P3(0, 1, 0), P3(2, 2, 0), false, P3()},              // parallel
        {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 0), false, P3()},              // no direction
        {P3(0, 0, 0), P3(1, 2, 3), P3(2, 4, 6), P3(-1, -2, -3), false, P3()},           // the same line
        {P3(0, 0, 0), P3(1, 0, 0), P3(2, -3, 5), P3(0, 1, 0), true, P3(2, 0, 0)},       // skew: solved in xy
        {P3(0, 0, 0), P3(1, 0, 0), P3(1000, -7, 0), P3(0, 1, 0), true, P3(1000, 0, 0)}, // far away
        // A determinant of 2^-22 in xy is enough; one of 2^-24 is not, and xz and yz vanish.
        {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 2.384185791e-7f, 0), true, P3(-4194304, 0, 0)},
        {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 5.960464478e-8f, 0), false, P3()},
    };
    for (const auto& k : cases)
    {
        P3 out(9, 9, 9), viaRays(9, 9, 9);
        EXPECT_EQ(ray3Ray3Intersection(k.o1, k.d1, k.o2, k.d2, out), k.hit) << k.o2.x;
        EXPECT_EQ(If::ray3Ray3(ray3<float>(k.o1, k.d1), ray3<float>(k.o2, k.d2), viaRays), k.hit);
        EXPECT_EQ(out, k.hit ? k.out : P3(9, 9, 9)) << k.o2.x;
        EXPECT_EQ(viaRays, out);
    }
}
