// A manipulator drawn while drawn views are recorded leaves what it drew with, so a driver outside the
// process can aim at its points; nothing is kept while recording is off.
#include "engine/editing/manipulators/arrowManipulator.h"
#include "engine/renderer/drawnViews.h"
#include "engine/renderer/renderingContext.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

using RIR::MESH::EDITING::MANIPULATOR::arrowManipulator;
using RIR::RENDERING::RENDERSTATE::viewportstate;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

TEST(drawnViews, aManipulatorDrawnWhileRecordingLeavesItsViewAndProjectsAsTheRendererDoes)
{
    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext context(&render, nullptr);
    arrowManipulator m(P3(0, 0, 0), P3(1, 0, 0));
    const M4 world = M4().setTranslate(1, 2, 3);
    const M4 view = M4().setTranslate(0.0f, 0.0f, 20.0f);
    const M4 projection = M4().getPerspectiveLHDeg(45.0f, 640.0f / 480.0f, 0.5f, 100.0f);
    const viewportstate viewport(7, 9, 640, 480, false, viewportstate::VIEWPORT_AS_DEFINED);
    // Each draw pops what it pushed: the states are set again before each.
    const auto draw = [&]
    {
        render.setTransformState(world);
        render.setCameraState(projection, view);
        render.setViewportState(viewport);
        m.render(&context);
    };

    RIR::RENDERING::recordDrawnViews(false);
    draw();
    EXPECT_TRUE(RIR::RENDERING::takeDrawnViews().empty()) << "nothing kept while recording is off";

    RIR::RENDERING::recordDrawnViews(true);
    draw();
    const std::vector<RIR::RENDERING::drawnView> views = RIR::RENDERING::takeDrawnViews();
    RIR::RENDERING::recordDrawnViews(false);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].kind, "arrowManipulator");
    EXPECT_TRUE(views[0].visible);
    EXPECT_EQ(views[0].x, viewport.pixelX.cV());
    EXPECT_EQ(views[0].y, viewport.pixelY.cV());
    EXPECT_EQ(views[0].width, 640);
    EXPECT_EQ(views[0].height, 480);
    const P3 point(0.5f, -0.25f, 2.0f);
    P3 expected;
    RIR::RENDERING::renderer::project(world, view, projection, viewport, point, expected);
    const RIR::MATH::point4<float> clip = RIR::MATH::point4<float>(point.x, point.y, point.z, 1.0f) *
                                          views[0].worldViewProjection;
    EXPECT_NEAR(640.0f * (clip.x / clip.w + 1.0f) * 0.5f, expected.x, 1e-3f);
    EXPECT_NEAR(480.0f * (clip.y / clip.w + 1.0f) * 0.5f, expected.y, 1e-3f);
    EXPECT_TRUE(RIR::RENDERING::takeDrawnViews().empty()) << "a take starts a new record";
}
