#include "engine/renderer/freeCamNode.h"
#include "engine/gui/guiController.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/sgController.h"
#include "engine/system/updateContext.h"
#include "sceneLog.h"
#include "sceneWindow.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

using RIR::CAM::firstPersonCamNode;
using RIR::CAM::freeCamNode;
using RIR::MATH::matrix4;
using RIR::MATH::maxDifference;
using RIR::MATH::point3;
using P3 = point3<float>;
using M4 = matrix4<float>;

namespace
{

// The update context's elapsed time is the clock the cameras move by.
struct camScene
{
    roveze_test::recordingRenderer render;
    roveze_test::sceneWindow window{&render, true};
    RIR::SYSTEM::updateContext& update = *window.getUpdateContext();
    void step(freeCamNode& cam, unsigned int ms)
    {
        update.updateElapsedTime.setValue(ms);
        cam.update(window.getRenderingContext(), &update);
    }
};

P3 positionOf(const freeCamNode& cam)
{
    return P3(cam.x.cV(), cam.y.cV(), cam.z.cV());
}

} // namespace

static_assert(!std::is_copy_constructible<freeCamNode>::value, "its view delegate is bound to it");

TEST(freeCamNode, constructionGivesIdentityMatricesThePositionAndTheVelocities)
{
    camScene s;
    freeCamNode cam(&s.window);
    EXPECT_EQ(cam.view().cV(), M4());
    EXPECT_EQ(cam.proj().cV(), M4());
    EXPECT_EQ(positionOf(cam), P3(0, 0, -3));
    EXPECT_EQ(cam.velocitySidePos.cV(), 1.0f);
    EXPECT_EQ(cam.velocitySideNeg.cV(), -1.0f);
    EXPECT_EQ(cam.velocityForwardNeg.cV(), -1.0f);
    cam.setVelocity(2, 3, 4, -5, -6, -7);
    EXPECT_EQ(cam.velocitySidePos.cV(), 2.0f);
    EXPECT_EQ(cam.velocityUpPos.cV(), 3.0f);
    EXPECT_EQ(cam.velocityForwardPos.cV(), 4.0f);
    EXPECT_EQ(cam.velocitySideNeg.cV(), -5.0f);
    EXPECT_EQ(cam.velocityUpNeg.cV(), -6.0f);
    EXPECT_EQ(cam.velocityForwardNeg.cV(), -7.0f);
}

TEST(freeCamNode, settingTheViewSetsThePositionAndTheAxes)
{
    camScene s;
    freeCamNode cam(&s.window);
    const P3 eye(1, 2, -6);
    cam.view().setValue(M4().getLookAtLH(eye, P3(1, 2, 0), P3(0, 1, 0)));
    EXPECT_LT(maxDifference(positionOf(cam), eye), 1e-5) << positionOf(cam);
    // The length of the view's translation row: for a view without turn the eye's distance from the origin.
    EXPECT_NEAR(cam.getDistance(), eye.length(), 1e-5f);
    EXPECT_LT(maxDifference(cam.getForward(), P3(0, 0, 1)), 1e-6);
    EXPECT_LT(maxDifference(cam.getUp(), P3(0, 1, 0)), 1e-6);
    // With nothing held the update rewrites the same view.
    const M4 before = cam.view().cV();
    s.step(cam, 40);
    EXPECT_EQ(positionOf(cam), P3(eye.x, eye.y, eye.z));
    EXPECT_LT(maxDifference(cam.view().cV(), before), 1e-5) << cam.view().cV();
}

// A released axis comes to rest once 250 ms of update time have passed since the start of the last
// update that saw its flag, whatever the update rate, and never turns back.
TEST(freeCamNode, aReleasedAxisStopsWithinAQuarterOfASecond)
{
    for (bool backwards : {false, true})
        for (unsigned int ms : {16u, 25u, 30u, 50u, 100u, 120u, 125u, 250u, 1000u})
        {
            camScene s;
            freeCamNode cam(&s.window);
            RIR::SYSTEM::field<bool>& flag = backwards ? cam.moveForwardNeg : cam.moveForwardPos;
            const float sign = backwards ? -1.0f : 1.0f;
            flag.setValue(true);
            s.step(cam, ms);
            EXPECT_NEAR(cam.z.cV(), -3.0f + sign * float(ms) / 1000.0f, 1e-5f) << ms;
            flag.setValue(false);
            unsigned int elapsed = ms;
            float lastZ = cam.z.cV();
            while (cam.getSpeedForward() != 0.0f)
            {
                ASSERT_GT(sign * cam.getSpeedForward(), 0.0f) << ms;
                s.step(cam, ms);
                elapsed += ms;
                ASSERT_GE(sign * (cam.z.cV() - lastZ), 0.0f) << ms;
                lastZ = cam.z.cV();
            }
            EXPECT_GE(elapsed, 250u) << ms << " " << backwards;
            EXPECT_LT(elapsed, 250u + ms) << ms << " " << backwards;
            s.step(cam, ms);
            EXPECT_EQ(cam.z.cV(), lastZ) << ms;
        }
}

TEST(freeCamNode, heldFlagsMoveAtTheirVelocityAndTheLaterFlagOfAnAxisWins)
{
    camScene s;
    freeCamNode cam(&s.window);
    cam.setVelocity(2, 3, 4, -5, -6, -7);
    cam.moveSidePos.setValue(true);
    cam.moveSideNeg.setValue(true);
    cam.moveUpPos.setValue(true);
    for (int i = 0; i < 3; ++i)
        s.step(cam, 100);
    // Side (-1, 0, 0) at -5 per second and up (0, 1, 0) at 3, for 0.3 s.
    EXPECT_LT(maxDifference(positionOf(cam), P3(1.5f, 0.9f, -3.0f)), 1e-5) << positionOf(cam);
}

TEST(freeCamNode, turnsByTheSensitivityAndThePitchStopsShortOfVertical)
{
    camScene s;
    freeCamNode cam(&s.window);
    cam.setRotationSensitivity(std::atan(1.0f) * 2.0f);
    EXPECT_FLOAT_EQ(cam.getRotationSensitivity(), std::atan(1.0f) * 2.0f);
    cam.yawPos.setValue(true);
    s.step(cam, 1000);
    EXPECT_LT(maxDifference(cam.getForward(), P3(1, 0, 0)), 1e-6) << cam.getForward();
    cam.yawPos.setValue(false);
    for (bool up : {true, false})
    {
        cam.pitchPos.setValue(up);
        cam.pitchNeg.setValue(!up);
        for (int i = 0; i < 40; ++i)
        {
            s.step(cam, 100);
            ASSERT_LE(std::fabs(cam.getForward().y), 0.98f + 1e-6f) << i << cam.getForward();
            ASSERT_NEAR(cam.getForward().length(), 1.0f, 1e-5f);
            ASSERT_GE(cam.getSide().length(), 0.198f) << i;
        }
        EXPECT_NEAR(cam.getForward().y, up ? 0.98f : -0.98f, 1e-5f);
        // Still heading along +x.
        EXPECT_GT(cam.getForward().x, 0.19f);
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(std::isfinite(cam.view().cV().getArray()[i]));
    }
}

TEST(freeCamNode, rendersUnderItsCameraWithTheFrustumOfIt)
{
    camScene s;
    freeCamNode cam(&s.window);
    cam.proj().V() = M4().getPerspectiveLHDeg(50.0f, 1.0f, 1.0f, 10.0f);
    s.step(cam, 10);
    roveze_test::sceneLog log;
    roveze_test::loggingNode child(&log, "child");
    M4 seen;
    RIR::CAM::frustumPlane near{};
    child.action = [&]
    {
        seen = s.render.getCurrentCameraState().view().cV();
        near = s.render.getFrustumPlane()[4];
    };
    roveze_test::linkUnder(cam, {&child});
    cam.render(s.window.getRenderingContext());
    EXPECT_EQ(log, roveze_test::sceneLog{"r:child"});
    EXPECT_LT(maxDifference(seen, cam.view().cV()), 1e-6) << seen;
    // The near plane 1 ahead of the camera at z = -3: z >= -2.
    EXPECT_LT(maxDifference(near.normal, P3(0, 0, 1)), 1e-5) << near.normal;
    EXPECT_NEAR(near.d, 2.0f, 1e-4f);
}

TEST(firstPersonCamNode, walksLevelAndGoesStraightUp)
{
    camScene s;
    firstPersonCamNode cam(&s.window);
    cam.setRotationSensitivity(1.0f);
    cam.pitchPos.setValue(true);
    s.step(cam, 500);
    cam.pitchPos.setValue(false);
    ASSERT_GT(std::fabs(cam.getForward().y), 0.3f);
    const P3 start = positionOf(cam);
    cam.moveForwardPos.setValue(true);
    cam.moveUpPos.setValue(true);
    s.step(cam, 1000);
    const P3 moved = positionOf(cam) - start;
    EXPECT_NEAR(moved.y, 1.0f, 1e-5f);
    EXPECT_NEAR(P3(moved.x, 0, moved.z).length(), 1.0f, 1e-5f) << moved;
}

TEST(firstPersonCamNode, itsMouseLookGoesWithTheNode)
{
    camScene s;
    auto* gui = static_cast<RIR::GUI::guiController*>(s.window.getGuiController());
    RIR::SG::sgController& sg = *s.window.getSgController();
    ASSERT_NE(sg.addFirstPersonCamNode("walk"), nullptr);
    EXPECT_EQ(gui->getInputEventCallBacks(RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE).size(), 1u);
    ASSERT_NE(sg.addFreeCamNode("fly"), nullptr);
    EXPECT_EQ(gui->getInputEventCallBacks(RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE).size(), 1u);
    sg.erase("walk");
    EXPECT_EQ(gui->getInputEventCallBacks(RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE).size(), 0u);
    // Nothing is left to reach freed memory.
    s.window.queueMouseEvent(RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE, 5, 5);
    gui->update();
}
