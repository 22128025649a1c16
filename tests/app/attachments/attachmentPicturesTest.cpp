// The toolbox descriptor draws its commands and its library list with the program's pictures.
#include "app/attachments/attachmentAssets.h"
#include "app/attachments/attachmentLibrary.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "platform/sdlWindow.h"
#include "tests/support/panelFrame.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

namespace
{

TEST(attachmentPictures, theToolboxDrawsItsCommandsAndLibraryEntriesWithTheProgramsIcons)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::panelFrame shot(320, 320, {90, 110, 130});
    ASSERT_TRUE(shot.ready());
    RIR::CORE::textureStorage& storage = *shot.frame.win.getRenderingContext()->textureStorage;
    ASSERT_TRUE(storage.loadTextureResourceFromResourceFileZip("img.zip", "zip", "res.zrc", false));
    roveze_test::tempFolder folder;
    ASSERT_TRUE(writeAttachmentAssets(folder.path()));
    RIR::GUI::guiController& gui = shot.frame.gui();
    ASSERT_TRUE(gui.openFromResource("attachmentToolbox.zui", "zui", nullptr, "attachmentModifier_", true));
    RIR::GUI::toolbox* box = gui.getToolbox("attachmentModifier_gToolbox");
    RIR::GUI::combobox* list = gui.getCombobox("attachmentModifier_gCombobox");
    RIR::GUI::item* add = gui.getItem("attachmentModifier_gAdd");
    ASSERT_TRUE(box && list && add);
    attachmentLibrary library;
    scanLibrary(&gui, list, folder.path() + "/attachment/", attachmentTemplateRules(), library);
    ASSERT_EQ(list->getItemCount(), 3);
    EXPECT_EQ(list->getItemSelect(), 0);
    box->setPosition(10, 10);
    shot.shoot("attachmentToolboxDescriptor");

    // The add command's icon is drawn: pixels there differ from the command group around it.
    const RIR::MATH::point3<float> at = add->getAbsolutePos();
    const std::array<int, 3> ground = shot.frame.gl.at(int(at.x) - 2, int(at.y) + 8);
    int drawn = 0;
    for (int y = int(at.y); y < int(at.y + add->getHeight()); ++y)
        for (int x = int(at.x); x < int(at.x + add->getWidth()); ++x)
        {
            const std::array<int, 3> c = shot.frame.gl.at(x, y);
            drawn += std::abs(c[0] - ground[0]) + std::abs(c[1] - ground[1]) + std::abs(c[2] - ground[2]) > 60;
        }
    EXPECT_GT(drawn, 20);
}

} // namespace
