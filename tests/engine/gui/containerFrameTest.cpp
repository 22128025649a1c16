#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/panel.h"
#include "engine/gui/tab.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/gui/widgetgroup.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const int width = 320;
const int height = 240;
const std::array<int, 3> BACKGROUND = {20, 40, 60};

TEST(toolboxFrame, anOpenToolboxDrawsItsBarAndContentACollapsedOneOnlyItsBar)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    toolbox* box = frame.gui().addToolbox("TB");
    ASSERT_NE(box, nullptr);
    box->setPosition(40, 20);
    box->setCaption(std::wstring(L"Tools"), true);
    frame.drawFrames();
    roveze_test::readBackGL& gl = frame.gl;
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("toolboxOpen", width, height, gl.pixels);

    panel* content = box->getContent();
    button* bar = box->getCaptionBar();
    EXPECT_EQ(bar->getCaption(), L"Tools");
    const int cx = 140, cy = 100;
    const std::array<int, 3> body = frame.skinned(*content, cx, cy, BACKGROUND);
    EXPECT_TRUE(roveze_test::near(gl.at(cx, cy), body, 3)) << gl.at(cx, cy)[0] << "," << gl.at(cx, cy)[1];
    EXPECT_NE(gl.at(cx, cy), BACKGROUND);
    const int bx = int(bar->getAbsolutePos().x) + 10, by = int(bar->getAbsolutePos().y + bar->getHeight() / 2);
    EXPECT_NE(gl.at(bx, by), BACKGROUND) << "the caption bar";
    EXPECT_EQ(gl.at(20, 120), BACKGROUND);

    box->close();
    frame.drawFrames();
    roveze_test::writePngArtefact("toolboxCollapsed", width, height, gl.pixels);
    EXPECT_EQ(gl.at(cx, cy), BACKGROUND) << "the content is hidden";
    EXPECT_NE(gl.at(bx, by), BACKGROUND) << "the caption bar stays";
}

TEST(tabFrame, theHeadsRowAndTheCurrentBodyAreDrawnTheHiddenHeadLeavesNoGap)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    tab* t = frame.gui().addTab("TABS");
    ASSERT_NE(t, nullptr);
    t->setPosition(20, 10);
    for (const wchar_t* caption : {L"Upper", L"Lower", L"Both"})
        ASSERT_TRUE(t->addTab(caption, widget::GUI_NULL_ICON, L"", 16));
    t->currentTab.setValue(0);
    frame.drawFrames();
    roveze_test::readBackGL& gl = frame.gl;
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("tabThreeHeads", width, height, gl.pixels);

    panel* body = t->getPanelTab(0);
    const int bx = 120, by = 80;
    EXPECT_TRUE(roveze_test::near(gl.at(bx, by), frame.skinned(*body, bx, by, BACKGROUND), 3))
        << gl.at(bx, by)[0] << "," << gl.at(bx, by)[1] << "," << gl.at(bx, by)[2];
    EXPECT_NE(gl.at(bx, by), BACKGROUND);
    panel* third = t->getHeadTab(2);
    const int hx = int(third->getAbsolutePos().x + third->getWidth() / 2);
    const int hy = int(third->getAbsolutePos().y + third->getHeight() / 2);
    EXPECT_NE(gl.at(hx, hy), BACKGROUND) << "the third head";
    EXPECT_EQ(gl.at(10, 120), BACKGROUND);

    // Hidden, the second head's place is taken by the third.
    const float secondX = t->getHeadTab(1)->getAbsolutePos().x;
    t->hideItemTab(1, false);
    t->refresh();
    frame.drawFrames();
    roveze_test::writePngArtefact("tabSecondHeadHidden", width, height, gl.pixels);
    EXPECT_FLOAT_EQ(third->getAbsolutePos().x, secondX);
    EXPECT_NE(gl.at(int(secondX) + 5, hy), BACKGROUND);
    EXPECT_EQ(gl.at(hx + int(t->getHeadTab(1)->getWidth()) + 20, hy), BACKGROUND) << "nothing right of the row";
}

TEST(treeviewFrame, openItemsShowTheirIndentedChildrenAndAnOverflowShowsTheVerticalBar)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    treeview* tree = frame.gui().addTreeview("TREE");
    ASSERT_NE(tree, nullptr);
    tree->setPosition(40, 20);
    tree->setSize(200, 200);
    item* upper = nullptr;
    for (const wchar_t* arch : {L"Upper arch", L"Lower arch"})
    {
        const int index = tree->attachItem(nullptr, std::wstring(arch));
        item* parent = static_cast<item*>(tree->getWidget(index));
        upper = upper ? upper : parent;
        for (int tooth = 1; tooth <= 8; ++tooth)
            tree->attachItem(parent, L"Tooth " + std::to_wstring(tooth));
        parent->setTreeOpen();
    }
    tree->setItemSelect(upper->getChildItemAtIndex(1));
    frame.drawFrames();
    roveze_test::readBackGL& gl = frame.gl;
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("treeviewOpen", width, height, gl.pixels);

    scrollbar* bar = tree->getVScrollBar();
    ASSERT_TRUE(bar->visible.cV()) << "18 rows do not fit in 200 pixels";
    EXPECT_FALSE(tree->getHScrollBar()->visible.cV());
    const MATH::point3<float> b = bar->getAbsolutePos();
    EXPECT_NE(gl.at(int(b.x + bar->getWidth() / 2), int(b.y + bar->getHeight() / 2)), BACKGROUND) << "the bar";
    // The child rows stand one indent right of their parent.
    item* child = upper->getChildItemAtIndex(0);
    EXPECT_FLOAT_EQ(child->getAbsolutePos().x, upper->getAbsolutePos().x + tree->getIndent());
    EXPECT_EQ(gl.at(20, 120), BACKGROUND) << "left of the tree";
    EXPECT_EQ(gl.at(100, 12), BACKGROUND) << "rows below the view are clipped";
    EXPECT_NE(gl.at(100, 30), BACKGROUND) << "the lowest shown row";

    // Closed, the rows fit and the bar goes.
    for (int i = 0; i < tree->getItemCount(); ++i)
        tree->getItemAtIndex(static_cast<size_t>(i))->setTreeClose();
    frame.drawFrames();
    roveze_test::writePngArtefact("treeviewClosed", width, height, gl.pixels);
    EXPECT_FALSE(bar->visible.cV());
    EXPECT_FALSE(child->visible.cV());
}

} // namespace
