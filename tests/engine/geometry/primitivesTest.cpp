#include "engine/geometry/axisAlignedBox3.h"
#include "engine/geometry/capsule3.h"
#include "engine/geometry/line3.h"
#include "engine/geometry/orientedBox3.h"
#include "engine/geometry/plane3.h"
#include "engine/geometry/planeTriangleIntersectionDescription.h"
#include "engine/geometry/ray3.h"
#include "engine/geometry/segment3.h"
#include "engine/geometry/sphere3.h"
#include "engine/math/matrix4.h"

#include <gtest/gtest.h>

using namespace RIR::MATH;
using P3 = point3<float>;

TEST(sphere3, emptyAndConstructed)
{
    const sphere3<float> e;
    EXPECT_EQ(e.type, 0);
    EXPECT_EQ(e.center, P3(0, 0, 0));
    EXPECT_EQ(e.radius, -1.0f);
    EXPECT_TRUE(e.isNull());

    const sphere3<float> s(P3(1, 2, 3), 0.0f);
    EXPECT_FALSE(s.isNull());
    sphere3<float> c;
    c = s;
    EXPECT_EQ(c.center, P3(1, 2, 3));
    EXPECT_EQ(c.radius, 0.0f);
    EXPECT_EQ(c.type, 0);
    const boundingVolume<float>& v = s;
    EXPECT_EQ(v.getCenter(), P3(1, 2, 3));
    EXPECT_TRUE(sphere3<int>().isNull());
}

TEST(orientedBox3, emptyBoxIsFullyInitialised)
{
    const orientedBox3<double> e;
    EXPECT_EQ(e.type, 2);
    EXPECT_TRUE(e.isNull());
    EXPECT_EQ(e.center, point3<double>(0, 0, 0));
    EXPECT_EQ(e.axis[0], point3<double>(1, 0, 0));
    EXPECT_EQ(e.axis[1], point3<double>(0, 1, 0));
    EXPECT_EQ(e.axis[2], point3<double>(0, 0, 1));
    for (double x : e.extent)
        EXPECT_EQ(x, -1.0);

    orientedBox3<double> b = e;
    b.extent[0] = b.extent[1] = b.extent[2] = 2;
    b.center(1, 1, 1);
    EXPECT_FALSE(b.isNull());
    const orientedBox3<double> c(b);
    EXPECT_EQ(c.center, point3<double>(1, 1, 1));
    EXPECT_EQ(c.extent[2], 2.0);
    EXPECT_EQ(c.getCenter(), point3<double>(1, 1, 1));
}

TEST(orientedBox3, transform)
{
    orientedBox3<float> b;
    b.center(1, 0, 0);
    b.extent[0] = 1;
    b.extent[1] = 2;
    b.extent[2] = 3;
    // Scale x by 2, rotate 90 degrees about z, then move by (0, 0, 5).
    const matrix4<float> m = matrix4<float>().getScale(2, 1, 1) * matrix4<float>().getRotateDeg(90, 0, 0, 1) *
                             matrix4<float>().getTranslate(0, 0, 5);
    b.transform(m);
    const P3 expectedCenter(0, 2, 5);
    const P3 expectedAxes[3] = {P3(0, 1, 0), P3(-1, 0, 0), P3(0, 0, 1)};
    const float expectedExtents[3] = {2, 2, 3};
    EXPECT_NEAR((b.center - expectedCenter).length(), 0.0f, 1e-6f);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR((b.axis[i] - expectedAxes[i]).length(), 0.0f, 1e-6f) << i;
        EXPECT_NEAR(b.extent[i], expectedExtents[i], 1e-6f) << i;
    }

    orientedBox3<float> e;
    e.transform(m);
    EXPECT_TRUE(e.isNull());
    EXPECT_EQ(e.center, P3(0, 0, 0));
    EXPECT_EQ(e.axis[0], P3(1, 0, 0));
}

TEST(segment3, fromEnds)
{
    const segment3<float> s(P3(1, 0, 0), P3(1, 0, 4));
    EXPECT_EQ(s.center, P3(1, 0, 2));
    EXPECT_EQ(s.direction, P3(0, 0, 1));
    EXPECT_EQ(s.halfLength, 2.0f);
    EXPECT_EQ(s.getStart(), P3(1, 0, 0));
    EXPECT_EQ(s.getEnd(), P3(1, 0, 4));

    const segment3<float> z(P3(3, 3, 3), P3(3, 3, 3));
    EXPECT_EQ(z.center, P3(3, 3, 3));
    EXPECT_EQ(z.direction, P3(0, 0, 0));
    EXPECT_EQ(z.halfLength, 0.0f);
}

TEST(capsule3, holdsSegmentAndRadius)
{
    const capsule3<float> c(segment3<float>(P3(0, 0, 0), P3(2, 0, 0)), 0.5f);
    EXPECT_EQ(c.segment.center, P3(1, 0, 0));
    EXPECT_EQ(c.radius, 0.5f);
}

TEST(line3, projectAndClosestPoint)
{
    const line3<float> l(P3(1, 1, 0), P3(1, 0, 0));
    EXPECT_EQ(l.project(P3(4, 7, 2)), 3.0f);
    EXPECT_EQ(l.project(P3(-1, 0, 0)), -2.0f);
    EXPECT_EQ(line3<float>::closestPointOnNormalizedLine(l, P3(4, 7, 2)), P3(4, 1, 0));
}

TEST(ray3, keepsItsDirectionAsGiven)
{
    const ray3<float> r(P3(1, 2, 3), P3(0, 0, 5));
    EXPECT_EQ(r.origin, P3(1, 2, 3));
    EXPECT_EQ(r.direction, P3(0, 0, 5));
}

TEST(planeTriangleIntersectionDescription, startsWithoutContact)
{
    const planeTriangleIntersectionDescription<float> d;
    EXPECT_EQ(d.kind, 0);
    EXPECT_EQ(d.count, 0u);
}

namespace
{

template <class A, class B> long offsetBetween(const A& from, const B& to)
{
    return reinterpret_cast<const char*>(&to) - reinterpret_cast<const char*>(&from);
}

} // namespace

TEST(primitives, fieldsLieInTheirStatedOrder)
{
    // Callers hand these values on as plain runs of floats.
    const plane3<float> plane;
    EXPECT_EQ(offsetBetween(plane, plane.normal), 0);
    EXPECT_EQ(offsetBetween(plane, plane.d), 12);
    EXPECT_EQ(sizeof(plane), 16u);
    const ray3<float> ray;
    EXPECT_EQ(offsetBetween(ray, ray.direction), 12);
    EXPECT_EQ(sizeof(ray), 24u);
    const line3<float> line;
    EXPECT_EQ(offsetBetween(line, line.direction), 12);
    EXPECT_EQ(sizeof(line), 24u);
    const segment3<float> segment;
    EXPECT_EQ(offsetBetween(segment, segment.direction), 12);
    EXPECT_EQ(offsetBetween(segment, segment.halfLength), 24);
    EXPECT_EQ(sizeof(segment), 28u);
    const capsule3<float> capsule;
    EXPECT_EQ(offsetBetween(capsule, capsule.segment), 0);
    EXPECT_EQ(offsetBetween(capsule, capsule.radius), 28);
    // The volumes: the kind tag, then the geometry in order.
    const sphere3<float> sphere;
    EXPECT_LT(offsetBetween(sphere, sphere.type), offsetBetween(sphere, sphere.center));
    EXPECT_EQ(offsetBetween(sphere.center, sphere.radius), 12);
    const axisAlignedBox3<float> box;
    EXPECT_LT(offsetBetween(box, box.type), offsetBetween(box, box.min));
    EXPECT_EQ(offsetBetween(box.min, box.max), 12);
    const orientedBox3<float> oriented;
    EXPECT_EQ(offsetBetween(oriented.center, oriented.axis[0]), 12);
    EXPECT_EQ(offsetBetween(oriented.center, oriented.extent[0]), 48);
}
