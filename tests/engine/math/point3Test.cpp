#include "engine/math/point3.h"

#include "engine/math/mathBase.h"

#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

using RIR::MATH::mathBase;
using RIR::MATH::point3;
using P3f = point3<float>;
using P3d = point3<double>;
using P3i = point3<int>;

static_assert(sizeof(P3f) == 3 * sizeof(float), "point3 is exactly three components");
static_assert(std::is_trivially_copyable<P3d>::value, "point3 copies as raw memory");

TEST(point3, layoutAndAccess)
{
    const float raw[3] = {1, 2, 3};
    P3f p(raw);
    EXPECT_EQ(p[0], 1.0f);
    EXPECT_EQ(p.Z(), 3.0f);
    p[1u] = 5;
    EXPECT_EQ(static_cast<const float*>(p)[1], 5.0f);
    P3f q;
    q.from(raw);
    EXPECT_EQ(q, P3f(1, 2, 3));
    q(7.0f);
    EXPECT_EQ(q, P3f(7, 7, 7));
    EXPECT_EQ(P3f::UNIT_Y(), P3f(0, 1, 0));
    EXPECT_EQ(&P3f::ZERO(), &P3f::ZERO());
}

TEST(point3, arithmetic)
{
    const P3f a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, P3f(5, -3, 9));
    EXPECT_EQ(a - 1.0f, P3f(0, 1, 2));
    EXPECT_EQ(a * b, 4.0f - 10.0f + 18.0f);
    EXPECT_EQ(P3f::dot(a, b), 12.0f);
    EXPECT_EQ(a.cross(b), P3f(2 * 6 - 3 * (-5), 3 * 4 - 1 * 6, 1 * (-5) - 2 * 4));
    P3f c = a;
    c *= b;
    EXPECT_EQ(c, P3f(4, -10, 18));
    c /= P3f(2, 5, 3);
    EXPECT_EQ(c, P3f(2, -2, 6));
    EXPECT_EQ(P3f().cross(P3f(0, 0, 0), P3f(1, 0, 0), P3f(0, 1, 0)), P3f(0, 0, 1));
    EXPECT_EQ(P3f::interpolate(P3f(0, 0, 0), P3f(2, 4, 8), 0.25f), P3f(0.5f, 1, 2));
}

TEST(point3, divisionByZeroGivesMaxEverywhere)
{
    const float fmax = std::numeric_limits<float>::max();
    EXPECT_EQ(P3f(1, -2, 3) / 0.0f, P3f(fmax, fmax, fmax));
    EXPECT_EQ(P3f(1, -2, 3) / -0.0f, P3f(fmax, fmax, fmax));
    const double dmax = std::numeric_limits<double>::max();
    P3d d(0, -1, 2);
    d /= 0.0;
    EXPECT_EQ(d, P3d(dmax, dmax, dmax));
    EXPECT_EQ(P3i(4, -8, 1) / 0, P3i(2147483647, 2147483647, 2147483647));
    // The int reciprocal is an integer division.
    EXPECT_EQ(P3i(4, -8, 1) / 2, P3i(0, 0, 0));
    EXPECT_EQ(P3i(4, -8, 1) / -1, P3i(-4, 8, -1));
    // A not-a-number divisor takes the reciprocal path.
    const P3f n = P3f(1, 1, 1) / std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(n.x));
    EXPECT_EQ(P3f(2, 4, 8) / 2.0f, P3f(1, 2, 4));
}

TEST(point3, normalize)
{
    P3f z(0, 0, 0);
    EXPECT_EQ(&z.normalize(), &z);
    EXPECT_EQ(z, P3f(0, 0, 0));
    P3f p(3, 0, 4);
    p.normalize();
    EXPECT_FLOAT_EQ(p.x, 0.6f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 0.8f);
    P3f n(std::numeric_limits<float>::quiet_NaN(), 1, 1);
    EXPECT_EQ(n.normalize(), P3f(0, 0, 0));
    // Squares that underflow to 0 give the zero vector, however far from 0.
    P3f tiny(1e-30f, 0, 0);
    EXPECT_EQ(tiny.normalize(), P3f(0, 0, 0));
    P3f small(1e-10f, 0, 0);
    EXPECT_EQ(small.normalize(), P3f(1, 0, 0));
    EXPECT_EQ(P3f(3, 4, 12).length(), 13.0f);
    EXPECT_EQ(P3i(1, 0, 0).normalize(), P3i(1, 0, 0));
    EXPECT_EQ(P3i(1, 1, 0).normalize(), P3i(1, 1, 0));
    EXPECT_EQ(P3i(2, 0, 0).normalize(), P3i(0, 0, 0));
    EXPECT_EQ(P3i(3, 4, 0).length(), 5);
}

TEST(point3, byteWiseComparison)
{
    EXPECT_FALSE(P3f(0, 0, 0) == P3f(-0.0f, 0, 0));
    EXPECT_TRUE(P3f(0, 0, 0) != P3f(-0.0f, 0, 0));
    const P3f n(std::numeric_limits<float>::quiet_NaN(), 1, 2);
    const P3f copy = n;
    EXPECT_TRUE(n == copy);
    EXPECT_TRUE(P3i(1, 0, 0) < P3i(2, 0, 0));
    EXPECT_TRUE(P3i(256, 0, 0) < P3i(1, 0, 0));
    EXPECT_FALSE(P3i(256, 0, 0) >= P3i(1, 0, 0));
    EXPECT_TRUE(P3i(5, 5, 5) <= P3i(5, 5, 5));
    EXPECT_TRUE(P3i(5, 5, 6) > P3i(5, 5, 5));
}

TEST(point3, zeroSmallComponentsAndExtremes)
{
    P3f p(0.0005f, -0.001f, 2);
    p.setComponentsToZeroIfLessThanEpsilon(0.001f);
    EXPECT_EQ(p, P3f(0, -0.001f, 2));

    const P3f pts[] = {P3f(1, 5, -1), P3f(-2, 7, 0), P3f(3, -1, 4)};
    P3f mn, mx;
    P3f::computeExtremes(1, pts, mn, mx);
    EXPECT_EQ(mn, pts[0]);
    EXPECT_EQ(mx, pts[0]);
    P3f::computeExtremes(3, pts, mn, mx);
    EXPECT_EQ(mn, P3f(-2, -1, -1));
    EXPECT_EQ(mx, P3f(3, 7, 4));
    P3f keep(9, 9, 9);
    P3f::computeExtremes(0, pts, keep, keep);
    EXPECT_EQ(keep, P3f(9, 9, 9));
}

TEST(point3, orthonormalBases)
{
    P3f u, v, w(0, 0, 1);
    P3f::generateOrthonormalBasis(u, v, w, true);
    EXPECT_EQ(u, P3f(-1, 0, 0));
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, -1.0f);
    EXPECT_EQ(v.z, 0.0f);

    P3d a, b, c(1, 2, 3);
    P3d::generateOrthonormalBasis(a, b, c, false);
    EXPECT_NEAR(c.length(), 1.0, 1e-15);
    EXPECT_NEAR(a.dot(c), 0.0, 1e-15);
    EXPECT_NEAR(b.dot(a), 0.0, 1e-15);
    const P3d vc = c.cross(a);
    EXPECT_NEAR((vc - b).length(), 0.0, 1e-15);

    P3d three[3] = {P3d(2, 0, 0), P3d(1, 1, 0), P3d(1, 1, 1)};
    P3d::orthonormalize(three);
    EXPECT_EQ(three[0], P3d(1, 0, 0));
    EXPECT_EQ(three[1], P3d(0, 1, 0));
    EXPECT_EQ(three[2], P3d(0, 0, 1));
}

TEST(point3, triangleBarycentrics)
{
    const P3f a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    float u, v, w;
    P3f::getBarycentrics(a, b, c, a, u, v, w);
    EXPECT_EQ(u, 1.0f);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(w, 0.0f);
    P3f::getBarycentrics(a, b, c, c, u, v, w);
    EXPECT_NEAR(u, 0.0f, 1e-6f);
    EXPECT_NEAR(v, 0.0f, 1e-6f);
    EXPECT_NEAR(w, 1.0f, 1e-6f);
    // A point above the plane projects into it.
    P3f::getBarycentrics(a, b, c, P3f(0.5f, 0.5f, 3), u, v, w);
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_FLOAT_EQ(w, 0.25f);
    // A degenerate triangle has no guard: the weights are not finite.
    P3f::getBarycentrics(a, b, P3f(4, 0, 0), P3f(1, 0, 0), u, v, w);
    EXPECT_FALSE(std::isfinite(v));
}

TEST(point3, tetrahedronBarycentrics)
{
    struct Case
    {
        const char* name;
        P3d p0, p1, p2, p3, p;
        double expected[4];
    } cases[] = {
        {"proper, at p3", P3d(1, 0, 0), P3d(0, 1, 0), P3d(0, 0, 1), P3d(0, 0, 0), P3d(0, 0, 0), {0, 0, 0, 1}},
        {"proper, inside",
         P3d(4, 0, 0),
         P3d(0, 4, 0),
         P3d(0, 0, 4),
         P3d(0, 0, 0),
         P3d(1, 1, 1),
         {0.25, 0.25, 0.25, 0.25}},
        // All four in the plane z = 0: face p0 p1 p3 is the largest, p2 gets 0.
        {"flat",
         P3d(1, 0, 0),
         P3d(0, 1, 0),
         P3d(0.25, 0.25, 0),
         P3d(0, 0, 0),
         P3d(0.25, 0.5, 0),
         {0.25, 0.5, 0, 0.25}},
        // Scaled by the largest component the faces at p3 shrink, so the
        // unscaled face p0 p1 p2 wins.
        {"flat, scaled",
         P3d(4, 0, 0),
         P3d(0, 4, 0),
         P3d(1, 1, 0),
         P3d(0, 0, 0),
         P3d(1, 2, 0),
         {0.125, 0.375, 0.5, 0}},
        // Face p0 p1 p2 is the largest: p3 lies inside it and gets 0.
        {"flat, face opposite p3",
         P3d(0, 0, 0),
         P3d(4, 0, 0),
         P3d(0, 4, 0),
         P3d(1, 1, 0),
         P3d(0, 2, 0),
         {0.5, 0, 0.5, 0}},
        // All on the x axis: the longest edge p0 p1 (unscaled) carries the weights.
        {"sliver", P3d(0, 0, 0), P3d(4, 0, 0), P3d(1, 0, 0), P3d(2, 0, 0), P3d(3, 0, 0), {0.25, 0.75, 0, 0}},
        {"coincident",
         P3d(1, 1, 1),
         P3d(1, 1, 1),
         P3d(1, 1, 1),
         P3d(1, 1, 1),
         P3d(5, 5, 5),
         {0.25, 0.25, 0.25, 0.25}},
    };
    for (const Case& c : cases)
    {
        double bary[4];
        c.p.getBarycentrics(c.p0, c.p1, c.p2, c.p3, bary);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(bary[k], c.expected[k], 1e-12) << c.name << " weight " << k;
    }
}
