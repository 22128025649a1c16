#include "engine/renderer/trackball.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::CAM::trackball;
using RIR::MATH::matrix4;
using RIR::MATH::maxDifference;
using RIR::MATH::plane3;
using RIR::MATH::point3;
using RIR::MATH::quaternion;
using RIR::MATH::ray3;
using RIR::MATH::sphere3;
using P3 = point3<float>;
using Q = quaternion<float>;

namespace
{

// The proper rotation taking x to z, y to x and z to y: a view along z becomes a view along y.
P3 turned(const P3& p)
{
    return P3(p.y, p.z, p.x);
}

ray3<float> rayTowards(const P3& origin, const P3& target)
{
    P3 d = target - origin;
    return ray3<float>(origin, d.normalize());
}

} // namespace

TEST(trackball, constructionAndResetGiveTheNeutralBall)
{
    trackball b;
    b.pan = P3(1, 2, 3);
    b.orientation = Q(0, 1, 0, 0);
    b.constraint = trackball::CONSTRAINT_AXIS;
    b.scale.setValue(4.0f);
    b.sphere = sphere3<float>(P3(1, 1, 1), 3.0f);
    b.reset();
    EXPECT_EQ(b.orientation, Q(1, 0, 0, 0));
    EXPECT_EQ(b.increment, Q(1, 0, 0, 0));
    EXPECT_EQ(b.constraint, trackball::CONSTRAINT_FREE);
    EXPECT_EQ(b.dragMode, trackball::DRAG_ROTATE);
    EXPECT_EQ(b.rotation, matrix4<float>());
    EXPECT_EQ(b.pan, P3(0, 0, 0));
    EXPECT_EQ(b.scale.cV(), 1.0f);
    EXPECT_EQ(b.sphere.center, P3(0, 0, 0));
    EXPECT_EQ(b.sphere.radius, 0.8f);
}

// Looking along y the helper axis v x (0, 1, 0) vanishes; the ball must still have its region, so every
// ray maps as it does when the same scene is looked at along z.
TEST(trackball, aViewAlongYMapsAsTheSameViewTurnedFromZ)
{
    trackball alongZ, alongY;
    for (trackball* b : {&alongZ, &alongY})
        b->sphere = sphere3<float>(P3(0, 0, 0), 1.0f);
    const P3 eyeZ(0, 0, 6);
    int onBall = 0, onSheet = 0;
    for (float ox = -2.0f; ox <= 2.0f; ox += 0.25f)
        for (float oy = -2.0f; oy <= 2.0f; oy += 0.5f)
        {
            const ray3<float> rz = rayTowards(eyeZ, P3(ox, oy, 0));
            const ray3<float> ry(turned(rz.origin), turned(rz.direction));
            const P3 pz = alongZ.projectOnSphere(rz, eyeZ);
            const P3 py = alongY.projectOnSphere(ry, turned(eyeZ));
            ASSERT_LT(maxDifference(py, turned(pz)), 1e-5) << ox << " " << oy << " " << py << " " << pz;
            (std::fabs(pz.length() - 1.0f) < 1e-5f ? onBall : onSheet)++;
        }
    // Both regions were met: rays through the middle hit the ball, those far off the sheet.
    EXPECT_GT(onBall, 10);
    EXPECT_GT(onSheet, 10);
    const P3 top = alongY.projectOnSphere(ray3<float>(P3(0.1f, 6, 0.05f), P3(0, -1, 0)), P3(0, 6, 0));
    EXPECT_NEAR(top.length(), 1.0f, 1e-5f) << top;
    EXPECT_GT(top.y, 0.9f);
}

TEST(trackball, theBallShrinksWithTheZoomSoThatItKeepsItsSizeOnTheScreen)
{
    trackball b;
    b.sphere = sphere3<float>(P3(0, 0, 0), 1.0f);
    b.scale.setValue(2.0f);
    const P3 p = b.projectOnSphere(ray3<float>(P3(0.1f, 0.1f, 6), P3(0, 0, -1)), P3(0, 0, 6));
    EXPECT_NEAR(p.length(), 0.5f, 1e-6f);
    EXPECT_GT(p.z, 0.0f);
}

TEST(trackball, aDragStepToTheSamePointIsTheIdentityAndOthersTurnByTheChord)
{
    trackball b;
    b.sphere = sphere3<float>(P3(0, 0, 0), 1.0f);
    b.nearCorner = P3(0, 0, 6);
    b.ray = rayTowards(P3(0, 0, 6), P3(0.2f, 0.1f, 0));
    b.dragMode = trackball::DRAG_ROTATE;
    b.beginDrag(10, 20);
    EXPECT_EQ(b.dragStartX.cV(), 10);
    EXPECT_EQ(b.dragStartY.cV(), 20);
    const Q before(0.8f, 0.6f, 0.0f, 0.0f);
    b.orientation = before;
    b.moved.setValue(true);
    b.updateRotationDrag();
    EXPECT_EQ(b.increment, Q(1, 0, 0, 0));
    EXPECT_FALSE(b.moved.cV());
    // Only the rescaling by the squared norm (here 1).
    EXPECT_LT(maxDifference(b.orientation, before), 1e-6);

    b.orientation = Q(1, 0, 0, 0);
    const P3 from = b.startPoint;
    b.ray = rayTowards(P3(0, 0, 6), P3(-0.3f, 0.25f, 0));
    b.updateRotationDrag();
    const P3 to = b.currentPoint;
    EXPECT_EQ(to, b.startPoint);
    // The step turns the start point onto the new one about the centre: angle 2 asin(chord / 2r).
    const float angle = 2.0f * std::asin((to - from).length() / 2.0f);
    EXPECT_NEAR(2.0f * std::acos(b.increment.w), angle, 1e-4f);
    const P3 turnedFrom = from * b.rotation;
    EXPECT_LT(maxDifference(turnedFrom, to), 1e-4) << turnedFrom << " " << to;
}

TEST(trackball, constrainedStepsTurnAboutTheAxisAndLockedStepsNotAtAll)
{
    trackball b;
    b.sphere = sphere3<float>(P3(0, 0, 0), 1.0f);
    const P3 from(0.3f, 0.2f, 0.93f), to(-0.2f, 0.4f, 0.89f);
    Q q(7, 7, 7, 7);
    b.computeRotation(b.sphere, from, to, trackball::CONSTRAINT_LOCKED, b.rotation, 1.0f, q);
    EXPECT_EQ(q, Q(7, 7, 7, 7));
    b.computeRotation(b.sphere, from, to, trackball::CONSTRAINT_Y, b.rotation, 1.0f, q);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
    EXPECT_GT(std::fabs(q.y), 0.01f);
    // The axis is carried by the current rotation: y turned a quarter about z is -x or x.
    const matrix4<float> quarter = matrix4<float>().setRotateDeg(90.0f, 0, 0, 1);
    b.computeRotation(b.sphere, from, to, trackball::CONSTRAINT_Y, quarter, 1.0f, q);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
    EXPECT_GT(std::fabs(q.x), 0.01f);
    // Points that differ only along the axis leave nothing to turn about: no turn, not a scaled one.
    b.computeRotation(b.sphere, P3(0.6f, 0.0f, 0.8f), P3(0.6f, 0.5f, 0.8f), trackball::CONSTRAINT_Y, b.rotation,
                      1.0f, q);
    EXPECT_EQ(q, Q(1, 0, 0, 0));
}

TEST(trackball, quaternionArithmetic)
{
    const float h = std::sqrt(0.5f);
    Q q;
    trackball::axisAngleToQuaternion(P3(0, 0, 2), 2.0f * std::atan(1.0f), q);
    EXPECT_LT(maxDifference(q, Q(h, 0, 0, h)), 1e-6);
    matrix4<float> m;
    trackball::quaternionToMatrix(q, m);
    const matrix4<float> expected(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_LT(maxDifference(m, expected), 1e-6) << m;
    // b x a: a quarter about z after a quarter about x.
    const Q aboutX(h, h, 0, 0);
    Q c;
    trackball::composeRotation(q, aboutX, c);
    EXPECT_LT(maxDifference(c, aboutX * q), 1e-6);
    Q inPlace = aboutX;
    trackball::composeRotation(q, inPlace, inPlace);
    EXPECT_EQ(inPlace, c);
    // Divided by the squared norm, not the norm.
    Q twice(2, 0, 0, 0);
    trackball::normalizeQuaternion(twice);
    EXPECT_EQ(twice, Q(0.5f, 0, 0, 0));
    Q zero(0, 0, 0, 0);
    trackball::normalizeQuaternion(zero);
    EXPECT_EQ(zero, Q(0, 0, 0, 0));
}

TEST(trackball, linesMeetTheBallAndRaysThePanPlane)
{
    P3 first(9, 9, 9), second(9, 9, 9);
    const sphere3<float> ball(P3(0, 0, 0), 1.0f);
    EXPECT_FALSE(trackball::lineSphereIntersection(ray3<float>(P3(2, 0, 5), P3(0, 0, -1)), ball, first, second));
    EXPECT_EQ(first, P3(9, 9, 9));
    ASSERT_TRUE(trackball::lineSphereIntersection(ray3<float>(P3(0, 0, 5), P3(0, 0, -2)), ball, first, second));
    EXPECT_EQ(first, P3(0, 0, -1));
    EXPECT_EQ(second, P3(0, 0, 1));

    P3 hit(9, 9, 9);
    const plane3<float> p(P3(0, 0, 1), 2.0f);
    EXPECT_FALSE(trackball::rayIntersectPlane(ray3<float>(P3(0, 0, 0), P3(1, 0, 0)), p, hit));
    EXPECT_EQ(hit, P3(9, 9, 9));
    // Behind the origin too.
    ASSERT_TRUE(trackball::rayIntersectPlane(ray3<float>(P3(1, 1, 5), P3(0, 0, 1)), p, hit));
    EXPECT_EQ(hit, P3(1, 1, 2));
}

TEST(trackball, panStepsFollowTheMousePointOnThePlaneFacingTheView)
{
    trackball b;
    b.sphere = sphere3<float>(P3(0, 0, 1), 1.0f);
    b.viewDirection = P3(0, 0, 2);
    b.worldRay = ray3<float>(P3(0.5f, 0.5f, -5), P3(0, 0, 1));
    b.dragMode = trackball::DRAG_PAN;
    b.beginDrag(0, 0);
    EXPECT_EQ(b.panPlane.normal, P3(0, 0, 1));
    EXPECT_EQ(b.panPlane.d, 1.0f);
    EXPECT_EQ(b.panAnchor, P3(0.5f, 0.5f, 1));
    b.worldRay = ray3<float>(P3(1.5f, -0.5f, -5), P3(0, 0, 1));
    b.updatePanDrag();
    EXPECT_EQ(b.pan, P3(1, -1, 0));
    // A ray parallel to the plane changes nothing.
    b.worldRay = ray3<float>(P3(0, 0, 0), P3(1, 0, 0));
    b.updatePanDrag();
    EXPECT_EQ(b.pan, P3(1, -1, 0));
    EXPECT_EQ(b.panAnchor, P3(1.5f, -0.5f, 1));
}
