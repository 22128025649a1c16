// The teeth-position step under Xvfb on two synthetic arches: the layer tree, the command row with the
// project items and the transparency panel in the command column, kept as a picture.
#include "app/setup/gwWizardContainerTeethPosition.h"

#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/toolbox.h"
#include "engine/meshnode/editMeshNode.h"
#include "platform/sdlWindow.h"
#include "tests/common/tools/archMesh.h"
#include "tests/common/tools/toolFrame.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace RIR;
using roveze_test::toolFrame;

TEST(gwWizardContainerTeethPositionFrame, theStepShowsItsTreeCommandsAndTransparency)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    toolFrame f;
    ASSERT_TRUE(f.opened);
    ASSERT_TRUE(f.loadProgramPictures());
    auto* tool = f.add<gwWizardContainerTeethPosition>(static_cast<CAM::trackballNode*>(nullptr));
    ASSERT_NE(tool, nullptr);
    f.shoot(tool, gwWizardContainerTeethPosition::TOOL_STATE);
    MESH::EDITING::editMeshNode arches[2];
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        roveze_test::makeArch(arches[arch], 96, 24, arch == 0 ? 8.0f : -8.0f);
        arches[arch].setVertexColor(CORE::color(235, 225, 205, 255));
        ASSERT_TRUE(tool->addModelFromMesh(&arches[arch], &f.app, 0, 0, arch, false));
    }
    tool->applyShowModelMode();
    const std::vector<std::uint8_t> shot = f.draw(tool);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("teethPositionStep", toolFrame::width, toolFrame::height, shot);
    EXPECT_TRUE(tool->visible.cV());
    ASSERT_NE(tool->tree.toolbox, nullptr);
    EXPECT_TRUE(tool->tree.toolbox->visible.cV()) << "the layer tree shows in the step";
    EXPECT_TRUE(tool->getTransparencyPanel()->visible.cV());
    EXPECT_TRUE(tool->getNewItem()->visible.cV());
    EXPECT_FALSE(tool->getFramedBox().isNull()) << "the views are framed on both arches";
    const std::vector<GUI::widget*>& column = tool->GetGuiToolbox();
    for (const attachmentModifierInterface* editor :
         {static_cast<const attachmentModifierInterface*>(&tool->bracketEditor),
          static_cast<const attachmentModifierInterface*>(&tool->attachmentEditor),
          static_cast<const attachmentModifierInterface*>(&tool->labelEditor)})
    {
        SCOPED_TRACE(editor->getPrefix());
        ASSERT_NE(editor->toolbox, nullptr);
        EXPECT_NE(std::find(column.begin(), column.end(), editor->toolbox), column.end())
            << "the editor's toolbox is in the command column";
    }
}
