#include "common/wizard/gwWizardContainer.h"

#include "common/wizard/gAxis.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/textureStorage.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/panelHost.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/referenceImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace RIR;

namespace
{

const int WIDTH = 800;
const int HEIGHT = 500;
const std::array<int, 3> BACKGROUND = {40, 40, 40};

// A step showing one mesh node under its world transform.
class meshStep : public gwAppWindowInterface
{
public:
    meshStep(SYSTEM::winBase* parent, CAM::trackballNode* ball)
        : gwAppWindowInterface(parent, ball, CAM_MODE_TRACKBALL)
    {
    }
    MESH::EDITING::editMeshNode mesh;

protected:
    bool widgetsInit() override
    {
        // A small box about the origin, turned so that three of its sides show.
        const float x = 0.12f, y = 0.07f, z = 0.09f;
        for (int i = 0; i < 8; ++i)
            mesh.addVertex(i & 1 ? x : -x, i & 2 ? y : -y, i & 4 ? z : -z);
        const unsigned faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                       {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
        for (const auto& f : faces)
            mesh.addTriFace(f[0], f[1], f[2]);
        mesh.checkState();
        mesh.setVertexColor(CORE::color(230, 180, 90, 255));
        mesh.setTransformMatrix(MATH::matrix4<float>().setRotateDeg(35, 0, 1, 0) *
                                MATH::matrix4<float>().setRotateDeg(25, 1, 0, 0));
        // The step's own node is lent through its shell, whose children are drawn with it.
        mesh.connect(sceneController.getNode("cube"), false);
        return gwAppWindowInterface::widgetsInit();
    }
};

class oneStepTool : public gwWizardContainer
{
public:
    explicit oneStepTool(SYSTEM::winBase* parent) : gwWizardContainer(parent, "TOOL_", nullptr) {}
    meshStep* step = nullptr;
    GUI::widget* toolbox = nullptr;

protected:
    bool widgetsInit() override
    {
        step = new meshStep(static_cast<GUI::window*>(this), stepTrackball);
        steps.push_back(step);
        if (!gwWizardContainer::widgetsInit())
            return false;
        showWizardPanel(true);
        setGuiLanguage();
        return true;
    }
};

} // namespace

// A tool of one step with a mesh: the command column at the left with one panel in it, the Prev, Next
// and Cancel bar at the top right and the step with its gizmo under it.
TEST(gwWizardContainerFrame, oneStepWithAMesh)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(WIDTH, HEIGHT, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    frame.win.afterDraw = []
    {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(BACKGROUND[0] / 255.0f, BACKGROUND[1] / 255.0f, BACKGROUND[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    ASSERT_TRUE(frame.win.getRenderingContext()->textureStorage->loadTextureResourceFromResourceFileZip(
        "appimg.zip", "zip", "res.zrc", false));
    roveze_test::panelApplication app;
    app.translations = {{L"Prev", L"Next", L"Cancel"}};
    app.settingsObject.COLOR_BK0.setValue(CORE::color(120, 140, 170, 255));
    app.settingsObject.COLOR_BK1.setValue(CORE::color(230, 235, 240, 255));

    auto* made = new oneStepTool(&frame.win);
    made->appInterface = &app;
    made->setRect2D(0, 0, WIDTH, HEIGHT);
    auto* tool = static_cast<oneStepTool*>(frame.gui().addWidget("TOOL", made));
    ASSERT_NE(tool, nullptr);
    GUI::panel* panel = frame.gui().addPanel("TOOL_PANEL");
    ASSERT_NE(panel, nullptr);
    panel->setSize(240, 120);
    panel->setColorNormal(CORE::color(90, 150, 90, 255));
    tool->guiToolbox.push_back(panel);
    tool->setView(winInterface::CAM_VIEW_FRONT);
    tool->show();
    tool->step->show();

    frame.drawFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    frame.drawFrames();
    ASSERT_FALSE(frame.gl.pixels.empty());
    roveze_test::writePngArtefact("wizardContainerOneStep", WIDTH, HEIGHT, frame.gl.pixels);

    EXPECT_EQ(panel->getParent(), tool->getCommand()->getSlavePanel()) << "the panel is in the column";
    EXPECT_TRUE(tool->step->mesh.wasDrawn());
    ASSERT_NE(tool->step->axisGizmo, nullptr);
    const RENDERING::renderingContext* stepArea = tool->step->GUI::window::getRenderingContext();
    EXPECT_EQ(tool->step->axisGizmo->rectX.cV() + gAxis::SIZE, stepArea->x.cV() + stepArea->width.cV())
        << "the gizmo in the step's top-right corner";
    EXPECT_EQ(tool->step->axisGizmo->rectY.cV() + gAxis::SIZE, stepArea->y.cV() + stepArea->height.cV());
    EXPECT_GT(stepArea->x.cV(), 256) << "the step stands right of the column";
    const MATH::point3<float> stepAt = tool->step->getAbsolutePos();
    const std::array<int, 3> centre =
        frame.gl.at(int(stepAt.x + tool->step->getWidth() / 2), int(stepAt.y + tool->step->getHeight() / 2));
    EXPECT_GT(centre[0], centre[2] + 15)
        << "the mesh's warm colour, not the bluish desktop, in the middle of the step";
    const int differing =
        roveze_test::differsFromReference("wizardContainerOneStep", WIDTH, HEIGHT, frame.gl.pixels, 12);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, WIDTH * HEIGHT / 200);
}
