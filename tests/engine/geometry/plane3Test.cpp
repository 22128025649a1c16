#include "engine/geometry/plane3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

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

namespace
{

// Sum of squared distances of the points from the plane n · p = d with unit n.
double squaredResiduals(const std::vector<P3>& points, const point3<double>& n, double d)
{
    double sum = 0;
    for (const P3& p : points)
    {
        const double r = n.x * p.x + n.y * p.y + n.z * p.z - d;
        sum += r * r;
    }
    return sum;
}

// The points of a ring around the plane's point nearest the origin, in counter-clockwise order seen
// from the side n points to, lifted off the plane by noise of the given size.
std::vector<P3> ringOnPlane(const point3<double>& n, double d, double noise, unsigned seed)
{
    point3<double> u(1, 2, 0);
    u = u - n * (u * n);
    u.normalize();
    const point3<double> v = n.cross(u);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> lift(-noise, noise);
    std::vector<P3> points;
    for (int k = 0; k < 60; ++k)
    {
        const double angle = 2 * M_PI * k / 60, radius = 2 + 0.75 * (k % 5);
        const point3<double> p =
            n * (d + lift(rng)) + u * (radius * std::cos(angle)) + v * (radius * std::sin(angle));
        points.push_back(P3(float(p.x), float(p.y), float(p.z)));
    }
    return points;
}

} // namespace

TEST(plane3, fittingPlaneFromNoisyPointsOfAKnownPlane)
{
    const point3<double> n(2.0 / 3, -1.0 / 3, 2.0 / 3);
    const double d = 5;
    const std::vector<P3> points = ringOnPlane(n, d, 0.01, 17);
    Plane fit;
    ASSERT_TRUE(Plane::fittingPlaneFromPoints(points, fit));
    const point3<double> fn(fit.normal.x, fit.normal.y, fit.normal.z);
    EXPECT_NEAR(fn.length(), 1.0, 1e-6);
    // Counter-clockwise order: the normal is n itself, not -n, to within the noise.
    EXPECT_GT(fn * n, std::cos(2e-3));
    EXPECT_NEAR(fit.d, d, 5e-3);

    // Least squares: no other plane through the centroid fits better, nor does the true plane.
    point3<double> c(0, 0, 0);
    for (const P3& p : points)
        c += point3<double>(p.x, p.y, p.z);
    c = c / double(points.size());
    const double best = squaredResiduals(points, fn, fit.d);
    EXPECT_LE(best, squaredResiduals(points, n, d));
    const point3<double> nudges[] = {point3<double>(1e-3, 0, 0), point3<double>(-1e-3, 0, 0),
                                     point3<double>(0, 1e-3, 0), point3<double>(0, -1e-3, 0),
                                     point3<double>(0, 0, 1e-3), point3<double>(0, 0, -1e-3)};
    for (const point3<double>& nudge : nudges)
    {
        point3<double> other = fn + nudge;
        other.normalize();
        EXPECT_LT(best, squaredResiduals(points, other, other * c)) << nudge.x << nudge.y << nudge.z;
    }

    // The same points in the opposite order give the opposite normal.
    const std::vector<P3> reversed(points.rbegin(), points.rend());
    Plane flipped;
    ASSERT_TRUE(Plane::fittingPlaneFromPoints(reversed, flipped));
    EXPECT_NEAR((flipped.normal + fit.normal).length(), 0.0f, 1e-6f);
    EXPECT_NEAR(flipped.d, -fit.d, 1e-5f);
}

TEST(plane3, fittingPlaneFromExactPoints)
{
    struct Case
    {
        const char* what;
        std::vector<P3> points;
        P3 normal;
        float d;
    } cases[] = {
        {"square in z = 2", {P3(0, 0, 2), P3(1, 0, 2), P3(1, 1, 2), P3(0, 1, 2)}, P3(0, 0, 1), 2},
        {"clockwise seen from +z", {P3(0, 0, 2), P3(0, 1, 2), P3(1, 1, 2), P3(1, 0, 2)}, P3(0, 0, -1), -2},
        {"three points",
         {P3(3, 0, 0), P3(0, 3, 0), P3(0, 0, 3)},
         P3(1, 1, 1) * float(1 / std::sqrt(3.0)),
         float(std::sqrt(3.0))},
        {"far from the origin",
         {P3(1000, 2000, 3000), P3(1004, 2000, 3003), P3(1004, 2002, 3003), P3(1000, 2002, 3000)},
         P3(-0.6f, 0, 0.8f),
         -0.6f * 1000 + 0.8f * 3000},
        // A bow-tie encloses no area: the largest normal component is made positive.
        {"bow-tie in z = 0", {P3(0, 0, 0), P3(1, 1, 0), P3(1, 0, 0), P3(0, 1, 0)}, P3(0, 0, 1), 0},
        {"tilted bow-tie", {P3(0, 0, 0), P3(4, 4, 3), P3(4, 0, 3), P3(0, 4, 0)}, P3(-0.6f, 0, 0.8f), 0},
    };
    for (const Case& c : cases)
    {
        Plane fit;
        ASSERT_TRUE(Plane::fittingPlaneFromPoints(c.points, fit)) << c.what;
        EXPECT_NEAR((fit.normal - c.normal).length(), 0.0f, 1e-6f) << c.what;
        EXPECT_NEAR(fit.d, c.d, 1e-6f * std::max(1.0f, std::fabs(c.d))) << c.what;
        for (const P3& p : c.points)
            EXPECT_NEAR(fit.distanceTo(p), 0.0f, 2e-4f) << c.what;
    }

    plane3<double> fitD;
    ASSERT_TRUE(plane3<double>::fittingPlaneFromPoints(
        {point3<double>(0, 0, 7), point3<double>(0, 1, 7), point3<double>(1, 0, 7)}, fitD));
    EXPECT_NEAR((fitD.normal - point3<double>(0, 0, -1)).length(), 0.0, 1e-12);
    EXPECT_NEAR(fitD.d, -7.0, 1e-12);
}

TEST(plane3, noPlaneFitsPointsOnALineOrTooFewPoints)
{
    // Points along a line computed in float, far from the origin, are off it by rounding only.
    std::vector<P3> farLine;
    for (int k = 0; k < 20; ++k)
        farLine.push_back(P3(1000, -2000, 500) + P3(0.3f, 0.5f, -0.8f) * float(k * 7));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::vector<P3> points;
    } cases[] = {
        {"nothing", {}},
        {"two points", {P3(0, 0, 0), P3(1, 0, 0)}},
        {"three collinear points", {P3(0, 0, 0), P3(1, 1, 1), P3(2, 2, 2)}},
        {"collinear, out of order", {P3(3, 0, 1), P3(-1, 0, 1), P3(0, 0, 1), P3(7, 0, 1)}},
        {"collinear far away", farLine},
        {"one place", {P3(4, 5, 6), P3(4, 5, 6), P3(4, 5, 6), P3(4, 5, 6)}},
        {"not a number", {P3(0, 0, 0), P3(1, 0, 0), P3(0, nan, 0)}},
    };
    for (const Case& c : cases)
    {
        Plane out(P3(9, 9, 9), 9.0f);
        EXPECT_FALSE(Plane::fittingPlaneFromPoints(c.points, out)) << c.what;
        EXPECT_EQ(out.normal, P3(9, 9, 9)) << c.what;
        EXPECT_EQ(out.d, 9.0f) << c.what;
    }

    // A thin but real plane is still found.
    std::vector<P3> thin = farLine;
    thin.push_back(thin[3] + P3(0, 0.1f, 0.0625f));
    Plane out;
    EXPECT_TRUE(Plane::fittingPlaneFromPoints(thin, out));

    // An integer plane cannot hold a unit normal.
    plane3<int> intPlane;
    EXPECT_FALSE(plane3<int>::fittingPlaneFromPoints(
        {point3<int>(0, 0, 0), point3<int>(1, 0, 0), point3<int>(0, 1, 0)}, intPlane));
}
