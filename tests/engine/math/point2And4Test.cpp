#include "engine/math/point2.h"
#include "engine/math/point4.h"

#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using RIR::MATH::point2;
using RIR::MATH::point3;
using RIR::MATH::point4;
using P2f = point2<float>;
using P4f = point4<float>;

static_assert(sizeof(P2f) == 2 * sizeof(float), "point2 is exactly two components");
static_assert(sizeof(point4<double>) == 4 * sizeof(double), "point4 is exactly four components");

TEST(point2, perpAndDotPerp)
{
    EXPECT_EQ(P2f(1, 2).perp(), P2f(2, -1));
    EXPECT_EQ(P2f(1, 0).dotPerp(P2f(0, 1)), 1.0f);
    EXPECT_EQ(P2f(0, 3).unitPerp(), P2f(1, -0.0f));
    P2f u, v(0, 2);
    P2f::generateOrthonormalBasis(u, v, false);
    EXPECT_EQ(v, P2f(0, 1));
    EXPECT_EQ(u, P2f(1, -0.0f));
    P2f a(2, 0), b(3, 3);
    P2f::orthonormalize(a, b);
    EXPECT_EQ(a, P2f(1, 0));
    EXPECT_EQ(b, P2f(0, 1));
}

TEST(point2, divisionNormalizeAndBytes)
{
    const float fmax = std::numeric_limits<float>::max();
    EXPECT_EQ(P2f(3, 4) / 0.0f, P2f(fmax, fmax));
    P2f z(0, 0);
    EXPECT_EQ(z.normalize(), P2f(0, 0));
    P2f p(3, 4);
    EXPECT_EQ(p.length(), 5.0f);
    p.normalize();
    EXPECT_FLOAT_EQ(p.x, 0.6f);
    EXPECT_FALSE(P2f(0, 0) == P2f(0, -0.0f));
    EXPECT_TRUE(point2<int>(256, 0) < point2<int>(1, 0));
    P2f c(1, 2);
    c *= P2f(3, 4);
    EXPECT_EQ(c, P2f(3, 8));
}

TEST(point2, barycentrics)
{
    struct Case
    {
        const char* name;
        P2f p0, p1, p2, p;
        float expected[3];
    } cases[] = {
        {"proper, at p1", P2f(0, 0), P2f(4, 0), P2f(0, 4), P2f(4, 0), {0, 1, 0}},
        {"proper, inside", P2f(0, 0), P2f(4, 0), P2f(0, 4), P2f(1, 1), {0.5f, 0.25f, 0.25f}},
        {"collinear, edge p0 p2", P2f(1, 0), P2f(0.25f, 0), P2f(0, 0), P2f(0.5f, 0), {0.5f, 0, 0.5f}},
        {"collinear, edge p0 p1", P2f(0, 0), P2f(3, 0), P2f(1, 0), P2f(2, 0), {1.0f / 3, 2.0f / 3, 0}},
        {"coincident", P2f(2, 2), P2f(2, 2), P2f(2, 2), P2f(0, 0), {1.0f / 3, 1.0f / 3, 1.0f / 3}},
    };
    for (const Case& c : cases)
    {
        float bary[3];
        c.p.getBarycentrics(c.p0, c.p1, c.p2, bary);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(bary[k], c.expected[k], 1e-6f) << c.name << " weight " << k;
    }
    float bary[3];
    P2f(0, 0).getBarycentrics(P2f(2, 2), P2f(2, 2), P2f(2, 2), bary);
    EXPECT_EQ(bary[0], 0.333333343f);
}

TEST(point4, lengthNormalizeAndXyz)
{
    P4f p(0, 0, 0, 2);
    EXPECT_EQ(p.normalize(), P4f(0, 0, 0, 1));
    P4f z(0, 0, 0, 0);
    EXPECT_EQ(z.normalize(), P4f(0, 0, 0, 0));
    EXPECT_EQ(P4f(1, 2, 2, 4).length(), 5.0f);
    EXPECT_EQ(P4f(2, 4, 6, 2).xyz(), point3<float>(2, 4, 6));
    EXPECT_EQ(P4f(point3<float>(1, 2, 3), 7), P4f(1, 2, 3, 7));
    EXPECT_EQ(point3<float>(1, 2, 3).xyz1(), P4f(1, 2, 3, 1));
    EXPECT_EQ(point3<int>(1, 2, 3).xyz0(), point4<int>(1, 2, 3, 0));
    const float fmax = std::numeric_limits<float>::max();
    EXPECT_EQ(P4f(1, -1, 0, 5) / -0.0f, P4f(fmax, fmax, fmax, fmax));
    EXPECT_EQ(P4f(1, 2, 3, 4) * P4f(1, 1, 1, 1), 10.0f);
    EXPECT_FALSE(P4f(0, 0, 0, 0) == P4f(0, 0, 0, -0.0f));
}
