#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fullscreentitlebar.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

// Position and size as the getters give them.
struct rect
{
    float x, y, w, h;
    bool operator==(const rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

std::ostream& operator<<(std::ostream& out, const rect& r)
{
    return out << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

rect rectOf(widget* w)
{
    return {w->getPositionX(), w->getPositionY(), w->getWidth(), w->getHeight()};
}

// Glyphs of the harness font are 10 pixels wide and lines 12 pixels high; a button's margins are 5 and
// its icon 16 x 16.
TEST(buttonParts, autosizeFollowsTheStyleAndTheLayoutPlacesIconAndCaption)
{
    roveze_test::guiHarness h;
    struct row
    {
        button::BUTTON_STYLE style;
        float autoWidth, autoHeight;
        rect icon, caption;
    };
    // Caption "Abcd" is 40 wide, 12 + 4 high. The parts are placed in a 100 x 60 button (inner 90 x 50).
    const row rows[] = {
        {button::BS_ICON_LEFT, 5 + 16 + 5 + 40 + 5, 5 + 16 + 5, {5, 22, 16, 16}, {26, 5, 69, 50}},
        {button::BS_ICON_RIGHT, 5 + 16 + 5 + 40 + 5, 5 + 16 + 5, {79, 22, 16, 16}, {5, 5, 69, 50}},
        {button::BS_ICON_TOP, 5 + 40 + 5, 5 + 16 + 5 + 16 + 5, {42, 39, 16, 16}, {5, 5, 90, 29}},
        {button::BS_TEXT_ONLY, 5 + 40 + 5, 5 + 16 + 5, {0, 0, 0, 0}, {5, 5, 90, 50}},
        {button::BS_ICON_ONLY, 100, 24, {42, 22, 16, 16}, {0, 0, 0, 0}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.style);
        button* b = h.gui().addButton();
        ASSERT_NE(b, nullptr);
        b->setButtonStyle(r.style);
        b->setCaptionAutosize(std::wstring(L"Abcd"), false);
        EXPECT_EQ(b->getWidth(), r.autoWidth);
        EXPECT_EQ(b->getHeight(), r.autoHeight);
        EXPECT_EQ(b->getCaptionLabel()->getCaption(), L"Abcd");
        b->setRect2D(0, 0, 100, 60);
        if (b->getIconBox()->visible.cV())
        {
            EXPECT_EQ(rectOf(b->getIconBox()), r.icon);
        }
        if (b->getCaptionLabel()->visible.cV())
        {
            EXPECT_EQ(rectOf(b->getCaptionLabel()), r.caption);
        }
    }
}

TEST(buttonParts, theCaptionIsALabelAndTheIconAPictureBoxOfTheIconClass)
{
    roveze_test::guiHarness h;
    button* b = h.gui().addButton("B");
    EXPECT_EQ(b->getClassColor(), WCC_BUTTON);
    EXPECT_EQ(b->getCaptionLabel()->getClass(), WC_LABEL);
    EXPECT_EQ(b->getCaption(), L"button");
    EXPECT_EQ(b->getIdFont(), "ID_FONT1");
    picturebox* icon = b->getIconBox();
    EXPECT_EQ(icon->getClass(), WC_PICTUREBOX);
    EXPECT_EQ(icon->getClassColor(), WCC_ICON);
    EXPECT_EQ(icon->texture.applyMode, RENDERING::INSTANCING::textureInstance::AM_MODULATE);
    EXPECT_EQ(b->getIcon(), "GUI_NULL_ICON");
    EXPECT_TRUE(b->setIcon(widget::GUI_COPY_ICON));
    EXPECT_EQ(b->getIcon(), "GUI_COPY_ICON");
    EXPECT_TRUE(icon->texture.enable);
    EXPECT_TRUE(icon->textured);
    EXPECT_FALSE(b->setIcon(static_cast<widget::GUI_ICON>(27)));
    EXPECT_EQ(b->getIcon(), "GUI_COPY_ICON");
}

TEST(buttonParts, aLayerIsACentredSkinCellThatNeitherHighlightsNorPresses)
{
    roveze_test::guiHarness h;
    button* b = h.gui().addButton("B");
    EXPECT_FALSE(b->setLayer(1, 2, WCC_ICON));
    EXPECT_EQ(b->getLayerBox(), nullptr);
    b->setSkinAsWinButtonClose();
    picturebox* layer = b->getLayerBox();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(rectOf(b), (rect{0, 0, 16, 16}));
    EXPECT_EQ(b->getMargin().x, 0.0f);
    EXPECT_EQ(rectOf(layer), (rect{0, 0, 16, 16}));
    EXPECT_EQ(layer->getParent(), b);
    EXPECT_EQ(layer->getRedirect(), b);
    EXPECT_TRUE(layer->isPrivate());
    EXPECT_TRUE(layer->skinMode);
    EXPECT_FALSE(layer->textured);
    EXPECT_FALSE(layer->hasFlag(WFLAGS_HIGHLIGHTABLE) || layer->hasFlag(WFLAGS_PRESSABLE) ||
                 layer->hasFlag(WFLAGS_SHADOW_ENABLED));
    EXPECT_EQ(layer->getUvOrigin()[0], 64.0f);
    EXPECT_EQ(layer->getUvOrigin()[1], 64.0f);
    EXPECT_EQ(layer->getClassColor(), WCC_CUSTOM_WIDGET);
    EXPECT_EQ(b->getClassColor(), WCC_BUTTON_CLOSE);
    EXPECT_EQ(b->getColorNormal(), h.gui().getColor(WCC_BUTTON_CLOSE, 0));
    EXPECT_TRUE(b->setLayer(16, 96, WCC_ICON));
    EXPECT_EQ(layer->getUvOrigin()[0], 16.0f);
    EXPECT_EQ(layer->getUvOrigin()[1], 96.0f);
    EXPECT_EQ(layer->getClassColor(), WCC_ICON);
}

TEST(buttonParts, theLayoutPlacesACheckedCheckableButtonByTheWidthItReports)
{
    roveze_test::guiHarness h;
    panel* parent = h.gui().addPanel("P");
    parent->setRect2D(0, 0, 200, 100);
    button* b = h.gui().addButton("B");
    b->connect(parent, true);
    b->setSize(100, 24);
    b->layout.setHorizontalAlignment(layout::HA_RIGHT, 0, false);
    // Inner width 190 from x 5: the right edge at 195.
    EXPECT_EQ(b->getPositionX(), 95.0f);
    b->setCheckable(true);
    b->checked.setValue(true);
    EXPECT_EQ(b->getWidth(), 102.0f);
    b->layout.update();
    EXPECT_EQ(b->getPositionX(), 93.0f);
    b->checked.setValue(false);
    b->layout.update();
    EXPECT_EQ(b->getPositionX(), 95.0f);
}

TEST(buttonParts, aCheckBoxIsABoxPanelAndACaptionLabelSizedToItsText)
{
    roveze_test::guiHarness h;
    checkbox* c = h.gui().addCheckbox("C");
    ASSERT_EQ(c->getBox()->getClass(), WC_PANEL);
    EXPECT_EQ(c->getBox()->getClassColor(), WCC_CHECK_RADIO);
    EXPECT_EQ(c->getCaptionLabel()->getClass(), WC_LABEL);
    EXPECT_EQ(c->getCaption(), L"checkbox");
    EXPECT_EQ(c->getCaptionLabel()->getCaption(), L"checkbox");
    // Margins 0, 50 pixels of text beside the 16-pixel box and 5 pixels of room; the 12-pixel line is
    // raised to the widget's minimum height of 16.
    c->setCaptionAutosize(std::wstring(L"Abcde"), true);
    EXPECT_EQ(rectOf(c), (rect{0, 0, 71, 16}));
    c->setRect2D(0, 0, 100, 20);
    // The first draw lays the parts out.
    h.gui().render();
    // Orientation 2: the box at the left, the caption filling the rest at the right.
    EXPECT_EQ(rectOf(c->getBox()), (rect{0, 2, 16, 16}));
    EXPECT_EQ(rectOf(c->getCaptionLabel()), (rect{21, 0, 79, 20}));
    EXPECT_EQ(c->getTextHorizontalAlign(), font::TAH_LEFT);
    c->setOrientation(static_cast<WIDGET_ORIENTATION>(1));
    c->computeOrientation();
    EXPECT_EQ(rectOf(c->getBox()), (rect{84, 2, 16, 16}));
    EXPECT_EQ(rectOf(c->getCaptionLabel()), (rect{0, 0, 79, 20}));
    EXPECT_EQ(c->getCaptionLabel()->getTextHorizontalAlign(), font::TAH_RIGHT);
}

TEST(buttonParts, theTitleBarsButtonsCarryTheirColourClassesAndIconLayersAndThePinShowsItsState)
{
    roveze_test::guiHarness h;
    fullscreentitlebar& bar = *h.gui().getFullScreenTitleBar();
    EXPECT_EQ(bar.getBar()->getClass(), WC_PANEL);
    EXPECT_EQ(bar.getCaptionPart()->getClass(), WC_LABEL);
    struct part
    {
        button* b;
        WIDGET_CLASS_COLOR colors;
        float u, v;
    };
    for (part p : {part{bar.getCloseButton(), WCC_BUTTON_CLOSE, 64, 64}, part{bar.getMinimizeButton(), WCC_BUTTON_ARROW, 48, 80},
                   part{bar.getRestoreButton(), WCC_BUTTON_RESTORE, 32, 64}, part{bar.getPinButton(), WCC_BUTTON_ARROW, 0, 96}})
    {
        SCOPED_TRACE(p.b->getId());
        EXPECT_EQ(p.b->getClassColor(), p.colors);
        ASSERT_NE(p.b->getLayerBox(), nullptr);
        EXPECT_EQ(p.b->getLayerBox()->getUvOrigin()[0], p.u);
        EXPECT_EQ(p.b->getLayerBox()->getUvOrigin()[1], p.v);
        EXPECT_EQ(p.b->getUvOrigin()[1], 48.0f);
    }
    button* pin = bar.getPinButton();
    pin->checked.setValue(true);
    EXPECT_EQ(pin->getLayerBox()->getUvOrigin()[0], 16.0f);
    pin->checked.setValue(false);
    EXPECT_EQ(pin->getLayerBox()->getUvOrigin()[0], 0.0f);
    EXPECT_EQ(pin->getLayerBox()->getUvOrigin()[1], 96.0f);
}

} // namespace
