#include "engine/gui/panel.h"
#include "tests/support/colorCompare.h"
#include "tests/support/guiHarness.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace RIR;
using namespace RIR::GUI;
using CORE::color;
using roveze_test::isColor;

namespace
{

std::string document(const std::string& entries)
{
    return "<RIR_GUI_PROJECT><COLOR_CLASS>" + entries + "</COLOR_CLASS></RIR_GUI_PROJECT>";
}

TEST(colorTable, theBuiltInSchemaFillsEveryClassAndState)
{
    roveze_test::guiHarness h;
    guiController& gui = h.gui();
    EXPECT_EQ(gui.getColorSchema(), guiController::GUI_DEFAULT_COLOR_SCHEMA);
    EXPECT_TRUE(isColor(gui.getColor(WCC_BUTTON, 0), 192, 192, 192, 255));
    EXPECT_TRUE(isColor(gui.getColor(WCC_BUTTON_ARROW, 1), 227, 244, 252, 255));
    EXPECT_TRUE(isColor(gui.getColor(WCC_TEXT, 2), 157, 157, 157, 255));
    EXPECT_TRUE(isColor(gui.getColor(WCC_ITEM, 2), 255, 255, 255, 0));
    EXPECT_TRUE(isColor(gui.getColor(WCC_ICON, 2), 0, 0, 0, 75));
    EXPECT_TRUE(isColor(gui.getColor(WCC_CUSTOM_WIDGET, 3), 255, 255, 255, 255));
    gui.setColor(WCC_TEXT, color(1, 1, 1, 1), 2);
    gui.setColorSchema(guiController::GUI_COLOR_SCHEMA(3));
    EXPECT_TRUE(isColor(gui.getColor(WCC_TEXT, 2), 1, 1, 1, 1));
    gui.setColorSchema(guiController::GUI_DEFAULT_COLOR_SCHEMA);
    EXPECT_TRUE(isColor(gui.getColor(WCC_TEXT, 2), 157, 157, 157, 255));
}

TEST(colorTable, entriesOutsideTheTableAreNeitherReadNorWritten)
{
    roveze_test::guiHarness h;
    guiController& gui = h.gui();
    for (auto [cls, state] : {std::pair<int, int>{19, 0}, {-1, 0}, {0, 4}, {0, -1}, {1000000, 7}})
    {
        gui.setColor(WIDGET_CLASS_COLOR(cls), color(9, 9, 9, 9), state);
        EXPECT_TRUE(isColor(gui.getColor(WIDGET_CLASS_COLOR(cls), state), 0, 0, 0, 255)) << cls << "," << state;
    }
    EXPECT_TRUE(isColor(gui.getColor(WCC_CUSTOM_WIDGET, 3), 255, 255, 255, 255));
    EXPECT_TRUE(isColor(gui.getColor(WCC_BUTTON, 0), 192, 192, 192, 255));
}

TEST(colorTable, readingMatchesWholeEntryNamesAndKeepsTheLowByte)
{
    roveze_test::guiHarness h;
    guiController& gui = h.gui();
    ASSERT_TRUE(gui.openColorTableFromString(document(
        "<WCC_BUTTON_ARROW_2 Red=\"1\" Green=\"2\" Blue=\"3\" Alpha=\"4\"/>"
        "<WCC_BUTTON_4 Red=\"9\" Green=\"9\" Blue=\"9\" Alpha=\"9\"/>"
        "<wcc_button_0 Red=\"9\" Green=\"9\" Blue=\"9\" Alpha=\"9\"/>"
        "<WCC_NOT_A_CLASS_1 Red=\"9\" Green=\"9\" Blue=\"9\" Alpha=\"9\"/>"
        "<WCC_MENU_1 Red=\"300\" Green=\"-1\" Blue=\"256\" Alpha=\"255\"/>"
        "<WCC_BAR_0 Red=\"5\" Green=\"6\" Blue=\"7\" Alpha=\"8\"/>"
        "<WCC_BAR_0 Red=\"50\" Green=\"60\" Blue=\"70\" Alpha=\"80\"/>")));
    EXPECT_TRUE(isColor(gui.getColor(WCC_BUTTON_ARROW, 2), 1, 2, 3, 4));
    EXPECT_TRUE(isColor(gui.getColor(WCC_BUTTON, 0), 192, 192, 192, 255));
    EXPECT_TRUE(isColor(gui.getColor(WCC_BUTTON, 3), 92, 92, 92, 255));
    EXPECT_TRUE(isColor(gui.getColor(WCC_MENU, 1), 44, 255, 0, 255));
    EXPECT_TRUE(isColor(gui.getColor(WCC_BAR, 0), 50, 60, 70, 80));
}

TEST(colorTable, aMissingOrBrokenChannelKeepsTheEntrysOwnValue)
{
    roveze_test::guiHarness h;
    guiController& gui = h.gui();
    // The entry read just before has other values: they must not leak into the next entry.
    ASSERT_TRUE(gui.openColorTableFromString(document("<WCC_PANEL_0 Red=\"1\" Green=\"2\" Blue=\"3\" Alpha=\"4\"/>"
                                                      "<WCC_PANEL_1 Red=\"11\" Blue=\"x\" Alpha=\"2.5\"/>")));
    EXPECT_TRUE(isColor(gui.getColor(WCC_PANEL, 0), 1, 2, 3, 4));
    EXPECT_TRUE(isColor(gui.getColor(WCC_PANEL, 1), 11, 255, 255, 255));
}

TEST(colorTable, aLoadedTableRecoloursEveryWidgetEvenThoseWithTheirOwnColours)
{
    roveze_test::guiHarness h;
    guiController& gui = h.gui();
    panel* own = gui.addPanel("OWN");
    own->setUseSchemaColor(false);
    own->setColorNormal(color(7, 7, 7, 7));
    gui.setColor(WCC_PANEL, color(8, 8, 8, 8), 0);
    EXPECT_TRUE(isColor(own->getColorNormal(), 7, 7, 7, 7));
    EXPECT_TRUE(gui.openColorTableFromString("<RIR_GUI_PROJECT><OTHER/></RIR_GUI_PROJECT>"));
    EXPECT_TRUE(isColor(own->getColorNormal(), 8, 8, 8, 8));
    EXPECT_TRUE(h.desktop().hasFlag(WFLAGS_SIZE_POSITION_DIRTY));
}

TEST(colorTable, documentsWithoutTheRootOrThatDoNotParseChangeNothing)
{
    roveze_test::guiHarness h;
    guiController& gui = h.gui();
    EXPECT_FALSE(gui.openColorTableFromString(
        "<OTHER_ROOT><COLOR_CLASS><WCC_PANEL_0 Red=\"1\" Green=\"2\" Blue=\"3\" Alpha=\"4\"/></COLOR_CLASS></OTHER_ROOT>"));
    EXPECT_FALSE(gui.openColorTableFromString("<RIR_GUI_PROJECT><COLOR_CLASS>"));
    EXPECT_FALSE(gui.openColorTableFromString(""));
    EXPECT_TRUE(isColor(gui.getColor(WCC_PANEL, 0), 210, 210, 210, 255));
    EXPECT_FALSE(gui.openColorTableFromFile("/nonexistent/colours.xml"));
    EXPECT_FALSE(gui.openColorTableFromResource("missing.zui", "zui"));
}

TEST(colorTable, aSavedTableReadsBackEntryForEntry)
{
    roveze_test::tempFolder folder;
    roveze_test::guiHarness h;
    h.gui().setColor(WCC_TOOLTIP, color(1, 2, 3, 4), 3);
    h.gui().setColor(WCC_BUTTON, color(250, 0, 128, 17), 1);
    const std::string path = folder.file("colours.xml");
    ASSERT_TRUE(h.gui().saveColorTableToFile(path));
    const std::string written = roveze_test::readBytes(path);
    EXPECT_NE(written.find("RIR - gui descriptor"), std::string::npos);
    EXPECT_LT(written.find("RIR - gui descriptor"), written.find("<?xml version=\"1.0\""));
    EXPECT_NE(written.find("<WCC_BUTTON_0 Alpha=\"255\" Blue=\"192\" Green=\"192\" Red=\"192\""), std::string::npos);
    EXPECT_NE(written.find("WCC_CUSTOM_WIDGET_3"), std::string::npos);
    EXPECT_FALSE(h.gui().saveColorTableToFile(folder.file("missing/colours.xml")));

    roveze_test::guiHarness other;
    other.gui().setColorSchema(guiController::GUI_COLOR_SCHEMA(2));
    ASSERT_TRUE(other.gui().openColorTableFromFile(path));
    for (int cls = 0; cls < guiController::COLOR_CLASS_COUNT; ++cls)
        for (int state = 0; state < guiController::COLOR_STATE_COUNT; ++state)
        {
            const color& want = h.gui().getColor(WIDGET_CLASS_COLOR(cls), state);
            EXPECT_TRUE(isColor(other.gui().getColor(WIDGET_CLASS_COLOR(cls), state), want.r, want.g, want.b, want.a))
                << cls << "," << state;
        }
}

TEST(colorTable, aTableStoredInTheProgramIsFoundByNameAndType)
{
    roveze_test::guiHarness h;
    ASSERT_TRUE(h.gui().openColorTableFromResource("colorTable.zui", "ZUI"));
    EXPECT_TRUE(isColor(h.gui().getColor(WCC_PANEL, 0), 10, 20, 30, 255));
    EXPECT_TRUE(isColor(h.gui().getColor(WCC_TOOLTIP, 3), 1, 2, 3, 128));
}

TEST(skin, theSkinStateBindsTheChosenPictureOrNone)
{
    roveze_test::guiHarness h;
    guiController& gui = h.gui();
    const RENDERING::INSTANCING::textureInstance& state = gui.getSkinTextureState();
    EXPECT_TRUE(state.enable);
    EXPECT_EQ(state.applyMode, RENDERING::INSTANCING::textureInstance::AM_MODULATE);
    EXPECT_EQ(state.wrapS, RENDERING::INSTANCING::textureInstance::WM_REPEAT);
    EXPECT_EQ(state.wrapT, RENDERING::INSTANCING::textureInstance::WM_REPEAT);
    gui.setSkin(guiControllerInterface::GUI_IBRID_SKIN);
    EXPECT_EQ(gui.getSkin(), guiControllerInterface::GUI_IBRID_SKIN);
    gui.setSkin(guiControllerInterface::GUI_SKIN(7));
    EXPECT_FALSE(state.enable);
    EXPECT_TRUE(state.getResourceId().empty());
    EXPECT_EQ(gui.getSkin(), guiControllerInterface::GUI_DEFAULT_SKIN);
}

} // namespace
