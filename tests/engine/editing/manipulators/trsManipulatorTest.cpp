// The translate, rotate and scale gizmo: before and after init, operation names, screen sizing, the
// normal axis, pressing and dragging handles, the trackball and the standard-output lines.
#include "engine/editing/manipulators/trsManipulator.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/viewportStates.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MATH::ray3;
namespace MANIP = RIR::MESH::EDITING::MANIPULATOR;
using MANIP::trsManipulator;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;
using Q = RIR::MATH::quaternion<float>;

namespace
{

ray3<float> downAt(float x, float y = 0.0f)
{
    ray3<float> r;
    r.origin = P3(x, y, 10);
    r.direction = P3(0, 0, -1);
    return r;
}

struct changeCounter
{
    int count = 0;
    void onChange() { ++count; }
    void watch(RIR::SYSTEM::fieldBase& f)
    {
        f.registerEventOnChangeValue(RIR::SYSTEM::makeSharedDelegate<&changeCounter::onChange>(this));
    }
};

// A built, enabled gizmo at the origin; the widgets of the kinds not wanted switched off.
struct gizmo
{
    gizmo(bool translation, bool rotation, bool scale)
    {
        trs.init();
        trs.enabled.setValue(true);
        trs.enableTranslation(translation);
        trs.enableRotation(rotation);
        trs.enableScale(scale);
    }
    // The standard output of a press.
    std::string press(ray3<float> r)
    {
        testing::internal::CaptureStdout();
        trs.mouseDown(r);
        return testing::internal::GetCapturedStdout();
    }
    void drag(ray3<float> r) { trs.mouseDrag(r); }

    trsManipulator trs;
};

} // namespace

TEST(trsManipulator, beforeInitNothingButTheMembersIsTouched)
{
    trsManipulator trs;
    EXPECT_EQ(trs.getManipType(), "NULL_OPERATION");
    EXPECT_EQ(trs.transformMatrix, M4());
    EXPECT_LT(trs.rotationSphere.radius, 0.0f);
    trs.clearHighlight();
    trs.mouseUp();
    trs.enableScale(true);
    trs.enableTranslation(false);
    trs.enableMoveAlongNormal(true);
    EXPECT_TRUE(trs.isScaleEnabled());
    EXPECT_FALSE(trs.isTranslationEnabled());
    const P3 before = trs.axisLines[3].direction;
    trs.setNormalDirection(P3(0, 1, 0));
    EXPECT_EQ(trs.axisLines[3].direction, before);
    EXPECT_EQ(trs.normalArrow, nullptr);
    EXPECT_EQ(trs.getSlavesCount(), 0);
}

TEST(trsManipulator, operationNames)
{
    const struct
    {
        int code;
        const char* name;
    } cases[] = {{0, "NULL_OPERATION"}, {1, "TRANSL_X"},  {6, "TRANSL_YZ"},       {9, "SCALE_Z"},
                 {10, "ROT_X"},         {12, "ROT_Z"},    {14, "TRANSLATE_GLOBAL"}, {18, "TRANSL_N"},
                 {20, "ACTIVATE_SUBSURF"}, {-1, "UNDEFINED_TYPE"}, {21, "UNDEFINED_TYPE"}};
    trsManipulator trs;
    for (const auto& c : cases)
    {
        trs.currentOperation = c.code;
        EXPECT_EQ(trs.getManipType(), c.name) << c.code;
    }
}

TEST(trsManipulator, initBuildsTheHandlesAroundThePosition)
{
    trsManipulator trs;
    trs.position.setValue(P3(1, 2, 3));
    trs.init();
    for (int side = 0; side < 2; ++side)
        for (int axis = 0; axis < 3; ++axis)
        {
            ASSERT_NE(trs.scaleCubes[side][axis], nullptr);
            ASSERT_NE(trs.translationArrows[side][axis], nullptr);
            ASSERT_NE(trs.rotationArcs[side][axis], nullptr);
            ASSERT_NE(trs.axisLineWidgets[side][axis], nullptr);
            EXPECT_EQ(trs.scaleCubes[side][axis]->tag, side == 0 ? 1 : -1);
            EXPECT_EQ(trs.rotationArcs[side][axis]->axisLine, &trs.axisLines[axis]);
        }
    ASSERT_NE(trs.normalArrow, nullptr);
    EXPECT_EQ(trs.normalArrow->operation, 18);
    EXPECT_EQ(trs.getSlavesCount(), 7) << "three positive lines, three negative groups, the normal group";
    // The negative X arrow is the positive one mirrored.
    RIR::MESH::editMesh &positive = *trs.translationArrows[0][0]->shapeMesh,
                        &negative = *trs.translationArrows[1][0]->shapeMesh;
    positive.computeBBox();
    negative.computeBBox();
    EXPECT_NEAR(negative.getBBox().max.x, -positive.getBBox().min.x, 1e-5f);
    EXPECT_NEAR(negative.getBBox().min.y, positive.getBBox().min.y, 1e-5f);
    EXPECT_NEAR(trs.translationArrows[1][0]->box.center.x, -1.5f, 1e-6f);
    EXPECT_EQ(trs.axisLines[0].origin, P3(1, 2, 3));
    EXPECT_EQ(trs.axisLines[3].direction, P3(0.33f, 0.33f, 0.33f));
    EXPECT_EQ(trs.rotationSphere.center, P3(1, 2, 3));
    EXPECT_FLOAT_EQ(trs.rotationSphere.radius, 6.0f);
    EXPECT_EQ(trs.transformMatrix, M4().setTranslate(1, 2, 3));
    trs.position.setValue(P3(4, 5, 6));
    EXPECT_EQ(trs.transformMatrix, M4().setTranslate(4, 5, 6)) << "the matrix follows the position";

    changeCounter shown;
    for (MANIP::manipulatorArc* (&side)[3] : trs.rotationArcs)
        for (MANIP::manipulatorArc* ring : side)
            shown.watch(ring->visible);
    trs.enableRotation(true);
    EXPECT_EQ(shown.count, 0) << "already enabled";
    trs.enableRotation(false);
    EXPECT_EQ(shown.count, 6);
    EXPECT_FALSE(trs.rotationArcs[1][2]->visible.cV() || trs.rotationArcs[1][2]->pickable.cV());
}

TEST(trsManipulator, fortyFivePixelsSetTheGizmoScale)
{
    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext context(&render, nullptr);
    // Identity camera: 180 pixels span two units, so 45 pixels are half a unit.
    using RIR::RENDERING::RENDERSTATE::viewportstate;
    render.setViewportState(viewportstate(0, 0, 180, 180, false, viewportstate::VIEWPORT_AS_DEFINED));
    trsManipulator trs;
    trs.init();
    trs.position.setValue(P3(0.2f, 0.1f, 0.0f));
    trs.computeOptimalManipSize(&context);
    EXPECT_LT(RIR::MATH::maxDifference(trs.gizmoScale, P3(0.5f, 0.5f, 0.5f)), 1e-5f) << trs.gizmoScale;
    const float* m = trs.transformMatrix.getArray();
    for (int i : {0, 5, 10})
        EXPECT_NEAR(m[i], 0.5f, 1e-5f);
    EXPECT_NEAR(m[12], 0.2f, 1e-6f);
    EXPECT_NEAR(m[13], 0.1f, 1e-6f);
    EXPECT_NEAR(m[14], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);

    // The drawing area's place in the window does not change the size.
    context.x.setValue(300);
    trs.computeOptimalManipSize(&context);
    EXPECT_NEAR(trs.gizmoScale.x, 0.5f, 1e-5f);

    testing::internal::CaptureStdout();
    trs.render(&context);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NEAR(trs.screenSphere.radius, 6.0f, 1e-5f);
    EXPECT_NEAR(trs.gizmoScale.x, 0.5f, 1e-5f);
}

TEST(trsManipulator, theNormalDirectionReAimsTheNormalArrow)
{
    trsManipulator trs;
    trs.init();
    trs.setNormalDirection(P3(0, 1, 0));
    EXPECT_EQ(trs.axisLines[3].direction, P3(0, 1, 0));
    // The apex is the one vertex highest along Y, on the Y axis; the base lies below it.
    RIR::MESH::editMesh& cone = *trs.normalArrow->shapeMesh;
    unsigned apex = 0;
    float meanY = 0.0f;
    for (unsigned v = 0; v < cone.vn(); ++v)
    {
        meanY += cone.vPos(v).y / float(cone.vn());
        if (cone.vPos(v).y > cone.vPos(apex).y)
            apex = v;
    }
    EXPECT_NEAR(cone.vPos(apex).x, 0.0f, 1e-5f);
    EXPECT_NEAR(cone.vPos(apex).z, 0.0f, 1e-5f);
    EXPECT_GT(cone.vPos(apex).y, meanY + 0.2f);
    cone.computeBBox();
    EXPECT_LT(cone.getBBox().min.y, 0.0f) << "at the origin";
    EXPECT_GT(cone.getBBox().max.y, 0.0f);
    EXPECT_EQ(trs.normalArrow->box.center, P3(0, 0, 0));
}

TEST(trsManipulator, aDisabledGizmoHasNoHits)
{
    gizmo g(true, false, false);
    g.trs.enabled.setValue(false);
    g.trs.currentOperation = 5;
    std::vector<MANIP::hitPoint> hits;
    g.trs.intersectRay(downAt(1.5f), hits);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(g.trs.currentOperation, 5);
    g.trs.enabled.setValue(true);
    g.trs.intersectRay(downAt(1.5f), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(g.trs.currentOperation, 1);
}

TEST(trsManipulator, draggingAnAxisHandleMovesThePositionAlongIt)
{
    const struct
    {
        bool arrows, cubes;
        float grabbed;
        const char* printed;
        float across;
    } cases[] = {{true, false, 1.6f, "manip down TRANSL_X\n", -0.09f},
                 {true, false, 2.1f, "manip down TRANSL_X\n", -0.09f},
                 {false, true, 2.5f, "manip down SCALE_X\n", 0.0f}};
    for (const auto& c : cases)
    {
        gizmo g(c.arrows, false, c.cubes);
        EXPECT_EQ(g.press(downAt(c.grabbed, c.across)), c.printed);
        ASSERT_TRUE(g.trs.active);
        for (int side = 0; side < 2; ++side)
        {
            EXPECT_TRUE(g.trs.axisLineWidgets[side][0]->visible.cV());
            EXPECT_FALSE(g.trs.axisLineWidgets[side][1]->visible.cV());
            EXPECT_FALSE(g.trs.axisLineWidgets[side][2]->visible.cV());
        }
        EXPECT_FALSE(g.trs.normalArrow->visible.cV());
        g.drag(downAt(c.grabbed + 2.0f, c.across));
        EXPECT_LT(RIR::MATH::maxDifference(g.trs.position.cV(), P3(2, 0, 0)), 1e-5f) << c.grabbed;
        EXPECT_NEAR(g.trs.transformMatrix(3, 0), 2.0f, 1e-5f);
        EXPECT_EQ(g.trs.gizmoScale, P3(1, 1, 1)) << "a scale handle moves, it does not scale";
        ray3<float> parallel;
        parallel.origin = P3(0, 0, 0);
        parallel.direction = P3(1, 0, 0);
        g.drag(parallel);
        EXPECT_LT(RIR::MATH::maxDifference(g.trs.position.cV(), P3(2, 0, 0)), 1e-5f) << "no closest point";
        g.trs.mouseUp();
        EXPECT_FALSE(g.trs.active);
        EXPECT_EQ(g.trs.currentOperation, 0);
        for (int side = 0; side < 2; ++side)
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_TRUE(g.trs.axisLineWidgets[side][axis]->visible.cV());
        EXPECT_TRUE(g.trs.normalArrow->visible.cV());
        g.drag(downAt(9.0f));
        EXPECT_LT(RIR::MATH::maxDifference(g.trs.position.cV(), P3(2, 0, 0)), 1e-5f) << "released";
    }
}

TEST(trsManipulator, everyPressIsPrinted)
{
    gizmo g(true, true, true);
    EXPECT_EQ(g.press(downAt(40.0f)), "manip down NULL_OPERATION\n");
    EXPECT_EQ(g.trs.currentHit.node, nullptr);
    g.trs.enabled.setValue(false);
    EXPECT_EQ(g.press(downAt(1.5f)), "manip down NULL_OPERATION\n") << "disabled: no hit test";
}

TEST(trsManipulator, trackballQuaternions)
{
    trsManipulator trs;
    const RIR::MATH::sphere3<float> ball(P3(0, 0, 0), 6.0f);
    Q q(0, 0, 0, 0);
    trs.calcQuat(ball, P3(1, 2, 3), P3(1, 2, 3), 0, M4(), q);
    EXPECT_EQ(q, Q::IDENTITY());
    // Twelve apart on a sphere of radius 6: 2 asin(1), half a turn.
    trs.calcQuat(ball, P3(6, 0, 0), P3(6, 12, 0), 0, M4(), q);
    EXPECT_NEAR(q.w, 0.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(q.z), 1.0f, 1e-6f);
    // A quarter of that distance about Z only.
    trs.calcQuat(ball, P3(6, 0, 0), P3(0, 6, 3), 3, M4(), q);
    const float expected = float(std::cos(std::asin(std::sqrt(81.0) / 12.0)));
    EXPECT_NEAR(q.w, expected, 1e-5f);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
}

TEST(trsManipulator, aRotationStepEqualInOneCoordinateKeepsTheIdentity)
{
    trsManipulator trs;
    trs.screenSphere = RIR::MATH::sphere3<float>(P3(0, 0, 0), 1.0f);
    trs.rotationSphere = trs.screenSphere;
    trs.eyePoint = P3(0, 0, 10);
    changeCounter big;
    big.watch(trs.bigDrag);
    // The ray hits the sphere at (0, 0.5, 0.866).
    trs.previousHitPoint = P3(0, 0.2f, 0.3f);
    testing::internal::CaptureStdout();
    trs.calcRotation(downAt(0.0f, 0.5f), MANIP::ROTATION_FREE);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "HIT: Line hit sphere in 0.0000 0.5000 0.8660\n");
    EXPECT_EQ(trs.deltaRotation, Q::IDENTITY()) << "x is the same";
    EXPECT_LT(RIR::MATH::maxDifference(trs.previousHitPoint, P3(0, 0.5f, 0.8660254f)), 1e-5f);
    EXPECT_EQ(trs.dragPoint, trs.previousHitPoint);
    EXPECT_FALSE(trs.bigDrag.cV());
    EXPECT_EQ(big.count, 1);

    trs.previousHitPoint = P3(3, 3, 3);
    testing::internal::CaptureStdout();
    trs.calcRotation(downAt(0.0f, 0.5f), MANIP::ROTATION_FREE);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(trs.deltaRotation, Q::IDENTITY());
    EXPECT_TRUE(trs.bigDrag.cV());
    EXPECT_EQ(big.count, 2);
    EXPECT_EQ(trs.accumulatedRotation, trs.deltaRotation);
    M4 expected;
    trs.quatToMatrix(trs.accumulatedRotation, expected);
    EXPECT_EQ(trs.rotationMatrix, expected);

    // Outside the rim the point lies on the hyperbolic sheet.
    testing::internal::CaptureStdout();
    trs.calcHitPoint(downAt(0.0f, 3.0f), trs.eyePoint);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("HIT: Line hit hyperb in ", 0), 0u);
}

TEST(trsManipulator, theTwoPointRotationTracesOrientationAndMatrix)
{
    trsManipulator trs;
    trs.rotationSphere = RIR::MATH::sphere3<float>(P3(0, 0, 0), 6.0f);
    P3 from(6, 0, 0), to(6, 0, 0);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(trs.calcRotation(MANIP::ROTATION_FREE, from, to));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "( 1 0 0 0 )\nmatrix: 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n");
}
