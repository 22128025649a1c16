// Pick rays, unprojection, the closest point between a line and a ray, and the sorted hit test.
#include "manipulatorFixtures.h"

#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

using RIR::MATH::line3;
using RIR::MATH::matrix4;
using RIR::MATH::ray3;
using RIR::MESH::EDITING::editMeshNode;
using RIR::RENDERING::RENDERSTATE::viewportstate;
using roveze_test::loggingManipulator;
namespace MANIP = RIR::MESH::EDITING::MANIPULATOR;
using P3 = RIR::MATH::point3<float>;
using M4 = matrix4<float>;

namespace
{

ray3<float> rayOf(const P3& origin, const P3& direction)
{
    ray3<float> r;
    r.origin = origin;
    r.direction = direction;
    return r;
}

// Reports one hit at a fixed distance along +z from the origin.
class fixedHitWidget : public MANIP::manipulatorWidget
{
public:
    explicit fixedHitWidget(float distance) : distance(distance) {}
    void intersectRay(const ray3<float>&, std::vector<MANIP::hitPoint>& hits) override
    {
        hits.emplace_back(this, int(distance), P3(0, 0, distance), 0);
    }
    float distance;
};

// A square of side 2 in the plane z = depth facing -z.
void makeSquare(editMeshNode& n, float depth)
{
    n.addVertex(-1, -1, depth);
    n.addVertex(1, -1, depth);
    n.addVertex(1, 1, depth);
    n.addVertex(-1, 1, depth);
    n.addTriFace(0, 1, 2);
    n.addTriFace(0, 2, 3);
    n.checkState();
}

} // namespace

TEST(manipulatorPicking, theCentreOfAnEvenViewportLooksAlongTheViewingAxis)
{
    loggingManipulator m;
    const viewportstate viewport(7, 9, 640, 480, false, viewportstate::VIEWPORT_AS_DEFINED);
    RIR::RENDERING::cameraState camera;
    camera.initViewMatrix(M4().setTranslate(0.0f, 0.0f, 5.0f));
    camera.initProjectionMatrix(M4().getPerspectiveLHDeg(45.0f, 640.0f / 480.0f, 0.5f, 100.0f));
    RIR::RENDERING::transformState world;
    P3 origin(9, 9, 9), direction(9, 9, 9);
    m.manipPickRay(320, 240, viewport, camera, world, origin, direction);
    EXPECT_LT(RIR::MATH::maxDifference(direction, P3(0, 0, 1)), 1e-5f) << direction;
    EXPECT_NEAR(origin.x, 0.0f, 1e-5f) << "the viewport origin is not subtracted";
    EXPECT_NEAR(origin.y, 0.0f, 1e-5f);
    EXPECT_LT(origin.z, -4.0f) << "starts in front of the eye at z = -5";
}

TEST(manipulatorPicking, aProjectionWhoseUnprojectedWIsZeroLeavesThePointUndivided)
{
    loggingManipulator m;
    const viewportstate viewport(0, 0, 100, 50, false, viewportstate::VIEWPORT_AS_DEFINED);
    // The inverse takes the normalised centre at depth 0.5, (0, 0, 0, 1), to (1, 2, 4, 0).
    M4 inverse;
    inverse(2, 2) = 0.0f;
    inverse(2, 3) = 1.0f;
    inverse(3, 0) = 1.0f;
    inverse(3, 1) = 2.0f;
    inverse(3, 2) = 4.0f;
    inverse(3, 3) = 0.0f;
    RIR::RENDERING::cameraState camera;
    camera.initProjectionMatrix(inverse.getInverse());
    RIR::RENDERING::transformState world;
    P3 out;
    m.manipUnproject(world, camera, viewport, P3(50, 25, 0.5f), out);
    EXPECT_LT(RIR::MATH::maxDifference(out, P3(1, 2, 4)), 1e-5f) << out;
}

TEST(manipulatorPicking, projectAndUnprojectUseTheStatesOfTheLastDraw)
{
    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext context(&render, nullptr);
    render.setViewportState(viewportstate(0, 0, 200, 100, false, viewportstate::VIEWPORT_AS_DEFINED));
    render.setCameraState(M4().getPerspectiveLHDeg(60.0f, 2.0f, 1.0f, 50.0f), M4().setTranslate(0, 0, 10));
    loggingManipulator m;
    m.visible.setValue(false);
    m.render(&context);
    EXPECT_EQ(m.getCurrentViewportState().pixelWidth.cV(), 200) << "captured while hidden too";
    P3 window, back;
    m.projectPoint(P3(1, 2, 3), window);
    m.unProjectPoint(window, back);
    EXPECT_LT(RIR::MATH::maxDifference(back, P3(1, 2, 3)), 1e-4f) << back;
}

TEST(manipulatorPicking, closestPointOfALineToARay)
{
    MANIP::manipulatorWidget w;
    line3<float> xAxis;
    xAxis.origin = P3(0, 0, 0);
    xAxis.direction = P3(1, 0, 0);
    const struct
    {
        P3 origin, direction;
        bool found;
        float t;
    } cases[] = {
        {P3(5, 0, 10), P3(0, 0, -1), true, 5.0f},
        {P3(5, 0, 10), P3(0, 0, 1), true, 0.0f},
        {P3(5, 0, 10), P3(1, 0, 0), false, -7.0f},
        {P3(-2, 3, 1), P3(0, -2, 0), true, -2.0f},
    };
    for (const auto& c : cases)
    {
        float t = -7.0f;
        P3 point(-7, -7, -7);
        EXPECT_EQ(w.closestPointToRay(xAxis, rayOf(c.origin, c.direction), t), c.found) << c.origin;
        EXPECT_FLOAT_EQ(t, c.t) << c.origin;
        EXPECT_EQ(w.closestPointToRay(xAxis, rayOf(c.origin, c.direction), point), c.found);
        EXPECT_EQ(point, c.found ? P3(c.t, 0, 0) : P3(-7, -7, -7));
    }
}

TEST(manipulatorPicking, hitsOfChildrenAndAuxiliaryMeshesComeInOneListNearestFirst)
{
    loggingManipulator m;
    fixedHitWidget far(3.0f), near(1.0f);
    m.addManipulatorWidget(&far);
    m.addManipulatorWidget(&near);
    m.addManipulatorWidget(nullptr);
    EXPECT_EQ(m.getSlavesCount(), 2);
    editMeshNode square, clear;
    makeSquare(square, 2.0f);
    makeSquare(clear, 0.5f);
    clear.getMaterial().frontDiffuse.setValue(RIR::CORE::color(255, 255, 255, 0));
    m.auxMeshes = {&square, &clear, nullptr};
    const ray3<float> ray = rayOf(P3(0, 0, 0), P3(0, 0, 1));

    std::vector<MANIP::hitPoint> hits;
    m.intersectRay(ray, hits);
    EXPECT_TRUE(hits.empty()) << "nothing while not enabled";

    m.enabled.setValue(true);
    m.intersectRay(ray, hits);
    ASSERT_EQ(hits.size(), 3u) << "the transparent mesh is never hit";
    EXPECT_EQ(hits[0].node, &near);
    EXPECT_EQ(hits[1].node, &square);
    EXPECT_EQ(hits[1].operation, -1);
    EXPECT_EQ(hits[1].tag, 0);
    EXPECT_LT(RIR::MATH::maxDifference(hits[1].point, P3(0, 0, 2)), 1e-5f);
    EXPECT_EQ(hits[2].node, &far);

    square.setVisible(false);
    m.visible.setValue(false);
    hits.clear();
    m.intersectRay(ray, hits);
    EXPECT_TRUE(hits.empty()) << "nothing while hidden";
}

TEST(manipulatorPicking, hidingLowersHighlightedWithNotification)
{
    MANIP::manipulatorWidget w;
    int told = 0;
    struct counter
    {
        int* n;
        void onChange() { ++*n; }
    } c{&told};
    w.highlighted.registerEventOnChangeValue(RIR::SYSTEM::makeSharedDelegate<&counter::onChange>(&c));
    w.highlighted.V() = true;
    w.visible.setValue(false);
    EXPECT_FALSE(w.highlighted.cV());
    EXPECT_EQ(told, 1);
    w.visible.setValue(true);
    EXPECT_FALSE(w.highlighted.cV());
    EXPECT_EQ(told, 1);
}

TEST(manipulatorPicking, aHiddenWidgetDrawsNothingButStillUpdatesItsChildren)
{
    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext context(&render, nullptr);
    MANIP::manipulatorWidget parent;
    RIR::SG::node child;
    int updates = 0, renders = 0;
    struct counter
    {
        int* n;
        void onCall() { ++*n; }
    } u{&updates}, r{&renders};
    child.updateCallBack = RIR::SYSTEM::makeSharedDelegate<&counter::onCall>(&u);
    child.renderCallBack = RIR::SYSTEM::makeSharedDelegate<&counter::onCall>(&r);
    child.connect(&parent, false);
    parent.localTransform.initWorldMatrix(M4().setTranslate(1, 2, 3));
    parent.render(&context);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(parent.renderTransformState.world().cV(), M4().setTranslate(1, 2, 3));
    EXPECT_EQ(context.transformStack->size(), 1u) << "popped again";
    parent.visible.setValue(false);
    parent.render(&context);
    parent.update(&context, nullptr);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(updates, 1);
}
