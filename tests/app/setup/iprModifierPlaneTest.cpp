#include "app/setup/iprModifier.h"

#include "tests/app/setup/iprFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using namespace ipr_test;
using RIR::MATH::matrix4;
using RIR::MATH::plane3;

point3<float> row(const matrix4<float>& m, int r)
{
    return point3<float>(m(r, 0), m(r, 1), m(r, 2));
}

float determinant3(const matrix4<float>& m)
{
    return row(m, 0) * row(m, 1).cross(row(m, 2));
}

void expectNear(const point3<float>& a, const point3<float>& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// The blade's frame: its axes scaled 18, 18 and the thickness, its z along the normal, a proper
// rotation for every normal (along -z too, where a cross product with z vanishes), moved to the origin.
TEST(iprModifierPlane, theBladeFrameIsAProperRotationScaledByTheBladeSize)
{
    struct row_
    {
        const char* what;
        point3<float> centreA, centreB;
        float thickness;
        point3<float> u, v, n;
    } rows[] = {
        {"teeth side by side along x", {3, 0, 0}, {-1, 0, 0}, 0.2f, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
        {"tooth A above tooth B", {0, 0, 2}, {0, 0, -2}, 0.5f, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"tooth A below tooth B", {0, 0, -2}, {0, 0, 2}, 0.5f, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
    };
    const point3<float> origin(1, 2, 3);
    for (const row_& r : rows)
    {
        plane3<float> plane;
        matrix4<float> frame;
        ASSERT_TRUE(computePlaneFrame(origin, r.centreA, r.centreB, IPR_BLADE_SIZE, r.thickness, plane, frame))
            << r.what;
        expectNear(plane.normal, r.n, r.what);
        EXPECT_NEAR(plane.distanceTo(origin), 0.0f, 1e-5f) << r.what;
        expectNear(row(frame, 0), r.u * 18.0f, r.what);
        expectNear(row(frame, 1), r.v * 18.0f, r.what);
        expectNear(row(frame, 2), r.n * r.thickness, r.what);
        EXPECT_NEAR(determinant3(frame), 18.0f * 18.0f * r.thickness, 1e-3f) << r.what;
        expectNear(row(frame, 3), origin, r.what);
        // The blade's centre lands on the origin, a point of its rim in the plane.
        expectNear(point3<float>(0, 0, 0) * frame, origin, r.what);
        EXPECT_NEAR(plane.distanceTo(point3<float>(0.5f, 0, 0) * frame), 0.0f, 1e-4f) << r.what;
    }
    plane3<float> plane(point3<float>(0, 1, 0), 7.0f);
    matrix4<float> frame = matrix4<float>::ZERO();
    EXPECT_FALSE(computePlaneFrame(origin, origin, origin, 18, 1, plane, frame));
    EXPECT_EQ(plane.d, 7.0f);
    EXPECT_EQ(frame, matrix4<float>::ZERO());
}

// The plane runs through the contact: the mean of the closest tenth of the point pairs, truncated, and at
// least one pair; its normal points from B's mean to A's.
TEST(iprModifierPlane, thePlaneRunsThroughTheClosestTenthOfThePairs)
{
    // Outline A: 25 points on x = 1, the first three at distances 0.1, 0.2 and 0.3 from outline B's points
    // on x = 0 (so two pairs give x = 0.075, three pairs 0.1), the rest far along x.
    std::vector<point3<float>> a, b;
    for (unsigned k = 0; k < 25; ++k)
    {
        const float z = float(k);
        a.push_back(point3<float>(k < 3 ? 0.1f * float(k + 1) : 5.0f + z, 0, z));
        b.push_back(point3<float>(0, 0, z));
    }
    struct row_
    {
        const char* what;
        std::vector<point3<float>> a, b;
        float contactX;
    } rows[] = {
        {"25 points use two pairs", a, b, 0.075f},
        {"five points still use one pair", {a.begin(), a.begin() + 5}, {b.begin(), b.begin() + 5}, 0.05f},
        {"outlines symmetric about x = 0", {{1, 0, 0}, {2, 0, 1}, {1, 0, 2}}, {{-1, 0, 0}, {-2, 0, 1}, {-1, 0, 2}},
         0.0f},
    };
    for (const row_& r : rows)
    {
        iprWorkRecord work;
        work.thickness = 0.2f;
        work.outlineA = outlineOf(r.a);
        work.outlineB = outlineOf(r.b);
        ASSERT_TRUE(computeToothPairPlane(work)) << r.what;
        EXPECT_GT(work.plane.normal.x, 0.7f) << r.what;
        const point3<float> contact = point3<float>(0, 0, 0) * work.bladeMatrix;
        EXPECT_NEAR(contact.x, r.contactX, 1e-5f) << r.what;
        EXPECT_NEAR(work.plane.distanceTo(contact), 0.0f, 1e-5f) << r.what;
        EXPECT_NEAR(row(work.bladeMatrix, 2).length(), 0.2f, 1e-6f) << r.what;
    }
}

// Symmetric box teeth placed by their matrices: the normal (1, 0, 0) through the contact at x = 0.
TEST(iprModifierPlane, symmetricOutlinesGiveTheNormalFromBToA)
{
    iprWorkRecord work;
    work.outlineA = rim(0.0f);
    work.outlineB = rim(0.0f);
    work.matrixA.setTranslate(1, 0, 0);
    work.matrixB.setTranslate(-1, 0, 0);
    ASSERT_TRUE(computeToothPairPlane(work));
    expectNear(work.plane.normal, point3<float>(1, 0, 0), "normal");
    EXPECT_NEAR(work.plane.d, 0.0f, 1e-5f);
}

// Without points there is no contact: no plane, and the frame as it was.
TEST(iprModifierPlane, anEmptyOutlineGivesNoPlane)
{
    const polylineDescriptor cases[][2] = {{polylineDescriptor(), rim(0)}, {rim(2), polylineDescriptor()}};
    for (const auto& c : cases)
    {
        iprWorkRecord work;
        work.plane = plane3<float>(point3<float>(1, 0, 0), 3.0f);
        work.bladeMatrix.setTranslate(4, 5, 6);
        const matrix4<float> before = work.bladeMatrix;
        work.outlineA = c[0];
        work.outlineB = c[1];
        EXPECT_FALSE(computeToothPairPlane(work));
        EXPECT_EQ(work.plane.normal, point3<float>(0, 0, 0));
        EXPECT_EQ(work.bladeMatrix, before);
    }
}

} // namespace
