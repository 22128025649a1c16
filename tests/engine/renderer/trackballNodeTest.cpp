#include "engine/renderer/trackballNode.h"
#include "engine/gui/guiController.h"
#include "engine/renderer/cameraStack.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/sgController.h"
#include "engine/renderer/viewportStates.h"
#include "engine/system/inputContext.h"
#include "engine/system/updateContext.h"
#include "sceneLog.h"
#include "sceneWindow.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

using RIR::CAM::trackball;
using RIR::CAM::trackballNode;
using RIR::MATH::matrix4;
using RIR::MATH::maxDifference;
using RIR::MATH::point3;
using RIR::MATH::quaternion;
using RIR::RENDERING::renderer;
using RIR::RENDERING::RENDERSTATE::viewportstate;
using namespace RIR::SYSTEM::INPUT;
using P3 = point3<float>;
using M4 = matrix4<float>;

namespace
{

const EVENT_TYPE registered[] = {EVENT_MOUSE_WHEEL,       EVENT_MOUSE_MOVE,         EVENT_MOUSE_LEFT_DRAG_BEGIN,
                                 EVENT_MOUSE_LEFT_DRAG,   EVENT_MOUSE_MIDDLE_DRAG_BEGIN, EVENT_MOUSE_MIDDLE_DRAG,
                                 EVENT_MOUSE_RIGHT_DRAG_BEGIN, EVENT_MOUSE_RIGHT_DRAG};

// A window over a recording renderer with a 300 x 200 viewport at (30, 20) and a trackball "cam" looking
// along +z at the origin from 5 units away.
struct trackballScene
{
    trackballScene()
    {
        window.getRenderingContext()->width.setValue(300);
        window.getRenderingContext()->height.setValue(200);
        render.setViewportState(viewportstate(30, 20, 300, 200, false, viewportstate::VIEWPORT_AS_DEFINED));
        cam = window.getSgController()->addTrackballNode("cam");
        cam->initViewMatrix(M4().setTranslate(0, 0, 5));
        cam->initProjectionMatrix(M4().getPerspectiveLHDeg(45.0f, 1.5f, 0.5f, 50.0f));
        cam->radius.V() = 1.0f;
    }
    RIR::GUI::guiController* gui() { return static_cast<RIR::GUI::guiController*>(window.getGuiController()); }
    void send(EVENT_TYPE type, float x, float y, float wheel = 0.0f)
    {
        window.getInputContext()->events.emplace_back(
            type, RIR::SYSTEM::sharedPointer<inputEvent>(new inputEvent(type, x, y, 0, 0, wheel)));
        window.getGuiController()->update();
    }
    // One update and one render of the node, as the window's traversals run it.
    void frame()
    {
        cam->update(window.getRenderingContext(), window.getUpdateContext());
        cam->render(window.getRenderingContext());
    }
    void hold(int key, bool down) { window.getInputContext()->keys[key].setValue(down); }
    std::size_t registrations(EVENT_TYPE type) { return gui()->getInputEventCallBacks(type).size(); }

    roveze_test::recordingRenderer render;
    roveze_test::sceneWindow window{&render, true};
    trackballNode* cam = nullptr;
};

const int SHIFT = 16, CONTROL = 17, ALT = 18;

} // namespace

static_assert(!std::is_copy_constructible<trackballNode>::value, "registered with its window by address");

TEST(trackballNode, theControllerMakesItWithTheWindowsContextsAndItsDefaults)
{
    trackballScene s;
    EXPECT_EQ(s.window.getSgController()->getTrackballNode("cam"), s.cam);
    EXPECT_EQ(s.cam->window, &s.window);
    EXPECT_EQ(s.cam->getRenderingContext(), s.window.getRenderingContext());
    for (EVENT_TYPE type : registered)
        EXPECT_EQ(s.registrations(type), 1u) << type;
    EXPECT_EQ(s.registrations(EVENT_MOUSE_LEFT_DRAG_END), 0u);
    EXPECT_EQ(s.cam->minScale.cV(), 1.17549435e-38f);
    EXPECT_EQ(s.cam->maxScale.cV(), 3.40282347e+38f);
    EXPECT_FALSE(s.cam->showManipulator.cV());
    EXPECT_TRUE(s.cam->enabled.cV());
    EXPECT_EQ(s.cam->manipulatorColor.cV().g, 255);
    EXPECT_EQ(s.cam->rotationCenter.cV(), P3(0, 0, 0));
    EXPECT_EQ(s.cam->getScaleFactor(), P3(1, 1, 1));
    EXPECT_EQ(s.cam->getRotationType(), RIR::CAM::ROTATION_FREE);
    ASSERT_NE(s.cam->getTrackball(), nullptr);
    EXPECT_EQ(s.cam->getTrackball()->sphere.radius, 0.8f);
    // The modifier fields follow the window's keys.
    s.hold(SHIFT, true);
    EXPECT_TRUE(s.cam->shiftKey.cV());
    EXPECT_FALSE(s.cam->ctrlKey.cV());
}

TEST(trackballNode, dragModesFollowTheBindingsAndTheHeldModifiers)
{
    using namespace RIR::CAM;
    const int rotate = trackball::DRAG_ROTATE, pan = trackball::DRAG_PAN, none = trackball::DRAG_NONE;
    const EVENT_TYPE begins[] = {EVENT_MOUSE_LEFT_DRAG_BEGIN, EVENT_MOUSE_MIDDLE_DRAG_BEGIN,
                                 EVENT_MOUSE_RIGHT_DRAG_BEGIN};
    struct
    {
        TRACKBALL_INPUT_EVENT rotateWith, panWith;
        int button, key; // key 0: no modifier
        int mode;
    } cases[] = {
        // The defaults: left rotates, Shift with left pans, nothing else starts a drag.
        {MOUSE_LEFT, MOUSE_LEFT_SHIFT, 0, 0, rotate},
        {MOUSE_LEFT, MOUSE_LEFT_SHIFT, 0, SHIFT, pan},
        {MOUSE_LEFT, MOUSE_LEFT_SHIFT, 0, CONTROL, none},
        {MOUSE_LEFT, MOUSE_LEFT_SHIFT, 0, ALT, none},
        {MOUSE_LEFT, MOUSE_LEFT_SHIFT, 1, 0, none},
        {MOUSE_LEFT, MOUSE_LEFT_SHIFT, 2, 0, none},
        {MOUSE_LEFT, MOUSE_LEFT_SHIFT, 1, SHIFT, none},
        // Left rotates, right pans; a modifier spoils either.
        {MOUSE_LEFT, MOUSE_RIGHT, 2, 0, pan},
        {MOUSE_LEFT, MOUSE_RIGHT, 2, SHIFT, none},
        {MOUSE_LEFT, MOUSE_RIGHT, 2, CONTROL, none},
        {MOUSE_LEFT, MOUSE_RIGHT, 2, ALT, none},
        {MOUSE_LEFT, MOUSE_RIGHT, 0, CONTROL, none},
        // One code for both: rotation wins.
        {MOUSE_RIGHT, MOUSE_RIGHT, 2, 0, rotate},
        {MOUSE_MIDDLE_CTRL, MOUSE_MIDDLE_CTRL, 1, CONTROL, rotate},
        // Control and Alt bindings.
        {MOUSE_LEFT, MOUSE_RIGHT_CTRL, 2, CONTROL, pan},
        {MOUSE_LEFT, MOUSE_MIDDLE_ALT, 1, ALT, pan},
        {MOUSE_LEFT_ALT, MOUSE_RIGHT, 0, ALT, rotate},
        {MOUSE_LEFT_ALT, MOUSE_RIGHT, 0, 0, none},
        {MOUSE_MIDDLE_SHIFT, MOUSE_RIGHT, 1, SHIFT, rotate},
        {MOUSE_RIGHT_CTRL, MOUSE_LEFT, 2, ALT, none},
    };
    int i = 0;
    for (const auto& c : cases)
    {
        trackballScene s;
        s.cam->rotateWith(c.rotateWith);
        s.cam->panWith(c.panWith);
        if (c.key)
            s.hold(c.key, true);
        s.cam->getTrackball()->dragMode = 1;
        s.send(begins[c.button], 40.5f, 60.25f);
        EXPECT_EQ(s.cam->getTrackball()->dragMode, c.mode) << "case " << i;
        EXPECT_EQ(s.cam->getTrackball()->dragStartX.cV(), 40) << "case " << i;
        EXPECT_EQ(s.cam->mouseX, 40.5f) << "case " << i;
        EXPECT_EQ(s.cam->mouseY, 60.25f) << "case " << i;
        ++i;
    }
    // Disabled: the drag begin is ignored.
    trackballScene s;
    s.cam->enabled.setValue(false);
    s.cam->getTrackball()->dragMode = 1;
    s.send(EVENT_MOUSE_LEFT_DRAG_BEGIN, 40, 60);
    s.send(EVENT_MOUSE_MOVE, 41, 61);
    EXPECT_EQ(s.cam->getTrackball()->dragMode, 1);
    EXPECT_EQ(s.cam->mouseX, 0.0f);
}

// Drag events that arrive between two frames see the rays of the last frame: only the first of them
// turns, the stored position is the last one; after the next frame the drag goes on.
TEST(trackballNode, dragStepsWorkWithTheRaysOfTheLastRender)
{
    trackballScene s;
    // The viewport starts at (30, 20): its centre is the window point (180, 120).
    s.send(EVENT_MOUSE_MOVE, 180, 120);
    s.frame();
    s.send(EVENT_MOUSE_LEFT_DRAG_BEGIN, 180, 120);
    const trackball& ball = *s.cam->getTrackball();
    // The middle of the view hits the front of the ball.
    EXPECT_NEAR(ball.startPoint.z, -1.0f, 1e-4f) << ball.startPoint;

    // Still the rays of the frame before the drag began: no turn.
    s.send(EVENT_MOUSE_LEFT_DRAG, 200, 120);
    EXPECT_EQ(ball.increment, quaternion<float>(1, 0, 0, 0));
    EXPECT_FALSE(ball.moved.cV());
    s.frame();
    // The first step after a frame turns; the next one before another frame does not.
    s.send(EVENT_MOUSE_LEFT_DRAG, 210, 125);
    EXPECT_NE(ball.increment, quaternion<float>(1, 0, 0, 0));
    EXPECT_NE(ball.orientation, quaternion<float>(1, 0, 0, 0));
    const quaternion<float> afterFirst = ball.orientation;
    s.send(EVENT_MOUSE_LEFT_DRAG, 215, 130);
    EXPECT_EQ(ball.increment, quaternion<float>(1, 0, 0, 0));
    EXPECT_LT(maxDifference(ball.orientation, afterFirst), 1e-6);
    EXPECT_EQ(s.cam->mouseX, 215.0f);
    EXPECT_EQ(s.cam->mouseY, 130.0f);

    s.frame();
    // The ray is the one under the last stored position, less the viewport corner.
    P3 origin, direction;
    ASSERT_TRUE(renderer::pickRay(185, 110, s.cam->getZoomPanMatrix(), s.cam->view().cV(), s.cam->proj().cV(),
                                  s.render.getCurrentViewportState(), origin, direction));
    EXPECT_LT(maxDifference(ball.ray.origin, origin), 1e-6);
    EXPECT_LT(maxDifference(ball.ray.direction, direction), 1e-6);
    ASSERT_TRUE(renderer::pickRay(185, 110, M4(), s.cam->view().cV(), s.cam->proj().cV(),
                                  s.render.getCurrentViewportState(), origin, direction));
    EXPECT_LT(maxDifference(ball.worldRay.direction, direction), 1e-6);
    EXPECT_LT(maxDifference(ball.viewDirection, P3(0, 0, 1)), 1e-6);
    s.send(EVENT_MOUSE_LEFT_DRAG, 220, 130);
    EXPECT_NE(ball.increment, quaternion<float>(1, 0, 0, 0));
    // Rotation type "none": drags change nothing.
    s.cam->setRotationType(RIR::CAM::ROTATION_NONE, P3(0, 1, 0));
    const quaternion<float> locked = ball.orientation;
    s.frame();
    s.send(EVENT_MOUSE_LEFT_DRAG, 250, 140);
    EXPECT_EQ(ball.increment, quaternion<float>(1, 0, 0, 0));
    EXPECT_LT(maxDifference(ball.orientation, locked), 1e-6);
}

// A window drawn inside another (the base step's half views) gets the mouse in its own coordinates while its
// viewport is given in the host's pixels, and no mouse move needs to come before a drag there.
TEST(trackballNode, aWindowInsideAnotherTakesTheMouseInItsOwnCoordinatesAndADragStartsUnderThePress)
{
    trackballScene s;
    s.window.getRenderingContext()->x.setValue(30);
    s.window.getRenderingContext()->y.setValue(20);
    s.frame();
    // The middle of the viewport, in the window's own coordinates, hits the front of the ball.
    s.send(EVENT_MOUSE_LEFT_DRAG_BEGIN, 150, 100);
    const trackball& ball = *s.cam->getTrackball();
    EXPECT_NEAR(ball.startPoint.x, 0.0f, 1e-4f) << ball.startPoint;
    EXPECT_NEAR(ball.startPoint.y, 0.0f, 1e-4f) << ball.startPoint;
    EXPECT_NEAR(ball.startPoint.z, -1.0f, 1e-4f) << ball.startPoint;
    P3 origin, direction;
    ASSERT_TRUE(renderer::pickRay(150, 100, s.cam->getZoomPanMatrix(), s.cam->view().cV(), s.cam->proj().cV(),
                                  s.render.getCurrentViewportState(), origin, direction));
    EXPECT_LT(maxDifference(ball.ray.origin, origin), 1e-6);
    EXPECT_LT(maxDifference(ball.ray.direction, direction), 1e-6);
}

TEST(trackballNode, theRotationZoomAndPanComposeTheCameraOfTheChildren)
{
    trackballScene s;
    const P3 k(0.5f, -0.25f, 1.0f);
    s.cam->rotationCenter.V() = k;
    s.cam->setScaleFactor(2.0f);
    trackball& ball = *s.cam->getTrackball();
    ball.pan = P3(0.1f, 0.2f, 0.3f);
    trackball::quaternionToMatrix(quaternion<float>(std::sqrt(0.5f), 0, std::sqrt(0.5f), 0), ball.rotation);
    roveze_test::sceneLog log;
    roveze_test::loggingNode child(&log, "child");
    M4 seenProjection, seenView;
    child.action = [&] { s.window.getRenderingContext()->cameraStack->getCurrentCameraState(seenProjection, seenView); };
    roveze_test::linkUnder(*s.cam, {&child});
    s.frame();

    const M4 zoomPan = M4().setTranslate(-k) * M4().setScale(2, 2, 2) * M4().setTranslate(k) *
                       M4().setTranslate(ball.pan);
    const M4 m = M4().setTranslate(-k) * ball.rotation * M4().setTranslate(k) * zoomPan;
    EXPECT_LT(maxDifference(s.cam->getZoomPanMatrix(), zoomPan), 1e-6);
    EXPECT_LT(maxDifference(s.cam->cameraTransform.world().cV(), m), 1e-6);
    EXPECT_EQ(s.cam->rotationMatrix.cV(), ball.rotation);
    EXPECT_EQ(s.cam->panMatrix.cV(), M4().setTranslate(ball.pan));
    EXPECT_EQ(s.cam->scaleMatrix.cV(), M4().setScale(2, 2, 2));
    EXPECT_EQ(ball.sphere.center, k);
    EXPECT_EQ(ball.sphere.radius, 1.0f);
    EXPECT_EQ(ball.viewportWidth.cV(), 300.0f);
    // The children render under the composed camera.
    EXPECT_LT(maxDifference(seenView, m * s.cam->view().cV()), 1e-6);
    EXPECT_EQ(seenProjection, s.cam->proj().cV());
    EXPECT_EQ(s.cam->getTrackedCamera().view().cV(), m * s.cam->view().cV());

    // An empty drawing area counts as 1 x 1.
    s.window.getRenderingContext()->width.setValue(0);
    s.cam->update(s.window.getRenderingContext(), s.window.getUpdateContext());
    EXPECT_EQ(ball.viewportWidth.cV(), 1.0f);
    EXPECT_EQ(ball.viewportHeight.cV(), 200.0f);
}

TEST(trackballNode, theWheelZoomsByPowersOfOnePointTwoWithinTheLimitsAndNotWhileAKeyIsHeld)
{
    struct
    {
        const char* name;
        float minimum, maximum;
        float steps;
        int key;
        bool enabled;
        float expected;
    } cases[] = {
        {"one step in", 1e-38f, 3e38f, 1, 0, true, 1.0f / 1.2f},
        {"two steps out", 1e-38f, 3e38f, -2, 0, true, 1.2f * 1.2f},
        {"half a step", 1e-38f, 3e38f, 0.5f, 0, true, std::pow(1.2f, -0.5f)},
        {"to the lower limit", 0.5f, 2.0f, 10, 0, true, 0.5f},
        {"to the upper limit", 0.5f, 2.0f, -10, 0, true, 2.0f},
        {"a maximum below the minimum wins", 3.0f, 2.0f, 1, 0, true, 2.0f},
        {"a key held", 1e-38f, 3e38f, 1, 65, true, 1.0f},
        {"Shift held", 1e-38f, 3e38f, 1, SHIFT, true, 1.0f},
        {"disabled", 1e-38f, 3e38f, 1, 0, false, 1.0f},
    };
    for (const auto& c : cases)
        for (bool throughMagnify : {false, true})
        {
            trackballScene s;
            s.cam->minScale.setValue(c.minimum);
            s.cam->maxScale.setValue(c.maximum);
            s.cam->enabled.setValue(c.enabled);
            if (c.key)
                s.hold(c.key, true);
            if (throughMagnify)
                s.cam->magnify(c.steps);
            else
                s.send(EVENT_MOUSE_WHEEL, 10, 10, c.steps);
            EXPECT_EQ(s.cam->getScaleFactor(), P3(c.expected, c.expected, c.expected)) << c.name;
            EXPECT_EQ(s.cam->getTrackball()->scale.cV(), c.expected) << c.name;
        }
    trackballScene s;
    s.cam->setScaleFactor(5.0f);
    s.cam->maxScale.setValue(4.0f);
    s.cam->setScaleFactor(5.0f);
    EXPECT_EQ(s.cam->getScaleFactor(), P3(4, 4, 4));
    s.cam->reset();
    EXPECT_EQ(s.cam->getScaleFactor(), P3(1, 1, 1));
    EXPECT_EQ(s.cam->getTrackball()->scale.cV(), 1.0f);
}

TEST(trackballNode, resetCloneAndRotationTypes)
{
    trackballScene s;
    trackballNode* other = s.window.getSgController()->addTrackballNode("other");
    trackball& ball = *s.cam->getTrackball();
    s.cam->setRotationType(RIR::CAM::ROTATION_AXIS, P3(0, 0, 3));
    EXPECT_EQ(ball.constraint, trackball::CONSTRAINT_AXIS);
    EXPECT_EQ(s.cam->getRotationAxis(), P3(0, 0, 1));
    ball.pan = P3(1, 2, 3);
    ball.orientation = quaternion<float>(0, 1, 0, 0);
    s.cam->setScaleFactor(3.0f);
    s.cam->rotationCenter.V() = P3(1, 1, 1);
    s.cam->panWith(RIR::CAM::MOUSE_RIGHT);
    s.cam->x.setValue(7.0f);
    s.cam->clone(other);
    EXPECT_EQ(other->getScaleFactor(), P3(3, 3, 3));
    EXPECT_EQ(other->getTrackball()->scale.cV(), 3.0f);
    EXPECT_EQ(other->getTrackball()->pan, P3(1, 2, 3));
    EXPECT_EQ(other->getTrackball()->orientation, quaternion<float>(0, 1, 0, 0));
    EXPECT_EQ(other->rotationCenter.cV(), P3(1, 1, 1));
    EXPECT_EQ(other->radius.cV(), 1.0f);
    EXPECT_EQ(other->x.cV(), 7.0f);
    EXPECT_EQ(other->getRotationType(), RIR::CAM::ROTATION_AXIS);
    // The copied type is stored, its constraint not: the copy turns freely until the type is set again.
    EXPECT_EQ(other->getTrackball()->constraint, trackball::CONSTRAINT_FREE);
    s.send(EVENT_MOUSE_RIGHT_DRAG_BEGIN, 50, 50);
    EXPECT_EQ(other->getTrackball()->dragMode, trackball::DRAG_PAN);

    s.cam->reset();
    EXPECT_EQ(ball.pan, P3(0, 0, 0));
    EXPECT_EQ(ball.orientation, quaternion<float>(1, 0, 0, 0));
    EXPECT_EQ(ball.constraint, trackball::CONSTRAINT_FREE);
    EXPECT_EQ(s.cam->getRotationType(), RIR::CAM::ROTATION_AXIS);
    EXPECT_EQ(s.cam->rotationCenter.cV(), P3(1, 1, 1));
    other->resetTranslationVector();
    EXPECT_EQ(other->getTrackball()->pan, P3(0, 0, 0));
    EXPECT_EQ(other->getTrackball()->orientation, quaternion<float>(0, 1, 0, 0));
}

TEST(trackballNode, everyRegistrationGoesWithTheNodeAndLaterEventsFindNothing)
{
    trackballScene s;
    roveze_test::recordingRenderer secondRender;
    roveze_test::sceneWindow second{&secondRender, true};
    s.cam->registerEventToWinBase(&second);
    s.cam->registerEventToWinBase(nullptr);
    auto secondCount = [&](EVENT_TYPE t)
    { return static_cast<RIR::GUI::guiController*>(second.getGuiController())->getInputEventCallBacks(t).size(); };
    for (EVENT_TYPE type : registered)
        ASSERT_EQ(secondCount(type), 1u) << type;
    ASSERT_TRUE(s.window.getSgController()->erase("cam"));
    for (EVENT_TYPE type : registered)
    {
        EXPECT_EQ(s.registrations(type), 0u) << type;
        EXPECT_EQ(secondCount(type), 0u) << type;
    }
    // A node reached here would be freed memory (the sanitizer build stops on it).
    for (EVENT_TYPE type : registered)
        s.send(type, 20, 30, 1);
    s.window.getSgController()->update();
    s.window.getSgController()->render();
}

// Erased by a handler that runs before its own in the same event: its handler is passed over.
TEST(trackballNode, aNodeErasedWhileTheEventIsHandedOutIsNotCalled)
{
    trackballScene s;
    struct eraser
    {
        RIR::SG::sgController* sg;
        int calls = 0;
        void onMove(const inputEvent*)
        {
            ++calls;
            sg->erase("cam");
            sg->erase("later");
        }
    } e{s.window.getSgController()};
    // Registered before the node "later": it runs first for every event type it shares.
    inputEventDelegate onMove = inputEventDelegate::create<&eraser::onMove>(&e, nullptr);
    for (EVENT_TYPE type : registered)
        s.window.registerInputEventCallBack(type, onMove);
    s.window.getSgController()->addTrackballNode("later");
    for (EVENT_TYPE type : registered)
        ASSERT_EQ(s.registrations(type), 3u) << type;
    s.send(EVENT_MOUSE_MOVE, 10, 10);
    s.send(EVENT_MOUSE_WHEEL, 10, 10, 1);
    s.send(EVENT_MOUSE_LEFT_DRAG_BEGIN, 10, 10);
    EXPECT_EQ(e.calls, 3);
    for (EVENT_TYPE type : registered)
        EXPECT_EQ(s.registrations(type), 1u) << type;
    EXPECT_FALSE(s.window.getSgController()->isValid("later"));
    for (EVENT_TYPE type : registered)
        s.window.unRegisterInputEventCallBack(type, onMove);
}
