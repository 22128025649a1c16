#include "engine/geometry/distance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace RIR::MATH;
using P3 = point3<float>;
using D3 = point3<double>;
using Df = distance<float>;
using Dd = distance<double>;

namespace
{

// Exact squared distance from a point to a box, for brute-force references.
double pointBox(const D3& p, const axisAlignedBox3<double>& b)
{
    double sq = 0;
    for (int i = 0; i < 3; ++i)
    {
        const double g = std::max({b.min[i] - p[i], 0.0, p[i] - b.max[i]});
        sq += g * g;
    }
    return sq;
}

// Brute force: the smallest squared distance over finely spaced points of a parameter range.
template <class F> double sampledMinimum(double from, double to, F f)
{
    const int steps = 20000;
    double best = f(from);
    for (int k = 1; k <= steps; ++k)
        best = std::min(best, f(from + (to - from) * k / steps));
    return best;
}

// Brute force point-triangle distance over a barycentric grid.
double sampledPointTriangle(const D3& p, const D3& a, const D3& b, const D3& c)
{
    const int n = 400;
    double best = 1e300;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; i + j <= n; ++j)
        {
            const D3 q = a + (b - a) * (double(i) / n) + (c - a) * (double(j) / n);
            best = std::min(best, (p - q).squaredLength());
        }
    return best;
}

} // namespace

TEST(distance, squaredPoint3Ray3)
{
    const ray3<float> r(P3(1, 0, 0), P3(1, 0, 0));
    struct Case
    {
        P3 p;
        float expected;
    } cases[] = {
        {P3(5, 3, 4), 25},           // beside the ray
        {P3(1, 2, 0), 4},            // beside the origin
        {P3(-2, 4, 0), 25},          // behind the origin: distance to the origin
        {P3(7, 0, 0), 0},            // on the ray
        {P3(1, 0, 0), 0},            // the origin itself
        {P3(1001, 30, 40), 2500},    // far along the ray
        {P3(-999, 30, 40), 1002500}, // far behind it
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Df::squaredPoint3Ray3(c.p, r), c.expected) << c.p.x;

    // The direction is taken as unit length: with (2, 0, 0), t = 4 and the foot of (3, 1, 0) is read
    // as origin + 4 · direction = (9, 0, 0).
    EXPECT_FLOAT_EQ(Df::squaredPoint3Ray3(P3(3, 1, 0), ray3<float>(P3(1, 0, 0), P3(2, 0, 0))), 37.0f);
}

TEST(distance, squaredPoint3Ray3AgainstSampling)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> u(-2, 2);
    for (int k = 0; k < 100; ++k)
    {
        D3 dir(u(rng), u(rng), u(rng));
        dir.normalize();
        const ray3<double> r(D3(u(rng), u(rng), u(rng)), dir);
        const D3 p(u(rng), u(rng), u(rng));
        const double reference = sampledMinimum(
            0, 8, [&](double t) { return (p - (r.origin + r.direction * t)).squaredLength(); });
        const double got = Dd::squaredPoint3Ray3(p, r);
        EXPECT_LE(got, reference + 1e-12) << k;
        EXPECT_NEAR(got, reference, 1e-5) << k;
    }
}

TEST(distance, squaredSegment3AxisAlignedBox3HandWorked)
{
    const axisAlignedBox3<float> box(P3(0, 0, 0), P3(1, 1, 1));
    struct Case
    {
        P3 a, b;
        float expected;
    } cases[] = {
        {P3(-1, 0.5f, 0.5f), P3(2, 0.5f, 0.5f), 0},      // through the box
        {P3(0.2f, 0.2f, 0.2f), P3(0.3f, 0.3f, 0.3f), 0}, // inside
        {P3(-1, 2, 0.5f), P3(2, 2, 0.5f), 1},            // parallel above the top face
        {P3(-1, 1, 0.5f), P3(2, 1, 0.5f), 0},            // touching the top face
        {P3(3, 0.5f, 0.5f), P3(5, 0.5f, 0.5f), 4},       // on the box's line, beyond: nearest end
        {P3(-5, 0.5f, 0.5f), P3(-3, 0.5f, 0.5f), 9},     // the other side
        {P3(2, 2, 0), P3(2, 2, 1), 2},                   // parallel to an edge
        {P3(3, 3, 3), P3(3, 3, 3), 12},                  // zero length: a point
        {P3(2, -1, 0.5f), P3(-1, 2, 0.5f), 0},           // diagonal, crossing the corner region
        {P3(3, 0, 0.5f), P3(0, 3, 0.5f), 0.5f},          // diagonal, missing the corner (1, 1)
        {P3(100, 100, 100), P3(101, 100, 100), 3 * 99 * 99},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Df::squaredSegment3AxisAlignedBox3(segment3<float>(c.a, c.b), box), c.expected,
                    1e-4f * std::max(1.0f, c.expected))
            << c.a.x << " " << c.a.y << " " << c.a.z;
}

TEST(distance, squaredSegment3AxisAlignedBox3AgainstSampling)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-3, 3);
    const axisAlignedBox3<double> box(D3(-0.5, 0, 0.25), D3(1, 0.5, 1.5));
    for (int k = 0; k < 200; ++k)
    {
        const D3 a(u(rng), u(rng), u(rng));
        // Every fourth segment runs along a coordinate axis, where the pieces degenerate.
        D3 b(u(rng), u(rng), u(rng));
        if (k % 4 == 0)
            b = D3(a.x, a.y, b.z);
        const double reference =
            sampledMinimum(0, 1, [&](double s) { return pointBox(a + (b - a) * s, box); });
        const double got = Dd::squaredSegment3AxisAlignedBox3(segment3<double>(a, b), box);
        EXPECT_LE(got, reference + 1e-9) << k;
        EXPECT_NEAR(got, reference, 1e-3) << k;
    }
}

TEST(distance, squaredSegment3AxisAlignedBox3OfAnEmptyBoxIsFar)
{
    const segment3<float> s(P3(0, 0, 0), P3(1, 0, 0));
    EXPECT_GT(Df::squaredSegment3AxisAlignedBox3(s, axisAlignedBox3<float>()), 1e30f);
}

TEST(distance, squaredPoint3Triangle3HandWorked)
{
    const P3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    struct Case
    {
        P3 p;
        float expected;
    } cases[] = {
        {P3(1, 1, 3), 9},   // above the inside
        {P3(1, 1, 0), 0},   // in the triangle
        {P3(2, -3, 0), 9},  // beside edge a-b
        {P3(-2, -2, 1), 9}, // beyond corner a
        {P3(3, 3, 0), 2},   // beyond the hypotenuse
        {P3(6, -1, 0), 5},  // beyond corner b
        {P3(2, 2, -1), 1},  // below the hypotenuse, on its edge
        {P3(0, 0, 0), 0},   // a corner
    };
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(Df::squaredPoint3Triangle3(k.p, a, b, c), k.expected) << k.p.x << " " << k.p.y;

    // Zero-area triangles are their edges.
    EXPECT_FLOAT_EQ(Df::squaredPoint3Triangle3(P3(1, 1, 0), P3(0, 0, 0), P3(2, 0, 0), P3(4, 0, 0)), 1);
    EXPECT_FLOAT_EQ(Df::squaredPoint3Triangle3(P3(5, 0, 0), P3(0, 0, 0), P3(2, 0, 0), P3(4, 0, 0)), 1);
    EXPECT_FLOAT_EQ(Df::squaredPoint3Triangle3(P3(1, 2, 2), P3(1, 0, 0), P3(1, 0, 0), P3(1, 0, 0)), 8);
}

TEST(distance, squaredPoint3Triangle3AgainstSampling)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-2, 2);
    for (int k = 0; k < 40; ++k)
    {
        const D3 a(u(rng), u(rng), u(rng)), b(u(rng), u(rng), u(rng)), c(u(rng), u(rng), u(rng));
        const D3 p(u(rng), u(rng), u(rng));
        const double got = Dd::squaredPoint3Triangle3(p, a, b, c);
        const double reference = sampledPointTriangle(p, a, b, c);
        EXPECT_LE(got, reference + 1e-12) << k;
        EXPECT_NEAR(got, reference, 2e-3) << k;
    }
}

TEST(distance, squaredLine3Triangle3)
{
    const P3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    struct Case
    {
        P3 origin, direction;
        float expected, t;
    } cases[] = {
        {P3(1, 1, 5), P3(0, 0, -1), 0, 5},                  // pierces the inside
        {P3(1, 1, 0), P3(0, 0, 1), 0, 0},                   // pierces at its origin
        {P3(-1, -1, 2), P3(1, 0, 0), 5, 0},                 // parallel, above and beside edge a-b
        {P3(0, -3, 0), P3(1, 0, 0), 9, 0},                  // in the plane, beside edge a-b
        {P3(10, 10, 5), P3(0, 0, 1), 128, -5},              // vertical line far from the hypotenuse
        {P3(4, 0, 3), P3(0, 0, -1), 0, 3},                  // through a corner
        {P3(2, 2, 3), P3(0, 0, -1), 0, 3},                  // through the hypotenuse
        {P3(1, 1, 2), P3(0, 0, 0), 4, 0},                   // no direction: the point
        {P3(-1e3f, -1e3f, 1e3f), P3(0, 0, 1), 2e6f, -1e3f}, // far away, beyond corner a
    };
    for (const Case& k : cases)
    {
        float t = 123;
        const float sq = Df::squaredLine3Triangle3(line3<float>(k.origin, k.direction), a, b, c, t);
        EXPECT_FLOAT_EQ(sq, k.expected) << k.origin.x;
        // The parameter must give a closest point of the line.
        const P3 onLine = k.origin + k.direction * t;
        EXPECT_NEAR(Df::squaredPoint3Triangle3(onLine, a, b, c), k.expected, 1e-4f) << k.origin.x;
        if (k.expected > 0 && k.direction.z == 0)
            continue; // parallel cases: any parameter over the triangle's extent is a closest one
        EXPECT_FLOAT_EQ(t, k.t) << k.origin.x;
    }

    // A zero-area triangle is its edges: a line beside it, and one through its middle.
    float t;
    EXPECT_FLOAT_EQ(Df::squaredLine3Triangle3(line3<float>(P3(1, 1, 5), P3(0, 0, 1)), a, b, P3(2, 0, 0), t),
                    1.0f);
    EXPECT_FLOAT_EQ(t, -5.0f);
    EXPECT_FLOAT_EQ(Df::squaredLine3Triangle3(line3<float>(P3(1, 0, 5), P3(0, 0, 1)), a, b, P3(2, 0, 0), t),
                    0.0f);
    EXPECT_FLOAT_EQ(t, -5.0f);
    EXPECT_FLOAT_EQ(Df::squaredLine3Triangle3(line3<float>(P3(0, 3, 0), P3(1, 0, 0)), c, c, c, t), 1.0f);
    EXPECT_FLOAT_EQ(t, 0.0f);
}

TEST(distance, squaredLine3Triangle3AgainstSampling)
{
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> u(-2, 2);
    for (int k = 0; k < 60; ++k)
    {
        const D3 a(u(rng), u(rng), u(rng)), b(u(rng), u(rng), u(rng)), c(u(rng), u(rng), u(rng));
        D3 dir(u(rng), u(rng), u(rng));
        dir.normalize();
        const line3<double> line(D3(u(rng), u(rng), u(rng)), dir);
        double t = 1e9;
        const double got = Dd::squaredLine3Triangle3(line, a, b, c, t);
        // The triangle lies within 4 of the origin, so its nearest line point lies within 8 of the
        // line's origin.
        const double reference = sampledMinimum(
            -8, 8, [&](double s) { return Dd::squaredPoint3Triangle3(line.origin + dir * s, a, b, c); });
        EXPECT_LE(got, reference + 1e-9) << k;
        EXPECT_NEAR(got, reference, 1e-3) << k;
        EXPECT_NEAR(Dd::squaredPoint3Triangle3(line.origin + dir * t, a, b, c), got, 1e-9) << k;
    }
}

TEST(distance, squaredSegment3Triangle3)
{
    const P3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    struct Case
    {
        P3 s0, s1;
        float expected;
    } cases[] = {
        {P3(1, 1, -1), P3(1, 1, 1), 0},                        // crossing
        {P3(1, 1, 2), P3(1, 1, 5), 4},                         // on a piercing line, ends above: nearer end
        {P3(1, 1, -5), P3(1, 1, -3), 9},                       // below
        {P3(1, 1, 0), P3(1, 1, 3), 0},                         // touching with an end
        {P3(-1, -1, 2), P3(3, -1, 2), 5},                      // parallel above edge a-b, outside it
        {P3(1, 1, 2), P3(2, 1, 2), 4},                         // parallel above the inside
        {P3(2, 2, 1), P3(2, 2, 1), 1},                         // zero length, over the hypotenuse
        {P3(6, 6, 0), P3(8, 8, 0), 32},                        // in the plane, far away
        {P3(1, 1, 3), P3(1, 1, 3), 9},                         // zero length, above the inside
        {P3(4, 0, 2), P3(4, 0, 0), 0},                         // an end on a corner
        {P3(5, -1, 0), P3(5, 1, 0), 1},                        // in the plane, level with corner b
        {P3(1e3f, 1e3f, 1e3f), P3(1e3f, 1e3f, 2e3f), 2992008}, // far away: end to (2, 2, 0)
    };
    for (const Case& k : cases)
    {
        const float got = Df::squaredSegment3Triangle3(segment3<float>(k.s0, k.s1), a, b, c);
        EXPECT_NEAR(got, k.expected, 1e-4f * std::max(1.0f, k.expected))
            << k.s0.x << " " << k.s0.y << " " << k.s0.z;
    }

    // Zero-area triangles are their edges.
    struct Flat
    {
        P3 s0, s1, p0, p1, p2;
        float expected;
    } flat[] = {
        {P3(1, 1, -1), P3(1, 1, 1), a, b, P3(2, 0, 0), 1}, // corners on a line, segment beside
        {P3(1, 0, -1), P3(1, 0, 1), a, b, P3(2, 0, 0), 0}, // crossing that line
        {P3(1, 0, 2), P3(1, 0, 5), a, b, P3(2, 0, 0), 4},  // above it
        {P3(0, 2, 0), P3(3, 2, 0), P3(1, 1, 1), P3(1, 1, 1), P3(1, 1, 1), 2}, // a point
    };
    for (const Flat& k : flat)
        EXPECT_FLOAT_EQ(Df::squaredSegment3Triangle3(segment3<float>(k.s0, k.s1), k.p0, k.p1, k.p2),
                        k.expected)
            << k.s0.x << " " << k.s0.y << " " << k.s0.z;
}

TEST(distance, squaredSegment3Triangle3AgainstSampling)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-2, 2);
    for (int k = 0; k < 100; ++k)
    {
        const D3 a(u(rng), u(rng), u(rng)), b(u(rng), u(rng), u(rng)), c(u(rng), u(rng), u(rng));
        const D3 s0(u(rng), u(rng), u(rng)), s1(u(rng), u(rng), u(rng));
        const double got = Dd::squaredSegment3Triangle3(segment3<double>(s0, s1), a, b, c);
        const double reference = sampledMinimum(
            0, 1, [&](double s) { return Dd::squaredPoint3Triangle3(s0 + (s1 - s0) * s, a, b, c); });
        EXPECT_LE(got, reference + 1e-9) << k;
        EXPECT_NEAR(got, reference, 1e-3) << k;
    }
}

TEST(distance, pointDistances)
{
    EXPECT_FLOAT_EQ(Df::point3Point3(P3(1, 2, 3), P3(4, 6, 3)), 5.0f);
    EXPECT_FLOAT_EQ(Df::squaredPoint3Point3(P3(1, 2, 3), P3(4, 6, 3)), 25.0f);
    EXPECT_FLOAT_EQ(Df::plane3Point3(plane3<float>(P3(0, 2, 0), 2.0f), P3(5, 3, 5)), 4.0f);
    // Distance from a line with a unit direction.
    EXPECT_FLOAT_EQ(Df::point3Line3(P3(3, 4, 9), line3<float>(P3(0, 0, 1), P3(0, 0, 1))), 5.0f);
    EXPECT_FLOAT_EQ(Df::point3Line3(P3(0, 0, -7), line3<float>(P3(0, 0, 1), P3(0, 0, 1))), 0.0f);
}

TEST(distance, signedPoint3Point3)
{
    const P3 a(1, 1, 1), n(0, 0, 1);
    struct Case
    {
        P3 p;
        float expected;
    } cases[] = {
        {P3(1, 4, 5), 5}, // on the side n points to
        {P3(1, 4, -3), -5},
        {P3(4, 5, 1), -5}, // on the plane through a: negative
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Df::signedPoint3Point3(a, n, c.p), c.expected) << c.p.z;
    EXPECT_EQ(Df::signedPoint3Point3(a, n, a), 0.0f);
}

TEST(distance, squaredPoint3Segment3)
{
    const segment3<float> s(P3(0, 0, 0), P3(4, 0, 0));
    struct Case
    {
        P3 p;
        float expected;
        P3 closest;
    } cases[] = {
        {P3(1, 2, 0), 4, P3(1, 0, 0)},   // beside the inside
        {P3(-3, 4, 0), 25, P3(0, 0, 0)}, // beyond the first end
        {P3(7, 0, 4), 25, P3(4, 0, 0)},  // beyond the second end
        {P3(4, 3, 0), 9, P3(4, 0, 0)},   // level with an end
    };
    for (const Case& c : cases)
    {
        P3 closest;
        EXPECT_FLOAT_EQ(Df::squaredPoint3Segment3(c.p, s), c.expected);
        EXPECT_FLOAT_EQ(Df::squaredPoint3Segment3(c.p, s, closest), c.expected);
        EXPECT_EQ(closest, c.closest) << c.p.x;
    }
    // Clamped results are exactly the segment's ends.
    const segment3<float> odd(P3(0.1f, 0.7f, 0.3f), P3(1.3f, -0.9f, 2.2f));
    P3 closest;
    Df::squaredPoint3Segment3(P3(-5, 5, -5), odd, closest);
    EXPECT_EQ(closest, odd.getStart());
    Df::squaredPoint3Segment3(P3(5, -5, 9), odd, closest);
    EXPECT_EQ(closest, odd.getEnd());
    // A zero-length segment is its point.
    EXPECT_FLOAT_EQ(Df::squaredPoint3Segment3(P3(1, 1, 1), segment3<float>(P3(0, 0, 0), P3(0, 0, 0))), 3.0f);
}

TEST(distance, squaredPoint3Segment3InAPlane)
{
    // View plane z = 0: heights are dropped before measuring.
    const plane3<float> view(P3(0, 0, 1), 0.0f);
    const segment3<float> s(P3(0, 0, 5), P3(4, 0, -5));
    P3 closest;
    EXPECT_FLOAT_EQ(Df::squaredPoint3Segment3(P3(1, 3, 100), s, closest, view), 9.0f);
    EXPECT_NEAR((closest - P3(1, 0, 0)).length(), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Df::squaredPoint3Segment3(P3(6, 0, 7), s, closest, view), 4.0f);
    P3 end;
    plane3<float>::projectPointOnPlane(s.getEnd(), view, end);
    EXPECT_EQ(closest, end);
    // A tilted plane with a normal that is not unit length.
    const plane3<float> tilted(P3(0, 2, 2), 0.0f);
    const segment3<float> t(P3(0, 1, -1), P3(2, 1, -1));
    // (1, 5, 5) projects to (1, 0, 0); the segment lies in the plane along y = 1, z = -1.
    EXPECT_NEAR(Df::squaredPoint3Segment3(P3(1, 5, 5), t, closest, tilted), 2.0f, 1e-5f);
    EXPECT_NEAR((closest - P3(1, 1, -1)).length(), 0.0f, 1e-5f);
}
