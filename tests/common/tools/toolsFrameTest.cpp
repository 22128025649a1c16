// The two tools in a host main window under Xvfb, kept as screenshots: cut-and-close with the plane
// gizmo and the cut side painted red on an arch-like mesh, and the sculpt tool with its panel.
#include "common/tools/gwCutClose.h"
#include "common/tools/gwSculpt.h"

#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/toolbox.h"
#include "platform/sdlWindow.h"
#include "tests/common/tools/archMesh.h"
#include "tests/common/tools/toolFrame.h"
#include "tests/support/pngArtefact.h"
#include "tests/engine/editing/modifiers/sculptFixture.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RIR;
using MESH::EDITING::editMeshNode;
using roveze_test::toolFrame;

namespace
{

std::vector<MATH::point3<float>> positionsOf(const editMeshNode& node)
{
    std::vector<MATH::point3<float>> out;
    for (unsigned v = 0; v < node.vn(); ++v)
        out.push_back(node.vPos(v));
    return out;
}

const void* brushDescriptor(gwSculpt* step)
{
    return step->sculptToolbox.brush.getSculptDescriptor();
}

int reddish(const std::vector<std::uint8_t>& rgba)
{
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        n += rgba[i] > 150 && rgba[i + 1] < 80 && rgba[i + 2] < 80;
    return n;
}

} // namespace

TEST(toolsFrame, cutAndCloseWithThePlaneGizmoAndTheRedCutSide)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    toolFrame f;
    ASSERT_TRUE(f.opened);
    auto* tool = f.add<gwWizardContainerCutClose>(nullptr);
    ASSERT_NE(tool, nullptr);
    editMeshNode arch;
    roveze_test::makeArch(arch, 96, 24);
    arch.setVertexColor(CORE::color(235, 225, 205, 255));
    ASSERT_TRUE(tool->addModelFromMesh(&arch, &f.app, 0, 0, 0, false));
    const std::vector<std::uint8_t> shot = f.shoot(tool, gwWizardContainerCutClose::TOOL_STATE);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("cutAndCloseTool", toolFrame::width, toolFrame::height, shot);
    EXPECT_TRUE(tool->visible.cV());
    EXPECT_TRUE(tool->getNext()->enabled.cV());
    EXPECT_GT(reddish(shot), 200) << "the cut side is painted red";
    ASSERT_NE(tool->getStep()->getToolbox(), nullptr);
    EXPECT_TRUE(tool->getStep()->getToolbox()->visible.cV());
}

TEST(toolsFrame, sculptToolWithItsPanel)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    toolFrame f;
    ASSERT_TRUE(f.opened);
    auto* tool = f.add<gwWizardContainerSculpt>(nullptr, 1u);
    ASSERT_NE(tool, nullptr);
    editMeshNode arch;
    roveze_test::makeArch(arch, 96, 24);
    arch.setVertexColor(CORE::color(235, 225, 205, 255));
    ASSERT_TRUE(tool->addModelFromMesh(&arch, &f.app, 0, 0, 0, false));
    const std::vector<std::uint8_t> shot = f.shoot(tool, gwWizardContainerSculpt::TOOL_STATE);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("sculptTool", toolFrame::width, toolFrame::height, shot);
    ASSERT_NE(tool->getStep()->getToolbox(), nullptr) << "the panel was built in the main window's GUI";
    EXPECT_TRUE(tool->getStep()->getToolbox()->visible.cV());
    EXPECT_EQ(tool->getStep()->sculptToolbox.brush.getSculptDescriptor(), &tool->getStep()->descriptor);
}

TEST(toolsFrame, aSculptStrokeOnTheHoldersGridMovesOnlyInsideTheBrushAndUndoRestoresIt)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    toolFrame f;
    auto* tool = f.add<gwWizardContainerSculpt>(nullptr, 1u);
    ASSERT_NE(tool, nullptr);
    editMeshNode grid;
    roveze_test::makeSculptGrid(grid);
    ASSERT_TRUE(tool->addModelFromMesh(&grid, &f.app, 0, 0, 0, true));
    f.app.states.currentState.setValue(gwWizardContainerSculpt::TOOL_STATE);
    tool->visible.cV();
    tool->waitForWorker();
    gwSculpt* step = tool->getStep();
    ASSERT_EQ(brushDescriptor(step), &step->descriptor);
    ASSERT_EQ(step->descriptor.targets, std::vector<editMeshNode*>{&grid});

    const std::vector<MATH::point3<float>> before = positionsOf(grid);
    step->sculptToolbox.setAddRemoveTool();
    MESH::EDITING::MODIFIER::sculptModifier& brush = step->sculptToolbox.brush;
    brush.brushRadius = 0.4f;
    brush.brushStep = 0.1f;
    // As the panel does while Shift is held.
    brush.enabled.setValue(true);
    RIR::MATH::ray3<float> unused;
    brush.onMouseDragEnter(100, 100, unused);
    brush.onMouseDrag(100, 100, unused);
    brush.onMouseDragLeave(100, 100, unused);

    const unsigned centre = roveze_test::sculptTest::centre;
    EXPECT_NEAR(grid.vPos(centre).z - before[centre].z, 0.1f, 1e-5f);
    for (unsigned v = 0; v < grid.vn(); ++v)
    {
        if ((before[v] - before[centre]).length() > 0.4f)
        {
            EXPECT_EQ(grid.vPos(v).z, before[v].z) << v;
        }
    }
    ASSERT_TRUE(step->descriptor.stack.undo());
    EXPECT_TRUE(roveze_test::sameBytes(positionsOf(grid), before));
}
