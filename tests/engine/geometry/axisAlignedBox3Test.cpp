#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/matrix4.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MATH::axisAlignedBox3;
using RIR::MATH::boundingVolume;
using RIR::MATH::matrix4;
using RIR::MATH::point3;
using Box = axisAlignedBox3<float>;
using P3 = point3<float>;

TEST(axisAlignedBox3, defaultBoxIsTheEmptyBox)
{
    const Box b;
    EXPECT_EQ(b.type, 1);
    EXPECT_EQ(b.min, P3(1, 1, 1));
    EXPECT_EQ(b.max, P3(-1, -1, -1));
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(axisAlignedBox3<int>().isNull());
    EXPECT_TRUE(axisAlignedBox3<double>().isNull());
}

TEST(axisAlignedBox3, isNullOnAnySingleAxis)
{
    EXPECT_FALSE(Box(P3(0, 0, 0), P3(0, 0, 0)).isNull());
    EXPECT_TRUE(Box(P3(0, 0, 1), P3(1, 1, 0)).isNull());
    EXPECT_TRUE(Box(P3(0, 2, 0), P3(1, 1, 1)).isNull());
    Box b(P3(0, 0, 0), P3(1, 1, 1));
    b.setNull();
    EXPECT_EQ(b, Box());
}

TEST(axisAlignedBox3, addPoints)
{
    Box b;
    b.add(P3(2, -3, 4));
    EXPECT_EQ(b.min, P3(2, -3, 4));
    EXPECT_EQ(b.max, P3(2, -3, 4));
    EXPECT_FALSE(b.isNull());
    b.add(P3(-1, 5, 4));
    b.add(P3(0, 0, 7));
    EXPECT_EQ(b.min, P3(-1, -3, 4));
    EXPECT_EQ(b.max, P3(2, 5, 7));
}

TEST(axisAlignedBox3, addingTheOriginToAnEmptyBoxIsNotTheCanonicalCorners)
{
    // The first point replaces both corners, even one inside (-1..1).
    Box b;
    b.add(P3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(b.min, P3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(b.max, P3(0.5f, 0.5f, 0.5f));
}

TEST(axisAlignedBox3, addBoxes)
{
    const Box a(P3(0, 0, 0), P3(1, 1, 1));
    const Box c(P3(-2, 0.5f, 0), P3(0.5f, 3, 0.5f));

    Box u = a;
    u.add(c);
    EXPECT_EQ(u, Box(P3(-2, 0, 0), P3(1, 3, 1)));

    Box empty;
    empty.add(a);
    EXPECT_EQ(empty, a);

    // An empty box added to a non-empty one leaves it as it was.
    Box kept = a;
    kept.add(Box());
    EXPECT_EQ(kept, a);

    Box bothEmpty;
    bothEmpty.add(Box());
    EXPECT_TRUE(bothEmpty.isNull());
}

TEST(axisAlignedBox3, measures)
{
    const Box b(P3(1, 2, 3), P3(4, 6, 15));
    EXPECT_EQ(b.getCenter(), P3(2.5f, 4, 9));
    EXPECT_FLOAT_EQ(b.diag(), 13.0f);
    EXPECT_FLOAT_EQ(b.getRadius(), 6.5f);
    EXPECT_EQ(b.dimX(), 3.0f);
    EXPECT_EQ(b.dimY(), 4.0f);
    EXPECT_EQ(b.dimZ(), 12.0f);

    const axisAlignedBox3<int> bi(point3<int>(0, 0, 0), point3<int>(4, 6, 2));
    EXPECT_EQ(bi.getCenter(), point3<int>(2, 3, 1));
}

TEST(axisAlignedBox3, measuresOfAnEmptyBoxAreZero)
{
    const Box e;
    EXPECT_EQ(e.getCenter(), P3(0, 0, 0));
    EXPECT_EQ(e.diag(), 0.0f);
    EXPECT_EQ(e.getRadius(), 0.0f);
    EXPECT_EQ(e.dimX(), 0.0f);
    EXPECT_EQ(e.dimY(), 0.0f);
    EXPECT_EQ(e.dimZ(), 0.0f);
    // Also for an empty box that is not the canonical one.
    const Box skew(P3(0, 0, 5), P3(2, 2, 1));
    EXPECT_EQ(skew.getCenter(), P3(0, 0, 0));
    EXPECT_EQ(skew.diag(), 0.0f);
}

TEST(axisAlignedBox3, centerThroughTheBoundingVolumeInterface)
{
    const Box b(P3(0, 0, 0), P3(2, 4, 6));
    const boundingVolume<float>& v = b;
    EXPECT_EQ(v.type, boundingVolume<float>::AXIS_ALIGNED_BOX);
    EXPECT_EQ(v.getCenter(), P3(1, 2, 3));
}

TEST(axisAlignedBox3, verticesOrder)
{
    const Box b(P3(0, 10, 20), P3(1, 11, 21));
    P3 v[8];
    b.getVertices(v);
    const P3 expected[8] = {P3(0, 10, 20), P3(1, 10, 20), P3(0, 11, 20), P3(1, 11, 20),
                            P3(0, 10, 21), P3(1, 10, 21), P3(0, 11, 21), P3(1, 11, 21)};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(v[i], expected[i]) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v[i].z, b.min.z);
}

TEST(axisAlignedBox3, equalityAndCopies)
{
    const Box a(P3(0, 0, 0), P3(1, 1, 1));
    Box b = a;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_EQ(b.type, 1);
    b.max.x = 2;
    EXPECT_TRUE(a != b);
    Box c;
    c = b;
    EXPECT_EQ(c, b);
    EXPECT_EQ(c.type, 1);
}

TEST(axisAlignedBox3, cornersWidenByScalar)
{
    Box b(P3(0, 0, 0), P3(1, 1, 1));
    b.min -= 0.5f;
    b.max += 0.5f;
    EXPECT_EQ(b, Box(P3(-0.5f, -0.5f, -0.5f), P3(1.5f, 1.5f, 1.5f)));
}

TEST(axisAlignedBox3, transformTranslateScaleRotate)
{
    const Box b(P3(0, 0, 0), P3(2, 1, 1));
    struct Case
    {
        matrix4<float> m;
        Box expected;
    } cases[] = {
        {matrix4<float>().getTranslate(1, 2, 3), Box(P3(1, 2, 3), P3(3, 3, 4))},
        {matrix4<float>().getScale(2, -1, 1), Box(P3(0, -1, 0), P3(4, 0, 1))},
        // 90 degrees about z takes x to y and y to -x.
        {matrix4<float>().getRotateDeg(90, 0, 0, 1), Box(P3(-1, 0, 0), P3(0, 2, 1))},
    };
    for (const Case& c : cases)
    {
        Box t = b;
        t.transform(c.m);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(t.min[i], c.expected.min[i], 1e-6f) << i;
            EXPECT_NEAR(t.max[i], c.expected.max[i], 1e-6f) << i;
        }
    }
}

TEST(axisAlignedBox3, transformIsTheBoxOfTheCarriedCorners)
{
    // A rotation by 45 degrees widens the box; a perspective-like matrix divides by w per corner.
    matrix4<double> m = matrix4<double>().getRotateDeg(45, 0, 0, 1) * matrix4<double>().getTranslate(1, 0, 0);
    m(2, 3) = 0.25; // w = 0.25 z + 1
    const axisAlignedBox3<double> b(point3<double>(0, 0, 1), point3<double>(1, 2, 3));
    axisAlignedBox3<double> t = b;
    t.transform(m);
    point3<double> corners[8];
    b.getVertices(corners);
    axisAlignedBox3<double> expected;
    for (const point3<double>& c : corners)
    {
        const double x = c.x * m(0, 0) + c.y * m(1, 0) + c.z * m(2, 0) + m(3, 0);
        const double y = c.x * m(0, 1) + c.y * m(1, 1) + c.z * m(2, 1) + m(3, 1);
        const double z = c.x * m(0, 2) + c.y * m(1, 2) + c.z * m(2, 2) + m(3, 2);
        const double w = c.x * m(0, 3) + c.y * m(1, 3) + c.z * m(2, 3) + m(3, 3);
        expected.add(point3<double>(x / w, y / w, z / w));
    }
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(t.min[i], expected.min[i], 1e-12) << i;
        EXPECT_NEAR(t.max[i], expected.max[i], 1e-12) << i;
    }
    EXPECT_GT(t.dimX(), b.dimX());
}

TEST(axisAlignedBox3, transformKeepsAnEmptyBoxEmpty)
{
    Box e;
    e.transform(matrix4<float>().getTranslate(5, 5, 5));
    EXPECT_TRUE(e.isNull());
    EXPECT_EQ(e, Box());
    Box r;
    r.transform(matrix4<float>().getRotateDeg(180, 0, 0, 1));
    EXPECT_TRUE(r.isNull());
}
