// The two tools in a host main window under Xvfb, kept as screenshots: cut-and-close with the plane
// gizmo and the cut side painted red on an arch-like mesh, and the sculpt tool with its panel.
#include "common/tools/gwCutClose.h"
#include "common/tools/gwEdit.h"
#include "common/tools/gwEditWithPolyline.h"
#include "common/tools/gwSculpt.h"
#include "common/tools/gw2DEditWithPolyline.h"
#include "common/wizard/gToolboxHelp.h"

#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/renderer.h"
#include "engine/gui/treeview.h"
#include "platform/sdlWindow.h"
#include "tests/common/tools/archMesh.h"
#include "tests/common/tools/facingGrid.h"
#include "tests/common/tools/toolFrame.h"
#include "tests/support/pngArtefact.h"
#include "tests/engine/editing/modifiers/sculptFixture.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"
#include "engine/system/inputContext.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RIR;
using MESH::EDITING::editMeshNode;
using roveze_test::toolFrame;

namespace
{

using roveze_test::toolFrame;
const int width = toolFrame::width;
const int height = toolFrame::height;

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

// Pixels whose channel c is strong and the other two weak.
int strongIn(const std::vector<std::uint8_t>& rgba, int c)
{
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        n += rgba[i + c] > 150 && rgba[i + (c + 1) % 3] < 80 && rgba[i + (c + 2) % 3] < 80;
    return n;
}

int reddish(const std::vector<std::uint8_t>& rgba)
{
    return strongIn(rgba, 0);
}

// The bumpy grid with two crowns, turned to the view and coloured like a model.
struct crownGrid
{
    crownGrid()
    {
        roveze_test::turnToView(grid);
        grid.node.setVertexColor(CORE::color(235, 225, 205, 255));
        grid.node.computeNormals();
    }
    roveze_test::bumpyArch grid{48, 24, 0.25f, {MATH::point3<float>(3, 3, 0), MATH::point3<float>(9, 3, 0)}};
};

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

TEST(toolsFrame, polylineEditWithTwoClosedPolylinesAndTheTree)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    toolFrame f;
    ASSERT_TRUE(f.opened);
    auto* tool = f.add<gwWizardContainerEditWithPolyline>(nullptr);
    ASSERT_NE(tool, nullptr);
    crownGrid crowns;
    roveze_test::bumpyArch& grid = crowns.grid;
    ASSERT_TRUE(tool->addModelFromMesh(&grid.node, &f.app, 0, 0, 0, false));
    const std::vector<std::uint8_t> plain = f.shoot(tool, gwWizardContainerEditWithPolyline::TOOL_STATE);
    gwEditWithPolyline* step = tool->getStep();
    editMeshNode* model = tool->getModel(0, 0);
    for (unsigned b = 0; b < 2; ++b)
        ASSERT_TRUE(step->polylines.addPolyline(roveze_test::turnedOutline(grid, b, 1.5f, model)));
    step->synchronizeTreeScheme();
    const std::vector<std::uint8_t> shot = f.draw(tool);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("polylineEditTool", width, height, shot);
    EXPECT_TRUE(step->toolbox->visible.cV());
    EXPECT_EQ(step->tree->getItemCount(), 2) << "one tree item per polyline";
    ASSERT_NE(f.main.toolboxHelp, nullptr);
    EXPECT_EQ(f.main.toolboxHelp->getVisibleStates().count(gwWizardContainerEditWithPolyline::TOOL_STATE), 1u);
    const std::vector<GUI::widget*> panels = step->GetGuiToolbox();
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels.front(), step->toolbox) << "the step's toolbox first, then the help panel";
    EXPECT_GT(strongIn(shot, 1), strongIn(plain, 1) + 200) << "the two outlines are drawn green";
}

namespace
{

class editTool : public gwWizardContainerEdit
{
public:
    using gwWizardContainerEdit::gwWizardContainerEdit;
    void endWork() override {}
};

} // namespace

TEST(toolsFrame, faceSelectionWithAShiftDragRectangleAndItsRedSelection)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    toolFrame f;
    ASSERT_TRUE(f.opened);
    auto* tool = f.add<editTool>(nullptr);
    ASSERT_NE(tool, nullptr);
    roveze_test::tempFolder folder;
    crownGrid crowns;
    ASSERT_TRUE(crowns.grid.node.writePlyToFile(folder.file("grid.ply"), true, true, nullptr));
    tool->addModel(folder.file("grid.ply"), false);
    const std::vector<std::uint8_t> plain = f.shoot(tool, gwWizardContainerEdit::TOOL_STATE);
    gwEdit* step = tool->getStep();
    const std::vector<editMeshNode*> models = tool->getModels();
    ASSERT_EQ(models.size(), 1u);
    // A rectangle over the lower half of the grid, then one being dragged over the upper bump.
    auto pixel = [&](float x, float y, float& sx, float& sy) {
        editMeshNode::makeProjector(models[0]->getTransformState(), models[0]->getCameraState(),
                                    models[0]->getViewportState())
            .project(roveze_test::turnedToView(MATH::point3<float>(x, y, 0.0f)), sx, sy);
        // Kept inside the view.
        const RENDERING::RENDERSTATE::viewportstate& view = models[0]->getViewportState();
        sx = std::min(std::max(sx, 4.0f), float(view.pixelWidth.cV()) - 4.0f);
        sy = std::min(std::max(sy, 4.0f), float(view.pixelHeight.cV()) - 4.0f);
    };
    SYSTEM::INPUT::inputContext* input = f.main.getInputContext();
    GUI::widget* area = step->getClientArea();
    auto send = [&](SYSTEM::INPUT::EVENT_TYPE type, float x, float y) {
        const MATH::point3<float> at = area->getAbsolutePos();
        input->events.emplace_back(type, SYSTEM::sharedPointer<SYSTEM::INPUT::inputEvent>(new SYSTEM::INPUT::inputEvent(
                                             type, area, nullptr, x + at.x, y + at.y, 0, 0, 0)));
        static_cast<GUI::guiController*>(f.main.getGuiController())->update();
    };
    float x0, y0, x1, y1;
    pixel(-0.2f, -0.2f, x0, y0);
    pixel(6.0f, 6.2f, x1, y1);
    input->keys[16].setValue(true);
    send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, x0, y0);
    send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, x1, y1);
    send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, x1, y1);
    ASSERT_GT(models[0]->getSelFn(), 0u);
    pixel(7.5f, 1.5f, x0, y0);
    pixel(10.5f, 4.5f, x1, y1);
    send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, x0, y0);
    send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, x1, y1);
    input->keys[16].setValue(false);
    const std::vector<std::uint8_t> shot = f.draw(tool);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("faceSelectionTool", width, height, shot);
    EXPECT_FALSE(step->tool.isHidden()) << "the rectangle is being dragged";
    EXPECT_GT(reddish(shot), reddish(plain) + 200) << "the selection and the rectangle are drawn red";
    EXPECT_TRUE(tool->toolbox->visible.cV());
}

// The screen-space edit tool seen from above: a lasso released over part of the arch marks its faces,
// a second one is still being drawn.
TEST(toolsFrame, screenSpaceEditWithMarkedFacesAndALassoBeingDrawn)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    toolFrame f;
    ASSERT_TRUE(f.opened);
    auto* tool = f.add<gwWizardContainer2DEditWithPolyline>(nullptr);
    ASSERT_NE(tool, nullptr);
    editMeshNode arch;
    roveze_test::makeArch(arch, 96, 24);
    arch.setVertexColor(CORE::color(235, 225, 205, 255));
    ASSERT_TRUE(tool->addModelFromMesh(&arch, &f.app, 0, 0, 0, false));
    ASSERT_FALSE(f.shoot(tool, gwWizardContainer2DEditWithPolyline::TOOL_STATE).empty());
    tool->getStep()->setView(winInterface::CAM_VIEW_TOP, false);
    ASSERT_FALSE(f.shoot(tool, gwWizardContainer2DEditWithPolyline::TOOL_STATE).empty());
    sel2DModifier& lasso = tool->getStep()->selection;
    auto pixel = [&lasso](float x, float z) {
        MATH::point3<float> out;
        RENDERING::renderer::project(lasso.lassoEditor.getCurrentManipTransformState(),
                                     lasso.lassoEditor.getCurrentManipCameraState(),
                                     lasso.lassoEditor.getCurrentViewportState(), MATH::point3<float>(x, 5.0f, z),
                                     out);
        return out;
    };
    auto send = [&](SYSTEM::INPUT::EVENT_TYPE type, float x, float z) {
        const MATH::point3<float> at = pixel(x, z);
        const SYSTEM::INPUT::inputEvent e(type, nullptr, nullptr, at.x, at.y, 0, 0, 0);
        if (type == SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN)
            lasso.onMouseLeftDragEnter(&e);
        if (type == SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN)
            lasso.lassoEditor.onMouseDragEnter(&e);
        else if (type == SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG)
            lasso.lassoEditor.onMouseDrag(&e);
        else
        {
            lasso.lassoEditor.onMouseDragLeave(&e);
            lasso.onMouseLeftDragLeave(&e);
        }
    };
    f.main.getInputContext()->keys[16].setValue(true);
    auto loop = [&](float cx, float cz, float r, bool release) {
        send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, cx + r, cz);
        for (int k = 0; k <= 24; ++k)
            send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, cx + r * std::cos(k * 0.2618f), cz + r * std::sin(k * 0.2618f));
        if (release)
            send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, cx + r, cz);
    };
    loop(-18.0f, 8.0f, 9.0f, false);
    send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, -9.0f, 8.0f);
    EXPECT_GT(lasso.markerNode.fn(), 0u) << "the released lasso marked faces";
    loop(18.0f, 8.0f, 7.0f, false);
    EXPECT_GT(lasso.lasso.controlPoints.size(), 10u);
    // Frames in the same state (entering it again would show the tool anew).
    const std::vector<std::uint8_t> shot = f.draw(tool);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("screenSpaceEditTool", width, height, shot);
    // The marks (red) on the left of the arch, the lasso being drawn (green) on the right; rows from the
    // bottom up to below the axis labels.
    auto count = [&shot](bool left, bool red) {
        int n = 0;
        for (int y = 0; y < height - 200; ++y)
            for (int x = left ? 300 : 650; x < (left ? 650 : width); ++x)
            {
                const std::uint8_t* p = &shot[(std::size_t(y) * width + std::size_t(x)) * 4];
                n += red ? (p[0] > 150 && p[1] < 80 && p[2] < 80) : (p[1] > 150 && p[0] < 80 && p[2] < 80);
            }
        return n;
    };
    EXPECT_GT(count(true, true), 2000) << "the marked faces are drawn red";
    EXPECT_EQ(count(false, true), 0);
    EXPECT_GT(count(false, false), 200) << "the open lasso is drawn";
    f.main.getInputContext()->keys[16].setValue(false);
}
