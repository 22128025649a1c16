#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"

#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/system/inputContext.h"
#include "tests/support/eventLog.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

struct toolboxFixture
{
    roveze_test::eventLog log;
    roveze_test::guiHarness h{400, 300};
    toolbox* box = nullptr;
    toolboxFixture()
    {
        box = h.gui().addToolbox("TB");
        if (box)
            log.watch(box, "TB");
    }
    // Through the window's input queue, as the platform layer delivers them.
    void send(EVENT_TYPE type, widget* target, float dx = 0, float dy = 0)
    {
        h.win.getInputContext()->events.emplace_back(
            type, SYSTEM::sharedPointer<inputEvent>(new inputEvent(type, target, nullptr, 1, 1, dx, dy, 0)));
        h.gui().update();
    }
    int toggles() const
    {
        int n = 0;
        for (int t : log.typesOf("TB"))
            n += t == EVENT_TOOLBOX_TOGGLE ? 1 : 0;
        return n;
    }
};

TEST(toolbox, isMadeWithItsPrivatePartsAndDefaults)
{
    toolboxFixture f;
    ASSERT_NE(f.box, nullptr);
    EXPECT_EQ(f.h.gui().getToolbox("TB"), f.box);
    EXPECT_EQ(f.h.gui().add(WC_TOOLBOX, "TB2")->getClass(), WC_TOOLBOX);
    EXPECT_EQ(f.box->getCaption(), L"Toolbox");
    EXPECT_EQ(f.box->getCaptionBar()->getCaption(), L"Toolbox");
    EXPECT_EQ(f.box->getIdFont(), "ID_FONT1");
    EXPECT_FLOAT_EQ(f.box->getWidth(), 200);
    EXPECT_FLOAT_EQ(f.box->getHeight(), 200);
    EXPECT_FALSE(f.box->isFixed());
    EXPECT_TRUE(f.box->isOpen());
    for (widget* part : std::initializer_list<widget*>{f.box->getCaptionBar(), f.box->getCloseButton(),
                                                        f.box->getMinimizeButton(), f.box->getContent()})
    {
        EXPECT_TRUE(part->isPrivate());
        EXPECT_EQ(part->getParent(), f.box);
        EXPECT_EQ(part->getRedirect(), f.box);
    }
    EXPECT_FLOAT_EQ(f.box->getCloseButton()->getWidth(), 16);
    EXPECT_EQ(f.box->getCloseButton()->getClassColor(), WCC_BUTTON_CLOSE);
    EXPECT_EQ(f.box->getMinimizeButton()->getClassColor(), WCC_BUTTON_ARROW);
    EXPECT_EQ(f.box->getCloseButton()->getLayerBox()->getUvOrigin()[0], 64);
    EXPECT_EQ(f.box->getCloseButton()->getLayerBox()->getUvOrigin()[1], 64);
}

TEST(toolbox, theCaptionBarTakesTheWidthTheShownButtonsLeave)
{
    struct shown
    {
        bool close, minimize;
        float barWidth, minimizeRight;
    };
    for (shown s : {shown{true, true, 200 - 49, -25}, shown{false, true, 200 - 33, -7},
                    shown{true, false, 200 - 33, -25}, shown{false, false, 200 - 10, -7}})
    {
        toolboxFixture f;
        ASSERT_NE(f.box, nullptr);
        f.box->showButtonClose(s.close);
        f.box->showButtonMinimized(s.minimize);
        EXPECT_EQ(f.box->isButtonClose(), s.close);
        EXPECT_EQ(f.box->isButtonMinimized(), s.minimize);
        button* bar = f.box->getCaptionBar();
        EXPECT_FLOAT_EQ(bar->getWidth(), s.barWidth) << s.close << s.minimize;
        EXPECT_FLOAT_EQ(bar->getPositionX(), 5);
        EXPECT_FLOAT_EQ(bar->getPositionY() + bar->getHeight(), 200);
        // The small buttons sit centred on the bar, 7 in from the right edge, the minimise one left of
        // the close one when both show.
        button* close = f.box->getCloseButton();
        button* minimize = f.box->getMinimizeButton();
        EXPECT_FLOAT_EQ(close->getPositionX() + 16, 200 - 7);
        EXPECT_FLOAT_EQ(minimize->getPositionX() + 16, 200 + s.minimizeRight);
        EXPECT_FLOAT_EQ(close->getPositionY() + 8, bar->getPositionY() + bar->getHeight() / 2);
    }
}

TEST(toolbox, theContentFillsTheRoomBelowTheCaptionBarOrAllOfItWithoutTheBar)
{
    toolboxFixture f;
    ASSERT_NE(f.box, nullptr);
    const float h = f.box->getCaptionBar()->getHeight();
    EXPECT_GT(h, 0);
    panel* content = f.box->getContent();
    EXPECT_FLOAT_EQ(content->getHeight(), 200 - h - 5);
    EXPECT_FLOAT_EQ(content->getWidth(), 200);
    EXPECT_FLOAT_EQ(content->getPositionY(), 0);
    f.box->showCaptionBar(false);
    EXPECT_FLOAT_EQ(content->getHeight(), 200);
    // The size bounds follow the bar: a vertical toolbox is at least 84 x (h + 63).
    f.box->showCaptionBar(true);
    f.box->setSize(10, 10);
    f.box->computeOrientation();
    EXPECT_FLOAT_EQ(f.box->getWidth(), 84);
    EXPECT_FLOAT_EQ(f.box->getHeight(), h + 63);
}

TEST(toolbox, closeAndTheMinimiseButtonCollapseAndOpenWithEvent45AndTheCloseButtonHides)
{
    toolboxFixture f;
    ASSERT_NE(f.box, nullptr);
    picturebox* glyph = f.box->getMinimizeButton()->getLayerBox();
    f.box->open();
    EXPECT_EQ(f.toggles(), 0) << "open on an open toolbox does nothing";
    f.box->close();
    EXPECT_FALSE(f.box->isOpen());
    EXPECT_TRUE(f.box->visible.cV()) << "close collapses, it does not hide";
    EXPECT_EQ(f.toggles(), 1);
    EXPECT_FLOAT_EQ(glyph->getUvOrigin()[0], 48);
    EXPECT_FLOAT_EQ(f.box->getRealHeight(), f.box->getCaptionBar()->getHeight());
    f.box->close();
    f.box->setToolboxMinimized();
    EXPECT_EQ(f.toggles(), 1);
    f.send(EVENT_MOUSE_LEFT_CLICK, f.box->getMinimizeButton());
    EXPECT_TRUE(f.box->isOpen());
    EXPECT_EQ(f.toggles(), 2);
    EXPECT_FLOAT_EQ(glyph->getUvOrigin()[0], 64);
    EXPECT_FLOAT_EQ(f.box->getRealHeight(), 200);
    f.box->setToolboxRestore();
    EXPECT_EQ(f.toggles(), 2);
    f.send(EVENT_MOUSE_LEFT_CLICK, f.box->getCaptionBar());
    EXPECT_TRUE(f.box->isOpen());
    EXPECT_TRUE(f.box->visible.cV());
    f.send(EVENT_MOUSE_LEFT_CLICK, f.box->getCloseButton());
    EXPECT_FALSE(f.box->visible.cV());
    EXPECT_TRUE(f.box->isOpen());
    EXPECT_EQ(f.toggles(), 2);
}

TEST(toolbox, draggingTheCaptionBarMovesItInsideTheCanvasUnlessFixed)
{
    // The desktop is 400 x 300; the toolbox 200 x 200.
    struct drag
    {
        float x, y, dx, dy;
        bool fixed, collapsed, onBar;
        float wantX, wantY;
    };
    const drag DRAGS[] = {
        {50, 50, 30, -20, false, false, true, 80, 30},
        {50, 50, -80, -90, false, false, true, 0, 0},
        {150, 50, 100, 100, false, false, true, 200, 100},
        {50, 50, 30, 20, true, false, true, 50, 50},
        {50, 50, 30, 20, false, false, false, 50, 50},
        // Collapsed: only the caption part must stay on screen, the hidden content may go below 0.
        {50, 50, 0, -500, false, true, true, 50, -1},
        {50, 50, 0, 500, false, true, true, 50, 100},
    };
    for (const drag& d : DRAGS)
    {
        toolboxFixture f;
        ASSERT_NE(f.box, nullptr);
        f.box->setPosition(d.x, d.y);
        f.box->setFixed(d.fixed);
        if (d.collapsed)
            f.box->close();
        const float g = f.box->getContent()->getHeight();
        f.send(EVENT_MOUSE_LEFT_DRAG, d.onBar ? f.box->getCaptionBar() : static_cast<widget*>(f.box->getContent()),
               d.dx, d.dy);
        const float wantY = d.wantY < 0 ? -g : d.wantY;
        EXPECT_FLOAT_EQ(f.box->getPositionX(), d.wantX) << d.x << "," << d.dx;
        EXPECT_FLOAT_EQ(f.box->getPositionY(), wantY) << d.y << "," << d.dy;
    }
}

TEST(toolbox, entriesGoToTheContentAndTheDescriptorKeepsTheButtonsAndFixed)
{
    toolboxFixture f;
    ASSERT_NE(f.box, nullptr);
    panel* p = f.h.gui().addPanel("ENTRY");
    EXPECT_TRUE(f.box->addWidget("ENTRY"));
    EXPECT_EQ(p->getParent(), f.box->getContent()->getSlavePanel());
    EXPECT_EQ(f.box->getWidgetsCount(), 1) << "the list operations address the content's entries";
    EXPECT_EQ(f.box->getWidget(0), p);
    EXPECT_FALSE(f.box->addWidget("NONE"));
    EXPECT_FALSE(f.box->addWidget(static_cast<widget*>(nullptr)));

    f.box->setFixed(true);
    f.box->showButtonClose(false);
    f.box->getContent()->widgetSpace.setValue(7.6f);
    f.box->setAutoResizeWidget(false);
    f.box->setEnabledScrollbar(false);
    const std::string path = ::testing::TempDir() + "toolbox.xml";
    ASSERT_TRUE(f.box->saveToXML(path));
    roveze_test::guiHarness other;
    ASSERT_TRUE(other.gui().openFromFile(path, nullptr, "", true));
    toolbox* read = other.gui().getToolbox("TB");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isFixed());
    EXPECT_FALSE(read->isButtonClose());
    EXPECT_TRUE(read->isButtonMinimized());
    // The group's keys act on the content; the space is written truncated.
    EXPECT_FLOAT_EQ(read->getContent()->widgetSpace.cV(), 7);
    EXPECT_FALSE(read->getAutoResizeWidget());
    EXPECT_FALSE(read->getEnabledScrollbar());
    // The entry comes back inside the content, and the private parts are not doubled.
    ASSERT_NE(other.gui().getPanel("ENTRY"), nullptr);
    EXPECT_EQ(other.gui().getPanel("ENTRY")->getParent(), read->getContent()->getSlavePanel());
    EXPECT_EQ(other.gui().getWidgetsCount(), f.h.gui().getWidgetsCount());
}

TEST(toolbox, autosizeFitsTheContentsEntriesBelowTheCaptionBar)
{
    toolboxFixture f;
    ASSERT_NE(f.box, nullptr);
    panel* a = f.h.gui().addPanel("A");
    a->setSize(100, 150);
    ASSERT_TRUE(f.box->addWidget(a));
    ASSERT_TRUE(f.box->addSeparator("SEP"));
    EXPECT_EQ(f.box->getWidgetsCount(), 2);
    EXPECT_EQ(f.box->getWidget(1)->getClass(), WC_SEPARATOR);
    const float group = f.box->getContent()->autosize();
    const float bar = f.box->getCaptionBar()->getHeight();
    for (bool barShown : {true, false})
    {
        f.box->showCaptionBar(barShown);
        const float h = f.box->autosize();
        EXPECT_FLOAT_EQ(h, group + 5 + (barShown ? bar : -5)) << barShown;
        EXPECT_FLOAT_EQ(f.box->getHeight(), h) << barShown;
    }
}

} // namespace

// A collapsed toolbox is its caption bar to the pointer: a button that its open rectangle would cover below
// the bar takes the click; open, the toolbox takes it.
TEST(toolbox, collapsedItLeavesThePointerToWhatLiesBelowItsCaptionBar)
{
    toolboxFixture f;
    ASSERT_NE(f.box, nullptr);
    widget* below = f.h.gui().add(WC_BUTTON, "below");
    ASSERT_NE(below, nullptr);
    below->setRect2D(20, 20, 60, 30);
    f.box->setRect2D(0, 0, 200, 200);
    f.box->gotoInFirstPlane();
    const float captionBottom = 200 - f.box->getCaptionBar()->getHeight();
    const struct
    {
        bool open;
        float x, y;
        bool toTheBox;
    } cases[] = {
        {true, 50, 35, true}, {false, 50, 35, false}, {false, 100, captionBottom + 2, true}, {false, 100, 120, false},
    };
    for (const auto& c : cases)
    {
        if (c.open)
            f.box->open();
        else
            f.box->setToolboxMinimized();
        widget* hit = f.h.gui().getWidgetBelowMouse(c.x, c.y);
        bool inBox = false, inBelow = false;
        for (widget* w = hit; w; w = w->getParent())
        {
            inBox |= w == f.box;
            inBelow |= w == below;
        }
        EXPECT_EQ(inBox, c.toTheBox) << c.open << " at " << c.x << ", " << c.y;
        EXPECT_EQ(inBelow, !c.toTheBox && c.x == 50) << c.open << " at " << c.x << ", " << c.y;
    }
}
