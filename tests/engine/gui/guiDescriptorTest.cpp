#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "tests/support/eventLog.h"
#include "tests/support/guiHarness.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

std::string fixture(const std::string& name)
{
    return std::string(ROVEZE_TEST_DATA) + "/gui/" + name;
}

const char* const BANNER = "<!-- test -->\n<!--RIR - gui descriptor-->\n<?xml version=\"1.0\" ?>\n";

std::string parentName(widget* w)
{
    return w && w->getParent() ? w->getParent()->getId() : "";
}

TEST(guiDescriptor, aFileLoadsItsTreesUnderThePrefixWithGeometryAndAttributes)
{
    roveze_test::guiHarness h;
    const int before = h.gui().getWidgetsCount();
    ASSERT_TRUE(h.gui().openFromFile(fixture("buttonsPanel.zui"), nullptr, "T_", true));
    guiController& gui = h.gui();

    widget* panel = gui.getWidget("T_PANEL");
    ASSERT_NE(panel, nullptr);
    // The load marks every widget for its geometry; the getters below bring it up to date.
    EXPECT_TRUE(panel->hasFlag(WFLAGS_SIZE_POSITION_DIRTY));
    EXPECT_EQ(panel->getClass(), WC_WIDGET);
    EXPECT_EQ(parentName(panel), "GUICONTROLLER_WIDGET_DESKTOP");
    EXPECT_EQ(panel->getPositionX(), 10.0f);
    EXPECT_EQ(panel->getPositionY(), 20.0f);
    EXPECT_EQ(panel->getWidth(), 300.0f);
    EXPECT_EQ(panel->getHeight(), 200.0f);
    EXPECT_EQ(panel->getToolTip(), L"Tools");
    EXPECT_EQ(panel->valueMax.cV(), -2147483648.0f);
    EXPECT_TRUE(panel->getFlags().isFlagSet(WFLAGS_CUSTOM_COLOR));

    button* ok = gui.getButton("T_OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(parentName(ok), "T_PANEL");
    EXPECT_TRUE(ok->getCheckable());
    EXPECT_TRUE(ok->getFlat());
    EXPECT_TRUE(ok->checked.cV());
    EXPECT_EQ(ok->getIcon(), "GUI_ICON_OK");
    EXPECT_EQ(ok->getSizeIcon(), 24);
    EXPECT_EQ(ok->getButtonStyle(), button::BS_ICON_LEFT);
    EXPECT_EQ(ok->value.cV(), 12.75f);
    // The checked look follows checked after the attributes.
    EXPECT_EQ(ok->getUvOrigin()[0], 80.0f);
    EXPECT_EQ(ok->getPositionY(), 150.0f);
    // Its parts are registered after their owner's name.
    EXPECT_NE(gui.getWidget("T_OK_CAPTION"), nullptr);

    button* cancel = gui.getButton("T_CANCEL");
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->enabled.cV());
    // Its text: font, caption (mirrored by the caption label) and alignments through the setters.
    EXPECT_EQ(ok->getCaption(), L"OK");
    EXPECT_EQ(cancel->getCaption(), L"Cancel");
    EXPECT_EQ(cancel->getIdFont(), "ID_FONT1");
    EXPECT_EQ(gui.getWidget("T_CANCEL_CAPTION")->getCaption(), L"Cancel");
    EXPECT_EQ(cancel->getTextHorizontalAlign(), font::TAH_LEFT);
    EXPECT_EQ(cancel->getTextVerticalAlign(), font::TAV_BOTTOM);
    // Its layout: aligned right, 10 pixels in, in the panel's inner area (margins 5).
    layout::HORIZONTAL_ALIGNMENT mode = layout::HA_FREE;
    float offset = 0.0f;
    bool percent = true;
    cancel->layout.getHorizontalAlignment(mode, offset, percent);
    EXPECT_EQ(mode, layout::HA_RIGHT);
    EXPECT_EQ(offset, -10.0f);
    EXPECT_FALSE(percent);
    EXPECT_EQ(cancel->getPositionX(), 300.0f - 5.0f - 80.0f - 10.0f);
    EXPECT_NE(gui.getCheckbox("T_CHECK"), nullptr);
    EXPECT_TRUE(gui.getCheckbox("T_CHECK")->checked.cV());
    // Both say checked; the later one takes the check from its sibling.
    EXPECT_FALSE(gui.getRadiobutton("T_RADIO_A")->checked.cV());
    EXPECT_TRUE(gui.getRadiobutton("T_RADIO_B")->checked.cV());
    EXPECT_FALSE(gui.getWidget("T_SECOND")->visible.cV());
    EXPECT_EQ(parentName(gui.getWidget("T_SECOND")), "GUICONTROLLER_WIDGET_DESKTOP");

    // Passed over: unknown, fractional and missing classes with their subtrees, other elements, the
    // second root.
    for (const char* gone : {"T_UNKNOWN_CLASS", "T_UNDER_UNKNOWN", "T_FRACTIONAL_CLASS", "T_NO_CLASS", "T_IGNORED",
                             "T_IN_SECOND_ROOT", "PANEL"})
        EXPECT_FALSE(gui.isValid(gone)) << gone;
    // Panel, second, three check and radio boxes with two parts each, two buttons with two parts each.
    EXPECT_EQ(gui.getWidgetsCount() - before, 2 + 3 * 3 + 2 * 3);

    // The same descriptor again under the same prefix creates nothing; under another it does.
    ASSERT_TRUE(gui.openFromFile(fixture("buttonsPanel.zui"), nullptr, "T_", true));
    EXPECT_EQ(gui.getWidgetsCount() - before, 2 + 3 * 3 + 2 * 3);
    ASSERT_TRUE(gui.openFromFile(fixture("buttonsPanel.zui"), nullptr, "", true));
    EXPECT_NE(gui.getButton("OK"), nullptr);
}

TEST(guiDescriptor, theColourTableIsReadUnlessTheLoadSkipsIt)
{
    for (bool skip : {true, false})
    {
        roveze_test::guiHarness h;
        const CORE::color before = h.gui().getColor(WCC_BUTTON, 0);
        ASSERT_TRUE(h.gui().openFromFile(fixture("buttonsPanel.zui"), nullptr, "T_", skip));
        const CORE::color want = skip ? before : CORE::color(101, 102, 103, 255);
        EXPECT_EQ(h.gui().getColor(WCC_BUTTON, 0), want) << skip;
        // A button that takes the schema's colours shows the table's row.
        EXPECT_EQ(h.gui().getButton("T_CANCEL")->getColorNormal(), want) << skip;
    }
}

TEST(guiDescriptor, theTopWidgetsOfALoadUnderAParentAreAttachedBeforeTheyAreRead)
{
    roveze_test::guiHarness h;
    widget* host = h.widgetAt("HOST", 0, 0, 400, 300);
    const std::string text = std::string(BANNER) +
                             "<RIR_GUI_PROJECT><WIDGET WIDGET_CLASS=\"7\" WIDGET_ID=\"A\" WIDGET_CHECKED=\"1\"/>"
                             "<WIDGET WIDGET_CLASS=\"7\" WIDGET_ID=\"B\" WIDGET_CHECKED=\"1\"/></RIR_GUI_PROJECT>";
    ASSERT_TRUE(h.gui().openFromString(text, host, "", true));
    EXPECT_EQ(parentName(h.gui().getWidget("A")), "HOST");
    // B was a sibling of A when its checked state was read: the group rule saw both.
    EXPECT_FALSE(h.gui().getRadiobutton("A")->checked.cV());
    EXPECT_TRUE(h.gui().getRadiobutton("B")->checked.cV());
}

TEST(guiDescriptor, badTextsFilesAndResourcesFailAndCreateNothing)
{
    roveze_test::guiHarness h;
    const int before = h.gui().getWidgetsCount();
    const std::string cases[] = {
        "<RIR_GUI_PROJECT><WIDGET WIDGET_CLASS=\"14\" WIDGET_ID=\"X\">",
        std::string(BANNER) + "<OTHER_PROJECT><WIDGET WIDGET_CLASS=\"14\" WIDGET_ID=\"X\"/></OTHER_PROJECT>",
        "",
    };
    for (const std::string& text : cases)
        EXPECT_FALSE(h.gui().openFromString(text, nullptr, "", true)) << text;
    roveze_test::tempFolder tmp;
    EXPECT_FALSE(h.gui().openFromFile(tmp.file("missing.zui"), nullptr, "", true));
    EXPECT_FALSE(h.gui().openFromResource("missing.zui", "zui", nullptr, "", true));
    EXPECT_FALSE(h.gui().openFromResource("ToolStrip.zui", "zip", nullptr, "", true));
    EXPECT_EQ(h.gui().getWidgetsCount(), before);
    // A well-formed project with nothing readable is still a successful load.
    EXPECT_TRUE(h.gui().openFromString(std::string(BANNER) + "<RIR_GUI_PROJECT/>", nullptr, "", true));
}

TEST(guiDescriptor, aResourceOfTheProgramIsFoundWithoutRegardToCase)
{
    roveze_test::guiHarness h;
    ASSERT_TRUE(h.gui().openFromResource("TOOLSTRIP.ZUI", "ZUI", nullptr, "R_", true));
    EXPECT_EQ(parentName(h.gui().getButton("R_OPEN")), "R_STRIP");
    ASSERT_NE(h.gui().getButton("R_SAVE"), nullptr);
    EXPECT_TRUE(h.gui().getButton("R_SAVE")->getCheckable());
    EXPECT_EQ(h.gui().getButton("R_SAVE")->getPositionX(), 100.0f);
    EXPECT_EQ(h.gui().getWidget("R_STRIP")->getWidth(), 200.0f);
}

// What a widget carries through a write and a read.
struct widgetState
{
    std::string id, parent;
    int cls;
    float x, y, w, h;
    bool enabled, visible, checked, custom;
    float value, valueMax;
    std::wstring toolTip;
    std::vector<CORE::color> colors;
    std::wstring caption;
    bool operator==(const widgetState& o) const
    {
        return id == o.id && parent == o.parent && cls == o.cls && x == o.x && y == o.y && w == o.w && h == o.h &&
               enabled == o.enabled && visible == o.visible && checked == o.checked && custom == o.custom &&
               value == o.value && valueMax == o.valueMax && toolTip == o.toolTip && caption == o.caption &&
               colors == o.colors;
    }
};

std::ostream& operator<<(std::ostream& out, const widgetState& s)
{
    return out << s.id << " under " << s.parent << " class " << s.cls << " at " << s.x << "," << s.y << " size "
               << s.w << "x" << s.h << " e" << s.enabled << " v" << s.visible << " c" << s.checked << " value "
               << s.value << " max " << s.valueMax;
}

widgetState stateOf(widget* w)
{
    widgetState s{w->getId(), parentName(w), w->getClass(), w->getPositionX(), w->getPositionY(), w->getWidth(),
                  w->getHeight(), w->enabled.cV(), w->visible.cV(), w->checked.cV(),
                  w->hasFlag(WFLAGS_CUSTOM_COLOR), w->value.cV(), w->valueMax.cV(), w->getToolTip(), {},
                  w->getCaption()};
    if (button* b = dynamic_cast<button*>(w))
        s.colors.push_back(CORE::color(b->getCheckable(), b->getFlat(), b->getButtonStyle(), b->getSizeIcon()));
    return s;
}

TEST(guiDescriptor, aSavedDesktopLoadsBackAsTheSameTreeWithCaptionsToolTipsAndFractions)
{
    roveze_test::tempFolder tmp;
    const std::string path = tmp.file("saved.zui");
    std::vector<widgetState> saved;
    {
        roveze_test::guiHarness h;
        ASSERT_TRUE(h.gui().openFromFile(fixture("buttonsPanel.zui"), nullptr, "S_", true));
        for (int i = 0; i < h.gui().getWidgetsCount(); i++)
        {
            widget* w = h.gui().getWidget(i);
            if (w != &h.desktop() && !w->isPrivate())
                saved.push_back(stateOf(w));
        }
        ASSERT_TRUE(h.gui().saveToFile(path));
        // Nothing but the colour table for a mask no widget shares.
        h.gui().getWidget("S_SECOND")->userFlags.setFlag(0x4);
        ASSERT_TRUE(h.gui().saveToFile(tmp.file("masked.zui"), 0x4));
        ASSERT_TRUE(h.gui().saveToFile(tmp.file("none.zui"), 0));
        EXPECT_FALSE(h.gui().saveToFile(tmp.file("no/such/folder.zui")));
    }
    const std::string text = roveze_test::readBytes(path);
    EXPECT_EQ(text.find("<!--RIR - gui descriptor-->"), text.find("-->") + 3 + 1);
    EXPECT_NE(text.find("<COLOR_CLASS"), std::string::npos);
    EXPECT_NE(text.find("<WCC_CUSTOM_WIDGET_3 "), std::string::npos);
    // The layout and the text instance of each widget; the cancel button's as read.
    const std::string cancel = text.substr(text.find("S_CANCEL"));
    EXPECT_LT(cancel.find("HORIZONTAL=\"1\" HORIZONTAL_OFFSET=\"-10\""), cancel.find("</WIDGET>"));
    EXPECT_LT(cancel.find("RESOURCE_ID=\"ID_FONT1\""), cancel.find("</WIDGET>"));
    EXPECT_LT(cancel.find("<FONT_ISTANCE "), cancel.find("</WIDGET>"));
    EXPECT_LT(cancel.find("CAPTION=\"Cancel\""), cancel.find("</WIDGET>"));
    EXPECT_NE(text.find("WIDGET_TOOLTIP=\"Tools\""), std::string::npos);
    EXPECT_EQ(text.find("_CAPTION"), std::string::npos);
    // The title bar writes an element without attributes, which a load passes over.
    EXPECT_NE(text.find("<WIDGET>"), std::string::npos);
    EXPECT_EQ(text.find("FULLSCREENTITLEBAR"), std::string::npos);
    EXPECT_NE(text.find("WIDGET_VALUE=\"12.75\""), std::string::npos);
    EXPECT_NE(text.find("WIDGET_VALUE_MAX=\"-2147483648\""), std::string::npos);
    EXPECT_EQ(roveze_test::readBytes(tmp.file("none.zui")).find("<WIDGET "), std::string::npos);
    const std::string masked = roveze_test::readBytes(tmp.file("masked.zui"));
    EXPECT_NE(masked.find("S_SECOND"), std::string::npos);
    EXPECT_EQ(masked.find("S_PANEL"), std::string::npos);

    roveze_test::guiHarness h;
    ASSERT_TRUE(h.gui().openFromFile(path, nullptr, "", true));
    for (widgetState expected : saved)
    {
        widget* w = h.gui().getWidget(expected.id);
        ASSERT_NE(w, nullptr) << expected.id;
        EXPECT_EQ(stateOf(w), expected);
    }
    // Written again, the tree gives the same document.
    const std::string again = tmp.file("again.zui");
    ASSERT_TRUE(h.gui().saveToFile(again));
    EXPECT_EQ(roveze_test::readBytes(again), text);
}

} // namespace
