#include "engine/geometry/plane3.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MATH::plane3;
using RIR::MATH::point3;
using P3 = point3<float>;
using Plane = plane3<float>;

TEST(plane3, constructors)
{
    const Plane z;
    EXPECT_EQ(z.normal, P3(0, 0, 0));
    EXPECT_EQ(z.d, 0.0f);

    const Plane a(P3(0, 0, 2), 3.0f);
    EXPECT_EQ(a.normal, P3(0, 0, 2));
    EXPECT_EQ(a.offset(), 3.0f);

    const Plane b(P3(0, 1, 0), P3(7, -4, 9));
    EXPECT_EQ(b.normal, P3(0, 1, 0));
    EXPECT_EQ(b.d, -4.0f);
}

TEST(plane3, setTakesTheNormalFirst)
{
    const P3 normal(0, 0, 1), point(5, 5, 2);
    Plane p;
    p.set(normal, point);
    EXPECT_EQ(p.normal, normal);
    EXPECT_EQ(p.d, 2.0f);
    EXPECT_EQ(p.distanceTo(point), 0.0f);
    EXPECT_EQ(p.distanceTo(P3(-3, 8, 2)), 0.0f);

    // Both arguments are points, so a call in the other order compiles: it builds another plane,
    // one that does not contain the intended point's neighbours.
    Plane swapped;
    swapped.set(point, normal);
    EXPECT_NE(swapped.normal, normal);
    EXPECT_NE(swapped.distanceTo(P3(-3, 8, 2)), 0.0f);
}

TEST(plane3, signedDistanceAndProjection)
{
    const Plane p(P3(0, 0, 2), 4.0f); // z = 2, normal of length 2
    EXPECT_EQ(p.distanceTo(P3(1, 1, 5)), 6.0f);
    EXPECT_EQ(p.distanceTo(P3(1, 1, 0)), -4.0f);
    P3 out;
    Plane::projectPointOnPlane(P3(1, -3, 7), p, out);
    EXPECT_EQ(out, P3(1, -3, 2));

    const Plane tilted(P3(1, 1, 0), 2.0f); // x + y = 2
    Plane::projectPointOnPlane(P3(0, 0, 5), tilted, out);
    EXPECT_FLOAT_EQ(out.x, 1.0f);
    EXPECT_FLOAT_EQ(out.y, 1.0f);
    EXPECT_FLOAT_EQ(out.z, 5.0f);

    Plane::projectPointOnPlane(P3(4, 5, 6), Plane(), out);
    EXPECT_EQ(out, P3(4, 5, 6));
}

TEST(plane3, normalize)
{
    Plane p(P3(0, 3, 4), 10.0f);
    p.normalize();
    EXPECT_FLOAT_EQ(p.normal.x, 0.0f);
    EXPECT_FLOAT_EQ(p.normal.y, 0.6f);
    EXPECT_FLOAT_EQ(p.normal.z, 0.8f);
    EXPECT_FLOAT_EQ(p.d, 2.0f);

    // A zero normal cannot be scaled: the plane stays as it was, nothing becomes infinite.
    Plane zero(P3(0, 0, 0), 5.0f);
    zero.normalize();
    EXPECT_EQ(zero.normal, P3(0, 0, 0));
    EXPECT_EQ(zero.d, 5.0f);
}

TEST(plane3, makeVertexGivesASquareInThePlane)
{
    struct Case
    {
        P3 normal;
        float d;
    };
    const Case cases[] = {
        {P3(0, 0, 1), 2}, {P3(0, 0, -1), 2}, {P3(0, 0, 3), 6}, {P3(1, 2, 2), 6}, {P3(0, 1, 0), -1}};
    for (const Case& c : cases)
    {
        const Plane p(c.normal, c.d);
        P3 v[4];
        p.makeVertex(1.5f, v);
        const P3 centre = (v[0] + v[2]) * 0.5f;
        const float nn = c.normal * c.normal;
        const P3 nearest = c.normal * (c.d / nn);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(p.distanceTo(v[i]), 0.0f, 1e-5f) << i;
            // Sides of length 3, diagonals of length 3 * sqrt(2).
            EXPECT_NEAR((v[(i + 1) % 4] - v[i]).length(), 3.0f, 1e-5f) << i;
        }
        EXPECT_NEAR((v[2] - v[0]).length(), 3.0f * std::sqrt(2.0f), 1e-5f);
        EXPECT_NEAR((v[3] - v[1]).length(), 3.0f * std::sqrt(2.0f), 1e-5f);
        EXPECT_NEAR((centre - nearest).length(), 0.0f, 1e-5f);
        // Counter-clockwise seen from the side the normal points to.
        EXPECT_GT((v[1] - v[0]).cross(v[2] - v[1]) * c.normal, 0.0f);
    }
}

TEST(plane3, makeVertexAlongZUsesTheWorldAxes)
{
    P3 v[4];
    Plane(P3(0, 0, 1), 2.0f).makeVertex(1.0f, v);
    EXPECT_EQ(v[0], P3(-1, -1, 2));
    EXPECT_EQ(v[1], P3(1, -1, 2));
    EXPECT_EQ(v[2], P3(1, 1, 2));
    EXPECT_EQ(v[3], P3(-1, 1, 2));
}

TEST(plane3, makeVertexWithAZeroNormalWritesNothing)
{
    P3 v[4] = {P3(9, 9, 9), P3(9, 9, 9), P3(9, 9, 9), P3(9, 9, 9)};
    Plane().makeVertex(1.0f, v);
    for (const P3& p : v)
        EXPECT_EQ(p, P3(9, 9, 9));
}
