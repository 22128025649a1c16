// The section tool in a host main window under Xvfb, kept as screenshots: the 3-D page with two arches and
// their outlines beside the 2-D page with the outlines, a ruler and the over-bite and over-jet marks.
#include "common/frame/applicationSettingsInterface.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "platform/sdlWindow.h"
#include "tests/common/tools/sectionHost.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace RIR;
using MESH::EDITING::editMeshNode;

namespace
{

// The main window's plain background (the pages draw the background theme over it) and its size.
const std::array<int, 3> BACKGROUND = {60, 70, 80};
const int width = 1000, height = 640;

// Pixels of the page's area between x0 and x1 darker than the light background (the shaded models).
int darkIn(const std::vector<std::uint8_t>& rgba, int x0, int x1)
{
    int n = 0;
    for (int y = 60; y < height - 60; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const std::uint8_t* p = &rgba[(std::size_t(y) * width + std::size_t(x)) * 4];
            n += std::max({p[0], p[1], p[2]}) < 170;
        }
    return n;
}

int colouredIn(const std::vector<std::uint8_t>& rgba, int x0, int x1, bool green)
{
    int n = 0;
    for (int y = 60; y < height - 60; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const std::uint8_t* p = &rgba[(std::size_t(y) * width + std::size_t(x)) * 4];
            n += green ? (p[1] > 150 && p[0] < 100 && p[2] < 100) : (p[0] > 150 && p[1] < 100 && p[2] < 100);
        }
    return n;
}

// The program's own normal presets: the face material, opaque or with the given alpha.
class sectionApplication : public roveze_test::frameApplication
{
public:
    void changeMeshRenderingToNormal(MESH::meshInterface* mesh) const override
    {
        changeMeshRendering(mesh, settings->FaceMaterial, false, 255);
    }
    void changeMeshRenderingToNormalBlend(MESH::meshInterface* mesh, unsigned char alpha) const override
    {
        changeMeshRendering(mesh, settings->FaceMaterial, false, alpha);
    }
};

struct sectionFrame
{
    sectionFrame() : main(&app, BACKGROUND)
    {
        app.main = &main;
        if (!main.openIn(app, width, height))
            return;
        auto* made = new gwWizardContainerSection(&main, nullptr, true);
        made->appInterface = &app;
        made->setRect2D(0, 0, float(width), float(height));
        tool = static_cast<gwWizardContainerSection*>(
            static_cast<GUI::guiController*>(main.getGuiController())->addWidget("TOOL", made));
        if (!tool)
            return;
        roveze_test::makeMovedArch(upper, MATH::point3<float>(0.0f, 4.0f, 2.0f));
        roveze_test::makeMovedArch(lower, MATH::point3<float>(0.0f, -4.0f, 0.0f));
        tool->onNew();
        tool->addModel(&upper, CORE::color(0, 255, 0, 255));
        tool->addModel(&lower, CORE::color(255, 0, 0, 255));
        app.states.currentState.setValue(gwWizardContainerSection::TOOL_STATE);
        shoot();
    }
    std::vector<std::uint8_t> shoot()
    {
        for (int frame = 0; frame < 4; ++frame)
        {
            main.tick();
            app.pass();
        }
        return main.rgba(width, height);
    }

    sectionApplication app;
    roveze_test::hostMainWindow main;
    gwWizardContainerSection* tool = nullptr;
    editMeshNode upper, lower;
};

} // namespace

TEST(sectionFrame, threeDimensionalAndTwoDimensionalPagesWithRulerAndOverBite)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    sectionFrame f;
    ASSERT_NE(f.tool, nullptr);
    gwSectionMain* page = f.tool->mainPage;
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->view3D->visible.cV());
    EXPECT_TRUE(page->view2D->visible.cV());
    page->onShowOverBiteOverJet(nullptr);
    f.shoot();
    gwSection2D& view = *page->view2D;
    ASSERT_EQ(f.tool->data.outlines2D.size(), 2u);
    const editMeshNode& upper = f.tool->data.outlines2D[0];
    ASSERT_GT(upper.vn(), 4u);
    for (unsigned v : {0u, upper.vn() / 2})
    {
        view.ruler.controlPoints.emplace_back(upper.getEditMesh().vPos(v), 0u, 0u);
        view.rulerModifier.set(&view.ruler);
        view.workDoneDelegate();
    }
    ASSERT_EQ(view.ruler.controlPoints.size(), 2u);
    const std::vector<std::uint8_t> shot = f.shoot();
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("sectionTool", width, height, shot);
    EXPECT_GT(darkIn(shot, 320, 630), 20000) << "the shaded models on the 3-D page";
    EXPECT_GT(colouredIn(shot, 670, 990, true), 20) << "the upper outline in green on the 2-D page";
    EXPECT_GT(colouredIn(shot, 670, 990, false), 20) << "the lower outline in red";
    EXPECT_TRUE(view.valuePanels[gwSection2D::RULER_BOX]->visible.cV());
    EXPECT_TRUE(view.valuePanels[gwSection2D::OVER_BITE_BOX]->visible.cV());
    EXPECT_EQ(view.overJetMarks[2].vn(), 2u);

    // Without the models only the outlines are left on the 3-D page.
    const int opaque = darkIn(shot, 320, 630);
    page->alphaSlider->value.setValue(0.0f);
    page->checkShowGrid->checked.setValue(false);
    const std::vector<std::uint8_t> outlinesOnly = f.shoot();
    ASSERT_FALSE(outlinesOnly.empty());
    roveze_test::writePngArtefact("sectionToolOutlinesOnly", width, height, outlinesOnly);
    EXPECT_LT(darkIn(outlinesOnly, 320, 630), opaque / 10);
    EXPECT_GT(darkIn(outlinesOnly, 320, 630), 100) << "the black outlines stay";
}
