#include "common/wizard/gToolboxWorkflow.h"

#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "platform/sdlWindow.h"
#include "tests/support/panelFrame.h"

#include <gtest/gtest.h>

namespace
{

int distance(const std::array<int, 3>& a, const std::array<int, 3>& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

} // namespace

// Three steps on the circular diagram of the main window's image pack: the diagram's disc and ring are
// drawn from its texture (the gap between them shows the panel), drawn under Xvfb and compared with the
// stored shot.
TEST(gToolboxWorkflowFrame, stepsOnTheDiagram)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::panelFrame shot(310, 360, {90, 110, 130});
    ASSERT_TRUE(shot.ready());
    gToolboxWorkflow panel;
    ASSERT_TRUE(panel.widgetInit(&shot.frame.gui(), &shot.app));
    for (uint32_t i = 0; i < 3; ++i)
    {
        panel.pushStep({1000 + i, "RES_SECTION_PLANE32", L"Step " + std::to_wstring(i)});
        panel.addVisibleState(1000 + i);
    }
    shot.app.states.currentState.setValue(1001ul);
    panel.toolbox->setPosition(10, 10);
    const int differing = shot.shoot("workflowPanel");
    ASSERT_TRUE(panel.toolbox->isVisible());

    RIR::GUI::picturebox* diagram = shot.frame.gui().getPicturebox("gToolboxWorkflow_gPicWorkflow");
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->texture.getResourceId(), "RES_WORKFLOW256");
    const RIR::MATH::point3<float> at = diagram->getAbsolutePos();
    const int cx = int(at.x + diagram->getWidth() / 2), cy = int(at.y + diagram->getHeight() / 2);
    // On the centre row, right of the current step: the disc, the gap and the ring.
    const std::array<int, 3> disc = shot.frame.gl.at(cx + 24, cy), gap = shot.frame.gl.at(cx + 56, cy),
                             ring = shot.frame.gl.at(cx + 77, cy);
    EXPECT_GT(disc[2], disc[0] + 15);
    EXPECT_GT(ring[2], ring[0] + 30);
    EXPECT_GT(distance(disc, gap), 40);
    EXPECT_GT(distance(ring, gap), 40);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, 310 * 360 / 200);
}
