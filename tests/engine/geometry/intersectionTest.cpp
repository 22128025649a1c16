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
        {P3(2, 2, 1), P3(2, 2, 1), 1.0f, true}, // zero-length segment: a sphere
    };
    for (const auto& k : cases)
        EXPECT_EQ(If::capsule3Triangle3(capsule3<float>(segment3<float>(k.s0, k.s1), k.radius), a, b, c),
                  k.expected)
            << k.s0.x << " " << k.radius;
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
        {P3(1, 1, -5), P3(0, 0, -1), true, P3(1, 1, 0)}, // triangle behind the origin
        {P3(1, 1, -5), P3(0, 0, 1), false, P3()},        // from the back side
        {P3(5, 5, 5), P3(0, 0, -1), false, P3()},        // beside
        {P3(0, 0, 5), P3(0, 0, -1), true, P3(0, 0, 0)},  // a corner
        {P3(2, 2, 5), P3(0, 0, -1), true, P3(2, 2, 0)},  // the hypotenuse
        {P3(1, 1, 5), P3(1, 0, 0), false, P3()},         // parallel
        {P3(1, 1, 5), P3(0, 0, -7), true, P3(1, 1, 0)},  // a direction that is not unit length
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
    };
    for (const auto& k : cases)
        EXPECT_EQ(If::triangle3Sphere3(a, b, c, k.s), k.expected) << k.s.center.x << " " << k.s.radius;
}
