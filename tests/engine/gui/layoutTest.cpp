#include "engine/gui/layout.h"
#include "engine/io/xmlDocument.h"
#include "engine/io/xmlNode.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <string>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

// A widget whose size bounds and flag word a test sets.
struct bounded : widget
{
    using widget::widget;
    void setBounds(float minW, float minH, float maxW, float maxH)
    {
        minSize = MATH::point3<float>(minW, minH, 0.0f);
        maxSize = MATH::point3<float>(maxW, maxH, 0.0f);
    }
};

struct edge
{
    int mode;
    float offset;
    bool percent;
};

const edge FREE{3, 0.0f, false};
const edge FIXED{1, 0.0f, false};

struct layoutCase
{
    const char* name;
    float parentWidth, parentHeight;
    // The widget's rectangle before its layout is set.
    float x, y, width, height;
    edge horizontal, vertical, widthLayout, heightLayout;
    // Bounds set after the rectangle (0 keeps the defaults) and extra flag bits.
    float maxWidth, maxHeight, minWidth;
    std::uint32_t flags;
    float wantX, wantY, wantWidth, wantHeight;
};

class layoutTable : public testing::TestWithParam<layoutCase>
{
};

// Every parent has margins of 5 on all sides (the widget default).
TEST_P(layoutTable, placesAndSizesTheWidgetInItsParentsInnerArea)
{
    const layoutCase& c = GetParam();
    roveze_test::guiHarness h;
    widget* parent = h.widgetAt("PARENT", 0, 0, c.parentWidth, c.parentHeight);
    auto* w = static_cast<bounded*>(h.gui().addWidget("W", new bounded(&h.win)));
    ASSERT_NE(w, nullptr);
    w->connect(parent, true);
    w->setRect2D(c.x, c.y, c.width, c.height);
    if (c.maxWidth > 0 || c.maxHeight > 0 || c.minWidth > 0)
        w->setBounds(c.minWidth > 0 ? c.minWidth : 16.0f, 16.0f, c.maxWidth > 0 ? c.maxWidth : 65536.0f,
                     c.maxHeight > 0 ? c.maxHeight : 65536.0f);
    w->setFlag(c.flags, true);
    w->layout.setWidthSizeLayout(layout::WIDTH_SIZE_LAYOUT(c.widthLayout.mode), c.widthLayout.offset,
                                 c.widthLayout.percent);
    w->layout.setHeightSizeLayout(layout::HEIGHT_SIZE_LAYOUT(c.heightLayout.mode), c.heightLayout.offset,
                                  c.heightLayout.percent);
    w->layout.setHorizontalAlignment(layout::HORIZONTAL_ALIGNMENT(c.horizontal.mode), c.horizontal.offset,
                                     c.horizontal.percent);
    w->layout.setVerticalAlignment(layout::VERTICAL_ALIGNMENT(c.vertical.mode), c.vertical.offset,
                                   c.vertical.percent);
    EXPECT_FLOAT_EQ(w->getWidth(), c.wantWidth);
    EXPECT_FLOAT_EQ(w->getHeight(), c.wantHeight);
    EXPECT_FLOAT_EQ(w->getPositionX(), c.wantX);
    EXPECT_FLOAT_EQ(w->getPositionY(), c.wantY);
}

const std::uint32_t NONE = 0;

INSTANTIATE_TEST_SUITE_P(
    layout, layoutTable,
    testing::Values(
        // Parent 200 x 100, margins 5: inner area 190 x 90.
        layoutCase{"freeAndFixedTouchNothingNotEvenTheBounds", 200, 100, 7, 9, 100, 30, FREE, FREE, FIXED, FIXED, 50,
                   20, 0, NONE, 7, 9, 100, 30},
        layoutCase{"fillLessAnOffset", 200, 100, 0, 0, 50, 20, FREE, FREE, {0, -10, false}, FIXED, 0, 0, 0, NONE, 0,
                   0, 180, 20},
        layoutCase{"fillPlusAPercentOfTheInnerWidth", 200, 100, 0, 0, 50, 20, FREE, FREE, {0, 50, true}, FIXED, 0, 0,
                   0, NONE, 0, 0, 285, 20},
        layoutCase{"half", 200, 100, 0, 0, 50, 20, FREE, FREE, {2, 0, false}, FIXED, 0, 0, 0, NONE, 0, 0, 95, 20},
        layoutCase{"halfPlusAPercentOfTheWholeInnerWidth", 200, 100, 0, 0, 50, 20, FREE, FREE, {2, 10, true}, FIXED,
                   0, 0, 0, NONE, 0, 0, 114, 20},
        layoutCase{"heightFillLessAnOffset", 200, 100, 0, 0, 50, 20, FREE, FREE, FIXED, {0, -30, false}, 0, 0, 0, NONE,
                   0, 0, 50, 60},
        layoutCase{"rightWithANegativeOffset", 200, 100, 0, 0, 50, 20, {1, -5, false}, FREE, FIXED, FIXED, 0, 0, 0,
                   NONE, 140, 0, 50, 20},
        layoutCase{"leftWithAPercent", 200, 100, 0, 0, 50, 20, {0, 10, true}, FREE, FIXED, FIXED, 0, 0, 0, NONE, 24,
                   0, 50, 20},
        layoutCase{"topEdgeAtTheInnerTop", 200, 100, 0, 0, 50, 20, FREE, {0, 0, false}, FIXED, FIXED, 0, 0, 0, NONE,
                   0, 75, 50, 20},
        layoutCase{"topWithANegativeOffset", 200, 100, 0, 0, 50, 20, FREE, {0, -5, false}, FIXED, FIXED, 0, 0, 0,
                   NONE, 0, 70, 50, 20},
        layoutCase{"bottomWithAPercent", 200, 100, 0, 0, 50, 20, FREE, {1, 10, true}, FIXED, FIXED, 0, 0, 0, NONE, 0,
                   14, 50, 20},
        layoutCase{"centredGivesHalfPixels", 200, 100, 0, 0, 51, 21, {2, 0, false}, {2, 0, false}, FIXED, FIXED, 0, 0,
                   0, NONE, 74.5f, 39.5f, 51, 21},
        layoutCase{"fillBelowTheMinimumAndTheFixedHeightBounded", 200, 100, 0, 0, 50, 20, FREE, FREE, {0, -185, false},
                   FIXED, 0, 10, 30, NONE, 0, 0, 30, 10},
        layoutCase{"fixedWidthFlagKeepsTheWidthButTheBoundsApply", 200, 100, 0, 0, 50, 20, FREE, FREE,
                   {0, 0, false}, FIXED, 40, 0, 0, WFLAGS_FIXED_WIDTH, 0, 0, 40, 20},
        layoutCase{"fixedHeightFlagKeepsAManagedHeight", 200, 100, 0, 0, 50, 20, FREE, FREE, FIXED, {0, 0, false}, 0,
                   0, 0, WFLAGS_FIXED_HEIGHT, 0, 0, 50, 20},
        layoutCase{"sizeSettledBeforeThePositionUsesIt", 200, 100, 0, 0, 50, 20, {1, 0, false}, {0, 0, false},
                   {2, 0, false}, {2, 0, false}, 0, 0, 0, NONE, 100, 50, 95, 45}),
    [](const testing::TestParamInfo<layoutCase>& info) { return std::string(info.param.name); });

TEST(layout, anEdgeBackToFreeOrFixedTakesTheValueLastSetFromOutside)
{
    roveze_test::guiHarness h;
    widget* parent = h.widgetAt("PARENT", 0, 0, 200, 100);
    widget* w = h.widgetAt("W", 12, 34, 50, 20, parent);
    w->layout.setHorizontalAlignment(layout::HA_RIGHT, 0, false);
    EXPECT_FLOAT_EQ(w->getPositionX(), 145);
    w->layout.setHorizontalAlignment(layout::HA_FREE, 0, false);
    EXPECT_FLOAT_EQ(w->getPositionX(), 12);
    w->layout.setVerticalAlignment(layout::VA_BOTTOM, 0, false);
    w->setPositionY(60);
    EXPECT_FLOAT_EQ(w->getPositionY(), 5);
    w->layout.setVerticalAlignment(layout::VA_FREE, 0, false);
    EXPECT_FLOAT_EQ(w->getPositionY(), 60);

    w->layout.setWidthSizeLayout(layout::WSL_FILL, 0, false);
    EXPECT_FLOAT_EQ(w->getWidth(), 190);
    EXPECT_FLOAT_EQ(w->layout.getRememberedSize().x, 50);
    w->layout.setWidthSizeLayout(layout::WSL_FIXED, 0, false);
    EXPECT_FLOAT_EQ(w->getWidth(), 50);
}

TEST(layout, whileLockedTheSettersStoreAndMarkButNothingMoves)
{
    roveze_test::guiHarness h;
    widget* parent = h.widgetAt("PARENT", 0, 0, 200, 100);
    widget* w = h.widgetAt("W", 12, 34, 50, 20, parent);
    w->layout.locked.setValue(true);
    w->layout.setHorizontalAlignment(layout::HA_RIGHT, 0, false);
    w->layout.setWidthSizeLayout(layout::WSL_FILL, 0, false);
    EXPECT_TRUE(w->hasFlag(WFLAGS_SIZE_POSITION_DIRTY));
    EXPECT_FLOAT_EQ(w->getPositionX(), 12);
    EXPECT_FLOAT_EQ(w->getWidth(), 50);
    layout::HORIZONTAL_ALIGNMENT mode;
    float offset;
    bool percent;
    w->layout.getHorizontalAlignment(mode, offset, percent);
    EXPECT_EQ(mode, layout::HA_RIGHT);
    w->layout.locked.setValue(false);
    w->sizePositionChanged();
    EXPECT_FLOAT_EQ(w->getWidth(), 190);
    EXPECT_FLOAT_EQ(w->getPositionX(), 5);
}

TEST(layout, aParentsResizeReachesTheChildAtItsNextRead)
{
    roveze_test::guiHarness h;
    widget* parent = h.widgetAt("PARENT", 0, 0, 200, 100);
    widget* w = h.widgetAt("W", 0, 0, 50, 20, parent);
    w->layout.setWidthSizeLayout(layout::WSL_HALF, 0, false);
    w->layout.setHorizontalAlignment(layout::HA_RIGHT, 0, false);
    parent->setSize(300, 100);
    EXPECT_TRUE(w->hasFlag(WFLAGS_SIZE_POSITION_DIRTY));
    EXPECT_FLOAT_EQ(w->getWidth(), 145);
    EXPECT_FLOAT_EQ(w->getPositionX(), 150);
}

TEST(layout, xmlKeepsWholeIntegersOnlyAndWritesAllTwelve)
{
    roveze_test::guiHarness h;
    widget* w = h.widgetAt("W", 0, 0, 50, 20);
    IO::XML::xmlDocument doc;
    ASSERT_TRUE(doc.readFrom("<LAYOUT HORIZONTAL=\"1\" HORIZONTAL_OFFSET=\"2.5\" VERTICAL_PERC=\"7\" WIDTH=\"2\" "
                             "WIDTH_OFFSET=\"-12\" HEIGHT_OFFSET=\"x\"/>"));
    const auto* element = dynamic_cast<const IO::XML::xmlElement*>(doc.getChildNode(0));
    ASSERT_NE(element, nullptr);
    EXPECT_FLOAT_EQ(w->getPositionX(), 0.0f);
    EXPECT_TRUE(w->layout.openFromXML(*element));
    // Only stored: nothing is marked or moved until the next recomputation.
    EXPECT_FALSE(w->hasFlag(WFLAGS_SIZE_POSITION_DIRTY));
    EXPECT_FLOAT_EQ(w->getPositionX(), 0.0f);
    layout::HORIZONTAL_ALIGNMENT hm;
    layout::VERTICAL_ALIGNMENT vm;
    layout::WIDTH_SIZE_LAYOUT wm;
    layout::HEIGHT_SIZE_LAYOUT sm;
    float ho, vo, wo, so;
    bool hp, vp, wp, sp;
    w->layout.getHorizontalAlignment(hm, ho, hp);
    w->layout.getVerticalAlignment(vm, vo, vp);
    w->layout.getWidthSizeLayout(wm, wo, wp);
    w->layout.getHeightSizeLayout(sm, so, sp);
    EXPECT_EQ(hm, layout::HA_RIGHT);
    EXPECT_FLOAT_EQ(ho, 0.0f);
    EXPECT_EQ(vm, layout::VA_FREE);
    EXPECT_TRUE(vp);
    EXPECT_EQ(wm, layout::WSL_HALF);
    EXPECT_FLOAT_EQ(wo, -12.0f);
    EXPECT_EQ(sm, layout::HSL_FIXED);
    EXPECT_FLOAT_EQ(so, 0.0f);

    IO::XML::xmlDocument out;
    IO::XML::xmlElement* root = IO::XML::xmlElement("WIDGET").connect(&out, true);
    ASSERT_TRUE(w->layout.saveToXML(root));
    EXPECT_EQ(out.writeTo(), "<WIDGET><LAYOUT HEIGHT=\"1\" HEIGHT_OFFSET=\"0\" HEIGHT_PERC=\"0\" HORIZONTAL=\"1\" "
                             "HORIZONTAL_OFFSET=\"0\" HORIZONTAL_PERC=\"0\" VERTICAL=\"3\" VERTICAL_OFFSET=\"0\" "
                             "VERTICAL_PERC=\"1\" WIDTH=\"2\" WIDTH_OFFSET=\"-12\" WIDTH_PERC=\"0\" /></WIDGET>");
    EXPECT_FALSE(w->layout.saveToXML(nullptr));
}

} // namespace
