// The two tools in a host main window under Xvfb, kept as screenshots: cut-and-close with the plane
// gizmo and the cut side painted red on an arch-like mesh, and the sculpt tool with its panel.
#include "common/tools/gwCutClose.h"
#include "common/tools/gwSculpt.h"
#include "common/tools/gw2DEditWithPolyline.h"

#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/renderer.h"
#include "platform/sdlWindow.h"
#include "tests/common/tools/archMesh.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/pngArtefact.h"
#include "tests/engine/editing/modifiers/sculptFixture.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RIR;
using MESH::EDITING::editMeshNode;

namespace
{

const int width = 1000;
const int height = 640;
const std::array<int, 3> BACKGROUND = {60, 70, 80};

struct toolFrame
{
    toolFrame() : main(&app, BACKGROUND)
    {
        app.main = &main;
        opened = main.openIn(app, width, height);
    }
    // The container made on the main window and added to its GUI, as the program adds its tools.
    template <class Container, class... Args> Container* add(Args... args)
    {
        auto* made = new Container(&main, args...);
        made->appInterface = &app;
        made->setRect2D(0, 0, float(width), float(height));
        return static_cast<Container*>(static_cast<GUI::guiController*>(main.getGuiController())->addWidget("TOOL", made));
    }
    template <class Container> std::vector<std::uint8_t> shoot(Container* tool, unsigned long state)
    {
        app.states.currentState.setValue(state);
        for (int frame = 0; frame < 4; ++frame)
        {
            main.tick();
            app.pass();
            tool->waitForWorker();
        }
        return main.rgba(width, height);
    }

    roveze_test::frameApplication app;
    roveze_test::hostMainWindow main;
    bool opened = false;
};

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
    roveze_test::writePngArtefact("cutAndCloseTool", width, height, shot);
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
    roveze_test::writePngArtefact("sculptTool", width, height, shot);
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
    for (int frame = 0; frame < 4; ++frame)
    {
        f.main.tick();
        f.app.pass();
    }
    const std::vector<std::uint8_t> shot = f.main.rgba(width, height);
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
