#include "engine/renderer/cameraStack.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "rendererTestSupport.h"
#include "sceneLog.h"
#include "tests/support/mathCompare.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using RIR::MATH::matrix4;
using RIR::MATH::point3;
using RIR::RENDERING::cameraStack;
using RIR::RENDERING::cameraState;
using RIR::RENDERING::transformStack;
using RIR::RENDERING::transformState;
using roveze_test::recordingRenderer;

namespace
{

// Row vectors: a point is translated by the last row.
const matrix4<float> moveX1(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1);
const matrix4<float> scale2(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
// moveX1 applied first, then scale2: (p + (1, 0, 0)) * 2.
const matrix4<float> moveThenScale(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 2, 0, 0, 1);
// scale2 applied first, then moveX1: p * 2 + (1, 0, 0).
const matrix4<float> scaleThenMove(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1);
// A quarter turn about z: x goes to y.
const matrix4<float> turnZ(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
// turnZ applied first, then moveX1, then scale2.
const matrix4<float> turnMoveScale(0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0, 1);

transformState relative(const matrix4<float>& world)
{
    transformState t;
    t.world().setValue(world);
    return t;
}

transformState absolute(const matrix4<float>& world)
{
    transformState t;
    t.initWorldMatrix(world);
    return t;
}

matrix4<float> topOf(const transformStack& s)
{
    matrix4<float> m(true);
    s.getCurrentTransformState(m);
    return m;
}

struct cameraTop
{
    matrix4<float> projection{true};
    matrix4<float> view{true};
};

cameraTop topOf(const cameraStack& s)
{
    cameraTop t;
    s.getCurrentCameraState(t.projection, t.view);
    return t;
}

} // namespace

TEST(matrixConvention, handComputedProductsApplyTheLeftMatrixFirst)
{
    EXPECT_EQ(moveX1 * scale2, moveThenScale);
    EXPECT_EQ(scale2 * moveX1, scaleThenMove);
    EXPECT_EQ(turnZ * moveX1 * scale2, turnMoveScale);
    EXPECT_EQ(point3<float>(1, 1, 1) * moveThenScale, point3<float>(4, 2, 2));
    EXPECT_EQ(point3<float>(1, 0, 0) * turnMoveScale, point3<float>(2, 2, 0));
}

TEST(transformStack, startsWithTheIdentityAndAnAbsoluteBottomState)
{
    recordingRenderer render;
    const transformStack stack(&render);
    EXPECT_EQ(stack.size(), 1u);
    EXPECT_EQ(topOf(stack), matrix4<float>::IDENTITY());
    EXPECT_TRUE(stack.getCurrentTransformState().isInitWorld());
    EXPECT_EQ(stack.getCurrentTransformState().world().cV(), matrix4<float>::IDENTITY());
    EXPECT_TRUE(render.calls().empty());
}

TEST(transformStack, relativeStatesAccumulateOnTheRightAndAbsoluteOnesReplace)
{
    recordingRenderer render;
    transformStack stack(&render);
    stack.pushTransformState(relative(moveX1), false);
    stack.pushTransformState(relative(scale2), false);
    EXPECT_EQ(topOf(stack), moveThenScale);

    // The top state's own matrix, not the accumulated one.
    matrix4<float> local(true);
    stack.getTopTransformState(local);
    EXPECT_EQ(local, scale2);
    EXPECT_FALSE(stack.getCurrentTransformState().isInitWorld());

    stack.pushTransformState(absolute(turnZ), false);
    EXPECT_EQ(topOf(stack), turnZ);
    stack.pushTransformState(relative(moveX1), false);
    EXPECT_EQ(topOf(stack), turnZ * moveX1);

    stack.popTransformState(false);
    stack.popTransformState(false);
    EXPECT_EQ(topOf(stack), moveThenScale);
    stack.popTransformState(false);
    EXPECT_EQ(topOf(stack), moveX1);
    EXPECT_TRUE(render.calls().empty());
}

TEST(transformStack, applySendsTheAccumulatedMatrixAndPopsSendTheOneBelow)
{
    recordingRenderer render;
    transformStack stack(&render);
    stack.pushTransformState(relative(moveX1), true);
    EXPECT_EQ(render.getCurrentTransformState().world().cV(), moveX1);
    stack.pushTransformState(relative(scale2), true);
    EXPECT_EQ(render.getCurrentTransformState().world().cV(), moveThenScale);
    stack.popTransformState(true);
    EXPECT_EQ(render.getCurrentTransformState().world().cV(), moveX1);
    stack.popTransformState(true);
    EXPECT_EQ(render.getCurrentTransformState().world().cV(), matrix4<float>::IDENTITY());
    // The bottom stays and is sent again.
    stack.popTransformState(true);
    EXPECT_EQ(stack.size(), 1u);
    EXPECT_EQ(render.count("setTransformState"), 5);
}

TEST(transformStack, holdsCopiesSoAPushedStateMayGo)
{
    recordingRenderer render;
    transformStack stack(&render);
    {
        auto temporary = std::make_unique<transformState>(absolute(scale2));
        stack.pushTransformState(*temporary, false);
    }
    matrix4<float> local(true);
    stack.getTopTransformState(local);
    EXPECT_EQ(local, scale2);
    EXPECT_TRUE(stack.getCurrentTransformState().isInitWorld());
    // Pushing the stack's own top again.
    stack.pushTransformState(stack.getCurrentTransformState(), false);
    EXPECT_EQ(topOf(stack), scale2);
}

TEST(transformStack, clearKeepsOnlyTheBottomAndSendsNothing)
{
    recordingRenderer render;
    transformStack stack(&render);
    for (int i = 0; i < 5; ++i)
        stack.pushTransformState(relative(scale2), false);
    stack.clear();
    EXPECT_EQ(stack.size(), 1u);
    EXPECT_EQ(topOf(stack), matrix4<float>::IDENTITY());
    EXPECT_TRUE(render.calls().empty());
}

TEST(transformState, productMultipliesTheWorldsAndKeepsThisFlag)
{
    const transformState product = absolute(moveX1) * relative(scale2);
    EXPECT_EQ(product.world().cV(), moveThenScale);
    EXPECT_TRUE(product.isInitWorld());
    EXPECT_FALSE((relative(scale2) * absolute(moveX1)).isInitWorld());
}

TEST(cameraStack, startsWithTheDefaultCameraAndIdentities)
{
    recordingRenderer render;
    const cameraStack stack(&render);
    EXPECT_EQ(stack.size(), 1u);
    const cameraTop top = topOf(stack);
    EXPECT_EQ(top.projection, matrix4<float>::IDENTITY());
    EXPECT_EQ(top.view, matrix4<float>::IDENTITY());
    ASSERT_NE(stack.getCurrentCameraState(), nullptr);
    EXPECT_TRUE(stack.getCurrentCameraState()->isInitView());
    EXPECT_TRUE(stack.getCurrentCameraState()->isInitProj());
    EXPECT_TRUE(render.calls().empty());
}

TEST(cameraStack, viewAndProjectionCombineEachByItsOwnFlag)
{
    recordingRenderer render;
    cameraStack stack(&render);
    cameraState outer;
    outer.view().setValue(moveX1);
    outer.proj().setValue(turnZ);
    stack.pushCameraState(&outer, false);
    EXPECT_EQ(topOf(stack).view, moveX1);
    EXPECT_EQ(topOf(stack).projection, turnZ);

    // Projection initialised, view not: the projection replaces, the view multiplies on.
    cameraState inner;
    inner.initProjectionMatrix(scale2);
    inner.view().setValue(scale2);
    stack.pushCameraState(&inner, true);
    EXPECT_EQ(topOf(stack).projection, scale2);
    EXPECT_EQ(topOf(stack).view, moveThenScale);
    EXPECT_EQ(render.getCurrentCameraState().proj().cV(), scale2);
    EXPECT_EQ(render.getCurrentCameraState().view().cV(), moveThenScale);
    EXPECT_EQ(stack.getCurrentCameraState(), &inner);

    matrix4<float> projection(true), view(true);
    stack.getTopCameraState(projection, view);
    EXPECT_EQ(projection, scale2);
    EXPECT_EQ(view, scale2);

    // The view initialised too: both replace.
    cameraState third;
    third.initViewMatrix(turnZ);
    third.proj().setValue(moveX1);
    stack.pushCameraState(&third, false);
    EXPECT_EQ(topOf(stack).view, turnZ);
    EXPECT_EQ(topOf(stack).projection, scale2 * moveX1);

    stack.popCameraState(false);
    stack.popCameraState(true);
    EXPECT_EQ(render.getCurrentCameraState().view().cV(), moveX1);
    EXPECT_EQ(render.getCurrentCameraState().proj().cV(), turnZ);
    EXPECT_EQ(render.count("setCameraState"), 2);
    stack.popCameraState(true);
    stack.popCameraState(true);
    EXPECT_EQ(stack.size(), 1u);
    EXPECT_EQ(render.getCurrentCameraState().view().cV(), matrix4<float>::IDENTITY());
}

TEST(cameraStack, aNullCameraRepeatsTheTopSoItsPopBalances)
{
    recordingRenderer render;
    cameraStack stack(&render);
    cameraState camera;
    camera.view().setValue(scale2);
    stack.pushCameraState(&camera, false);
    stack.pushCameraState(nullptr, true);
    EXPECT_TRUE(render.calls().empty());
    EXPECT_EQ(stack.getCurrentCameraState(), &camera);
    EXPECT_EQ(topOf(stack).view, scale2);
    stack.popCameraState(false);
    EXPECT_EQ(stack.getCurrentCameraState(), &camera);
}

TEST(cameraStack, clearKeepsOnlyTheDefaultCameraAndSendsNothing)
{
    recordingRenderer render;
    cameraStack stack(&render);
    const cameraState* bottom = stack.getCurrentCameraState();
    cameraState camera;
    stack.pushCameraState(&camera, false);
    stack.pushCameraState(&camera, false);
    stack.clear();
    EXPECT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.getCurrentCameraState(), bottom);
    EXPECT_TRUE(render.calls().empty());
}

TEST(cameraState, productMultipliesViewsAndProjections)
{
    cameraState a, b;
    a.initViewMatrix(moveX1);
    a.proj().setValue(scale2);
    b.view().setValue(scale2);
    b.proj().setValue(moveX1);
    const cameraState product = a * b;
    EXPECT_EQ(product.view().cV(), moveThenScale);
    EXPECT_EQ(product.proj().cV(), scaleThenMove);
    EXPECT_TRUE(product.isInitView());
    EXPECT_FALSE(product.isInitProj());
}

TEST(cameraState, orthographicProjectionBoxIsHundredTimesTheTangentOfTheWholeAngle)
{
    cameraState c;
    c.initProjectionMatrix(false, 45.0f, 2.0f, 1.0f, 50.0f);
    const matrix4<float> box = matrix4<float>().getOrthoLH(-200.0f, 200.0f, -100.0f, 100.0f, 1.0f, 50.0f);
    EXPECT_LT(RIR::MATH::maxDifference(c.proj().cV(), box), 1e-7);
    EXPECT_FALSE(c.isInitProjectionPerspective());
}

namespace
{

// A scene of cameras and transforms over a recording renderer; leaves record what they see.
struct viewScene
{
    roveze_test::sceneLog log;
    recordingRenderer render{&log};
    RIR::RENDERING::renderingContext context{&render, nullptr};
    RIR::SYSTEM::updateContext update;

    struct seen
    {
        matrix4<float> world, projection, view;
    };
    // What the stacks hold while a leaf runs.
    seen stacks() const
    {
        seen s;
        context.transformStack->getCurrentTransformState(s.world);
        context.cameraStack->getCurrentCameraState(s.projection, s.view);
        return s;
    }
};

} // namespace

TEST(viewNodes, nestedTransformsAndCamerasDrawWithTheAccumulatedMatrices)
{
    //  camera (view moveX1, projection turnZ)
    //    transform turnZ
    //      transform moveX1
    //        camera (view scale2, projection scale2 absolute)
    //          transform scale2
    //            deep
    //        middle
    //    top
    viewScene s;
    cameraState camera, innerCamera;
    camera.view().setValue(moveX1);
    camera.proj().setValue(turnZ);
    innerCamera.view().setValue(scale2);
    innerCamera.initProjectionMatrix(scale2);
    transformState turn = relative(turnZ), move = relative(moveX1), scale = relative(scale2);
    roveze_test::loggingNode deep(&s.log, "deep"), middle(&s.log, "middle"), top(&s.log, "top");
    roveze_test::linkUnder(camera, {&turn, &top});
    roveze_test::linkUnder(turn, {&move});
    roveze_test::linkUnder(move, {&innerCamera, &middle});
    roveze_test::linkUnder(innerCamera, {&scale});
    roveze_test::linkUnder(scale, {&deep});

    std::vector<viewScene::seen> seenInRender, seenByRenderer;
    auto look = [&]
    {
        seenInRender.push_back(s.stacks());
        seenByRenderer.push_back({s.render.getCurrentTransformState().world().cV(),
                                  s.render.getCurrentCameraState().proj().cV(),
                                  s.render.getCurrentCameraState().view().cV()});
    };
    deep.action = middle.action = top.action = look;
    camera.render(&s.context);

    ASSERT_EQ(seenInRender.size(), 3u);
    // deep: turn, move, scale; the inner camera's projection replaces, its view multiplies on.
    EXPECT_EQ(seenInRender[0].world, turnMoveScale);
    EXPECT_EQ(seenInRender[0].projection, scale2);
    EXPECT_EQ(seenInRender[0].view, moveThenScale);
    // middle: turn, move, under the outer camera only.
    EXPECT_EQ(seenInRender[1].world, turnZ * moveX1);
    EXPECT_EQ(seenInRender[1].projection, turnZ);
    EXPECT_EQ(seenInRender[1].view, moveX1);
    // top: no transform.
    EXPECT_EQ(seenInRender[2].world, matrix4<float>::IDENTITY());
    EXPECT_EQ(seenInRender[2].view, moveX1);
    for (std::size_t i = 0; i < seenInRender.size(); ++i)
    {
        EXPECT_EQ(seenByRenderer[i].world, seenInRender[i].world) << i;
        EXPECT_EQ(seenByRenderer[i].projection, seenInRender[i].projection) << i;
        EXPECT_EQ(seenByRenderer[i].view, seenInRender[i].view) << i;
    }
    EXPECT_EQ(s.context.transformStack->size(), 1u);
    EXPECT_EQ(s.context.cameraStack->size(), 1u);
    EXPECT_EQ(s.render.getCurrentTransformState().world().cV(), matrix4<float>::IDENTITY());
    EXPECT_EQ(s.render.getCurrentCameraState().view().cV(), matrix4<float>::IDENTITY());
    EXPECT_EQ(s.log, (roveze_test::sceneLog{
                         "setCameraState", "setTransformState", "setTransformState", "setCameraState",
                         "setTransformState", "r:deep", "setTransformState", "setCameraState", "r:middle",
                         "setTransformState", "setTransformState", "r:top", "setCameraState"}));
}

namespace
{

// Records what the stacks hold when its node is updated.
struct updateProbe
{
    void onUpdate(RIR::RENDERING::renderingContext*, RIR::SYSTEM::updateContext*)
    {
        seen.push_back(scene->stacks());
    }
    viewScene* scene;
    std::vector<viewScene::seen> seen;
};

} // namespace

TEST(viewNodes, theUpdateTraversalAccumulatesWithoutTellingTheRenderer)
{
    viewScene s;
    cameraState camera;
    camera.initViewMatrix(scale2);
    transformState move = relative(moveX1), scale = relative(scale2);
    roveze_test::loggingNode leaf(&s.log, "leaf");
    roveze_test::linkUnder(camera, {&move});
    roveze_test::linkUnder(move, {&scale});
    roveze_test::linkUnder(scale, {&leaf});
    updateProbe probe{&s, {}};
    leaf.updateCallBack = RIR::SYSTEM::makeSharedDelegate<&updateProbe::onUpdate>(&probe);

    camera.update(&s.context, &s.update);
    EXPECT_EQ(s.log, roveze_test::sceneLog{"u:leaf"});
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0].world, moveThenScale);
    EXPECT_EQ(probe.seen[0].view, scale2);
    EXPECT_EQ(s.context.transformStack->size(), 1u);
    EXPECT_EQ(s.context.cameraStack->size(), 1u);
}

TEST(viewNodes, discardingTheContextEmptiesTheStacksToTheirBottom)
{
    recordingRenderer render;
    RIR::RENDERING::renderingContext context(&render, nullptr);
    cameraState camera;
    context.cameraStack->pushCameraState(&camera, true);
    context.transformStack->pushTransformState(relative(scale2), true);
    context.transformStack->pushTransformState(relative(scale2), true);
    render.calls().clear();
    context.discard();
    EXPECT_EQ(context.transformStack->size(), 1u);
    EXPECT_EQ(context.cameraStack->size(), 1u);
    EXPECT_NE(context.cameraStack->getCurrentCameraState(), &camera);
    EXPECT_TRUE(render.calls().empty());
}
