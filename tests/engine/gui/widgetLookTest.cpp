#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/system/engine.h"
#include "engine/system/updateContext.h"
#include "tests/support/colorCompare.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace RIR;
using namespace RIR::GUI;
using CORE::color;
using roveze_test::isColor;
using VC = RENDERING::vertexDeclaration::VERTEX_COMPONENTS;

namespace
{

// Counts the events of one type a widget raises.
struct eventCounter
{
    void onEvent(const SYSTEM::INPUT::inputEvent*) { ++count; }
    void listen(widget* w, SYSTEM::INPUT::EVENT_TYPE type)
    {
        SYSTEM::INPUT::inputEventDelegate d =
            SYSTEM::INPUT::inputEventDelegate::create<&eventCounter::onEvent>(this, nullptr);
        w->registerInputEventCallBack(type, d);
    }
    int count = 0;
};

// A panel whose quad and follower lists a test reads and fills.
struct openPanel : panel
{
    using panel::panel;
    template <class T> const T* element(roveze_test::recordingRenderer& r, VC component)
    {
        void* data = nullptr;
        return r.lockVertexBufferElement(&vertexBuffer, component, data) ? static_cast<const T*>(data) : nullptr;
    }
    void follow(widget* w) { textColorFollowers.push_back(w); }
    const MATH::point4<int>& textRect() const { return text.getTextRect(); }
};

struct quadHarness : roveze_test::guiHarness
{
    quadHarness()
    {
        render.holdGeometry = true;
        p = static_cast<openPanel*>(gui().addWidget("PANEL", new openPanel(&win)));
        p->setRect2D(0, 0, 100, 40);
        p->render(win.getRenderingContext());
    }
    openPanel* p = nullptr;
};

struct captionCase
{
    const char* name;
    std::function<void(widget&, bool)> set;
    const wchar_t* shown;
};

class numberCaptions : public testing::TestWithParam<captionCase>
{
};

TEST_P(numberCaptions, showTheNumberAndRaiseTheCaptionEventOnlyWhenAsked)
{
    roveze_test::guiHarness h;
    widget* w = h.widgetAt("W", 0, 0, 50, 20);
    eventCounter changed;
    changed.listen(w, SYSTEM::INPUT::EVENT_CAPTION_CHANGE);
    GetParam().set(*w, false);
    EXPECT_EQ(w->getCaption(), GetParam().shown);
    EXPECT_EQ(changed.count, 0);
    GetParam().set(*w, true);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(w->getText().getCaption(), font::toText(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    widgetLook, numberCaptions,
    testing::Values(
        captionCase{"groupsOfThree", [](widget& w, bool n) { w.setCaption(1234567, L'.', n); }, L"1.234.567"},
        captionCase{"negativeWithComma", [](widget& w, bool n) { w.setCaption(-1000, L',', n); }, L"-1,000"},
        captionCase{"threeDigitsUngrouped", [](widget& w, bool n) { w.setCaption(999, L'.', n); }, L"999"},
        captionCase{"theMostNegativeInt", [](widget& w, bool n) { w.setCaption(INT_MIN, L'.', n); },
                    L"-2.147.483.648"},
        captionCase{"theLargestInt", [](widget& w, bool n) { w.setCaption(INT_MAX, L' ', n); }, L"2 147 483 647"},
        captionCase{"zeroGrouped", [](widget& w, bool n) { w.setCaption(0, L'.', n); }, L"0"},
        captionCase{"floatHalf", [](widget& w, bool n) { w.setCaption(0.5f, n); }, L"0.5"},
        captionCase{"floatSixDigits", [](widget& w, bool n) { w.setCaption(1234567.0f, n); }, L"1.23457e+06"},
        captionCase{"intPlain", [](widget& w, bool n) { w.setCaption(3, n); }, L"3"},
        captionCase{"autosizeGrouped", [](widget& w, bool n) { w.setCaptionAutosize(-1234, L'\'', n); }, L"-1'234"}),
    [](const testing::TestParamInfo<captionCase>& info) { return std::string(info.param.name); });

TEST(widgetLook, captionsReadAsNumbersOrTheirDefault)
{
    roveze_test::guiHarness h;
    widget* w = h.widgetAt("W", 0, 0, 50, 20);
    w->setCaption(std::wstring(L"12.5 mm"), false);
    EXPECT_DOUBLE_EQ(w->getCaption2Double(7.0, 2), 12.5);
    EXPECT_FLOAT_EQ(w->getCaption2Float(7.0f, 2), 12.5f);
    EXPECT_EQ(w->getCaption2Int(99), 12);
    w->setCaption(std::wstring(L"mm"), false);
    EXPECT_DOUBLE_EQ(w->getCaption2Double(7.0, 2), 7.0);
    EXPECT_EQ(w->getCaption2Int(99), 0);
    w->setCaption(std::wstring(L"  -42abc"), false);
    EXPECT_EQ(w->getCaption2Int(0), -42);
    w->setCaption(std::wstring(L"99999999999"), false);
    EXPECT_EQ(w->getCaption2Int(0), INT_MAX);
}

TEST(widgetLook, autosizeTakesTheCaptionBoxPlusTheMargins)
{
    roveze_test::guiHarness h;
    widget* w = h.widgetAt("W", 0, 0, 50, 20);
    w->setCaptionAutosize(std::wstring(L"abcdef"), false);
    EXPECT_FLOAT_EQ(w->getWidth(), 50);
    w->setIdFont("ID_FONT1", false);
    EXPECT_EQ(w->getIdFont(), "ID_FONT1");
    w->setCaptionAutosize(std::wstring(L"abcdef"), false);
    EXPECT_FLOAT_EQ(w->getWidth(), 60 + 10);
    EXPECT_FLOAT_EQ(w->getHeight(), 12 + 10);
    // A later plain caption keeps the size.
    w->setCaption(std::wstring(L"a"), false);
    EXPECT_FLOAT_EQ(w->getWidth(), 70);
}

TEST(widgetLook, sizesAreBoundedAndTheTextRectangleIsTheInnerArea)
{
    roveze_test::guiHarness h;
    auto* p = static_cast<openPanel*>(h.gui().addWidget("P", new openPanel(&h.win)));
    p->setWidth(5);
    EXPECT_FLOAT_EQ(p->getWidth(), 16);
    p->setWidth(100000);
    EXPECT_FLOAT_EQ(p->getWidth(), 65536);
    p->setRect2D(10, 20, 5, 5);
    EXPECT_FLOAT_EQ(p->getPositionX(), 10);
    EXPECT_FLOAT_EQ(p->getPositionY(), 20);
    EXPECT_FLOAT_EQ(p->getWidth(), 16);
    EXPECT_FLOAT_EQ(p->getHeight(), 16);
    p->setRect2D(0, 0, 100, 40);
    p->getWidth();
    EXPECT_EQ(p->textRect(), MATH::point4<int>(5, 5, 90, 30));
    // The desktop measures itself by its render target; its children by its size.
    EXPECT_EQ(h.desktop().getParentSize(), MATH::point3<float>(400, 300, 0)) << "desktop";
    EXPECT_EQ(p->getParentSize(), MATH::point3<float>(400, 300, 1)) << "child of the desktop";
}

TEST(widgetLook, quadTextureCoordinatesShowTheCellWithAFourTexelRim)
{
    quadHarness h;
    h.p->adjustUV(32, 64);
    EXPECT_TRUE(h.p->hasFlag(WFLAGS_UV_DIRTY));
    h.p->render(h.win.getRenderingContext());
    EXPECT_FALSE(h.p->hasFlag(WFLAGS_UV_DIRTY));
    const float* uv = h.p->element<float>(h.render, VC::VC_TC02F);
    ASSERT_NE(uv, nullptr);
    EXPECT_FLOAT_EQ(uv[0], 32.0f / 256);
    EXPECT_FLOAT_EQ(uv[1], 64.0f / 256);
    EXPECT_FLOAT_EQ(uv[2 * 5], 36.0f / 256);
    EXPECT_FLOAT_EQ(uv[2 * 5 + 1], 68.0f / 256);
    EXPECT_FLOAT_EQ(uv[2 * 10], 44.0f / 256);
    EXPECT_FLOAT_EQ(uv[2 * 10 + 1], 76.0f / 256);
    EXPECT_FLOAT_EQ(uv[2 * 15], 48.0f / 256);
    EXPECT_FLOAT_EQ(uv[2 * 15 + 1], 80.0f / 256);
    const float* xy = h.p->element<float>(h.render, VC::VC_POS2F);
    ASSERT_NE(xy, nullptr);
    const float columns[4] = {0, 4, 96, 100}, rows[4] = {0, 4, 36, 40};
    for (int v = 0; v < 16; ++v)
    {
        EXPECT_FLOAT_EQ(xy[2 * v], columns[v % 4]) << v;
        EXPECT_FLOAT_EQ(xy[2 * v + 1], rows[v / 4]) << v;
    }
}

TEST(widgetLook, theGradientRaisesTheLowerHalfOfTheQuadSaturating)
{
    quadHarness h;
    h.p->gradient.setValue(40);
    EXPECT_TRUE(h.p->adjustColor(color(230, 100, 0, 255)));
    const unsigned char* c = h.p->element<unsigned char>(h.render, VC::VC_COL4B);
    ASSERT_NE(c, nullptr);
    for (int v = 0; v < 16; ++v)
    {
        const color got(c[4 * v], c[4 * v + 1], c[4 * v + 2], c[4 * v + 3]);
        if (v < 8)
            EXPECT_TRUE(isColor(got, 255, 140, 40, 255)) << v;
        else
            EXPECT_TRUE(isColor(got, 230, 100, 0, 255)) << v;
    }
    // Without a colour element nothing is written.
    roveze_test::guiHarness bare;
    widget* plain = bare.widgetAt("W", 0, 0, 50, 20);
    EXPECT_FALSE(plain->adjustColor(color(1, 2, 3, 4)));
    EXPECT_FALSE(plain->hasFlag(WFLAGS_COLOR_DIRTY));
}

TEST(widgetLook, aTransitionBlendsOver250MillisecondsAndEndsOnTheTarget)
{
    roveze_test::guiHarness h;
    widget* w = h.widgetAt("W", 0, 0, 50, 20);
    SYSTEM::updateContext clock;
    clock.updateElapsedTime.setValue(300);
    w->preUpdate(nullptr, &clock);
    ASSERT_FALSE(w->hasFlag(WFLAGS_COLOR_TRANSITION));
    const color from = w->getCurrentColor();
    const color textFrom = w->getText().color.cV();
    w->setColorNormal(color(55, 155, 255, 255));
    w->setTextColorNormal(color(200, 100, 0, 255));
    ASSERT_TRUE(w->hasFlag(WFLAGS_COLOR_TRANSITION));

    clock.updateElapsedTime.setValue(125);
    w->preUpdate(nullptr, &clock);
    EXPECT_TRUE(isColor(w->getCurrentColor(), (from.r + 55) / 2, (from.g + 155) / 2, 255, 255));
    EXPECT_TRUE(isColor(w->getText().color.cV(), (textFrom.r + 200) / 2, (textFrom.g + 100) / 2, 0, 255));
    EXPECT_TRUE(w->hasFlag(WFLAGS_COLOR_DIRTY));
    // At 250 ms the colour is the target; the transition ends at the step past it.
    w->preUpdate(nullptr, &clock);
    EXPECT_TRUE(isColor(w->getCurrentColor(), 55, 155, 255, 255));
    EXPECT_TRUE(w->hasFlag(WFLAGS_COLOR_TRANSITION));
    w->preUpdate(nullptr, &clock);
    EXPECT_FALSE(w->hasFlag(WFLAGS_COLOR_TRANSITION));
    EXPECT_TRUE(isColor(w->getCurrentColor(), 55, 155, 255, 255));
    EXPECT_TRUE(isColor(w->getText().color.cV(), 200, 100, 0, 255));
}

TEST(widgetLook, aTransitionStartedDuringAnotherStartsFromTheColourShown)
{
    roveze_test::guiHarness h;
    widget* w = h.widgetAt("W", 0, 0, 50, 20);
    w->setColorNormal(color(0, 0, 0, 255));
    SYSTEM::updateContext clock;
    clock.updateElapsedTime.setValue(300);
    w->preUpdate(nullptr, &clock);
    w->setColorNormal(color(200, 200, 200, 255));
    clock.updateElapsedTime.setValue(125);
    w->preUpdate(nullptr, &clock);
    ASSERT_TRUE(isColor(w->getCurrentColor(), 100, 100, 100, 255));
    w->setColorNormal(color(100, 0, 200, 255));
    w->preUpdate(nullptr, &clock);
    EXPECT_TRUE(isColor(w->getCurrentColor(), 100, 50, 150, 255));
}

TEST(widgetLook, disablingAParentGreysItsSubtree)
{
    roveze_test::guiHarness h;
    widget* parent = h.widgetAt("P", 0, 0, 100, 100);
    widget* child = h.widgetAt("C", 0, 0, 50, 50, parent);
    child->setColorDisabled(color(1, 2, 3, 4));
    SYSTEM::updateContext clock;
    clock.updateElapsedTime.setValue(300);
    parent->enabled.setValue(false);
    child->preUpdate(nullptr, &clock);
    child->preUpdate(nullptr, &clock);
    EXPECT_TRUE(isColor(child->getCurrentColor(), 1, 2, 3, 4));
    parent->enabled.setValue(true);
    child->preUpdate(nullptr, &clock);
    EXPECT_TRUE(isColor(child->getCurrentColor(), 255, 255, 255, 255));
}

// A rule that enables its widgets while nothing is busy, as the program's enable rules do.
struct idleRule
{
    idleRule()
    {
        rule.addEntry("BUSY", &busy);
        rule.computeDelegate = SYSTEM::makeSharedDelegate<&idleRule::compute>(this);
    }
    void compute() { rule.setValue(!busy.cV()); }
    SYSTEM::field<bool> busy{false};
    SYSTEM::engine<bool> rule;
};

// A rule mastering the enabled field is read at every update pass, so a change of its inputs shows at
// the next pass without anybody asking the widget.
TEST(widgetLook, anEnableRuleShowsAtTheNextPass)
{
    roveze_test::guiHarness h;
    widget* w = h.widgetAt("W", 0, 0, 50, 20);
    w->setColorDisabled(color(1, 2, 3, 4));
    idleRule idle;
    w->enabled.connect(&idle.rule, true);
    SYSTEM::updateContext clock;
    clock.updateElapsedTime.setValue(300);
    w->preUpdate(nullptr, &clock);
    w->preUpdate(nullptr, &clock);
    ASSERT_TRUE(isColor(w->getCurrentColor(), 255, 255, 255, 255));
    idle.busy.setValue(true);
    w->preUpdate(nullptr, &clock);
    w->preUpdate(nullptr, &clock);
    EXPECT_TRUE(isColor(w->getCurrentColor(), 1, 2, 3, 4));
    idle.busy.setValue(false);
    w->preUpdate(nullptr, &clock);
    w->preUpdate(nullptr, &clock);
    EXPECT_TRUE(isColor(w->getCurrentColor(), 255, 255, 255, 255));
}

TEST(widgetLook, textColoursReachTheFollowersAndRaiseTheCaptionEvent)
{
    roveze_test::guiHarness h;
    auto* p = static_cast<openPanel*>(h.gui().addWidget("P", new openPanel(&h.win)));
    widget* follower = h.widgetAt("F", 0, 0, 50, 20);
    p->follow(follower);
    eventCounter changed, followerChanged;
    changed.listen(p, SYSTEM::INPUT::EVENT_CAPTION_CHANGE);
    followerChanged.listen(follower, SYSTEM::INPUT::EVENT_CAPTION_CHANGE);
    p->setTextColorHighlighted(color(9, 8, 7, 6));
    EXPECT_TRUE(isColor(follower->getTextColorHighlighted(), 9, 8, 7, 6));
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(followerChanged.count, 1);
    p->setColorDown(color(1, 1, 1, 1));
    EXPECT_TRUE(isColor(p->getColorDown(), 1, 1, 1, 1));
    EXPECT_FALSE(isColor(follower->getColorDown(), 1, 1, 1, 1));
    EXPECT_EQ(changed.count, 1);
}

TEST(widgetLook, schemaColoursFollowTheTableUnlessTheWidgetKeepsItsOwn)
{
    roveze_test::guiHarness h;
    panel* schema = h.gui().addPanel("SCHEMA");
    panel* own = h.gui().addPanel("OWN");
    EXPECT_EQ(schema->getClassColor(), WCC_PANEL);
    EXPECT_TRUE(isColor(schema->getColorNormal(), 210, 210, 210, 255));
    EXPECT_TRUE(isColor(schema->getColorDisabled(), 70, 70, 70, 255));
    EXPECT_TRUE(isColor(schema->getTextColorNormal(), 6, 6, 6, 255));
    own->setUseSchemaColor(false);
    EXPECT_FALSE(own->getUseSchemaColor());
    h.gui().setColor(WCC_PANEL, color(1, 2, 3, 4), 0);
    EXPECT_TRUE(isColor(schema->getColorNormal(), 1, 2, 3, 4));
    EXPECT_TRUE(isColor(own->getColorNormal(), 210, 210, 210, 255));
    schema->setjustColor(WCC_BUTTON);
    EXPECT_EQ(schema->getClassColor(), WCC_BUTTON);
    EXPECT_TRUE(isColor(schema->getColorDown(), 92, 92, 92, 255));
    EXPECT_TRUE(isColor(schema->getCurrentColor(), 192, 192, 192, 255));
}

TEST(widgetLook, refreshSetsTheValuesAgainAndInvalidateMarksTheSubtree)
{
    roveze_test::guiHarness h;
    widget* parent = h.widgetAt("P", 0, 0, 100, 100);
    widget* child = h.widgetAt("C", 0, 0, 50, 50, parent);
    eventCounter values;
    values.listen(child, SYSTEM::INPUT::EVENT_VALUE_CHANGE);
    child->setValues(WVT_DEFAULT, 3, 1, 9);
    EXPECT_FLOAT_EQ(child->value.cV(), 3);
    EXPECT_FLOAT_EQ(child->valueMin.cV(), 1);
    EXPECT_FLOAT_EQ(child->valueMax.cV(), 9);
    EXPECT_TRUE(child->hasFlag(WFLAGS_VALUE_DIRTY));
    child->render(nullptr);
    EXPECT_FALSE(child->hasFlag(WFLAGS_ALL_DIRTY & ~WFLAGS_REFRESH));
    child->renderText();
    EXPECT_FALSE(child->getText().isLayoutOutOfDate());
    parent->invalidate();
    EXPECT_TRUE(child->getFlags().areFlagsSet(int(WFLAGS_ALL_DIRTY)));
    EXPECT_TRUE(child->getText().isLayoutOutOfDate());
}

TEST(widgetLook, iconsNameTheirTextures)
{
    roveze_test::guiHarness h;
    widget* w = h.widgetAt("W", 0, 0, 50, 20);
    EXPECT_EQ(w->iconToIdTexture(widget::GUI_UNDO_ICON), "GUI_UNDO_ICON");
    EXPECT_EQ(w->iconToIdTexture(widget::GUI_AXIS_ICON), "GUI_AXIS_ICON");
    EXPECT_EQ(w->iconToIdTexture(widget::GUI_NULL_ICON), "GUI_NULL_ICON");
    EXPECT_EQ(w->iconToIdTexture(static_cast<widget::GUI_ICON>(27)), "");
    EXPECT_EQ(w->iconToIdTexture(static_cast<widget::GUI_ICON>(-1)), "");
}

} // namespace
