#include "engine/geometry/mathUtils.h"

#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MATH::matrix4;
using RIR::MATH::maxDifference;
using RIR::MATH::plane3;
using RIR::MATH::point3;
using RIR::MATH::ray3;
using RIR::MATH::UTILS::planePlaneIntersection;
using RIR::MATH::UTILS::transformRay;
using M4d = matrix4<double>;
using P3d = point3<double>;
using P3f = point3<float>;

TEST(mathUtils, transformRayIntoTheFrameOfAMatrix)
{
    // The frame: turn by 90 degrees about z, then move by (5, 0, 0).
    const M4d m = M4d().getRotateDeg(90, 0, 0, 1) * M4d().getTranslate(5, 0, 0);
    const P3d localOrigin(1, 2, 3), localDirection(0, 0.6, 0.8);
    const P3d worldOrigin = localOrigin * m;
    const P3d worldDirection = localDirection * m.toMatrix3();
    const ray3<double> local = transformRay(worldOrigin, worldDirection, m);
    EXPECT_LT(maxDifference(local.origin, localOrigin), 1e-14);
    EXPECT_LT(maxDifference(local.direction, localDirection), 1e-15);

    // The translation does not act on the direction; a scale does, and the result is unit length.
    const ray3<float> scaled =
        transformRay(P3f(4, 0, 0), P3f(0, 0, 1),
                     matrix4<float>().getScale(2, 2, 4) * matrix4<float>().getTranslate(0, 0, 8));
    EXPECT_LT(maxDifference(scaled.origin, P3f(2, 0, -2)), 1e-6);
    EXPECT_EQ(scaled.direction, P3f(0, 0, 1));

    // A singular matrix has the zero matrix as its inverse: the zero ray.
    const ray3<double> none = transformRay(P3d(1, 1, 1), P3d(1, 0, 0), M4d(true));
    EXPECT_EQ(none.direction, P3d(0, 0, 0));
    EXPECT_EQ(none.origin, P3d(0, 0, 0));
}

TEST(mathUtils, planePlaneIntersection)
{
    P3d point, direction;
    int result = -1;
    planePlaneIntersection(plane3<double>(P3d(0, 0, 2), 2.0), plane3<double>(P3d(1, 0, 0), 2.0), point,
                           direction, result);
    EXPECT_EQ(result, 1);
    EXPECT_LT(maxDifference(point, P3d(2, 0, 1)), 1e-15);
    EXPECT_LT(maxDifference(direction, P3d(0, 1, 0)), 1e-15);

    // A general pair: the point lies on both planes, nearest the origin, and the direction in both.
    const plane3<double> a(P3d(1, 2, -1), 3.0), b(P3d(-2, 0.5, 4), -1.0);
    planePlaneIntersection(a, b, point, direction, result);
    ASSERT_EQ(result, 1);
    EXPECT_NEAR(a.distanceTo(point), 0.0, 1e-14);
    EXPECT_NEAR(b.distanceTo(point), 0.0, 1e-14);
    EXPECT_NEAR(point.dot(direction), 0.0, 1e-14);
    EXPECT_NEAR(direction.length(), 1.0, 1e-15);
    EXPECT_NEAR(direction.dot(a.normal), 0.0, 1e-15);
    EXPECT_NEAR(direction.dot(b.normal), 0.0, 1e-15);

    struct Case
    {
        const char* name;
        plane3<double> a, b;
    } parallel[] = {
        {"parallel", plane3<double>(P3d(0, 0, 1), 1.0), plane3<double>(P3d(0, 0, -3), 6.0)},
        {"coincident", plane3<double>(P3d(1, 1, 0), 1.0), plane3<double>(P3d(2, 2, 0), 2.0)},
        {"zero normal", plane3<double>(P3d(0, 0, 0), 0.0), plane3<double>(P3d(0, 1, 0), 1.0)},
    };
    for (const Case& c : parallel)
    {
        P3d p(7, 7, 7), d(8, 8, 8);
        result = -1;
        planePlaneIntersection(c.a, c.b, p, d, result);
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(p, P3d(7, 7, 7)) << c.name;
        EXPECT_EQ(d, P3d(8, 8, 8)) << c.name;
    }
}
