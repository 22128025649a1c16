#include "engine/renderer/pickRayNode.h"
#include "engine/gui/guiControllerInterface.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputContext.h"
#include "rendererTestSupport.h"
#include "sceneLog.h"
#include "sceneWindow.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

using RIR::MATH::matrix4;
using RIR::MATH::point3;
using RIR::RENDERING::renderer;
using RIR::RENDERING::RENDERSTATE::viewportstate;
using RIR::SG::pickRayNode;
using namespace RIR::SYSTEM::INPUT;
using P3 = point3<float>;

namespace
{

// A window over a recording renderer whose current camera looks along +z from z = -4.
struct pickScene
{
    pickScene()
    {
        render.setCameraState(matrix4<float>().getPerspectiveLHDeg(50.0f, 1.5f, 0.5f, 30.0f),
                              matrix4<float>().setTranslate(0, 0, 4));
        render.setTransformState(matrix4<float>().setRotateDeg(15.0f, 0, 0, 1));
        useViewport(30, 20, 300, 200);
    }
    void useViewport(int x, int y, int width, int height)
    {
        render.setViewportState(
            viewportstate(x, y, width, height, false, viewportstate::VIEWPORT_AS_DEFINED));
    }
    // Through the GUI update, as the main loop hands out queued events.
    void send(EVENT_TYPE type, float x, float y)
    {
        window.queueMouseEvent(type, x, y);
        window.getGuiController()->update();
    }

    roveze_test::recordingRenderer render;
    roveze_test::sceneWindow window{&render};
};

const EVENT_TYPE followed[] = {EVENT_MOUSE_MOVE, EVENT_MOUSE_LEFT_DRAG, EVENT_MOUSE_MIDDLE_DRAG,
                               EVENT_MOUSE_RIGHT_DRAG};

} // namespace

TEST(pickRayNode, followsMouseMovesAndTheThreeDragsWithNotification)
{
    pickScene s;
    pickRayNode node(&s.window);
    for (int type = 0; type < EVENT_NONE; ++type)
    {
        const bool isFollowed =
            std::find(std::begin(followed), std::end(followed), type) != std::end(followed);
        EXPECT_EQ(s.window.getAbsoluteInputEventCallBacks(EVENT_TYPE(type)).size(), isFollowed ? 1u : 0u)
            << type;
    }
    EXPECT_EQ(node.enabled.cV(), true);
    EXPECT_EQ(node.rayOrigin.cV(), P3(0, 0, 0));
    EXPECT_EQ(node.rayDirection.cV(), P3(0, 0, 0));

    roveze_test::notificationCounter counter;
    const int& xChanges = counter.watch(node.mouseX);
    const int& yChanges = counter.watch(node.mouseY);
    float x = 10.5f;
    for (EVENT_TYPE type : followed)
    {
        s.send(type, x, 2 * x);
        EXPECT_EQ(node.mouseX.cV(), x) << type;
        EXPECT_EQ(node.mouseY.cV(), 2 * x) << type;
        x += 10.0f;
    }
    EXPECT_EQ(xChanges, 4);
    EXPECT_EQ(yChanges, 4);
    for (EVENT_TYPE other : {EVENT_MOUSE_LEFT_DOWN, EVENT_MOUSE_MOVE_PRESSED, EVENT_MOUSE_LEFT_DRAG_BEGIN})
        s.send(other, 1, 1);
    EXPECT_EQ(node.mouseX.cV(), 40.5f);
    EXPECT_EQ(xChanges, 4);
}

TEST(pickRayNode, eventsAfterTheNodeIsGoneDoNotReachIt)
{
    pickScene s;
    auto node = std::make_unique<pickRayNode>(&s.window);
    pickRayNode stays(&s.window);
    node.reset();
    for (EVENT_TYPE type : followed)
        EXPECT_EQ(s.window.getAbsoluteInputEventCallBacks(type).size(), 1u) << type;
    // A freed node reached here would be a use after free (the sanitizer build stops on it).
    s.send(EVENT_MOUSE_MOVE, 7, 8);
    EXPECT_EQ(stays.mouseX.cV(), 7.0f);
}

TEST(pickRayNode, rendersTheRayAtTheMouseLessTheViewportCornerWithoutNotifying)
{
    pickScene s;
    pickRayNode node(&s.window);
    s.send(EVENT_MOUSE_MOVE, 190.75f, 121.5f);
    roveze_test::sceneLog log;
    roveze_test::loggingNode child(&log, "child");
    P3 seenOrigin, seenDirection;
    child.action = [&]
    {
        seenOrigin = node.rayOrigin.cV();
        seenDirection = node.rayDirection.cV();
    };
    roveze_test::linkUnder(node, {&child});
    roveze_test::notificationCounter counter;
    const int& originChanges = counter.watch(node.rayOrigin);
    const int& directionChanges = counter.watch(node.rayDirection);

    node.render(s.window.getRenderingContext());

    // The mouse is truncated to (190, 121); the viewport starts at (30, 20).
    P3 origin, direction;
    ASSERT_TRUE(s.render.pickRay(160, 101, origin, direction));
    EXPECT_EQ(node.rayOrigin.cV(), origin);
    EXPECT_EQ(node.rayDirection.cV(), direction);
    EXPECT_NE(origin, P3(0, 0, 0));
    EXPECT_EQ(originChanges, 0);
    EXPECT_EQ(directionChanges, 0);
    // The children render after the ray is written, and read it.
    EXPECT_EQ(log, roveze_test::sceneLog{"r:child"});
    EXPECT_EQ(seenOrigin, origin);
    EXPECT_EQ(seenDirection, direction);
}

TEST(pickRayNode, aDisabledNodeOrAnEmptyViewportKeepsTheRayAndStillRendersTheChildren)
{
    struct Case
    {
        const char* name;
        bool enabled;
        int width, height;
    } cases[] = {
        {"disabled", false, 300, 200}, {"minimised window", true, 0, 0}, {"no height", true, 300, 0}};
    for (const Case& c : cases)
    {
        pickScene s;
        s.useViewport(0, 0, c.width, c.height);
        pickRayNode node(&s.window);
        node.enabled.setValue(c.enabled);
        node.rayOrigin.setValue(P3(1, 2, 3));
        node.rayDirection.setValue(P3(0, 1, 0));
        roveze_test::sceneLog log;
        roveze_test::loggingNode child(&log, "child");
        roveze_test::linkUnder(node, {&child});
        s.send(EVENT_MOUSE_MOVE, 50, 60);
        node.render(s.window.getRenderingContext());
        EXPECT_EQ(node.rayOrigin.cV(), P3(1, 2, 3)) << c.name;
        EXPECT_EQ(node.rayDirection.cV(), P3(0, 1, 0)) << c.name;
        EXPECT_EQ(log, roveze_test::sceneLog{"r:child"}) << c.name;
    }
}

TEST(pickRayNode, withoutAWindowOrARendererNothingIsRegisteredOrPicked)
{
    pickRayNode alone(nullptr);
    alone.rayOrigin.setValue(P3(1, 1, 1));
    roveze_test::contexts noRenderer;
    alone.render(&noRenderer.rendering);
    alone.render(nullptr);
    EXPECT_EQ(alone.rayOrigin.cV(), P3(1, 1, 1));
    inputEvent e(EVENT_MOUSE_MOVE, 3, 4, 0, 0, 0);
    alone.onMouseMove(&e);
    alone.onMouseMove(nullptr);
    EXPECT_EQ(alone.mouseX.cV(), 3.0f);
    EXPECT_EQ(alone.mouseY.cV(), 4.0f);
}
