// The hole-filling and decimation tools in a host main window under Xvfb, kept as screenshots: the
// hole-filling host before and after Fill, and the decimation tool with two scans and its panel.
#include "common/tools/gwDeci.h"
#include "common/tools/gwHoleFilling.h"

#include "engine/gui/toolbox.h"
#include "platform/sdlWindow.h"
#include "tests/common/tools/archMesh.h"
#include "tests/common/tools/toolFrame.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using namespace RIR;
using roveze_test::toolFrame;

namespace
{

class frameHoleFilling : public gwWizardContainerHoleFilling
{
public:
    using gwWizardContainerHoleFilling::gwWizardContainerHoleFilling;
    void endWork() override {}
};

class frameDeci : public gwWizardContainerDeci
{
public:
    using gwWizardContainerDeci::gwWizardContainerDeci;
    void endWork() override {}
};

std::string archFile(const roveze_test::tempFolder& folder, const std::string& name, unsigned along,
                     unsigned around, float z)
{
    MESH::EDITING::editMeshNode arch;
    roveze_test::makeArch(arch, along, around, z);
    arch.setVertexColor(CORE::color(235, 225, 205, 255));
    const std::string file = folder.file(name);
    EXPECT_TRUE(arch.writePlyToFile(file, true, true, nullptr));
    return file;
}

int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

} // namespace

TEST(scanToolsFrame, holeFillingHostBeforeAndAfterFill)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::tempFolder folder;
    toolFrame f;
    ASSERT_TRUE(f.opened);
    auto* tool = f.add<frameHoleFilling>(nullptr);
    ASSERT_NE(tool, nullptr);
    tool->addModel(archFile(folder, "open.ply", 96, 24, 0.0f));
    f.shoot(tool, gwWizardContainerHoleFilling::TOOL_STATE);
    // The framework's normal rendering is the host's to choose; this host shows the vertex colours.
    f.app.changeMeshRenderingToNormalWithVertexColor(tool->getModel(0));
    const std::vector<std::uint8_t> before = f.shoot(tool, gwWizardContainerHoleFilling::TOOL_STATE);
    ASSERT_FALSE(before.empty());
    roveze_test::writePngArtefact("holeFillingBefore", toolFrame::width, toolFrame::height, before);
    EXPECT_TRUE(tool->getToolbox()->visible.cV());
    const unsigned open = tool->getModel(0)->fn();

    tool->onFill(nullptr);
    tool->waitForWorker();
    const std::vector<std::uint8_t> after = f.shoot(tool, gwWizardContainerHoleFilling::TOOL_STATE);
    roveze_test::writePngArtefact("holeFillingAfter", toolFrame::width, toolFrame::height, after);
    EXPECT_GT(tool->getModel(0)->fn(), open);
    EXPECT_GT(differing(before, after), 50) << "the two open ends are closed on screen";
}

TEST(scanToolsFrame, decimationToolWithTwoScansAndItsPanel)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::tempFolder folder;
    toolFrame f;
    ASSERT_TRUE(f.opened);
    auto* tool = f.add<frameDeci>(nullptr);
    ASSERT_NE(tool, nullptr) << "the descriptor and the image pack are program resources";
    tool->addModel(archFile(folder, "upper.ply", 120, 24, 0.0f));
    tool->addModel(archFile(folder, "lower.ply", 100, 20, 14.0f));
    f.shoot(tool, gwWizardContainerDeci::TOOL_STATE);
    for (const auto& model : tool->getModels())
        f.app.changeMeshRenderingToNormalWithVertexColor(model.get());
    const std::vector<std::uint8_t> shot = f.shoot(tool, gwWizardContainerDeci::TOOL_STATE);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("decimationTool", toolFrame::width, toolFrame::height, shot);
    EXPECT_TRUE(tool->getToolbox()->visible.cV());
    EXPECT_EQ(tool->getModels().size(), 2u);
    int lit = 0;
    for (std::size_t i = 0; i + 3 < shot.size(); i += 4)
        lit += shot[i] > 120 && shot[i + 1] > 120 && shot[i + 2] > 120;
    EXPECT_GT(lit, 500) << "the scans are drawn";
}
